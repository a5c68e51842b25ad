// The engine's screen interface: the control commands on real widgets, the two callbacks
// and the parameter file "PRALMPARAM.ini".
#include "GerarArquivosTeste.h"
#include "TestDatabase.h"

#include "BaseDados.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <functional>

namespace {

using T = TDM_GerarArquivosTeste;

// Everything the engine can change on the screen, as one text.
QString estado(const TelaTeste &t)
{
    QStringList s;
    s << QString::number(t.PgGeral->currentIndex());
    for (int i = 0; i < t.PgGeral->count(); ++i)
        s << QString::number(t.PgGeral->isTabVisible(i));
    for (const QLabel *l : {t.LabContaErros, t.Status, t.LblNome})
        s << l->text();
    for (const QProgressBar *b : {t.ProgTotal, t.ProgParcial})
        s << QStringLiteral("%1/%2/%3").arg(b->minimum()).arg(b->value()).arg(b->maximum());
    for (const QLineEdit *e : {t.EdMunicipio, t.EdEmpresa, t.EdCaminho})
        s << e->text();
    for (const QComboBox *c : {t.CboMesSIM, t.ComboResponsavel, t.ComboTipoEnvio, t.ComboTipoBalancete, t.ComboXML, t.ComboFiltroErro}) {
        s << QString::number(c->currentIndex()) << QString::number(c->count());
    }
    for (const QCheckBox *c : t.findChildren<QCheckBox *>())
        s << c->objectName() + QString::number(c->isChecked());
    s << t.Memo1->toPlainText();
    for (const QPushButton *b : {t.BtnGeraArq, t.BtnEtiqueta, t.BtnOficio, t.BtnVisualizar, t.BitParar})
        s << QStringLiteral("%1%2").arg(b->isHidden()).arg(b->isEnabled());
    return s.join(u'|');
}

class AcaoTelaTest : public ::testing::Test {
protected:
    void SetUp() override { tela.liga(motor); }

    QVariant acao(const QString &tipo, const QString &acaoTela, QObject *controle, const QVariant &valor = QVariant(),
                  const QVariant &antes = QVariant())
    {
        QVariant resultado = antes;
        T::AcaoTela(motor, tipo, acaoTela, controle, valor, resultado);
        return resultado;
    }

