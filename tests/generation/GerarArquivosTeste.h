// Shared by the generation engine's tests: access to the engine's private routines, and a
// screen of real widgets (never shown unless a test shows it) with every control that the
// engine's Tela refers to, named as the generation screen names them.
#pragma once

#include "ArquivoInteiro.h"
#include "LayoutsSIM.h"
#include "uDM_GerarArquivos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

class TDM_GerarArquivosTeste {
public:
    static void AcaoTela(TDM_GerarArquivos &e, const QString &tipo, const QString &acao, QObject *controle,
                         const QVariant &valor, QVariant &resultado)
    {
        e.AcaoTela(tipo, acao, controle, valor, resultado);
    }
    static bool VerificaSeFaz(TDM_GerarArquivos &e, const QString &arquivo, const QString &codigo)
    {
        return e.VerificaSeFaz(arquivo, codigo);
    }
    static void AtualizaTela(TDM_GerarArquivos &e) { e.AtualizaTela(); }
    static void DefineCampos(const QString &nome, DataSetFieldDefs &defs) { TDM_GerarArquivos::DefineCampos(nome, defs); }
    static void RecriaXML(TDM_GerarArquivos &e, ClientDataSet &cds, const QString &nome) { e.RecriaXML(cds, nome); }
    // A finding of the layout of that code, as its writer logs it.
    static void AdicionaErro(TDM_GerarArquivos &e, const LayoutSIM &layout, const QString &id)
    {
        e.CodARQ = layout.Codigo();
        e.DescrARQ = layout.Descricao();
        e.AdicionaErro(1, id, QStringLiteral("ERRO"), QStringLiteral("VALOR"), QStringLiteral("SOLUÇÃO"));
    }
};

// The generation screen's controls that the engine drives, with their items and defaults.
class TelaTeste : public QWidget {
public:
    TelaTeste()
    {
        auto *layout = new QVBoxLayout(this);
        PgGeral = add<QTabWidget>("PgGeral");
        for (const char *pagina : {"TabGeracao", "TabArquivos", "TabErros", "TabSQL"}) {
            auto *aba = new QWidget;
            aba->setObjectName(QString::fromLatin1(pagina));
            PgGeral->addTab(aba, QString::fromLatin1(pagina));
        }
        TabErros = PgGeral->widget(2);
        LabContaErros = add<QLabel>("LabContaErros");
        Status = add<QLabel>("Status");
        LblNome = add<QLabel>("LblNome");
        ProgTotal = add<QProgressBar>("ProgTotal");
        ProgParcial = add<QProgressBar>("ProgParcial");
        EdMunicipio = add<QLineEdit>("EdMunicipio");
        EdEmpresa = add<QLineEdit>("EdEmpresa");
        EdCaminho = add<QLineEdit>("EdCaminho");
        CboMesSIM = combo("CboMesSIM",
                          {u"00 - Gerar Orçamento", u"01 - Janeiro", u"02 - Fevereiro", u"03 - Março", u"04 - Abril", u"05 - Maio",
                           u"06 - Junho", u"07 - Julho", u"08 - Agosto", u"09 - Setembro", u"10 - Outubro", u"11 - Novembro",
                           u"12 - Dezembro"});
        CboMesSIM->setPlaceholderText(QStringLiteral("< Selecione o Periodo >"));
        CboMesSIM->setCurrentIndex(-1);
        ComboResponsavel = combo("ComboResponsavel", {u"PR - Prefeitura", u"CA - Câmara Municipal", u"UG - Unidades Gestoras"});
        ComboResponsavel->setCurrentIndex(-1);
        ComboTipoEnvio = combo("ComboTipoEnvio", {u"X - Padrão", u"O - Envio por Alterações Estruturais do Orçamento",
                                                  u"M - Mensal", u"E - Motivos Especificos",
                                                  u"A - Reenvios Devido a Atualizações de Dados"});
        ComboTipoBalancete = combo("ComboTipoBalancete", {u"C - Balancete Consolidado", u"P - Balancete de Unid. Gestora geridas pela PM",
                                                          u"G - Balancete de Outras Unid. Gestoras"});
        ComboTipoBalancete->setCurrentIndex(-1);
        ComboXML = combo("ComboXML", {u"TODOS"});
        ComboFiltroErro = combo("ComboFiltroErro", {u"Erros", u"Advertências", u"Erros e Advertências", u""});
        ComboFiltroErro->setCurrentIndex(2);
        CheckConsolidar = caixa("CheckConsolidar", true);
        CheckTOD = caixa("CheckTOD", true);
        CheckBoxXML = caixa("CheckBoxXML", true);
        for (const char *grupo : {"CheckCTR", "CheckRPP", "CheckPAT", "CheckCPF", "CheckOSE", "CheckOUT", "CheckCRD", "CheckDCD",
                                  "CheckOSC", "CheckLCO", "CheckDCR", "CheckBAL", "CheckBAS", "CheckORC"})
            grupos.push_back(caixa(grupo, false));
        Memo1 = add<QPlainTextEdit>("Memo1");
        BtnGeraArq = add<QPushButton>("btnGeraArq");
        BtnEtiqueta = add<QPushButton>("btnEtiqueta");
        BtnOficio = add<QPushButton>("btnOficio");
        BtnVisualizar = add<QPushButton>("btnVisualizar");
        BitParar = add<QPushButton>("BitParar");
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
    }

