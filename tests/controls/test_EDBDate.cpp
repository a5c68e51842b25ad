// The data-aware date edit on a client dataset: what typing and leaving write into the field,
// refused dates, the silent abort of a post, the keys handed to the form, and its calendar.
#include "Abort.h"
#include "ClientDataSet.h"
#include "DataSource.h"
#include "EDBDate.h"
#include "Relogio.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

using apoio::digita;
using apoio::tecla;

using apoio::Formulario;

// Selected from the first to the last position, mask blanks included.
bool tudoSelecionado(const QLineEdit *ed)
{
    return ed->selectionStart() == 0 && ed->selectedText().size() == ed->displayText().size();
}

// ID integer, DATA date, NOME text; two records. Today is 31 March 2026.
class EditData : public ::testing::Test {
protected:
    void SetUp() override
    {
        Relogio::defineHoje(QDate(2026, 3, 31));
        cds.FieldDefs().Add(QStringLiteral("ID"), DataSetFieldType::Integer);
        cds.FieldDefs().Add(QStringLiteral("DATA"), DataSetFieldType::Date);
        cds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 20);
        cds.CreateDataSet();
        adiciona(1, QDate(2020, 1, 15));
        adiciona(2, QDate());
        cds.MergeChangeLog();
        cds.First();
        fonte = std::make_unique<TDataSource>(&cds);

        janela = std::make_unique<Formulario>();
        auto *layout = new QVBoxLayout(janela.get());
        ed = new TEvDBDateEdit(janela.get());
        ed->setObjectName(QStringLiteral("edData"));
        outro = new QLineEdit(janela.get());
        layout->addWidget(ed);
        layout->addWidget(outro);
        ed->SetDataSource(fonte.get());
        ed->SetDataField(QStringLiteral("DATA"));
        ed->OnDateError = [this](QObject *sender) { errosData.push_back(sender); };
        ed->OnExit = [this](QObject *) { ++saidas; };
        janela->show();
        janela->activateWindow();
        QApplication::processEvents();
        outro->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(outro->hasFocus()) << "the offscreen window did not take the focus";
        saidas = 0;  // the edit had the focus first when the window showed
    }

    void TearDown() override
    {
        if (TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente())
            cal->hide();
        janela.reset();
        fonte.reset();
        Relogio::defineHoje(QDate());
    }

    void adiciona(int id, const QDate &data)
    {
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        if (data.isValid())
            cds.FieldByName(QStringLiteral("DATA")).SetAsDate(data);
        cds.Post();
    }

    void entra()
    {
        ed->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    void sai()
    {
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QVariant campo() { return cds.FieldByName(QStringLiteral("DATA")).Value(); }

    ClientDataSet cds;
    std::unique_ptr<TDataSource> fonte;
    std::unique_ptr<Formulario> janela;
    TEvDBDateEdit *ed = nullptr;
    QLineEdit *outro = nullptr;
    std::vector<QObject *> errosData;
    int saidas = 0;
};

TEST_F(EditData, MostraOCampoDoRegistroAtual)
{
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
    EXPECT_EQ(ed->DateValue(), QDate(2020, 1, 15));
    EXPECT_TRUE(ed->isReadOnly());  // until the user starts typing
    cds.Next();
    EXPECT_TRUE(ed->DateEmpty());
    EXPECT_EQ(ed->TextoSemFoco(), QString());
    cds.First();
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("15/01/2020"));
    cds.Close();
    EXPECT_EQ(ed->text(), QString());
    EXPECT_FALSE(ed->EnabledBtn());  // no field, no calendar
}

TEST_F(EditData, DigitarCompletaAoSairEGravaOCampo)
{
    struct Caso {
        const char *digitado;
        int overCentury;
        QDate gravada;
        const char *texto;
    };
    const Caso casos[] = {
        {"15", 0, QDate(2026, 3, 15), "15/03/2026"},      // the current month and year
        {"5/3", 0, QDate(2026, 3, 5), "05/03/2026"},
        {"5.3", 0, QDate(2026, 3, 5), "05/03/2026"},      // a full stop is the separator
        {"5/3/95", 0, QDate(2095, 3, 5), "05/03/2095"},
        {"5/3/95", 50, QDate(1995, 3, 5), "05/03/1995"},
        {"5/3/45", 50, QDate(2045, 3, 5), "05/03/2045"},
        {"31/2/2024", 0, QDate(2024, 2, 29), "29/02/2024"},
        {"00/4/2026", 0, QDate(2026, 4, 30), "30/04/2026"},  // the 31st has no April
        {"10/10/2026", 0, QDate(2026, 10, 10), "10/10/2026"},
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        ed->SetOverCentury(c.overCentury);
        saidas = 0;
        entra();
        digita(ed, QString::fromLatin1(c.digitado));
        EXPECT_EQ(cds.State(), DataSetState::Edit) << c.digitado;
        sai();
        EXPECT_EQ(campo().toDate(), c.gravada) << c.digitado;
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.texto)) << c.digitado;
        EXPECT_EQ(saidas, 1) << c.digitado;
    }
    EXPECT_TRUE(errosData.empty());
}