    TDM_GerarArquivos motor;
    TelaTeste tela;
};

// Each step runs one command and checks what it did; the steps run in order on one screen.
TEST_F(AcaoTelaTest, EveryKindAndActionOfTheTable)
{
    TTela &t = motor.Tela;
    struct Passo {
        const char *tipo;
        const char *acao;
        QObject *controle;
        QVariant valor;
        std::function<void(const QVariant &resultado)> confere;
    };
    const std::vector<Passo> passos = {
        {"PAGE", "MUDA_TAB", t.PgGeral, 2, [&](const QVariant &) { EXPECT_EQ(tela.PgGeral->currentIndex(), 2); }},
        {"PAGE", "MOSTRA_TAB", t.TabErros, false, [&](const QVariant &) { EXPECT_FALSE(tela.PgGeral->isTabVisible(2)); }},
        {"PAGE", "MOSTRA_TAB", t.TabErros, true, [&](const QVariant &) { EXPECT_TRUE(tela.PgGeral->isTabVisible(2)); }},
        // A bar that was never set stands at its start, not at Qt's "no value".
        {"BARRA", "PEGA_POSICAO", t.ProgTotal, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(0)); }},
        {"BARRA", "ATRIB_TOTAL", t.ProgTotal, 3, [&](const QVariant &) { EXPECT_EQ(tela.ProgTotal->maximum(), 3); }},
        {"BARRA", "ATRIB_PARCIAL", t.ProgTotal, 2, [&](const QVariant &) { EXPECT_EQ(tela.ProgTotal->value(), 2); }},
        {"BARRA", "INC", t.ProgTotal, {}, [&](const QVariant &) { EXPECT_EQ(tela.ProgTotal->value(), 3); }},
        // One part more than the total stays at the total.
        {"BARRA", "INC", t.ProgTotal, {}, [&](const QVariant &) { EXPECT_EQ(tela.ProgTotal->value(), 3); }},
        {"BARRA", "PEGA_POSICAO", t.ProgTotal, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(3)); }},
        {"BARRA", "ATRIB_PARCIAL", t.ProgTotal, 0, [&](const QVariant &) { EXPECT_EQ(tela.ProgTotal->value(), 0); }},
        // A total of no parts is an empty bar, never Qt's endless "busy" animation (0 of 0).
        {"BARRA", "ATRIB_TOTAL", t.ProgParcial, 0, [&](const QVariant &) {
             EXPECT_GT(tela.ProgParcial->maximum(), tela.ProgParcial->minimum());
             EXPECT_EQ(tela.ProgParcial->value(), 0);
         }},
        {"BARRA", "INC", t.ProgParcial, {}, [&](const QVariant &) { EXPECT_EQ(tela.ProgParcial->value(), 0); }},
        {"BARRA", "PEGA_POSICAO", t.ProgParcial, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(0)); }},
        {"LABEL", "ATRIBUIR", t.Status, QStringLiteral(" 101 - GESTORES "),
         [&](const QVariant &) { EXPECT_EQ(tela.Status->text(), QStringLiteral(" 101 - GESTORES ")); }},
        {"LABEL", "PEGA_TEXTO", t.Status, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(QStringLiteral(" 101 - GESTORES "))); }},
        {"EDIT", "ATRIBUI", t.EdCaminho, QStringLiteral("  /dados/saída/ "),
         [&](const QVariant &) { EXPECT_EQ(tela.EdCaminho->text(), QStringLiteral("  /dados/saída/ ")); }},
        {"EDIT", "PEGA_TEXTO", t.EdCaminho, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(QStringLiteral("/dados/saída/"))); }},
        // The entity label is set as an edit.
        {"EDIT", "ATRIBUI", t.LblNome, QStringLiteral("1 - Prefeitura Municipal"),
         [&](const QVariant &) { EXPECT_EQ(tela.LblNome->text(), QStringLiteral("1 - Prefeitura Municipal")); }},
        {"COMBO", "PEGA_INDEX", t.CboMesSIM, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(-1)); }},
        {"COMBO", "PEGA_TEXTO", t.CboMesSIM, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(QString())); }},
        {"COMBO", "MUDA_INDEX", t.CboMesSIM, 3, [&](const QVariant &) { EXPECT_EQ(tela.CboMesSIM->currentIndex(), 3); }},
        {"COMBO", "PEGA_INDEX", t.CboMesSIM, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(3)); }},
        {"COMBO", "PEGA_TEXTO", t.CboMesSIM, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(QStringLiteral("03 - Março"))); }},
        {"COMBO", "MUDA_INDEX", t.CboMesSIM, -1, [&](const QVariant &) { EXPECT_EQ(tela.CboMesSIM->currentIndex(), -1); }},
        {"COMBO", "ADD", t.ComboXML, QStringLiteral("101 - GESTORES "), [&](const QVariant &) {
             ASSERT_EQ(tela.ComboXML->count(), 2);
             EXPECT_EQ(tela.ComboXML->itemText(1), QStringLiteral("101 - GESTORES "));
             EXPECT_EQ(tela.ComboXML->currentIndex(), 0);
         }},
        {"COMBO", "MUDA_INDEX", t.ComboXML, 1, {}},
        // The combo's text comes back as it stands, trailing space included.
        {"COMBO", "PEGA_TEXTO", t.ComboXML, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(QStringLiteral("101 - GESTORES "))); }},
        {"CHECKBOX", "PEGA_CHECKED", t.CheckConsolidar, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(true)); }},
        {"CHECKBOX", "MARCAR", t.CheckConsolidar, false, [&](const QVariant &) { EXPECT_FALSE(tela.CheckConsolidar->isChecked()); }},
        {"CHECKBOX", "PEGA_CHECKED", t.CheckConsolidar, {}, [&](const QVariant &r) { EXPECT_EQ(r, QVariant(false)); }},
        {"MEMO", "ADD", t.Memo1, QStringLiteral(" "), {}},
        {"MEMO", "ADD", t.Memo1, QStringLiteral("SELECT <b>1</b> FROM CADCLI"), [&](const QVariant &) {
             EXPECT_EQ(tela.Memo1->toPlainText(), QStringLiteral(" \nSELECT <b>1</b> FROM CADCLI"));
         }},
        {"MEMO", "LIMPAR", t.Memo1, {}, [&](const QVariant &) { EXPECT_TRUE(tela.Memo1->toPlainText().isEmpty()); }},
        {"BOTAO", "EXIBE", t.BtnVisualizar, false, [&](const QVariant &) { EXPECT_TRUE(tela.BtnVisualizar->isHidden()); }},
        {"BOTAO", "EXIBE", t.BtnVisualizar, true, [&](const QVariant &) { EXPECT_FALSE(tela.BtnVisualizar->isHidden()); }},
        {"BOTAO", "HABILITA", t.BtnGeraArq, false, [&](const QVariant &) { EXPECT_FALSE(tela.BtnGeraArq->isEnabled()); }},
        {"BOTAO", "HABILITA", t.BtnGeraArq, true, [&](const QVariant &) { EXPECT_TRUE(tela.BtnGeraArq->isEnabled()); }},
    };
    for (size_t i = 0; i < passos.size(); ++i) {
        const Passo &p = passos[i];
        SCOPED_TRACE(QStringLiteral("passo %1: %2 %3").arg(i).arg(QLatin1String(p.tipo), QLatin1String(p.acao)).toStdString());
        const QVariant r = acao(QLatin1String(p.tipo), QLatin1String(p.acao), p.controle, p.valor);
        if (p.confere)
            p.confere(r);
    }
}