    QCheckBox *grupo(const QString &nome) const { return findChild<QCheckBox *>(nome); }

    // Fills the engine's record with every control, as the screen does when it is created.
    void liga(TDM_GerarArquivos &e) { e.Tela.Preenche(this); }

    QTabWidget *PgGeral;
    QWidget *TabErros;
    QLabel *LabContaErros, *Status, *LblNome;
    QProgressBar *ProgTotal, *ProgParcial;
    QLineEdit *EdMunicipio, *EdEmpresa, *EdCaminho;
    QComboBox *CboMesSIM, *ComboResponsavel, *ComboTipoEnvio, *ComboTipoBalancete, *ComboXML, *ComboFiltroErro;
    QCheckBox *CheckConsolidar, *CheckTOD, *CheckBoxXML;
    std::vector<QCheckBox *> grupos;
    QPlainTextEdit *Memo1;
    QPushButton *BtnGeraArq, *BtnEtiqueta, *BtnOficio, *BtnVisualizar, *BitParar;

private:
    template <class W>
    W *add(const char *nome)
    {
        auto *w = new W(this);
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    }
    QComboBox *combo(const char *nome, std::initializer_list<const char16_t *> itens)
    {
        auto *c = add<QComboBox>(nome);
        for (const char16_t *item : itens)
            c->addItem(QString::fromUtf16(item));
        return c;
    }
    QCheckBox *caixa(const char *nome, bool marcada)
    {
        auto *c = add<QCheckBox>(nome);
        c->setChecked(marcada);
        return c;
    }
};

// The run's machinery, for the tests of the gate, the skeleton and the layouts.
class MotorTeste {
public:
    explicit MotorTeste(TDM_GerarArquivos &e) : e_(e) {}
    bool VerificaArquivo(const QString &codigo, const QString &arquivo, const QStringList &resp, const QStringList &envio,
                         const QString &descricao)
    {
        return e_.VerificaArquivo(codigo, arquivo, resp.value(0), resp.value(1), resp.value(2), envio.value(0), envio.value(1),
                                  envio.value(2), envio.value(3), descricao);
    }
    // Outside ComoExecucao, each writer is a run of its own.
    void EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro, const QString &obrigatorio = {})
    {
        ComoExecucao([&] { e_.EscreveArquivo(sql, porRegistro, obrigatorio); });
    }
    void GravaCampos(const QStringList &campos) { e_.GravaCampos(campos); }
    void GeraArquivo401() { ComoExecucao([&] { e_.GeraArquivo401(); }); }
    // Drops the file the gate opened, as a run that stops before closing it does.
    void DescartaArquivo() { e_.ArqTXT.reset(); }
    // Runs a step under the run's guard of the file being written.
    void Protege(const std::function<void()> &passo) { e_.ProtegeArquivo(passo); }
    // The files the gate opens from now on.
    void CriaArquivoCom(std::function<std::unique_ptr<ArquivoInteiro>(const QString &)> cria) { e_.criaArquivo_ = std::move(cria); }
    QString Campo(const char *nome) { return e_.Campo(nome); }
    double Valor(const char *nome) { return e_.CampoValor(nome); }
    QString DescricaoContaExtra(const QString &conta, const QString &padrao) { return e_.DescricaoContaExtra(conta, padrao); }
    // A balance's nature and amount, "C 150.00", by the rule of 305 and 306 (a positive balance
    // is a debit) or of 307 and 308 (a credit).
    static QString NaturezaSaldo(const QVariant &saldo, bool positivoDevedor)
    {
        const auto s = TDM_GerarArquivos::NaturezaSaldo(saldo, positivoDevedor ? TDM_GerarArquivos::RegraSaldo::DevedorPositivo
                                                                               : TDM_GerarArquivos::RegraSaldo::CredorPositivo);
        return s.natureza + QLatin1Char(' ') + s.valor;
    }
    void ValidaTamanhoMinimo(int seq, const QString &id, const QString &valor) { e_.ValidaTamanhoMinimo(seq, id, valor, QString()); }
    // The liquidations' writer alone, outside a run (it keeps totals for a later file).
    void GeraArquivo612() { ComoExecucao([&] { e_.GeraArquivo612(); }); }
    // Output folder, file prefix and empty working datasets, as a run sets them before its writers.
    void Prepara(const QString &pasta, const QString &prefixo)
    {
        e_._PathMES = pasta;
        e_.PREFIXO = prefixo;
        for (const char *nome : {"LOG_ERROS.XML", "DOC_OFICIO.XML", "LISTA_ARQUIVOS.XML"}) {
            ClientDataSet &cds = QLatin1String(nome) == QLatin1String("LOG_ERROS.XML")   ? e_.CdsLOG
                                 : QLatin1String(nome) == QLatin1String("DOC_OFICIO.XML") ? e_.cdsOficio
                                                                                           : e_.CdsLista;
            e_.RecriaXML(cds, QString::fromLatin1(nome));
        }
    }

    // Writers run as one run: the files they close take their names together when the last
    // returns, however it returns, as at the end of a run.
    void ComoExecucao(const std::function<void()> &escritores)
    {
        ++execucoes_;
        try {
            escritores();
        } catch (...) {
            if (--execucoes_ == 0)
                e_.NomeiaArquivosConcluidos();
            throw;
        }
        if (--execucoes_ == 0)
            e_.NomeiaArquivosConcluidos();
    }

private:
    TDM_GerarArquivos &e_;
    int execucoes_ = 0;
};
