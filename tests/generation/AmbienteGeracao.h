// A generation run's surroundings for the tests: a year database in a temporary folder laid out
// as the suite lays it out, its Kelvro.ini beside a temporary "executable", the connection module
// open on it, the engine with its controls without a window, an output folder, and every message
// box recorded (and answered with its default).
#pragma once

#include "Abort.h"
#include "BaseDados.h"
#include "LayoutsSIM.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "Messenger.h"
#include "TelaSemJanela.h"
#include "QtImpressao.h"
#include "TestDatabase.h"
#include "uDM_GerarArquivos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// The bytes of a SIM file made of these lines, each ended by CR LF.
inline QByteArray linhas(std::initializer_list<const char *> ls)
{
    QByteArray b;
    for (const char *l : ls)
        b += QByteArray(l) + "\r\n";
    return b;
}

class AmbienteGeracao {
public:
    // comDemo: fill the database with the demo municipality; else it stays empty for a
    // fixture of the test's own (executed with Executa before the engine reads anything).
    // servidor ("localhost/3050"): the database is made and reached through that server.
    explicit AmbienteGeracao(bool comDemo = true, const QString &servidor = {})
        : base(2026, TestDatabase::PastaEsquema(), servidor)
    {
        DefineDiretorioExe(exe.path());
        if (comDemo)
            demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();
        if (servidor.isEmpty())
            EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
        else
            EscreveKelvroServidor(exe.path(), QStringLiteral("2026"), servidor, base.pasta());
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        dm->CdsCliente.Open();
        motor = std::make_unique<TDM_GerarArquivos>();
        tela = std::make_unique<TelaSemJanela>(*motor);
        tela->Edit(QStringLiteral("EdCaminho"))->setText(saida.path() + QLatin1Char('/'));
        tela->Edit(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("141"));
        tela->Edit(QStringLiteral("EdEmpresa"))->setText(QStringLiteral("1"));
    }
    ~AmbienteGeracao()
    {
        tela.reset();
        motor.reset();
        dm->Conexao.close();
        modulo.reset();
        DefineDiretorioExe(QString());
    }

    void Executa(const QString &script) { dm->Conexao.executeScript(script); }

    // Chooses as the user would and presses "Gerar Arquivos"; false when the run aborted.
    // `desmarcadas`: file checkboxes ("chugbas108") cleared after their groups were ticked.
    bool Gera(const QString &mes, const QString &responsavel, const QString &entidade, const QStringList &grupos,
              bool consolidar = false, const QString &envio = QStringLiteral("X"), const QStringList &desmarcadas = {})
    {
        tela->Edit(QStringLiteral("EdEmpresa"))->setText(entidade);
        tela->Caixa(QStringLiteral("CheckConsolidar"))->setChecked(consolidar);
        tela->EscolheItem(QStringLiteral("ComboResponsavel"), responsavel);
        tela->EscolheItem(QStringLiteral("ComboTipoEnvio"), envio);
        tela->EscolheItem(QStringLiteral("ComboTipoBalancete"), QStringLiteral("C"));
        tela->EscolheMes(mes);
        for (const char *g : GruposSIM())
            tela->Caixa(QString::fromLatin1(g))->setChecked(grupos.contains(QString::fromLatin1(g).mid(5)));
        tela->SincronizaArquivos();
        for (const QString &caixa : desmarcadas)
            tela->Caixa(caixa)->setChecked(false);
        caixas.limpa();
        try {
            tela->Gerar();
            return true;
        } catch (const EAbort &) {
            return false;
        }
    }

    // Bytes of a generated file, or an empty array when it does not exist.
    QByteArray Arquivo(const QString &nome) const
    {
        QFile f(QDir(saida.path()).filePath(QStringLiteral("PAAAA/") + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // How many lines of a generated file hold `trecho` (none when the file does not exist).
    qsizetype LinhasCom(const QString &nome, const QByteArray &trecho) const
    {
        const QList<QByteArray> ls = Arquivo(nome).split('\n');
        return std::count_if(ls.begin(), ls.end(), [&](const QByteArray &l) { return l.contains(trecho); });
    }
    bool Existe(const QString &nome) const { return QFile::exists(QDir(saida.path()).filePath(QStringLiteral("PAAAA/") + nome)); }
    // The names of the files in the output folder, temporary ones included.
    QStringList Pasta() const { return QDir(QDir(saida.path()).filePath(QStringLiteral("PAAAA"))).entryList(QDir::Files, QDir::Name); }

    // The texts of the boxes shown, in order.
    QStringList Mensagens() const
    {
        QStringList t;
        for (const PedidoMensagem &m : caixas.mostradas())
            t << m.texto;
        return t;
    }
    // The last box's text, empty when none was shown: a run that failed to show its closing
    // message fails its test instead of taking the test program down.
    QString UltimaMensagem() const
    {
        const QStringList t = Mensagens();
        return t.isEmpty() ? QString() : t.last();
    }

    // The file list as "NOME:STATUS:LINHAS" entries, in list order.
    QStringList Lista() const
    {
        QStringList l;
        ClientDataSet &cds = motor->CdsLista;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1:%2:%3")
                     .arg(cds.FieldByName(QStringLiteral("NOME")).AsString())
                     .arg(cds.FieldByName(QStringLiteral("STATUS")).AsInteger())
                     .arg(cds.FieldByName(QStringLiteral("LINHAS")).AsInteger());
        return l;
    }

    // The log as "TIPO|SEQ|ID|ERRO" entries.
    QStringList Log() const
    {
        QStringList l;
        ClientDataSet &cds = motor->CdsLOG;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(cds.FieldByName(QStringLiteral("TIPO")).AsString(), cds.FieldByName(QStringLiteral("SEQ")).AsString(),
                          cds.FieldByName(QStringLiteral("ID")).AsString(), cds.FieldByName(QStringLiteral("ERRO")).AsString());
        return l;
    }

    // The log as "TIPO|SEQ|CORRIGIR|LINHA" entries: LINHA is the line the finding was logged with.
    QStringList LogComLinha() const
    {
        QStringList l;
        ClientDataSet &cds = motor->CdsLOG;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(cds.FieldByName(QStringLiteral("TIPO")).AsString(), cds.FieldByName(QStringLiteral("SEQ")).AsString(),
                          cds.FieldByName(QStringLiteral("CORRIGIR")).AsString(), cds.FieldByName(QStringLiteral("LINHA")).AsString());
        return l;
    }

    // The cover-letter rows as "CODIGO:ORDEM:LINHAS:VALOR:OBS" entries.
    QStringList Oficio() const
    {
        QStringList l;
        ClientDataSet &cds = motor->cdsOficio;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(cds.FieldByName(QStringLiteral("CODIGO")).AsString(), cds.FieldByName(QStringLiteral("ORDEM")).AsString(),
                          cds.FieldByName(QStringLiteral("LINHAS")).AsString(),
                          QString::number(cds.FieldByName(QStringLiteral("VALOR")).AsFloat(), 'f', 2),
                          cds.FieldByName(QStringLiteral("OBS")).AsString());
        return l;
    }

    QTemporaryDir exe;
    QTemporaryDir saida;
    TestDatabase base;
    MessengerRoteiro caixas;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TDM_GerarArquivos> motor;
    std::unique_ptr<TelaSemJanela> tela;
};