TEST_F(AcaoTelaTest, WhatItDoesNotKnowChangesNothingAndLeavesTheResult)
{
    TTela &t = motor.Tela;
    tela.ComboXML->addItem(QStringLiteral("101 - GESTORES"));
    const QString antes = estado(tela);
    const QVariant intacto(QStringLiteral("intacto"));
    struct Caso {
        const char *tipo;
        const char *acao;
        QObject *controle;
    };
    const Caso casos[] = {
        {"GRID", "ATRIBUIR", t.Status},             // unknown kind
        {"label", "ATRIBUIR", t.Status},            // kinds are written in capitals
        {"LABEL", "PISCAR", t.Status},              // unknown action of a known kind
        {"EDIT", "PEGA_INDEX", t.EdEmpresa},        // an action of another kind
        {"COMBO", "LIMPAR", t.ComboXML},
        {"CHECKBOX", "ATRIBUIR", t.CheckBAS},
        {"BARRA", "PEGA_POSICAO", t.Status},        // a control of another class
        {"LABEL", "PEGA_TEXTO", t.EdEmpresa},
        {"CHECKBOX", "PEGA_CHECKED", t.ComboXML},
        {"COMBO", "PEGA_INDEX", t.EdMunicipio},
        {"PAGE", "MUDA_TAB", t.TabErros},
        {"MEMO", "LIMPAR", t.Status},
        {"BOTAO", "HABILITA", nullptr},             // empty members
        {"LABEL", "PEGA_TEXTO", nullptr},
        {"COMBO", "PEGA_INDEX", nullptr},
        {"CHECKBOX", "MARCAR", nullptr},
        {"", "", t.Status},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.tipo), QLatin1String(c.acao)).toStdString());
        EXPECT_EQ(acao(QLatin1String(c.tipo), QLatin1String(c.acao), c.controle, false, intacto), intacto);
        EXPECT_EQ(estado(tela), antes);
    }
}