TEST_F(EditData, DataImpossivelSemAssumeDefaultPrendeOFoco)
{
    ed->SetAssumeDefault(false);
    for (const char *digitado : {"31/2/2025", "5/3", "15"}) {
        errosData.clear();
        saidas = 0;
        cds.Cancel();
        entra();
        digita(ed, QString::fromLatin1(digitado));
        sai();
        EXPECT_TRUE(ed->hasFocus()) << digitado;
        ASSERT_EQ(errosData.size(), 1u) << digitado;
        EXPECT_EQ(errosData[0], ed);
        EXPECT_EQ(saidas, 0) << digitado;  // the edit was not left
        EXPECT_TRUE(tudoSelecionado(ed)) << digitado;
        EXPECT_EQ(campo().toDate(), QDate(2020, 1, 15)) << digitado;
    }
}

// Digits in the year from a click in the wrong place: a year before 1900 is refused on leaving
// and on post, whatever AssumeDefault, and the field keeps its date.
TEST_F(EditData, AnoAntesDe1900EhRecusadoMesmoComAssumeDefault)
{
    ASSERT_TRUE(ed->AssumeDefault());
    entra();
    ed->setCursorPosition(6);
    digita(ed, QStringLiteral("0104"));
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/0104"));
    sai();
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(errosData.size(), 1u);
    EXPECT_EQ(saidas, 0);
    EXPECT_THROW(cds.Post(), EAbort);
    EXPECT_EQ(campo().toDate(), QDate(2020, 1, 15));
    EXPECT_EQ(ed->TextoSemFoco(), QString());
}

// In an edit that shows only its mask, typing starts at the day wherever the click put the
// cursor; once a digit is there, the cursor stays where the user put it.
TEST_F(EditData, DigitarNaMascaraVaziaComecaNoDiaOndeQuerQueSejaOClique)
{
    cds.Next();  // no date
    entra();
    QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->width() * 2 / 3, ed->height() / 2));
    ASSERT_GT(ed->cursorPosition(), 2);
    digita(ed, QStringLiteral("01042026"));
    EXPECT_EQ(ed->text(), QStringLiteral("01/04/2026"));
    sai();
    EXPECT_EQ(campo().toDate(), QDate(2026, 4, 1));
}

TEST_F(EditData, SemOnDateErrorORecusoEhSoOBipe)
{
    ed->OnDateError = nullptr;
    ed->SetAssumeDefault(false);
    entra();
    digita(ed, QStringLiteral("31/2/2025"));
    sai();
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(campo().toDate(), QDate(2020, 1, 15));
}

TEST_F(EditData, PostDoRegistroGravaOQueEstaDigitado)
{
    QDate vistaPelaTela;
    // Set after the edit was bound: the edit's write still comes first.
    cds.BeforePost = [&](ClientDataSet &ds) { vistaPelaTela = ds.FieldByName(QStringLiteral("DATA")).AsDate(); };
    entra();
    digita(ed, QStringLiteral("10/10/2026"));
    cds.Post();
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(campo().toDate(), QDate(2026, 10, 10));
    EXPECT_EQ(vistaPelaTela, QDate(2026, 10, 10));
    EXPECT_EQ(ed->text(), QStringLiteral("10/10/2026"));
    EXPECT_TRUE(ed->hasFocus());
}

TEST_F(EditData, PostComDataRuimEhAbortadoEmSilencio)
{
    int beforePostDaTela = 0;
    cds.BeforePost = [&](ClientDataSet &) { ++beforePostDaTela; };
    ed->SetAssumeDefault(false);
    entra();
    digita(ed, QStringLiteral("31/2/2025"));
    EXPECT_THROW(cds.Post(), EAbort);
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    EXPECT_EQ(errosData.size(), 1u);
    EXPECT_EQ(beforePostDaTela, 0);
    EXPECT_EQ(campo().toDate(), QDate(2020, 1, 15));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(ed->hasFocus());

    // Mended, the same post goes through.
    ed->selectAll();
    digita(ed, QStringLiteral("28/2/2025"));
    cds.Post();
    EXPECT_EQ(campo().toDate(), QDate(2025, 2, 28));
    EXPECT_EQ(beforePostDaTela, 1);
}

