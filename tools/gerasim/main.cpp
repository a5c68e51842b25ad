// gerasim: one generation run without a display. It fills the engine's screen record with
// controls that are never shown, ticks what the arguments say and presses "Gerar Arquivos" as
// the screen does; message boxes are printed and answered with their default button.
//
//   gerasim --config DIR --pasta DIR --mes MM --responsavel PR|CA|UG --entidade N --municipio NNN
//           [--envio X|O|M|E|A] [--balancete C|P|G] [--sem-consolidar] [--grupos BAS,ORC,...]
//           [--pdf DIR]
#include "Abort.h"
#include "BaseDados.h"
#include "Messenger.h"
#include "TelaSemJanela.h"
#include "funcoes.h"
#include "uDM_GerarArquivos.h"
#include "uAppException.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

namespace {

void escreve(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

const char *kEstados[] = {"Dados incorretos", "Com Sucesso", "Sendo Preenchido", "Nenhuma Informação",
                          "Advertência ou Não Gerado por este Módulo"};

void listaArquivos(ClientDataSet &lista)
{
    if (!lista.Active())
        return;
    escreve(QStringLiteral("\nArquivos:"));
    escreve(QStringLiteral("  %1 %2 %3 %4").arg(QStringLiteral("Nome"), -14).arg(QStringLiteral("Linhas"), 7)
                .arg(QStringLiteral("Tamanho"), -10).arg(QStringLiteral("Situação")));
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const int estado = lista.FieldByName(QStringLiteral("STATUS")).AsInteger();
        escreve(QStringLiteral("  %1 %2 %3 %4 - %5")
                    .arg(lista.FieldByName(QStringLiteral("NOME")).AsString(), -14)
                    .arg(lista.FieldByName(QStringLiteral("LINHAS")).AsInteger(), 7)
                    .arg(lista.FieldByName(QStringLiteral("TAMANHO")).AsString(), -10)
                    .arg(estado)
                    .arg(QString::fromUtf8(estado >= 0 && estado <= 4 ? kEstados[estado] : "?")));
    }
}

void listaAchados(ClientDataSet &log)
{
    if (!log.Active())
        return;
    escreve(QStringLiteral("\nAchados: %1").arg(log.RecordCount()));
    for (log.First(); !log.Eof(); log.Next()) {
        auto c = [&](const char *n) { return log.FieldByName(QLatin1String(n)).AsString(); };
        escreve(QStringLiteral("  [%1] %2 | campo %3 %4: %5").arg(c("STATUS"), c("TIPO"), c("SEQ"), c("ID"), c("ERRO")));
        escreve(QStringLiteral("      valor: %1").arg(c("CORRIGIR")));
        escreve(QStringLiteral("      solução: %1").arg(c("SOLUCAO")));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Pasta com o Kelvro.ini."), QStringLiteral("pasta"));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta de saída."), QStringLiteral("pasta"));
    const QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês de referência (00 a 12)."), QStringLiteral("mm"));
    const QCommandLineOption resp(QStringLiteral("responsavel"), QStringLiteral("PR, CA ou UG."), QStringLiteral("rr"), QStringLiteral("PR"));
    const QCommandLineOption envio(QStringLiteral("envio"), QStringLiteral("X, O, M, E ou A."), QStringLiteral("t"), QStringLiteral("X"));
    const QCommandLineOption bal(QStringLiteral("balancete"), QStringLiteral("C, P ou G."), QStringLiteral("t"), QStringLiteral("C"));
    const QCommandLineOption ent(QStringLiteral("entidade"), QStringLiteral("Código da entidade."), QStringLiteral("n"));
    const QCommandLineOption mun(QStringLiteral("municipio"), QStringLiteral("Código do município."), QStringLiteral("nnn"));
    const QCommandLineOption semCons(QStringLiteral("sem-consolidar"), QStringLiteral("Não consolidar."));
    const QCommandLineOption grupos(QStringLiteral("grupos"), QStringLiteral("Grupos a gerar (BAS,ORC,...); todos os do mês se omitido."),
                                    QStringLiteral("lista"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Pasta onde gravar os relatórios em PDF."), QStringLiteral("pasta"));
    p.addOptions({config, pasta, mes, resp, envio, bal, ent, mun, semCons, grupos, pdf});
    p.process(app);
    if (!p.isSet(pasta) || !p.isSet(mes) || !p.isSet(ent) || !p.isSet(mun)) {
        std::fputs("Uso: gerasim --config DIR --pasta DIR --mes MM --entidade N --municipio NNN [opções]\n", stderr);
        return 2;
    }
    if (p.isSet(config))
        DefineDiretorioExe(QDir(p.value(config)).absolutePath());

    // Boxes are printed, as a user would read them, and answered with their default button.
    Messenger::defineApresentador([](const PedidoMensagem &m) {
        escreve(QStringLiteral("[%1] %2").arg(m.titulo, m.texto));
        return m.botoes.empty() ? int(mrOk) : m.botoes[size_t(qBound(0, m.botaoPadrao, int(m.botoes.size()) - 1))];
    });

    return ExecutaProtegido([&]() -> int {
        Tdm modulo;
        dm = &modulo;
        dm->CdsCliente.Open();  // opens the year's database as the program does at start-up

        QDir().mkpath(p.value(pasta));
        TDM_GerarArquivos motor;
        TelaSemJanela tela(motor);
        tela.Edit(QStringLiteral("EdCaminho"))->setText(QDir(p.value(pasta)).absolutePath() + QLatin1Char('/'));
        tela.Edit(QStringLiteral("EdMunicipio"))->setText(p.value(mun));
        tela.Edit(QStringLiteral("EdEmpresa"))->setText(p.value(ent));
        tela.Caixa(QStringLiteral("CheckConsolidar"))->setChecked(!p.isSet(semCons));
        if (!tela.EscolheItem(QStringLiteral("ComboResponsavel"), p.value(resp)) ||
            !tela.EscolheItem(QStringLiteral("ComboTipoEnvio"), p.value(envio)) ||
            !tela.EscolheItem(QStringLiteral("ComboTipoBalancete"), p.value(bal)) || !tela.EscolheMes(p.value(mes))) {
            std::fputs("Mês, responsável, tipo de envio ou tipo de balancete inválido.\n", stderr);
            return 2;
        }
        if (p.isSet(grupos)) {
            const QStringList pedidos = p.value(grupos).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const char *g : {"CheckBAS", "CheckORC", "CheckBAL", "CheckDCR", "CheckLCO", "CheckOSC", "CheckDCD",
                                  "CheckCRD", "CheckOUT", "CheckOSE", "CheckCPF", "CheckRPP", "CheckPAT", "CheckCTR"})
                tela.Caixa(QString::fromLatin1(g))->setChecked(pedidos.contains(QString::fromLatin1(g).mid(5)));
            tela.SincronizaArquivos();
        }

        try {
            tela.Gerar();
        } catch (const EAbort &) {
            escreve(QStringLiteral("\nA geração foi interrompida."));
        }
        listaArquivos(motor.CdsLista);
        listaAchados(motor.CdsLOG);
        escreve(QStringLiteral("\nArquivos gravados em %1").arg(QDir::toNativeSeparators(motor._PathMES)));

        if (p.isSet(pdf)) {
            const QDir destino(p.value(pdf));
            QDir().mkpath(destino.path());
            const QString erros = destino.absoluteFilePath(QStringLiteral("Relatorio_Erros.pdf"));
            const QString oficio = destino.absoluteFilePath(QStringLiteral("Oficio.pdf"));
            const QString etiqueta = destino.absoluteFilePath(QStringLiteral("Etiqueta.pdf"));
            motor._ImprimirErros(erros);
            motor._ImprimirOficio(oficio);
            motor._ImprimirEtiqueta(etiqueta);
            escreve(QStringLiteral("\nRelatórios:"));
            for (const QString &f : {erros, oficio, etiqueta})
                if (QFileInfo::exists(f))
                    escreve(QStringLiteral("  ") + QDir::toNativeSeparators(f));
        }
        dm->Conexao.close();
        return 0;
    });
}