// A group checkbox's click handler ticks or clears the group's file checkboxes, as the
// screen's does; ticking the group from the engine must run it on a change and only then.
TEST_F(AcaoTelaTest, MarcarRunsTheClickHandlerOnlyOnAChangeOfState)
{
    QCheckBox ge(&tela), uo(&tela);
    int cliques = 0, alternancias = 0;
    QObject::connect(tela.grupo(QStringLiteral("CheckBAS")), &QCheckBox::clicked, &tela, [&](bool marcada) {
        ++cliques;
        ge.setChecked(marcada);
        uo.setChecked(marcada);
    });
    QObject::connect(tela.grupo(QStringLiteral("CheckBAS")), &QCheckBox::toggled, &tela, [&] { ++alternancias; });

    struct Caso {
        bool valor;
        int cliques;  // handler runs so far
        bool arquivos;
    };
    const Caso casos[] = {
        {false, 0, false},  // already clear: no handler
        {true, 1, true},
        {true, 1, true},    // already ticked: no handler
        {false, 2, false},
    };
    for (const Caso &c : casos) {
        acao(QStringLiteral("CHECKBOX"), QStringLiteral("MARCAR"), motor.Tela.CheckBAS, c.valor);
        EXPECT_EQ(tela.grupo(QStringLiteral("CheckBAS"))->isChecked(), c.valor);
        EXPECT_EQ(cliques, c.cliques);
        EXPECT_EQ(alternancias, c.cliques);  // a screen listening to toggled() sees the same
        EXPECT_EQ(ge.isChecked(), c.arquivos);
        EXPECT_EQ(uo.isChecked(), c.arquivos);
    }

    // A disabled checkbox (a vetoed group) still follows, as its state is the engine's to set.
    tela.CheckConsolidar->setEnabled(false);
    int consolidar = 0;
    QObject::connect(tela.CheckConsolidar, &QCheckBox::clicked, &tela, [&] { ++consolidar; });
    acao(QStringLiteral("CHECKBOX"), QStringLiteral("MARCAR"), motor.Tela.CheckConsolidar, false);
    EXPECT_FALSE(tela.CheckConsolidar->isChecked());
    EXPECT_EQ(consolidar, 1);
}

// Setting or filling a combo is not the user's choice: no change handler runs, and adding an
// item to a combo with nothing chosen chooses nothing.
TEST_F(AcaoTelaTest, CombosChangeWithoutRunningTheirHandlers)
{
    int indice = 0, texto = 0;
    QObject::connect(tela.CboMesSIM, &QComboBox::currentIndexChanged, &tela, [&] { ++indice; });
    QObject::connect(tela.CboMesSIM, &QComboBox::currentTextChanged, &tela, [&] { ++texto; });
    acao(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), motor.Tela.CboMesSIM, 5);
    acao(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), motor.Tela.CboMesSIM, 0);
    EXPECT_EQ(tela.CboMesSIM->currentIndex(), 0);
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(texto, 0);

    QComboBox vazio(&tela);
    int mudou = 0;
    QObject::connect(&vazio, &QComboBox::currentIndexChanged, &tela, [&] { ++mudou; });
    QVariant nada;
    T::AcaoTela(motor, QStringLiteral("COMBO"), QStringLiteral("ADD"), &vazio, QStringLiteral("TODOS"), nada);
    T::AcaoTela(motor, QStringLiteral("COMBO"), QStringLiteral("ADD"), &vazio, QStringLiteral("101 - GESTORES"), nada);
    EXPECT_EQ(vazio.count(), 2);
    EXPECT_EQ(vazio.currentIndex(), -1);
    EXPECT_EQ(mudou, 0);

    // An index beyond the items chooses nothing (the stored month of another version).
    acao(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), motor.Tela.CboMesSIM, 40);
    EXPECT_EQ(tela.CboMesSIM->currentIndex(), -1);
}