TEST_F(EditData, DataApagadaLimpaOCampo)
{
    entra();
    tecla(ed, Qt::Key_Delete);
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    sai();
    EXPECT_TRUE(campo().isNull() || !campo().isValid());
    EXPECT_EQ(ed->TextoSemFoco(), QString());
}

TEST_F(EditData, MascaraIntocadaNaoMexeNoCampo)
{
    cds.Next();  // no date
    entra();
    EXPECT_EQ(ed->displayText(), QStringLiteral("__/__/____"));
    sai();
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    entra();
    sai();
    cds.Edit();
    entra();
    sai();
    cds.Post();
    EXPECT_EQ(cds.ChangeCount(), 0);  // nothing was written
}

TEST_F(EditData, LetraSobreOTextoSelecionadoNaoApagaAData)
{
    cds.Edit();
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("x"));
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
    sai();
    EXPECT_EQ(campo().toDate(), QDate(2020, 1, 15));
}

TEST_F(EditData, SoEditaQuandoODataSetPermite)
{
    fonte->SetAutoEdit(false);
    entra();
    digita(ed, QStringLiteral("1"));
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));

    fonte->SetAutoEdit(true);
    cds.SetReadOnly(true);
    digita(ed, QStringLiteral("1"));
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));

    cds.SetReadOnly(false);
    ed->SetReadOnly(true);
    digita(ed, QStringLiteral("1"));
    EXPECT_EQ(cds.State(), DataSetState::Browse);
}

TEST_F(EditData, EscDevolveOCampoEEnterEEscChegamAoFormulario)
{
    entra();
    digita(ed, QStringLiteral("3"));
    EXPECT_NE(ed->text(), QStringLiteral("15/01/2020"));
    tecla(ed, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
    EXPECT_TRUE(tudoSelecionado(ed));
    tecla(ed, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(janela->teclas.empty());  // posted, not sent
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(janela->teclas, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
}

TEST_F(EditData, OutroCampoMudadoNaoApagaODigitado)
{
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("10/10/2026"));
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ana"));
    EXPECT_EQ(ed->text(), QStringLiteral("10/10/2026"));
    // The field itself changed by the program comes through.
    cds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate(2001, 2, 3));
    EXPECT_EQ(ed->text(), QStringLiteral("03/02/2001"));
    cds.Cancel();
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
}

TEST_F(EditData, SemFocoUmaDataInvalidaNaoAparece)
{
    ed->setText(QStringLiteral("99/99/9999"));
    EXPECT_EQ(ed->TextoSemFoco(), QString());
    EXPECT_TRUE(ed->DateEmpty());
    const QImage invalida = ed->grab().toImage();
    ed->setText(QString());
    const QImage vazia = ed->grab().toImage();
    EXPECT_EQ(invalida, vazia);  // painted blank: no mask, no digits
    ed->setText(QStringLiteral("05/03/2026"));
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("05/03/2026"));
    EXPECT_NE(ed->grab().toImage(), vazia);
}

TEST_F(EditData, SemSeculoDoisDigitosEOPivo)
{
    cds.Edit();
    cds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate(1995, 3, 5));
    cds.Post();
    ed->SetCentury(false);
    EXPECT_EQ(ed->text(), QStringLiteral("05/03/95"));
    ed->SetOverCentury(50);
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("7/8/96"));
    sai();
    EXPECT_EQ(campo().toDate(), QDate(1996, 8, 7));
    EXPECT_EQ(ed->text(), QStringLiteral("07/08/96"));
}

TEST_F(EditData, ErroAoGravarNaSaidaMantemOFocoESegue)
{
    entra();
    digita(ed, QStringLiteral("10/10/2026"));
    // The record goes back to browsing without the edit hearing of it: the write must fail.
    cds.DisableControls();
    cds.Cancel();
    bool falhou = false;
    try {
        sai();
    } catch (const DataSetError &) {
        falhou = true;
    }
    cds.EnableControls();
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(saidas, 0);
}

TEST_F(EditData, TeclaCAbreOCalendarioSoComOBotaoHabilitado)
{
    ed->SetShowButton(true);
    entra();
    tecla(ed, Qt::Key_C, QStringLiteral("c"));
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->Dono(), ed);
    EXPECT_EQ(cal->DataAtiva(), QDate(2020, 1, 15));
    cal->hide();

    ed->SetEnabledBtn(false);
    tecla(ed, Qt::Key_C, QStringLiteral("C"));
    EXPECT_FALSE(cal->isVisible());

    int cliques = 0;
    ed->SetEnabledBtn(true);
    ed->OnBtnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, ed);
        ++cliques;
    };
    tecla(ed, Qt::Key_C, QStringLiteral("C"));
    EXPECT_EQ(cliques, 1);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("15/01/2020"));
}

