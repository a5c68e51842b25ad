// The plain date edit: the date it holds as the screen reads it (typed, completed on leaving,
// the century pivot), what it shows without the focus, Esc and Enter for the form, and its
// modal calendar.
#include "EDateEd.h"
#include "Relogio.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

using apoio::digita;
using apoio::tecla;

// Today is 31 March 2026.
class EditDataSimples : public ::testing::Test {
protected:
    void SetUp() override
    {
        Relogio::defineHoje(QDate(2026, 3, 31));
        ed = new TEvDateEdit;
        ed->OnChange = [this](QObject *) { ++mudancas; };
        ed->OnDateError = [this](QObject *) { ++erros; };
        ed->OnExit = [this](QObject *) { ++saidas; };
        ASSERT_TRUE(tela.monta(ed)) << "the offscreen window did not take the focus";
        mudancas = erros = saidas = 0;
    }

    void TearDown() override
    {
        tela.janela.reset();
        Relogio::defineHoje(QDate());
    }

    void entra() { tela.entra(ed); }
    void sai() { tela.sai(); }

    apoio::Tela tela;
    TEvDateEdit *ed = nullptr;
    int mudancas = 0;
    int erros = 0;
    int saidas = 0;
};

TEST_F(EditDataSimples, NovoEVazioNaoMostraNadaEAoEntrarMostraAMascara)
{
    EXPECT_TRUE(ed->DateEmpty());
    EXPECT_EQ(ed->DateText(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(ed->TextoSemFoco(), QString());
    ed->SetDateText(QStringLiteral("00/00/0000"));
    EXPECT_TRUE(ed->DateEmpty());
    mudancas = 0;
    entra();
    EXPECT_EQ(ed->displayText(), QStringLiteral("__/__/____"));
    EXPECT_EQ(mudancas, 0);  // putting the mask on is no change
    sai();
    EXPECT_TRUE(ed->DateEmpty());
    EXPECT_EQ(ed->TextoSemFoco(), QString());
}

TEST_F(EditDataSimples, DataCompletaDigitadaValeAntesDeSair)
{
    entra();
    digita(ed, QStringLiteral("10/10/202"));
    EXPECT_TRUE(ed->DateEmpty() || ed->DateValue() == QDate(2202, 10, 10));
    digita(ed, QStringLiteral("5"));
    EXPECT_EQ(ed->DateValue(), QDate(2025, 10, 10));
    EXPECT_GT(mudancas, 0);
    EXPECT_EQ(saidas, 0);
}

TEST_F(EditDataSimples, SairCompletaOuRecusa)
{
    struct Caso {
        const char *digitado;
        bool assumeDefault;
        QDate valor;
        bool recusada;
    };
    const Caso casos[] = {
        {"15", true, QDate(2026, 3, 15), false},
        {"5.3", true, QDate(2026, 3, 5), false},
        {"31/2/2024", true, QDate(2024, 2, 29), false},
        {"31/2/2024", false, QDate(), true},
        {"5/3/1899", true, QDate(), true},  // a year before 1900 is no date to complete
        {"", true, QDate(), false},
    };
    for (const Caso &c : casos) {
        ed->SetDateValue(QDate());
        ed->SetAssumeDefault(c.assumeDefault);
        erros = saidas = 0;
        entra();
        digita(ed, QString::fromLatin1(c.digitado));
        sai();
        EXPECT_EQ(ed->hasFocus(), c.recusada) << c.digitado;
        EXPECT_EQ(erros, c.recusada ? 1 : 0) << c.digitado;
        EXPECT_EQ(saidas, c.recusada ? 0 : 1) << c.digitado;
        if (c.recusada)
            sai();  // still refused: the test moves on with the edit emptied
        else
            EXPECT_EQ(ed->DateValue(), c.valor) << c.digitado;
        ed->setText(QString());
        sai();
    }
}

TEST_F(EditDataSimples, PivoDoSeculoIgualAoDigitarEAoSair)
{
    ed->SetCentury(false);
    ed->SetOverCentury(50);
    entra();
    digita(ed, QStringLiteral("5/3/95"));
    const QDate digitando = ed->DateValue();
    EXPECT_EQ(digitando, QDate(1995, 3, 5));
    sai();
    EXPECT_EQ(ed->DateValue(), digitando);
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("05/03/95"));

    ed->SetDateValue(QDate(2045, 1, 2));  // below the pivot: this century
    EXPECT_EQ(ed->DateText(), QStringLiteral("02/01/45"));
    entra();
    sai();
    EXPECT_EQ(ed->DateValue(), QDate(2045, 1, 2));
}

TEST_F(EditDataSimples, DataAtribuidaAparece)
{
    ed->SetDateValue(QDate(2020, 1, 15));
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("15/01/2020"));
    EXPECT_EQ(ed->DateText(), QStringLiteral("15/01/2020"));
    ed->SetDateText(QStringLiteral("31/2/2025"));  // impossible: no date
    EXPECT_TRUE(ed->DateEmpty());
    ed->SetDateText(QStringLiteral("1/2/2025"));
    EXPECT_EQ(ed->DateValue(), QDate(2025, 2, 1));
}

TEST_F(EditDataSimples, EnterEEscVaoParaOFormularioSemMexerNaData)
{
    ed->SetDateValue(QDate(2020, 1, 15));
    entra();
    digita(ed, QStringLiteral("3"));
    const QString digitado = ed->text();
    tecla(ed, Qt::Key_Escape, QStringLiteral("\x1b"));
    tecla(ed, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(ed->text(), digitado);  // Esc restores nothing
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tela.janela->teclas, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
}

TEST_F(EditDataSimples, CalendarioModalDevolveODiaAceito)
{
    ed->SetShowButton(true);
    ed->SetDateValue(QDate(2020, 1, 15));
    bool abertoModal = false;
    QDate aberto;
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal *cal = TFrmDateEdCal::Existente();
        ASSERT_NE(cal, nullptr);
        abertoModal = cal->isVisible() && cal->isModal();
        aberto = cal->DataAtiva();
        cal->DefineDataAtiva(QDate(2020, 2, 3));
        QWidget *grade = cal->findChild<QWidget *>(QStringLiteral("StrGrid"));
        tecla(grade, Qt::Key_Return, QStringLiteral("\r"));
    });
    tecla(ed, Qt::Key_C, QStringLiteral("c"));  // returns once the calendar closed
    EXPECT_TRUE(abertoModal);
    EXPECT_EQ(aberto, QDate(2020, 1, 15));
    EXPECT_FALSE(TFrmDateEdCal::Existente()->isVisible());
    EXPECT_EQ(ed->DateValue(), QDate(2020, 2, 3));
    EXPECT_EQ(ed->selectedText().size(), ed->displayText().size());

    // With the button disabled "C" is a letter the mask refuses.
    ed->SetEnabledBtn(false);
    tecla(ed, Qt::Key_C, QStringLiteral("c"));
    EXPECT_FALSE(TFrmDateEdCal::Existente()->isVisible());
    EXPECT_EQ(ed->DateValue(), QDate(2020, 2, 3));
}

}  // namespace