TEST_F(AcaoTelaTest, FocoFocusesTheEditOrCombo)
{
    tela.show();
    tela.activateWindow();
    QApplication::processEvents();
    acao(QStringLiteral("EDIT"), QStringLiteral("FOCO"), motor.Tela.EdEmpresa);
    EXPECT_EQ(tela.focusWidget(), tela.EdEmpresa);
    acao(QStringLiteral("COMBO"), QStringLiteral("FOCO"), motor.Tela.ComboResponsavel);
    EXPECT_EQ(tela.focusWidget(), tela.ComboResponsavel);
    tela.hide();
}

TEST(GerarArquivosTela, PreencheFindsEveryControlByNameWhateverTheCase)
{
    TelaTeste tela;
    TTela t;
    t.Preenche(&tela);
    static_assert(sizeof(TTela) == 39 * sizeof(QObject *));
    std::array<QObject *, 39> membros;
    std::memcpy(membros.data(), &t, sizeof t);
    for (size_t i = 0; i < membros.size(); ++i)
        EXPECT_NE(membros[i], nullptr) << "membro " << i;
    EXPECT_EQ(t.BtnGeraArq, tela.BtnGeraArq);  // "btnGeraArq" on the screen
    EXPECT_EQ(t.TabErros, tela.TabErros);
    EXPECT_EQ(t.ComboTipoBalancete, tela.ComboTipoBalancete);
    EXPECT_EQ(t.CheckORC, tela.grupo(QStringLiteral("CheckORC")));

    // A control the screen lacks leaves its member empty, whatever it held.
    delete tela.Status;
    t.Preenche(&tela);
    EXPECT_EQ(t.Status, nullptr);
    t.Preenche(nullptr);
    EXPECT_EQ(t.PgGeral, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------------------------

TEST(GerarArquivosCallbacks, VerificaSeFazFindsTheFilesCheckboxWhateverTheLetterCase)
{
    TDM_GerarArquivos motor;
    QWidget tela;
    QWidget painel(&tela);  // the file checkboxes sit in a panel of their own
    struct Caixa {
        const char *nome;
        bool marcada;
    };
    // Ticked boxes whose names begin, or are begun by, a file's box name belong to no such file.
    for (const Caixa &c : {Caixa{"chgebas101", true}, Caixa{"CHORBAS103", true}, Caixa{"chUoBas104", false},
                           Caixa{"chcilco503", true}, Caixa{"chbrbal301", true}, Caixa{"chlqdcd7011", true},
                           Caixa{"chdpdcd70", true}}) {
        auto *caixa = new QCheckBox(&painel);
        caixa->setObjectName(QString::fromLatin1(c.nome));
        caixa->setChecked(c.marcada);
    }
    // Another control of a box's name is no box; a box deeper down is found.
    (new QLabel(&painel))->setObjectName(QStringLiteral("chbcbal305"));
    QWidget grupo(&painel);
    auto *funda = new QCheckBox(&grupo);
    funda->setObjectName(QStringLiteral("chPeBas105"));
    funda->setChecked(true);

    // No callback installed: no file is ticked.
    EXPECT_FALSE(T::VerificaSeFaz(motor, QStringLiteral("GE.BAS"), QStringLiteral("101")));
    T::AtualizaTela(motor);  // nothing to repaint, nothing happens

    int repintadas = 0;
    motor._AtualizaTela = [&] { ++repintadas; };
    motor._VerificaSeFaz = [&](const QString &a, const QString &c) { return TDM_GerarArquivos::CaixaArquivoMarcada(&tela, a, c); };
    T::AtualizaTela(motor);
    EXPECT_EQ(repintadas, 1);

    struct Caso {
        const char *arquivo;
        const char *codigo;
        bool marcada;
    };
    const Caso casos[] = {
        {"GE.BAS", "101", true},
        {"ge.bas", "101", true},
        {"OR.BAS", "103", true},   // upper-case name on the screen
        {"UO.BAS", "104", false},  // mixed case, not ticked
        {"BR.BAL", "301", true},
        {"BC.BAL", "305", false},  // a label of that name, no checkbox
        {"PE.BAS", "105", true},   // in a panel inside the panel
        {"CL.LCO", "503", false},  // the file's letters are not the checkbox's
        {"GE.BAS", "109", false},
        {"LQ.DCD", "701", false},  // only "chlqdcd7011", a longer name, is there
        {"DP.DCD", "701", false},  // only "chdpdcd70", a shorter one
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        EXPECT_EQ(T::VerificaSeFaz(motor, QLatin1String(c.arquivo), QLatin1String(c.codigo)), c.marcada);
    }
    EXPECT_EQ(TDM_GerarArquivos::NomeCaixaArquivo(QStringLiteral("GE.BAS"), QStringLiteral("101")), QStringLiteral("chGEBAS101"));
}

// ---------------------------------------------------------------------------------------------
// Parameter file
// ---------------------------------------------------------------------------------------------

class ParametrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), exe.path() + QStringLiteral("/base"));
        ASSERT_TRUE(QDir().mkpath(exe.path() + QStringLiteral("/base/ARQ2026")));
        arquivo = exe.path() + QStringLiteral("/base/ARQ2026/PRALMPARAM.ini");
    }
    void TearDown() override { DefineDiretorioExe(QString()); }

    QByteArray conteudo() const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    QTemporaryDir exe;
    QString arquivo;
};

