// The generation screen without a database: its controls as the engine reaches them, the
// month, group and file checkboxes, the list for the disk label, the parameter file through
// the screen, the keys, the folder picker, the file list's editor and the error page.
#include "test_TelaGeracao.h"

#include "KelvroDBGrid.h"
#include "LayoutsSIM.h"
#include "TelaGeracao.h"
#include "UOpenDiretorio.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

using namespace telageracao;

const QStringList kGrupos = {"CheckBAS", "CheckORC", "CheckBAL", "CheckDCR", "CheckLCO", "CheckOSC", "CheckDCD",
                             "CheckCRD", "CheckOUT", "CheckOSE", "CheckCPF", "CheckRPP", "CheckPAT", "CheckCTR"};

QCheckBox *caixa(const TfrmGeraArquivoTXT &f, const QString &nome)
{
    for (QCheckBox *c : f.findChildren<QCheckBox *>())
        if (c->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// The file checkboxes of a group, by the group their caption names.
QList<QCheckBox *> arquivosDoGrupo(const TfrmGeraArquivoTXT &f, const QString &grupo)
{
    QList<QCheckBox *> l;
    for (QCheckBox *c : f.PnlArquivos->findChildren<QCheckBox *>())
        if (GrupoDaLegenda(c->text()) == grupo)
            l << c;
    return l;
}

// Every group is in the state `marcado` says and its files follow it.
void confereGrupos(const TfrmGeraArquivoTXT &f, const std::function<bool(const QString &)> &marcado)
{
    for (const QString &g : kGrupos) {
        SCOPED_TRACE(g.toStdString());
        QCheckBox *grupo = caixa(f, g);
        ASSERT_TRUE(grupo);
        EXPECT_EQ(grupo->isChecked(), marcado(g));
        const QList<QCheckBox *> arquivos = arquivosDoGrupo(f, g);
        EXPECT_FALSE(arquivos.isEmpty());
        for (const QCheckBox *a : arquivos)
            EXPECT_EQ(a->isChecked(), marcado(g)) << a->objectName().toStdString();
    }
}

// Puts every group (and, through its click, its files) in the given state.
void poeGrupos(TfrmGeraArquivoTXT &f, const std::function<bool(const QString &)> &marcado)
{
    for (const QString &g : kGrupos) {
        QCheckBox *grupo = caixa(f, g);
        if (grupo->isChecked() != marcado(g))
            grupo->click();
    }
}

bool doOrcamento(const QString &g)
{
    return g == u"CheckORC" || g == u"CheckCPF" || g == u"CheckBAS";
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

TEST_F(TelaSemBanco, EveryControlOfTheEnginesRecordIsTheScreensControlOfThatNameAndTheOnlyOne)
{
    // Each entry pairs the control name the engine expects with the pointer the engine's screen
    // record holds; the name check below is case-insensitive, so a pointer is accepted whatever
    // the capitals of the screen's own name.
    TfrmGeraArquivoTXT f;
    const TTela &t = f.Motor().Tela;
    const std::pair<const char *, QObject *> membros[] = {
        {"PgGeral", t.PgGeral}, {"TabErros", t.TabErros}, {"LabContaErros", t.LabContaErros}, {"ProgTotal", t.ProgTotal},
        {"ProgParcial", t.ProgParcial}, {"Status", t.Status}, {"EdMunicipio", t.EdMunicipio}, {"EdEmpresa", t.EdEmpresa},
        {"CboMesSIM", t.CboMesSIM}, {"ComboResponsavel", t.ComboResponsavel}, {"ComboTipoEnvio", t.ComboTipoEnvio},
        {"CheckConsolidar", t.CheckConsolidar}, {"EdCaminho", t.EdCaminho}, {"Memo1", t.Memo1}, {"BtnGeraArq", t.BtnGeraArq},
        {"BtnEtiqueta", t.BtnEtiqueta}, {"BtnOficio", t.BtnOficio}, {"BtnVisualizar", t.BtnVisualizar}, {"BitParar", t.BitParar},
        {"CheckCTR", t.CheckCTR}, {"CheckRPP", t.CheckRPP}, {"CheckPAT", t.CheckPAT}, {"CheckCPF", t.CheckCPF},
        {"CheckOSE", t.CheckOSE}, {"CheckOUT", t.CheckOUT}, {"CheckCRD", t.CheckCRD}, {"CheckDCD", t.CheckDCD},
        {"CheckOSC", t.CheckOSC}, {"CheckLCO", t.CheckLCO}, {"CheckDCR", t.CheckDCR}, {"CheckBAL", t.CheckBAL},
        {"CheckBAS", t.CheckBAS}, {"CheckORC", t.CheckORC}, {"LblNome", t.LblNome}, {"CheckTOD", t.CheckTOD},
        {"ComboXML", t.ComboXML}, {"CheckBoxXML", t.CheckBoxXML}, {"ComboFiltroErro", t.ComboFiltroErro},
        {"ComboTipoBalancete", t.ComboTipoBalancete},
    };
    // Pins the table at 39 entries, so a control dropped from the list fails here instead of
    // quietly going unchecked.
    ASSERT_EQ(std::size(membros), 39u);
    // Collected once, recursively from the whole form, so a duplicate name anywhere on the screen,
    // even outside the panels, counts against the pair being checked.
    const QList<QObject *> todos = f.findChildren<QObject *>();
    for (const auto &[nome, controle] : membros) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(controle);
        EXPECT_EQ(controle->objectName().compare(QLatin1String(nome), Qt::CaseInsensitive), 0);
        // The engine takes the first control of a name: a second one would be a silent mix-up.
        const auto mesmoNome = std::count_if(todos.begin(), todos.end(), [&](const QObject *o) {
            return o->objectName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
        });
        EXPECT_EQ(mesmoNome, 1);
    }
    // The error log is the third page (index 2), the one the screen hides on show and a run brings
    // back.
    EXPECT_EQ(t.TabErros, f.PgGeral->widget(2));
    EXPECT_TRUE(qobject_cast<QProgressBar *>(t.ProgTotal) && qobject_cast<QProgressBar *>(t.ProgParcial));
    EXPECT_TRUE(qobject_cast<QLabel *>(t.LblNome));
    // Both engine callbacks must be wired by the screen's constructor alone; without them the
    // engine could not refresh the screen or ask which files are ticked.
    EXPECT_TRUE(f.Motor()._AtualizaTela);
    EXPECT_TRUE(f.Motor()._VerificaSeFaz);
}

TEST_F(TelaSemBanco, EightySixFileCheckboxesNamedAndCaptionedFromTheLayoutTable)
{
    // Built with no database; the file boxes come from the layout table alone.
    TfrmGeraArquivoTXT f;
    const QList<QCheckBox *> arquivos = f.PnlArquivos->findChildren<QCheckBox *>();
    // Only the boxes under PnlArquivos are counted, so the group boxes and option boxes elsewhere
    // on the form do not add to the 86.
    ASSERT_EQ(arquivos.size(), 86);
    std::set<QString> nomes;
    for (const QCheckBox *c : arquivos) {
        nomes.insert(c->objectName());
        // The caption's characters 5-7 name the group the box follows: it must be the
        // group the run writes the layout under.
        const LayoutSIM *l = LayoutPorCodigo(c->text().mid(8, 3));
        ASSERT_TRUE(l) << c->text().toStdString();
        EXPECT_EQ(GrupoDaLegenda(c->text()), l->Grupo()) << c->text().toStdString();
        // The box's name must be the one the layout gives, since the engine looks boxes up by that
        // name.
        EXPECT_EQ(c->objectName(), l->NomeCaixa());
        EXPECT_TRUE(c->isChecked());
    }
    // A set of 86 distinct names proves that no two file boxes share a name.
    EXPECT_EQ(nomes.size(), 86u);

    // One spot check: the box's name, its exact caption, and its tooltip, which is empty unless
    // the caption had to be abbreviated.
    struct Caso {
        const char *nome;
        const char16_t *legenda;
        const char16_t *dica;
    };
    const Caso casos[] = {
        {"chgebas101", u"GE. BAS 101 - Gestores", u""},
        {"chuobas104", u"UO. BAS 104 -Unidades Orçamentárias", u""},
        {"chccosc533", u"CC. OSC 533 - Comissões das parcerias", u""},
        {"chocosc535", u"OC. OSC 535 - Organizações da Sociedade Cívil", u""},
        {"chcirpp965", u"CI. RPP 965 - Comitê de Investimentos do RPPS", u""},
        // The checkbox of 503 carries the letters of the file its writer names.
        {"chcllco503", u"CL. LCO 503 - Comissões de Licitação", u""},
        {"chfacrd702", u"FA. CRD 702 - Fontes para Abert. de Cr. por Anul. de Dot.", u"Fontes para Abertura de crédito por anulação de dotação"},
        {"chdtcrd704", u"DT. CRD 704 - Destinação de Remanej., transp e transf. d.",
         u"Destinação de remanejamento, transposições e transferencias de dotação"},
        {"chrcctr999", u"RC. CTR 999 - Resp. pela Ger. e Envio de C. Mensais", u""},
    };
    for (const Caso &c : casos) {
        // Looked up through the screen's own finder, the same way the engine reaches a box.
        const QCheckBox *a = f.CaixaArquivo(QLatin1String(c.nome));
        ASSERT_TRUE(a) << c.nome;
        EXPECT_EQ(a->text(), QString::fromUtf16(c.legenda));
        EXPECT_EQ(a->toolTip(), QString::fromUtf16(c.dica));
    }
    // The balances 305 to 308 have no checkbox; neither has the old letters of 503.
    for (const char *sem : {"chbcbal305", "chbbbal306", "chbebal307", "chbabal308", "chcilco503"})
        EXPECT_FALSE(f.CaixaArquivo(QLatin1String(sem))) << sem;
    // In code order: the first is 101, the pension fund comes before the assets.
    EXPECT_EQ(arquivos.first()->objectName(), QStringLiteral("chgebas101"));
    // findChildren returns children in the order they were created, so comparing indexes checks
    // creation order, with 974 ahead of 980.
    EXPECT_LT(arquivos.indexOf(f.CaixaArquivo(QStringLiteral("chpnrpp974"))),
              arquivos.indexOf(f.CaixaArquivo(QStringLiteral("chbppat980"))));
    // The file panel is disabled until something enables it; the later tests therefore use
    // isEnabledTo on the panel instead of isEnabled.
    EXPECT_FALSE(f.PnlArquivos->isEnabled());
}

TEST_F(TelaSemBanco, StartsWithTheDefaultsOfItsControls)
{
    // A fresh screen, never shown, so only the constructor's defaults are in place.
    TfrmGeraArquivoTXT f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gera Arquivo TXT"));
    const QStringList paginas = {"Geração de Arquivos", "Escolha os Arquivos", "Log de Erros", "SQL do Arquivo"};
    ASSERT_EQ(f.PgGeral->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.PgGeral->tabText(i), paginas[i]);
    // Thirteen periods and no selection, so the placeholder text shows until a month is chosen.
    EXPECT_EQ(f.CboMesSIM->count(), 13);
    EXPECT_EQ(f.CboMesSIM->currentIndex(), -1);
    EXPECT_EQ(f.CboMesSIM->placeholderText(), QStringLiteral("< Selecione o Periodo >"));
    EXPECT_EQ(f.ComboTipoEnvio->currentText(), QStringLiteral("X - Padrão"));
    EXPECT_EQ(f.ComboResponsavel->currentIndex(), -1);
    EXPECT_EQ(f.ComboTipoBalancete->currentIndex(), -1);
    // Four filter entries, the fourth with no text; the current one is "Erros e Advertências"
    // (index 2, as the filter test below relies on).
    EXPECT_EQ(f.ComboFiltroErro->count(), 4);
    EXPECT_EQ(f.ComboFiltroErro->currentText(), QStringLiteral("Erros e Advertências"));
    EXPECT_EQ(f.ComboFiltroErro->itemText(3), QString());
    EXPECT_EQ(f.ComboXML->count(), 1);
    EXPECT_EQ(f.ComboXML->currentText(), QStringLiteral("TODOS"));
    for (const QCheckBox *c : {f.CheckConsolidar, f.CheckTOD, f.CheckBoxXML})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(f.CheckConsolidar->text(), QStringLiteral("Fazer Dados Consolidados"));
    EXPECT_EQ(f.CkZipar->text(), QStringLiteral("Zipar Arquivos Gerados?"));
    EXPECT_EQ(f.CheckBoxXML->text(), QStringLiteral("Marcar/Desmarcar Todos."));
    EXPECT_EQ(f.CheckTOD->text(), QStringLiteral("Marcar Todos"));
    EXPECT_EQ(f.btnGeraArq->text(), QStringLiteral("Gerar Arquivos"));
    EXPECT_EQ(f.BitParar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(f.btnEtiqueta->text(), QStringLiteral("Imp. Etiqueta"));
    EXPECT_EQ(f.btnOficio->text(), QStringLiteral("Imp. Oficio"));
    EXPECT_EQ(f.btnVisualizar->text(), QStringLiteral("Imprimir Erros"));
    // The print-errors button starts hidden, and the label and letter buttons start disabled until
    // a run produces something to print.
    EXPECT_TRUE(f.btnVisualizar->isHidden());
    EXPECT_FALSE(f.btnEtiqueta->isEnabled());
    EXPECT_FALSE(f.btnOficio->isEnabled());
    EXPECT_EQ(f.Status->text(), QStringLiteral("..."));
    EXPECT_EQ(f.LabContaErros->text(), QStringLiteral("..."));
    EXPECT_TRUE(f.Memo1->isReadOnly());
    const QStringList titulos = {"Status", "Nome", "Descricao", "Qtde de Linhas", "Data Geração", "Tamanho Arq.", "Salvo Em:"};
    // Checked by count first so that the title loop below cannot read past the grid's columns.
    ASSERT_EQ(f.GridList->Colunas().size(), size_t(titulos.size()));
    for (int i = 0; i < titulos.size(); ++i)
        EXPECT_EQ(f.GridList->Colunas()[size_t(i)].titulo, titulos[i]);
}

// ---------------------------------------------------------------------------------------------
// Month, groups and files
// ---------------------------------------------------------------------------------------------

TEST_F(TelaSemBanco, TheMonthTicksTheGroupsThatFitItAndTheirFilesFollow)
{
    // A month code and whether it is the budget period, the one that ticks only the budget,
    // payroll and basic groups.
    struct Caso {
        const char *mes;
        bool orcamento;
    };
    // Covers the budget period "00" plus the first and last ordinary months.
    for (const Caso c : {Caso{"00", true}, Caso{"01", false}, Caso{"12", false}}) {
        SCOPED_TRACE(c.mes);
        TfrmGeraArquivoTXT f;
        // For the budget period only the doOrcamento groups stay ticked; for any other month every
        // group but CheckORC does.
        auto esperado = [&](const QString &g) { return c.orcamento ? doOrcamento(g) : g != u"CheckORC"; };
        // Every group starts in the state the month will not leave it in.
        poeGrupos(f, [&](const QString &g) { return !esperado(g); });
        // escolheMes picks the period as the user would, so the screen's month handler runs and
        // sets the groups.
        escolheMes(f, QLatin1String(c.mes));
        confereGrupos(f, esperado);
    }
}

TEST_F(TelaSemBanco, MarcarTodosSwitchesTheGroupsThatFitTheMonth)
{
    // Month "00" first, so that the re-tick below has to respect the budget period's restriction.
    TfrmGeraArquivoTXT f;
    escolheMes(f, QStringLiteral("00"));
    // CheckTOD starts ticked, so this first click clears it, and every group and file clears with
    // it.
    f.CheckTOD->click();  // cleared
    ASSERT_FALSE(f.CheckTOD->isChecked());
    confereGrupos(f, [](const QString &) { return false; });
    f.CheckTOD->click();  // ticked again: the budget, payroll and basic groups only
    confereGrupos(f, doOrcamento);

    // With month "07" the tick state of CheckTOD carries over from above (ticked), so the first
    // click clears and the second ticks every group but CheckORC.
    escolheMes(f, QStringLiteral("07"));
    f.CheckTOD->click();
    confereGrupos(f, [](const QString &) { return false; });
    f.CheckTOD->click();
    confereGrupos(f, [](const QString &g) { return g != u"CheckORC"; });
}

TEST_F(TelaSemBanco, MarcarDesmarcarTodosOnlyBringsTheFilesBackToTheirGroups)
{
    TfrmGeraArquivoTXT f;
    // Month "03": BAS ticked, ORC cleared, the starting point for the out-of-step groups below.
    escolheMes(f, QStringLiteral("03"));
    // A group changed without its click: its files are left behind until the re-sync.
    f.CheckBAS->setChecked(false);
    f.CheckORC->setChecked(true);
    EXPECT_TRUE(f.CaixaArquivo(QStringLiteral("chgebas101"))->isChecked());
    EXPECT_FALSE(f.CaixaArquivo(QStringLiteral("chdoorc200"))->isChecked());

    // Clicking CheckBoxXML clears it, yet the files are brought to their groups, not to its own
    // state: every file now matches its group, with BAS clear and ORC ticked.
    f.CheckBoxXML->click();
    EXPECT_FALSE(f.CheckBoxXML->isChecked());  // its own tick toggles, nothing else by itself
    confereGrupos(f, [](const QString &g) { return g != u"CheckBAS"; });
    // Clicking it again ticks it but gives the same result, showing that its state never spreads
    // to the groups.
    f.CheckBoxXML->click();
    EXPECT_TRUE(f.CheckBoxXML->isChecked());
    confereGrupos(f, [](const QString &g) { return g != u"CheckBAS"; });
}

TEST_F(TelaSemBanco, VetoedBoxesAreClearedAndDisabledWhatTheirGroupSays)
{
    TfrmGeraArquivoTXT f;
    // Month "03" ticks BAS and DCD before the captions are marked as vetoed.
    escolheMes(f, QStringLiteral("03"));
    QCheckBox *vetado = f.CaixaArquivo(QStringLiteral("chgebas101"));
    // The veto is read from the caption, in capitals on the file and in lower case on the group,
    // so the match does not depend on case.
    vetado->setText(vetado->text() + QStringLiteral(" (VETADO)"));
    f.CheckDCD->setText(f.CheckDCD->text() + QStringLiteral(" (vetado)"));

    // The re-sync pass is where vetoed boxes are cleared and disabled.
    f.CheckBoxXML->click();
    EXPECT_FALSE(vetado->isChecked());
    // isEnabledTo(PnlArquivos) ignores the panel's own disabled state (see above), so it reports
    // only whether the box itself was disabled.
    EXPECT_FALSE(vetado->isEnabledTo(f.PnlArquivos));
    EXPECT_TRUE(f.CaixaArquivo(QStringLiteral("chorbas103"))->isChecked());
    EXPECT_TRUE(f.CaixaArquivo(QStringLiteral("chorbas103"))->isEnabledTo(f.PnlArquivos));
    // A vetoed group is cleared and disabled, and its files follow it in the same pass.
    EXPECT_FALSE(f.CheckDCD->isChecked());
    EXPECT_FALSE(f.CheckDCD->isEnabled());
    for (const QCheckBox *a : arquivosDoGrupo(f, QStringLiteral("CheckDCD")))
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    // The group's own click ticks the rest and leaves the vetoed file alone.
    f.CheckBAS->click();
    f.CheckBAS->click();
    EXPECT_FALSE(vetado->isChecked());
}

TEST_F(TelaSemBanco, MontaListaEtiquetasCountsTheTickedFilesAndListsThemForTheLabel)
{
    TfrmGeraArquivoTXT f;
    // Month "03", then only BAS and CRD ticked, giving 7 BAS files and 5 CRD files.
    escolheMes(f, QStringLiteral("03"));
    poeGrupos(f, [](const QString &g) { return g == u"CheckBAS" || g == u"CheckCRD"; });
    TDM_GerarArquivos &m = f.Motor();
    // A non-zero starting count shows that the method adds to _QtdProc instead of resetting it,
    // while the stale list text is replaced.
    m._QtdProc = 5;
    m._ListaEtiquetas = QStringLiteral("lixo de antes");
    f.MontaListaEtiquetas();
    // 5 already there plus 7 BAS and 5 CRD files, 17 in all.
    EXPECT_EQ(m._QtdProc, 5 + 12);
    // Each ticked file adds " | " followed by its caption's letters and code with the period and
    // spaces dropped, so "GE. BAS 101" gives "GEBAS101", in panel order.
    EXPECT_EQ(m._ListaEtiquetas, QStringLiteral(" | GEBAS101 | ORBAS103 | UOBAS104 | CBBAS106 | XCBAS107 | UGBAS108 | ODBAS109"
                                                " | CACRD701 | FACRD702 | RTCRD703 | DTCRD704 | MFCRD705"));

    // The group and option checkboxes never count, ticked as they are.
    poeGrupos(f, [](const QString &) { return false; });
    // CheckTOD, CheckBoxXML and CheckConsolidar are still ticked after the groups are cleared;
    // along with CkZipar they must add nothing to the count or the list.
    ASSERT_TRUE(f.CheckTOD->isChecked() && f.CheckBoxXML->isChecked() && f.CheckConsolidar->isChecked());
    f.CkZipar->setChecked(true);
    m._QtdProc = 0;
    f.MontaListaEtiquetas();
    EXPECT_EQ(m._QtdProc, 0);
    EXPECT_TRUE(m._ListaEtiquetas.isEmpty());
}

TEST_F(TelaSemBanco, VerificaSeFazAnswersTheTickOfTheRealCheckbox)
{
    TfrmGeraArquivoTXT f;
    TDM_GerarArquivos &m = f.Motor();
    // One real file box is cleared so that a false answer is tested against an existing box, not
    // only against a missing one.
    f.CaixaArquivo(QStringLiteral("chorbas103"))->setChecked(false);
    // Renamed in capitals: the engine's lookup must still find it, so name matching is
    // case-insensitive.
    f.CaixaArquivo(QStringLiteral("chcllco503"))->setObjectName(QStringLiteral("CHCLLCO503"));
    struct Caso {
        const char *arquivo;
        const char *codigo;
        bool faz;
    };
    // Each case gives the file letters and layout code the engine passes; the ones expected true
    // line up with the ticked boxes used above.
    const Caso casos[] = {
        {"GE.BAS", "101", true},  {"OR.BAS", "103", false}, {"CL.LCO", "503", true},  // name in capitals
        {"CI.LCO", "503", false},                                                       // no such box
        {"BC.BAL", "305", false},                                                       // no box of its own
        {"GE.BAS", "102", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(m._VerificaSeFaz(QLatin1String(c.arquivo), QLatin1String(c.codigo)), c.faz) << c.arquivo << c.codigo;
    // The group's state does not matter, only the file's box.
    f.CheckBAS->setChecked(false);
    EXPECT_TRUE(m._VerificaSeFaz(QStringLiteral("GE.BAS"), QStringLiteral("101")));
}

TEST_F(TelaSemBanco, AMunicipalityCodeTypedByHandBecomesThreeCharacters)
{
    struct Caso {
        const char *digitado;
        const char *edit;
        const char *codigo;
    };
    // One or two digits are zero-padded to three and surrounding spaces are trimmed, so " 141 "
    // gives "141" and "5" gives "005"; empty stays empty in both the edit and the engine.
    const Caso casos[] = {{"57", "057", "057"}, {" 141 ", "141", "141"}, {"5", "005", "005"}, {"", "", ""},
                          // Not a code of up to three digits: left as typed, for the run to refuse,
                          // never cut or cleaned into another municipality's code.
                          {"1234", "1234", "1234"}, {"1 41", "1 41", "1 41"}, {"14é1", "14é1", "14é1"}};
    TfrmGeraArquivoTXT f;
    for (const Caso &c : casos) {
        f.EdMunicipio->setText(QString::fromUtf8(c.digitado));
        // Emitted directly, as leaving the field would, which makes the screen's handler run
        // without focus changes.
        emit f.EdMunicipio->editingFinished();
        EXPECT_EQ(f.EdMunicipio->text(), QString::fromUtf8(c.edit)) << c.digitado;
        EXPECT_EQ(f.Motor()._CodMunicipio, QString::fromUtf8(c.codigo)) << c.digitado;
    }
    // Copied before a run, as the lookup gives it, whatever was left in the edit.
    f.EdMunicipio->setText(QStringLiteral("7"));
    // Before a run the engine gets the padded code, "7" becoming "007", while _EdMunicipio keeps
    // the edit's text exactly as it was.
    CopiaEscolhas(&f, f.Motor());
    EXPECT_EQ(f.Motor()._CodMunicipio, QStringLiteral("007"));
    EXPECT_EQ(f.Motor()._EdMunicipio, QStringLiteral("7"));
}

// ---------------------------------------------------------------------------------------------
// Showing, closing and the parameter file
// ---------------------------------------------------------------------------------------------

TEST_F(TelaSemBanco, ShowingTheScreenHidesTheExtraPagesAndDeletesTheLastRunsWorkingFiles)
{
    // Working files of a previous run, in the executable's folder where the screen looks for them.
    const QStringList arquivos = {"LOG_ERROS.XML", "DOC_OFICIO.XML", "DOC_ENTIDADE.XML", "DOC_ETIQUETA.XML", "LISTA_ARQUIVOS.XML"};
    for (const QString &a : arquivos) {
        QFile arquivo(naPastaExe(a));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // Any content will do; only whether each file still exists is checked afterwards.
        arquivo.write("<?xml version=\"1.0\"?>");
    }
    TfrmGeraArquivoTXT f;
    // The second page is selected and the print buttons are enabled before show, so the checks
    // below prove that showing resets them.
    f.PgGeral->setCurrentIndex(1);
    f.btnEtiqueta->setEnabled(true);
    f.btnOficio->setEnabled(true);
    f.show();
    EXPECT_EQ(f.PTitulo->text(), QStringLiteral("PRALM  [ S I M  -  2026 ]"));
    EXPECT_EQ(f.PgGeral->currentIndex(), 0);
    EXPECT_FALSE(f.PgGeral->isTabVisible(2));
    EXPECT_FALSE(f.PgGeral->isTabVisible(3));
    EXPECT_FALSE(f.btnEtiqueta->isEnabled());
    EXPECT_FALSE(f.btnOficio->isEnabled());
    for (const QString &a : arquivos)
        EXPECT_EQ(QFile::exists(naPastaExe(a)), a == u"LISTA_ARQUIVOS.XML") << a.toStdString();
    // Showing must not raise a message box; caixas records every one the screen asks for.
    EXPECT_TRUE(caixas.mostradas().empty());

    // Shown again (restored from its icon), it keeps what the user chose since.
    f.EdCaminho->setText(QStringLiteral("/escolhido/agora/"));
    f.CheckDCD->click();
    // Hiding and showing again must not reload the parameter file over what the user changed since
    // the first show.
    f.hide();
    f.show();
    EXPECT_EQ(f.EdCaminho->text(), QStringLiteral("/escolhido/agora/"));
    EXPECT_FALSE(f.CheckDCD->isChecked());
}

TEST_F(TelaSemBanco, TheChoicesComeBackTheNextTimeAndTheStoredMonthRulesTheGroups)
{
    {
        // Built in an inner scope, so this screen is gone before the second one is built and
        // shown; the second then sees only what the first left in the parameter file.
        TfrmGeraArquivoTXT f;
        f.show();
        f.EdCaminho->setText(QStringLiteral("/dados/exportação/"));
        f.EdMunicipio->setText(QStringLiteral("57"));
        // The handler pads "57", so it is stored as "057".
        emit f.EdMunicipio->editingFinished();
        f.EdEmpresa->setText(QStringLiteral("2"));
        f.LblNome->setText(QStringLiteral("2 - Câmara Municipal de São João"));
        f.ComboResponsavel->setCurrentIndex(1);
        f.ComboTipoEnvio->setCurrentIndex(3);
        f.ComboTipoBalancete->setCurrentIndex(2);
        f.CheckConsolidar->setChecked(false);
        escolheMes(f, QStringLiteral("00"));
        f.CheckCPF->click();  // stored cleared, but the budget month ticks it again
        ASSERT_FALSE(f.CheckCPF->isChecked());
        f.close();
    }
    // A new screen that reads back the stored choices when it is shown.
    TfrmGeraArquivoTXT g;
    g.show();
    EXPECT_EQ(g.EdCaminho->text(), QStringLiteral("/dados/exportação/"));
    EXPECT_EQ(g.EdMunicipio->text(), QStringLiteral("057"));
    EXPECT_EQ(g.Motor()._CodMunicipio, QStringLiteral("057"));
    EXPECT_EQ(g.EdEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(g.LblNome->text(), QStringLiteral("2 - Câmara Municipal de São João"));
    // Index 0, the budget period chosen above, comes back.
    EXPECT_EQ(g.CboMesSIM->currentIndex(), 0);
    EXPECT_EQ(g.ComboResponsavel->currentIndex(), 1);
    EXPECT_EQ(g.ComboTipoEnvio->currentIndex(), 3);
    EXPECT_EQ(g.ComboTipoBalancete->currentIndex(), 2);
    EXPECT_FALSE(g.CheckConsolidar->isChecked());
    // The stored month rules over the stored groups: CPF was stored cleared, yet it comes back
    // ticked along with BAS and ORC.
    confereGrupos(g, doOrcamento);
    // The start date the engine puts into its queries is restored from the stored month as well,
    // already quoted.
    EXPECT_EQ(g.Motor().SDtIni, QStringLiteral("'01.01.2026'"));
}

TEST_F(TelaSemBanco, WithoutAStoredMonthTheStoredGroupsStayWithTheirFiles)
{
    {
        TfrmGeraArquivoTXT f;
        f.show();
        // No month is chosen, so only the group ticks are stored, with DCD and RPP cleared.
        f.CheckDCD->click();
        f.CheckRPP->click();
        f.close();
    }
    TfrmGeraArquivoTXT g;
    g.show();
    // No stored month means no selection, so nothing overrides the stored groups and their files
    // follow them.
    EXPECT_EQ(g.CboMesSIM->currentIndex(), -1);
    confereGrupos(g, [](const QString &grupo) { return grupo != u"CheckDCD" && grupo != u"CheckRPP"; });
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

TEST_F(TelaSemBanco, CtrlF10ShowsTheSqlPageAndTheSecondTakesItAway)
{
    TfrmGeraArquivoTXT f;
    // Shown first, which hides the SQL page (index 3) that Ctrl+F10 brings up.
    f.show();
    f.PgGeral->setCurrentIndex(1);
    // pressiona sends the key to the given control; F10 without Ctrl leaves both the page and its
    // visibility as they were.
    pressiona(f.EdCaminho, Qt::Key_F10);  // F10 alone does nothing
    EXPECT_FALSE(f.PgGeral->isTabVisible(3));
    EXPECT_EQ(f.PgGeral->currentIndex(), 1);

    // The first Ctrl+F10 shows the SQL page and moves to it.
    pressiona(f.EdCaminho, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(f.PgGeral->isTabVisible(3));
    EXPECT_EQ(f.PgGeral->currentIndex(), 3);
    // Seen by the screen whatever control has the keys.
    pressiona(f.Memo1, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_FALSE(f.PgGeral->isTabVisible(3));
    EXPECT_EQ(f.PgGeral->currentIndex(), 0);

    f.Memo1->setPlainText(QStringLiteral("SELECT 1\nFROM CADCLI"));
    // Ctrl+A in Memo1 selects all of its text; QTextCursor::selectedText reports line breaks as
    // U+2029, hence the ParagraphSeparator in the expected text.
    pressiona(f.Memo1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->textCursor().selectedText(), QStringLiteral("SELECT 1") + QChar(QChar::ParagraphSeparator) +
                                                        QStringLiteral("FROM CADCLI"));
}

// ---------------------------------------------------------------------------------------------
// Folder picker
// ---------------------------------------------------------------------------------------------

TEST_F(TelaSemBanco, TheFolderButtonTakesAChosenFolderThatExists)
{
    // Removed with its contents when the test ends.
    QTemporaryDir pastas;
    // The folder name has a space and an accented letter, so the path has to reach the edit
    // intact.
    const QString escolhida = QDir(pastas.path()).filePath(QStringLiteral("saída sim"));
    const QString apagada = QDir(pastas.path()).filePath(QStringLiteral("apagada"));
    ASSERT_TRUE(QDir().mkpath(escolhida) && QDir().mkpath(apagada));
    TfrmGeraArquivoTXT f;
    f.show();
    f.EdCaminho->setText(QStringLiteral("/antes/"));

    // Cancelled: nothing changes.
    EXPECT_TRUE(comDialogo<TfrmOpenDiretorio>([&] { f.BtnAbrir->click(); }, [](TfrmOpenDiretorio &d) { d.Sair(); }));
    EXPECT_EQ(f.EdCaminho->text(), QStringLiteral("/antes/"));

    // A folder gone before the screen takes it is ignored.
    EXPECT_TRUE(comDialogo<TfrmOpenDiretorio>([&] { f.BtnAbrir->click(); }, [&](TfrmOpenDiretorio &d) {
        // The folder is chosen and then deleted before the dialog hands it back, so the screen's
        // existence check is what rejects it.
        d.AlteraSelecao(apagada);
        d.Selecionar();
        QDir(apagada).removeRecursively();
    }));
    EXPECT_EQ(f.EdCaminho->text(), QStringLiteral("/antes/"));

    EXPECT_TRUE(comDialogo<TfrmOpenDiretorio>([&] { f.BtnAbrir->click(); }, [&](TfrmOpenDiretorio &d) {
        d.AlteraSelecao(escolhida);
        d.Selecionar();
    }));
    // The accepted folder is stored with a trailing slash.
    EXPECT_TRUE(f.EdCaminho->text().endsWith(QLatin1Char('/'))) << f.EdCaminho->text().toStdString();
    // cleanPath on both sides takes the trailing slash out of the comparison.
    EXPECT_EQ(QDir::cleanPath(f.EdCaminho->text()), QDir::cleanPath(escolhida));
    EXPECT_TRUE(caixas.mostradas().empty());
}

// ---------------------------------------------------------------------------------------------
// File list: opening a file in the editor
// ---------------------------------------------------------------------------------------------

class ListaArquivosTest : public TelaSemBanco {
protected:
    void SetUp() override
    {
        TelaSemBanco::SetUp();
        // A generated file whose name holds spaces and a quote: a shell would split or
        // misread it, the editor must get it whole.
        arquivo = QDir(saida.path()).filePath(QStringLiteral("PAAAA GE \"x\" 202601.BAS"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line of content so that the file is not empty; its text is never read back.
        f.write("\"101\",\"141\",202600\r\n");
        // marca is written only by the fake editor; its existence tells that the editor ran.
        marca = QDir(saida.path()).filePath(QStringLiteral("editor-abriu.txt"));
        editor = QDir(saida.path()).filePath(QStringLiteral("editor.sh"));
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Written aside and moved in place: the test never reads it half-written.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marca).toUtf8());
        script.close();
        // Made executable for its owner so that the screen can start it directly.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }

    void listaCom(TfrmGeraArquivoTXT &f, const QStringList &caminhos)
    {
        // CreateDataSet starts the file list empty, and then one posted row is added per path
        // given.
        ClientDataSet &lista = f.Motor().CdsLista;
        lista.CreateDataSet();
        for (const QString &c : caminhos) {
            lista.Append();
            lista.FieldByName(QStringLiteral("STATUS")).SetAsInteger(1);
            // NOME holds the file name cut to 20 characters; SALVOEM holds the full path, which is
            // what gets opened.
            lista.FieldByName(QStringLiteral("NOME")).SetAsString(QFileInfo(c).fileName().left(20));
            lista.FieldByName(QStringLiteral("SALVOEM")).SetAsString(c);
            lista.Post();
        }
    }

    void guardaEditor(const QString &caminho)
    {
        // Stores the editor under the PRALM section, key BLOCO_NOTAS, of the parameter file that
        // the screen reads when it is shown.
        TIniFile(TDM_GerarArquivos::ArquivoParametros()).WriteString(QStringLiteral("PRALM"), QStringLiteral("BLOCO_NOTAS"), caminho);
    }

    // Double-clicks a row of the file list as the user does.
    void duploClique(TfrmGeraArquivoTXT &f, int linha)
    {
        // Column 1 of the row; the current index is set first so that the handler reads the
        // double-clicked row.
        const QModelIndex i = f.GridList->model()->index(linha, 1);
        f.GridList->setCurrentIndex(i);
        emit f.GridList->doubleClicked(i);
    }

    // What the editor was started with, once it has run; empty when it never ran.
    QString editorRecebeu(int esperaMs)
    {
        // Polls every 20 ms until the mark exists or the wait runs out, since the editor runs as a
        // separate process.
        QDeadlineTimer prazo(esperaMs);
        while (!QFile::exists(marca) && !prazo.hasExpired())
            QThread::msleep(20);
        QFile f(marca);
        // Returns empty when the mark never appeared or could not be opened.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir saida;
    QString arquivo, marca, editor;
};

TEST_F(ListaArquivosTest, WithoutAnEditorTheUserIsToldWhereToSetIt)
{
    TfrmGeraArquivoTXT f;
    f.show();
    // A path to a real file, but no editor stored.
    listaCom(f, {arquivo});
    duploClique(f, 0);
    // Exactly one message, and it is informational only.
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    const PedidoMensagem &m = caixas.mostradas()[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(m.tipo, TipoMensagem::Informacao);
    EXPECT_EQ(m.texto, QStringLiteral("Aplicativo para abrir o Arquivo ainda não foi definido.\n\nObs.: Para Defini-lo entre no menu "
                                      "\"Utilitários\" e escolha a opção \n\"Caminho do Editor de Textos\"."));
    EXPECT_EQ(m.botoes, std::vector<int>{mrOk});
}

TEST_F(ListaArquivosTest, TheEditorGetsTheRowsFileAsOneArgumentOfItsOwn)
{
    guardaEditor(editor);
    TfrmGeraArquivoTXT f;
    f.show();
    // Row 0 points at a missing file and row 1 at the real one, so opening row 1 shows the clicked
    // row is used and not the first.
    listaCom(f, {QDir(saida.path()).filePath(QStringLiteral("nao-existe.BAS")), arquivo});
    duploClique(f, 1);
    // A generous deadline, for a slow start of the process; the wait ends as soon as the mark
    // appears.
    EXPECT_EQ(editorRecebeu(120000), QStringLiteral("1|") + arquivo);
    // The editor path read from the parameter file is kept in the engine.
    EXPECT_EQ(f.Motor()._VarBlocoNotas, editor);
    EXPECT_TRUE(caixas.mostradas().empty());
}

TEST_F(ListaArquivosTest, AFileNoLongerThereOrAMissingEditorOpensNothing)
{
    struct Caso {
        const char *nome;
        bool arquivoExiste;
        bool editorExiste;
    };
    // In one case the file is missing and in the other the editor is missing; both must fail
    // without a message.
    for (const Caso c : {Caso{"arquivo apagado", false, true}, Caso{"editor que não existe", true, false}}) {
        SCOPED_TRACE(c.nome);
        // A different suffix gives an editor path that does not exist.
        guardaEditor(c.editorExiste ? editor : editor + QStringLiteral(".sumiu"));
        TfrmGeraArquivoTXT f;
        f.show();
        listaCom(f, {c.arquivoExiste ? arquivo : arquivo + QStringLiteral(".sumiu")});
        duploClique(f, 0);
        EXPECT_TRUE(caixas.mostradas().empty());
        // A short wait is enough here, because nothing should ever write the mark.
        EXPECT_TRUE(editorRecebeu(300).isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// Error page
// ---------------------------------------------------------------------------------------------

class PaginaErrosTest : public TelaSemBanco {
protected:
    void SetUp() override
    {
        TelaSemBanco::SetUp();
        // The screen is shown before the log is filled, so the grid is already bound to CdsLOG
        // when the rows arrive.
        f = std::make_unique<TfrmGeraArquivoTXT>();
        f->show();
        ClientDataSet &log = f->Motor().CdsLOG;
        log.CreateDataSet();
        // Three findings with their SEQ out of order (8, 3, 5): two errors and one warning, two of
        // them on file 101, for the sort and filter tests.
        const struct {
            int seq;
            const char *status, *tipo, *id;
            const char16_t *erro;
            const char *linha;
        } linhas[] = {
            {8, "ERRO", "103 - ÓRGÃOS", "ENDEREÇO", u"O ENDEREÇO DO ORGÃO PRECISA SER INFORMADO", "\"103\",\"141\",202600,\"01\""},
            {3, "ERRO", "101 - GESTORES", "CPF", u"CPF INVÁLIDO", "\"101\",\"141\",202600,\"12345678900\""},
            {5, "ADVERTENCIA", "101 - GESTORES", "NOME", u"NOME CURTO", "\"101\",\"141\",202600,\"ANA\""},
        };
        for (const auto &l : linhas) {
            log.Append();
            log.FieldByName(QStringLiteral("SEQ")).SetAsInteger(l.seq);
            log.FieldByName(QStringLiteral("STATUS")).SetAsString(QLatin1String(l.status));
            log.FieldByName(QStringLiteral("TIPO")).SetAsString(QString::fromUtf8(l.tipo));
            log.FieldByName(QStringLiteral("ID")).SetAsString(QString::fromUtf8(l.id));
            log.FieldByName(QStringLiteral("ERRO")).SetAsString(QString::fromUtf16(l.erro));
            log.FieldByName(QStringLiteral("LINHA")).SetAsString(QLatin1String(l.linha));
            log.Post();
        }
        // Back to the first record, row 0 of the grid (SEQ 8).
        log.First();
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture's own teardown runs.
        f.reset();
        TelaSemBanco::TearDown();
    }

    QModelIndex celula(int linha, const char *campo) const
    {
        // Finds the grid column by field name, so the tests do not depend on the order of the
        // columns.
        return f->DBGrid1->model()->index(linha, f->DBGrid1->ColunaDoCampo(QLatin1String(campo)));
    }

    std::unique_ptr<TfrmGeraArquivoTXT> f;
};

TEST_F(PaginaErrosTest, AClickedOrReachedCellShowsItsWholeTextUnderTheGrid)
{
    // Row 1 is the SEQ 3 finding; CellClick with its column copies that cell's text into Memo3.
    f->DBGrid1->setCurrentIndex(celula(1, "ERRO"));
    f->DBGrid1->CellClick(celula(1, "ERRO").column());
    EXPECT_EQ(f->Memo3->toPlainText(), QStringLiteral("CPF INVÁLIDO"));

    f->DBGrid1->setCurrentIndex(celula(0, "ID"));
    // Up from row 0 cannot move; the release still refreshes Memo3 with the current cell, which is
    // the ID of row 0, "ENDEREÇO".
    pressiona(f->DBGrid1, Qt::Key_Up);  // the key is released on the cell reached
    EXPECT_EQ(f->Memo3->toPlainText(), QStringLiteral("ENDEREÇO"));
}

// The log keeps a long file's name cut at its 60 characters; the grid, and the text under it
// when the cell is clicked, show the layout's whole name. A text of no layout shows as logged.
TEST_F(PaginaErrosTest, AFileNameTheLogCutShowsWholeOnTheScreen)
{
    const LayoutSIM *layout = LayoutPorCodigo(QStringLiteral("502"));
    ASSERT_TRUE(layout);
    // The layout's full name, code and description, longer than the log's 60 characters.
    const QString inteiro = QStringLiteral("502 - ") + layout->Descricao();
    ASSERT_GT(inteiro.size(), 60);
    ClientDataSet &log = f->Motor().CdsLOG;
    log.Append();
    log.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("ERRO"));
    // Stored the way the run logs it, cut at 60 characters.
    log.FieldByName(QStringLiteral("TIPO")).SetAsString(inteiro.left(60));
    log.Post();
    // The three fixture rows plus this one, so the new finding is row 3.
    ASSERT_EQ(f->DBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(celula(3, "TIPO").data().toString(), inteiro);
    f->DBGrid1->setCurrentIndex(celula(3, "TIPO"));
    f->DBGrid1->CellClick(celula(3, "TIPO").column());
    EXPECT_EQ(f->Memo3->toPlainText(), inteiro);
    // "103 - ÓRGÃOS" comes back unchanged from row 0.
    EXPECT_EQ(celula(0, "TIPO").data().toString(), QStringLiteral("103 - ÓRGÃOS"));
}

// A large month's log holds thousands of findings, and its column widths are measured on a
// sample of its rows: a file with a single finding among them still shows its whole name.
// (Outside the sample, "501 - PROCESSOS ADMINISTRATIVOS PARA AQUISIÇÕES..." came cut.)
TEST_F(PaginaErrosTest, AFileWithOneFindingInALargeLogShowsItsWholeName)
{
    const LayoutSIM *longo = LayoutPorCodigo(QStringLiteral("501"));
    ASSERT_TRUE(longo);
    // The full name, "501 - " followed by the description, that the grid must show.
    const QString inteiro = longo->Codigo() + QStringLiteral(" - ") + longo->Descricao();
    // As the run logs them: the file's name cut at the log's 60 characters, and the file put in
    // the page's file filter at its first finding.
    ClientDataSet &log = f->Motor().CdsLOG;
    // Adds the file to the XML filter combo once, at its first finding, then appends the given
    // number of ERRO rows with TIPO set to that text.
    auto achados = [&](const QString &arquivo, int quantos) {
        if (f->ComboXML->findText(arquivo) < 0)
            f->ComboXML->addItem(arquivo);
        for (int i = 0; i < quantos; ++i) {
            log.Append();
            log.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("ERRO"));
            log.FieldByName(QStringLiteral("SEQ")).SetAsInteger(i + 1);
            log.FieldByName(QStringLiteral("TIPO")).SetAsString(arquivo);
            log.FieldByName(QStringLiteral("ERRO")).SetAsString(QStringLiteral("CPF INVÁLIDO"));
            log.Post();
        }
    };
    // The rows measured are spread over the log, one in every 21 here: the 501 finding, the
    // fifth row, is not among them.
    achados(QStringLiteral("101 - GESTORES"), 1);
    // Row 4 of the log: three fixture rows, the single 101 row, then this one.
    achados(inteiro.left(60), 1);
    // Two thousand more rows, 2005 in all, so the sampling step spreads the measured rows widely
    // enough to skip row 4.
    achados(QStringLiteral("101 - GESTORES"), 2000);
    log.First();
    // Sizes the columns again over the grown log.
    f->AjustaColunasLog();
    ASSERT_EQ(celula(4, "TIPO").data().toString(), inteiro);
    const int tipo = f->DBGrid1->ColunaDoCampo(QStringLiteral("TIPO"));
    // The TIPO column must be at least as wide as the full name's drawn width in the grid's font.
    EXPECT_GE(f->DBGrid1->columnWidth(tipo), f->DBGrid1->fontMetrics().horizontalAdvance(inteiro));
}

TEST_F(PaginaErrosTest, DoubleClickOnTheLineColumnOpensTheLineInAWindowOfItsOwn)
{
    // A double-click on a column other than LINHA opens no window.
    emit f->DBGrid1->doubleClicked(celula(0, "ERRO"));
    EXPECT_FALSE(f->findChild<QDialog *>(QStringLiteral("frmLinha")));

    f->DBGrid1->setCurrentIndex(celula(1, "LINHA"));
    emit f->DBGrid1->doubleClicked(celula(1, "LINHA"));
    auto *janela = f->findChild<QDialog *>(QStringLiteral("frmLinha"));
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    // The line window opens at 700 by 300.
    EXPECT_EQ(janela->size(), QSize(700, 300));
    auto *memo = janela->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(memo);
    // Shows the LINHA text of row 1, the SEQ 3 finding, in full.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\"101\",\"141\",202600,\"12345678900\""));
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    janela->close();
    // Flushes pending deferred deletions, so a window deleted after closing is already gone from
    // the children when the last check runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f->findChild<QDialog *>(QStringLiteral("frmLinha")));
}

TEST_F(PaginaErrosTest, ATitleClickSortsTheLogAndTheNextReversesIt)
{
    ClientDataSet &log = f->Motor().CdsLOG;
    // Walks the dataset from First to Eof and joins the SEQ values in record order, which moves
    // the log's cursor as it goes.
    auto seqs = [&] {
        QStringList s;
        for (log.First(); !log.Eof(); log.Next())
            s << log.FieldByName(QStringLiteral("SEQ")).AsString();
        return s.join(u',');
    };
    const int coluna = f->DBGrid1->ColunaDoCampo(QStringLiteral("SEQ"));
    // Emitting sectionClicked stands in for a click on the column title.
    emit f->DBGrid1->horizontalHeader()->sectionClicked(coluna);
    // The first click sorts the SEQs ascending, 8,3,5 becoming 3,5,8; the second reverses them.
    EXPECT_EQ(seqs(), QStringLiteral("3,5,8"));
    emit f->DBGrid1->horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(seqs(), QStringLiteral("8,5,3"));
}

TEST_F(PaginaErrosTest, TheFilterCombosFilterTheLogOnTheGrid)
{
    ClientDataSet &log = f->Motor().CdsLOG;
    // The errors-only filter keeps SEQ 8 and 3 and drops the warning.
    f->ComboFiltroErro->setCurrentIndex(0);  // Erros
    EXPECT_EQ(log.RecordCount(), 2);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
    f->ComboXML->addItem(QStringLiteral("101 - GESTORES"));
    // Filtering on "101 - GESTORES" as well leaves only the SEQ 3 error.
    f->ComboXML->setCurrentIndex(1);
    EXPECT_EQ(log.RecordCount(), 1);
    // Errors with warnings on file 101 give SEQ 3 and 5, and the grid's row count follows the
    // dataset.
    f->ComboFiltroErro->setCurrentIndex(2);  // Erros e Advertências
    EXPECT_EQ(log.RecordCount(), 2);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// State icons
// ---------------------------------------------------------------------------------------------

TEST(IconesStatus, EachStateHasItsOwnPictureInItsOwnColour)
{
    // The share of the icon's opaque pixels that are of the state's colour.
    auto parte = [](const QImage &img, const std::function<bool(const QColor &)> &daCor) {
        // Only fully opaque pixels count, so transparent background and antialiased edges do not
        // weigh on the share; an icon with none gives 0.
        int opacos = 0, daquela = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = QColor::fromRgba(img.pixel(x, y));
                if (c.alpha() < 255)
                    continue;
                ++opacos;
                daquela += daCor(c) ? 1 : 0;
            }
        return opacos ? double(daquela) / opacos : 0.0;
    };
    // One colour test per state, in the index order of IconeStatus.
    const std::function<bool(const QColor &)> cores[] = {
        [](const QColor &c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; },   // red cross
        [](const QColor &c) { return c.green() > 80 && c.red() < 100 && c.blue() < 100; },  // green tick
        [](const QColor &c) { return c.red() > 180 && c.green() > 120 && c.green() < 190 && c.blue() < 90; },  // sand of the hourglass
        [](const QColor &c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }, // blank page
        [](const QColor &c) { return c.red() > 220 && c.green() > 180 && c.blue() < 60; },  // yellow shield
    };
    for (int i = 0; i < 5; ++i) {
        const QImage &icone = TfrmGeraArquivoTXT::IconeStatus(i);
        EXPECT_EQ(icone.size(), QSize(16, 16));
        // At least 15% of the icon's opaque pixels must be in its own colour.
        EXPECT_GT(parte(icone, cores[i]), 0.15) << "icone " << i;
        // No other state's icon may have as large a share of this colour, so no two states can use
        // the same picture and colour.
        for (int j = 0; j < 5; ++j)
            if (j != i)
                EXPECT_LT(parte(TfrmGeraArquivoTXT::IconeStatus(j), cores[i]), parte(icone, cores[i])) << i << " x " << j;
    }
}

}  // namespace