TEST_F(EditData, CalendarioAbreSoQuandoODataSetPodeEditar)
{
    fonte->SetAutoEdit(false);
    ed->ShowCalendar();
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente();
    EXPECT_TRUE(cal == nullptr || !cal->isVisible());
    cds.Edit();
    ed->ShowCalendar();
    cal = TFrmDBDateEdCal::Existente();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(cal->isVisible());
}

TEST_F(EditData, DiaAceitoNoCalendarioVaiParaOEditEParaOCampo)
{
    cds.Next();  // no date: the calendar opens on today
    ed->SetShowButton(true);
    ed->Botao()->click();
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente();
    ASSERT_TRUE(cal && cal->isVisible());
    EXPECT_EQ(cal->DataAtiva(), QDate(2026, 3, 31));
    cal->DefineDataAtiva(QDate(2026, 4, 2));
    QWidget *grade = cal->findChild<QWidget *>(QStringLiteral("StrGrid"));
    tecla(grade, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(ed->text(), QStringLiteral("02/04/2026"));
    EXPECT_TRUE(tudoSelecionado(ed));
    sai();
    EXPECT_EQ(campo().toDate(), QDate(2026, 4, 2));
}

TEST_F(EditData, CalendarioSeFechaAoPerderAAtivacaoSoComAutoHide)
{
    for (bool autoHide : {true, false}) {
        ed->SetAutoHideCalendar(autoHide);
        ed->ShowCalendar();
        TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente();
        ASSERT_NE(cal, nullptr);
        QApplication::processEvents();
        ASSERT_TRUE(cal->isActiveWindow()) << "the offscreen calendar did not take the activation";
        janela->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(cal->isVisible(), !autoHide) << autoHide;
        EXPECT_FALSE(cal->TituloAtivo());
        cal->hide();
    }
}

using apoio::clica;

// The registers are modal screens: the calendar must answer inside one and go with it.
TEST_F(EditData, CalendarioFuncionaNumaTelaModalEFechaComEla)
{
    janela->hide();
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), janela.get());
    cds.Edit();  // 15/01/2020
    ed->ShowCalendar();
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::Existente();
    ASSERT_TRUE(cal && cal->isVisible());
    QApplication::processEvents();
    ASSERT_TRUE(cal->isActiveWindow()) << "the offscreen calendar did not take the activation";

    QWidget *setas = cal->findChild<QWidget *>(QStringLiteral("UpDownMonth"));
    clica(setas, QPoint(setas->width() * 3 / 4, setas->height() / 2));
    EXPECT_EQ(cal->DataAtiva(), QDate(2020, 2, 15));
    QWidget *grade = cal->findChild<QWidget *>(QStringLiteral("StrGrid"));
    clica(grade, QPoint(3 * 25 + 12, 3 * 15 + 7));  // Wednesday of the third week: 12/02/2020
    EXPECT_EQ(cal->DataAtiva(), QDate(2020, 2, 12));
    QTest::keyClick(cal->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(cal->DataAtiva(), QDate(2020, 2, 13));
    QTest::keyClick(cal->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("13/02/2020"));

    ed->ShowCalendar();
    QApplication::processEvents();
    ASSERT_TRUE(cal->isVisible());
    QWidget *fechar = cal->findChild<QWidget *>(QStringLiteral("BtnClose"));
    clica(fechar, fechar->rect().center());
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("13/02/2020"));

    // Left open, it closes with its screen.
    ed->ShowCalendar();
    QApplication::processEvents();
    ASSERT_TRUE(cal->isVisible());
    janela->close();
    QApplication::processEvents();
    EXPECT_FALSE(cal->isVisible());
}

TEST_F(EditData, BotaoSoApareceComShowButton)
{
    ed->resize(120, 21);
    EXPECT_FALSE(ed->Botao()->isVisibleTo(ed));
    EXPECT_EQ(ed->textMargins().right(), 0);
    ed->SetShowButton(true);
    EXPECT_TRUE(ed->Botao()->isVisibleTo(ed));
    EXPECT_GT(ed->Botao()->width(), 0);
    EXPECT_EQ(ed->textMargins().right(), ed->Botao()->width());
    EXPECT_EQ(ed->Botao()->NumGlyphs(), 2);  // the calendar and its greyed twin
    // The holder reaches one pixel left of the button, which ends at the client's right.
    EXPECT_EQ(ed->Suporte()->width(), ed->Botao()->width() + 1);
    EXPECT_EQ(ed->Botao()->x(), 1);
}

TEST_F(EditData, FonteDestruidaDesligaOEdit)
{
    fonte.reset();
    EXPECT_EQ(ed->DataSource(), nullptr);
    EXPECT_EQ(ed->text(), QString());
    EXPECT_FALSE(cds.BeforePost);  // the hook went with it
}

}  // namespace