TEST_F(ParametrosTest, TheFileLivesInTheYearsDataFolder)
{
    EXPECT_EQ(QDir::cleanPath(TDM_GerarArquivos::ArquivoParametros()), QDir::cleanPath(arquivo));
    // A file written by a Windows workstation in other letters is the same file.
    QFile outro(exe.path() + QStringLiteral("/base/ARQ2026/pralmparam.INI"));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.close();
    EXPECT_EQ(QDir::cleanPath(TDM_GerarArquivos::ArquivoParametros()), QDir::cleanPath(outro.fileName()));
}

TEST_F(ParametrosTest, SavedChoicesComeBackInOrderAndAccentsSurvive)
{
    const QString entidade = QStringLiteral("1 - Prefeitura Municipal de São João do Jaguaribe");
    {
        TDM_GerarArquivos motor;
        TelaTeste tela;
        tela.liga(motor);
        tela.EdCaminho->setText(QStringLiteral(" /dados/exportação/ "));
        tela.EdMunicipio->setText(QStringLiteral("057"));
        tela.EdEmpresa->setText(QStringLiteral("1"));
        tela.LblNome->setText(entidade);
        tela.CboMesSIM->setCurrentIndex(4);
        tela.ComboResponsavel->setCurrentIndex(1);
        tela.ComboTipoBalancete->setCurrentIndex(2);
        tela.ComboTipoEnvio->setCurrentIndex(3);
        tela.CheckConsolidar->setChecked(false);
        for (const char *g : {"CheckORC", "CheckBAL", "CheckRPP", "CheckOSC"})
            tela.grupo(QString::fromLatin1(g))->setChecked(true);
        TIniFile(arquivo).WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QStringLiteral("/folha/"));
        motor._GravaINI();
    }

    const TIniFile ini(arquivo);
    const QStringList chaves = {"CAMINHOFOLHA", "CAMINHO", "UNIDADE", "EMPRESA", "NEMPRESA", "REFERENCIA", "RESPONSAVELENVIO",
                                "TIPOBALANCETE", "TIPOENVIO", "CheckConsolidar", "CheckORC", "CheckCPF", "CheckBAS", "CheckBAL",
                                "CheckDCR", "CheckLCO", "CheckDCD", "CheckCRD", "CheckCTR", "CheckPAT", "CheckOSE", "CheckOUT", "CheckRPP"};
    EXPECT_EQ(ini.ReadSection(QStringLiteral("PRALM")), chaves);  // the partnership group is not kept
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHO"), {}), QStringLiteral("/dados/exportação/"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("CheckConsolidar"), {}), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("CheckORC"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), {}), QStringLiteral("/folha/"));
    QFile bruto(arquivo);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bruto.readAll().contains("NEMPRESA=1 - Prefeitura Municipal de S\xE3o Jo\xE3o do Jaguaribe\r\n"));

    TIniFile(arquivo).WriteString(QStringLiteral("PRALM"), QStringLiteral("BLOCO_NOTAS"), QStringLiteral("/usr/bin/gedit"));
    TDM_GerarArquivos motor;
    TelaTeste tela;
    tela.liga(motor);
    motor._LeIni();
    EXPECT_EQ(tela.EdCaminho->text(), QStringLiteral("/dados/exportação/"));
    EXPECT_EQ(tela.EdMunicipio->text(), QStringLiteral("057"));
    EXPECT_EQ(motor._CodMunicipio, QStringLiteral("057"));
    EXPECT_EQ(tela.EdEmpresa->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.LblNome->text(), entidade);
    EXPECT_EQ(tela.CboMesSIM->currentIndex(), 4);
    EXPECT_EQ(tela.ComboResponsavel->currentIndex(), 1);
    EXPECT_EQ(tela.ComboTipoBalancete->currentIndex(), 2);
    EXPECT_EQ(tela.ComboTipoEnvio->currentIndex(), 3);
    EXPECT_FALSE(tela.CheckConsolidar->isChecked());
    for (const char *g : {"CheckORC", "CheckBAL", "CheckRPP"})
        EXPECT_TRUE(tela.grupo(QString::fromLatin1(g))->isChecked()) << g;
    for (const char *g : {"CheckCPF", "CheckBAS", "CheckDCR", "CheckLCO", "CheckDCD", "CheckCRD", "CheckCTR", "CheckPAT", "CheckOSE",
                          "CheckOUT"})
        EXPECT_FALSE(tela.grupo(QString::fromLatin1(g))->isChecked()) << g;
    EXPECT_FALSE(tela.grupo(QStringLiteral("CheckOSC"))->isChecked());  // not kept: left as the screen had it
    EXPECT_EQ(motor._VarBlocoNotas, QStringLiteral("/usr/bin/gedit"));
}

TEST_F(ParametrosTest, MissingKeysTakeTheirDefaults)
{
    // No file at all, then a file with other keys only, then a file with empty values.
    for (const char *conteudo : {static_cast<const char *>(nullptr), "[PRALM]\r\nCAMINHOFOLHA=/folha/\r\n",
                                 "[PRALM]\r\nREFERENCIA=\r\nTIPOENVIO=x\r\nCheckBAS=\r\n"}) {
        SCOPED_TRACE(conteudo ? conteudo : "(sem arquivo)");
        QFile::remove(arquivo);
        if (conteudo) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        TDM_GerarArquivos motor;
        motor._CodMunicipio = QStringLiteral("999");
        motor._VarBlocoNotas = QStringLiteral("antigo");
        TelaTeste tela;
        tela.EdCaminho->setText(QStringLiteral("x"));
        tela.LblNome->setText(QStringLiteral("x"));
        tela.CboMesSIM->setCurrentIndex(2);
        tela.ComboResponsavel->setCurrentIndex(2);
        tela.ComboTipoBalancete->setCurrentIndex(2);
        tela.ComboTipoEnvio->setCurrentIndex(2);
        tela.CheckConsolidar->setChecked(false);
        tela.liga(motor);
        motor._LeIni();
        EXPECT_TRUE(tela.EdCaminho->text().isEmpty());
        EXPECT_TRUE(tela.EdMunicipio->text().isEmpty());
        EXPECT_TRUE(motor._CodMunicipio.isEmpty());
        EXPECT_TRUE(tela.LblNome->text().isEmpty());
        EXPECT_EQ(tela.CboMesSIM->currentIndex(), -1);
        EXPECT_EQ(tela.ComboResponsavel->currentIndex(), -1);
        EXPECT_EQ(tela.ComboTipoBalancete->currentIndex(), 0);
        EXPECT_EQ(tela.ComboTipoEnvio->currentIndex(), 0);
        EXPECT_TRUE(tela.CheckConsolidar->isChecked());
        for (QCheckBox *g : tela.grupos)
            EXPECT_EQ(g->isChecked(), g->objectName() != u"CheckOSC") << g->objectName().toStdString();
        EXPECT_TRUE(motor._VarBlocoNotas.isEmpty());
    }
}

// A value the file cannot hold stops the save before any key is written: the file keeps the
// choices of the last save, not half of the new ones.
TEST_F(ParametrosTest, AValueThatCannotBeStoredLeavesTheWholeFileAsItWas)
{
    TDM_GerarArquivos motor;
    TelaTeste tela;
    tela.liga(motor);
    tela.EdMunicipio->setText(QStringLiteral("057"));
    motor._GravaINI();
    const QByteArray antes = conteudo();

    // The keys before and after the entity's name change as well.
    tela.EdCaminho->setText(QStringLiteral("/outra/"));
    tela.EdMunicipio->setText(QStringLiteral("141"));
    tela.LblNome->setText(QStringLiteral("Prefeitura Ω"));
    tela.CboMesSIM->setCurrentIndex(7);
    EXPECT_THROW(motor._GravaINI(), std::runtime_error);
    EXPECT_EQ(conteudo(), antes);
}

// Reading the file sets the combos without their change handlers and runs the click handler of
// every group checkbox whose state changes, and of no other.
TEST_F(ParametrosTest, ReadingRunsTheClickHandlersOfTheGroupsThatChange)
{
    {
        TIniFile ini(arquivo);
        ini.WriteInteger(QStringLiteral("PRALM"), QStringLiteral("REFERENCIA"), 3);
        ini.WriteBool(QStringLiteral("PRALM"), QStringLiteral("CheckBAS"), true);
        ini.WriteBool(QStringLiteral("PRALM"), QStringLiteral("CheckORC"), false);
    }
    TDM_GerarArquivos motor;
    TelaTeste tela;
    tela.grupo(QStringLiteral("CheckBAS"))->setChecked(true);
    tela.grupo(QStringLiteral("CheckORC"))->setChecked(false);
    tela.grupo(QStringLiteral("CheckCPF"))->setChecked(true);
    tela.liga(motor);
    QStringList clicadas;
    for (QCheckBox *g : tela.findChildren<QCheckBox *>())
        QObject::connect(g, &QCheckBox::clicked, &tela, [&clicadas, g] { clicadas << g->objectName(); });
    int mes = 0;
    QObject::connect(tela.CboMesSIM, &QComboBox::currentIndexChanged, &tela, [&] { ++mes; });

    motor._LeIni();
    EXPECT_EQ(tela.CboMesSIM->currentIndex(), 3);
    EXPECT_EQ(mes, 0);
    // In the file's order; the groups already ticked (BAS, CPF) and the one staying clear
    // (ORC) run nothing, the partnership group is not touched.
    EXPECT_EQ(clicadas, QStringList({"CheckBAL", "CheckDCR", "CheckLCO", "CheckDCD", "CheckCRD", "CheckCTR", "CheckPAT", "CheckOSE",
                                     "CheckOUT", "CheckRPP"}));
}

// Without a screen the engine reads what it keeps for itself and overwrites none of the user's
// choices: a run without a screen saves its parameters too.
TEST_F(ParametrosTest, WithoutAScreenNothingStoredIsWiped)
{
    {
        TDM_GerarArquivos motor;
        TelaTeste tela;
        tela.liga(motor);
        tela.EdCaminho->setText(QStringLiteral("/dados/"));
        tela.EdMunicipio->setText(QStringLiteral("057"));
        tela.CboMesSIM->setCurrentIndex(5);
        tela.CheckConsolidar->setChecked(false);
        motor._GravaINI();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();

    TDM_GerarArquivos semTela;
    semTela._GravaINI();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);

    semTela._LeIni();
    EXPECT_EQ(semTela._CodMunicipio, QStringLiteral("057"));
}

}  // namespace
