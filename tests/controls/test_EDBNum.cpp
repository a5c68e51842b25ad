// The data-aware number edit on a client dataset: key sequences through its filter (sign,
// decimals, separator, room), paste, the range check, exact decimal columns, and its
// calculator.
#include "Abort.h"
#include "ClientDataSet.h"
#include "DataSource.h"
#include "EDBNum.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

using apoio::tecla;

// Types a sequence: « Home, » End, ‹ Left, › Right, ⌫ Backspace, anything else as its key.
void digita(QWidget *alvo, const QString &teclas)
{
    for (QChar c : teclas) {
        switch (c.unicode()) {
        case 0x00AB: tecla(alvo, Qt::Key_Home); break;
        case 0x00BB: tecla(alvo, Qt::Key_End); break;
        case 0x2039: tecla(alvo, Qt::Key_Left); break;
        case 0x203A: tecla(alvo, Qt::Key_Right); break;
        case 0x232B: tecla(alvo, Qt::Key_Backspace, QStringLiteral("\b")); break;
        default: tecla(alvo, c.toUpper().unicode(), QString(c));
        }
    }
}

// ID integer, VALOR numeric(18,2), FRACAO float, MOEDA currency; the first record holds 1234.5.
class EditNumero : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs().Add(QStringLiteral("ID"), DataSetFieldType::Integer);
        DataSetFieldDef &valor = cds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::BCD, 18);
        valor.scale = 2;
        cds.FieldDefs().Add(QStringLiteral("FRACAO"), DataSetFieldType::Float);
        cds.FieldDefs().Add(QStringLiteral("MOEDA"), DataSetFieldType::Currency);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
        cds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(1234.5);
        cds.Post();
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(2);
        cds.Post();
        cds.MergeChangeLog();
        cds.First();
        fonte = std::make_unique<TDataSource>(&cds);

        ed = new TEvDBNumEdit;
        ed->setMinimumWidth(300);
        ed->SetDataSource(fonte.get());
        ed->SetDataField(QStringLiteral("VALOR"));
        ed->OnOutOfRange = [this](QObject *) { ++foraDaFaixa; };
        ed->OnExit = [this](QObject *) { ++saidas; };
        ASSERT_TRUE(tela.monta(ed)) << "the offscreen window did not take the focus";
        saidas = 0;
    }

    void TearDown() override
    {
        if (TFrmDBNumEdCalc *calc = TFrmDBNumEdCalc::Existente())
            calc->hide();
        tela.janela.reset();
        fonte.reset();
    }

    void entra() { tela.entra(ed); }
    void sai() { tela.sai(); }

    double campo() { return cds.FieldByName(QStringLiteral("VALOR")).AsFloat(); }

    ClientDataSet cds;
    std::unique_ptr<TDataSource> fonte;
    apoio::Tela tela;
    TEvDBNumEdit *ed = nullptr;
    int foraDaFaixa = 0;
    int saidas = 0;
};

TEST_F(EditNumero, MostraCasasFixasComFocoEMilharesSemFoco)
{
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("1.234,50"));
    EXPECT_EQ(ed->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    entra();
    EXPECT_EQ(ed->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(ed->selectedText(), ed->text());
    sai();
    ed->SetShowSeparator(false);
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("1234,50"));
    cds.Next();  // no value shows as zero
    EXPECT_EQ(ed->TextoSemFoco(), QStringLiteral("0,00"));
    cds.Close();
    EXPECT_EQ(ed->TextoSemFoco(), QString());
}

TEST_F(EditNumero, SequenciasDeTeclas)
{
    struct Caso {
        int decimais;
        const char *teclas;  // typed over the whole text 1234,50, selected on entry
        const char *texto;
    };
    const Caso casos[] = {
        {2, "987,6", "987,6"},
        {2, "12.5", "12,5"},                      // a full stop is the separator
        {0, "12,5", "125"},                       // no separator without decimals
        {2, "«.9", "1234,95"},                    // to behind the comma; 9 takes the place of the last 0
        {2, "1,234", "1,23"},                     // a third decimal at the end is refused
        {2, "1,23‹9", "1,29"},                    // between the decimals: the last one drops
        {2, "1,23⌫", "1,2"},
        {2, "1234‹‹,", "12,34"},                  // a separator keeps two decimals after it
        {2, "123456‹‹‹‹,", "12,34"},              // and cuts what would be more
        {2, "15-", "-15"},
        {2, "15--", "15"},
        {2, "15«›-7", "-175"},                    // the caret stays beside the same digit
        {2, "-", "-"},                            // over the whole text: typed
        {2, "0-", "0"},                           // on 0 nothing
        {2, "15-«7", "-15"},                      // nothing in front of the sign
        {2, "a1b+2", "12"},                       // letters and other signs refused
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        ed->SetDecimals(c.decimais);
        entra();
        ed->selectAll();
        digita(ed, QString::fromUtf8(c.teclas));
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.texto)) << c.teclas;
        sai();
    }
}

TEST_F(EditNumero, DigitoQueNaoCabeEhIgnorado)
{
    ed->setMinimumWidth(0);
    ed->setFixedWidth(60);
    QApplication::processEvents();
    entra();
    digita(ed, QStringLiteral("12345678901234567890"));
    const QString texto = ed->text();
    EXPECT_LT(texto.size(), 20);
    EXPECT_TRUE(QStringLiteral("12345678901234567890").startsWith(texto)) << texto.toStdString();
    EXPECT_LE(ed->fontMetrics().horizontalAdvance(texto), ed->width());
}

// A NUMERIC(15,2) column: thirteen digits before the separator and no more. Left to its
// layout, the edit is never narrower than the widest value the column holds, so no digit of
// one is dropped for want of room.
TEST(EditNumeroColuna, TomaTodosOsDigitosDaColunaENenhumAMais)
{
    ClientDataSet cds;
    DataSetFieldDef &valor = cds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::BCD, 15);
    valor.scale = 2;
    cds.CreateDataSet();
    cds.Append();
    cds.Post();
    TDataSource fonte(&cds);
    auto *ed = new TEvDBNumEdit;
    ed->SetDataSource(&fonte);
    ed->SetDataField(QStringLiteral("VALOR"));
    apoio::Tela tela;
    ASSERT_TRUE(tela.monta(ed));
    EXPECT_EQ(ed->DigitosInteiros(), 13);
    QApplication::processEvents();
    for (const char *maior : {"-9.999.999.999.999,99", "-9999999999999,99"})
        EXPECT_LE(ed->fontMetrics().horizontalAdvance(QString::fromLatin1(maior)), ed->width()) << maior;

    struct Caso {
        const char *digitado;
        const char *texto;
    };
    const Caso casos[] = {
        {"9999999999999,99", "9999999999999,99"},
        {"12345678901234,5", "1234567890123,5"},  // the 14th digit refused
        {"000001234567890123", "000001234567890123"},  // leading zeros hold no digit of the column
        {"1234567890123\u00ab1", "1234567890123"},   // nor in front of a full integer part
    };
    for (const Caso &c : casos) {
        tela.entra(ed);
        ed->selectAll();
        digita(ed, QString::fromUtf8(c.digitado));
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.texto)) << c.digitado;
        tela.sai();
    }
    tela.janela.reset();
}

TEST_F(EditNumero, SairGravaOValorETravaForaDaFaixa)
{
    struct Caso {
        double minimo;
        double maximo;
        const char *digitado;
        bool aceito;
    };
    const Caso casos[] = {
        {1, 10, "0", false},
        {1, 10, "11", false},
        {1, 10, "10", true},
        {1, 10, "1", true},        // both ends belong to the range
        {0, 0, "-5", true},        // no range
        {0, 10, "-1", false},      // a ceiling alone still refuses negatives
        {5, 0, "3", false},        // a floor alone
        {5, 0, "1000", true},
        {5, 0, "5", true},
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        ed->SetMinValue(c.minimo);
        ed->SetMaxValue(c.maximo);
        foraDaFaixa = saidas = 0;
        entra();
        ed->selectAll();
        digita(ed, QString::fromLatin1(c.digitado));
        sai();
        const QString caso = QStringLiteral("%1..%2: %3").arg(c.minimo).arg(c.maximo).arg(QString::fromLatin1(c.digitado));
        EXPECT_EQ(ed->hasFocus(), !c.aceito) << caso.toStdString();
        EXPECT_EQ(foraDaFaixa, c.aceito ? 0 : 1) << caso.toStdString();
        EXPECT_EQ(saidas, c.aceito ? 1 : 0) << caso.toStdString();
        if (c.aceito) {
            EXPECT_DOUBLE_EQ(campo(), QString::fromLatin1(c.digitado).toDouble()) << caso.toStdString();
        } else {
            EXPECT_THROW(cds.Post(), EAbort) << caso.toStdString();
            EXPECT_DOUBLE_EQ(campo(), 1234.5) << caso.toStdString();
        }
    }
}

TEST_F(EditNumero, ColunaDecimalRecebeOsDigitosDigitados)
{
    struct Caso {
        int decimais;
        const char *digitado;
        qint64 centavos;
    };
    const Caso casos[] = {
        // sixteen digits: the general form (fifteen) would write ...234,60
        {2, "12345678901234,56", 1234567890123456},
        {3, "1,005", 101},  // more decimals than the column: rounded as typed, not as 1.00499...
        {2, "-0,01", -1},
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        ed->SetDecimals(c.decimais);
        entra();
        ed->selectAll();
        digita(ed, QString::fromLatin1(c.digitado));
        cds.Post();  // the edit writes before the record goes
        EXPECT_EQ(std::llround(campo() * 100), c.centavos) << c.digitado;
        sai();
    }

    // A currency column keeps its four decimals.
    cds.Cancel();
    cds.First();
    ed->SetDataField(QStringLiteral("MOEDA"));
    ed->SetDecimals(4);
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("1,2345"));
    cds.Post();
    EXPECT_EQ(std::llround(cds.FieldByName(QStringLiteral("MOEDA")).AsFloat() * 10000), 12345);
    sai();
}

TEST_F(EditNumero, ColarPassaPeloFiltro)
{
    struct Caso {
        const char *colado;
        const char *texto;
    };
    const Caso casos[] = {
        {"R$ 1.500,00", "1500"},
        {"-12,5", "-12,5"},
        {"1,999", "1,99"},  // a third decimal refused as if typed
        {"abc", "0"},
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        entra();
        ed->setCursorPosition(2);  // whatever is selected, the whole text is replaced
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        tecla(ed, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.texto)) << c.colado;
        EXPECT_EQ(cds.State(), DataSetState::Edit) << c.colado;
        sai();
    }
    fonte->SetAutoEdit(false);
    cds.Cancel();
    entra();
    tecla(ed, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(ed->text(), QStringLiteral("1234,50"));  // the field cannot be edited: no paste
}

TEST_F(EditNumero, EscDevolveOCampoEEnterEEscChegamAoFormulario)
{
    entra();
    digita(ed, QStringLiteral("77"));
    tecla(ed, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(ed->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(ed->selectedText(), ed->text());
    tecla(ed, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(ed->text(), QStringLiteral("1234,50"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tela.janela->teclas, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
}

TEST_F(EditNumero, CalculadoraSomaEOkPoeOResultadoNoEdit)
{
    cds.Edit();
    cds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(10);
    ed->SetShowButton(true);
    entra();
    tecla(ed, Qt::Key_C, QStringLiteral("c"));
    TFrmDBNumEdCalc *calc = TFrmDBNumEdCalc::Existente();
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->Dono(), ed);
    EXPECT_EQ(calc->Visor(), QStringLiteral("10"));
    for (const char *nome : {"BtnAdd", "Btn5", "BtnRes"})
        calc->findChild<QToolButton *>(QString::fromLatin1(nome))->click();
    EXPECT_EQ(calc->Visor(), QStringLiteral("15"));
    calc->findChild<QToolButton *>(QStringLiteral("BtnOK"))->click();
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("15"));
    EXPECT_TRUE(ed->hasFocus());
    sai();
    EXPECT_DOUBLE_EQ(campo(), 15);

    // A division by zero shows E, and OK leaves the edit alone.
    entra();
    ed->ShowCalculator();
    for (QChar c : QStringLiteral("7/0="))
        calc->Tecla(c);
    EXPECT_EQ(calc->Visor(), QStringLiteral("E"));
    calc->Tecla(QLatin1Char('O'));
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("15,00"));

    // A small result comes in with the edit's decimals, not as its digits 1 and 5.
    ed->ShowCalculator();
    for (QChar c : QStringLiteral("\x1b" "1/100000="))
        calc->Tecla(c);
    EXPECT_EQ(calc->Visor(), QStringLiteral("1E-5"));
    calc->Confirma();
    EXPECT_EQ(ed->text(), QStringLiteral("0,00"));
}

// The registers are modal screens: the calculator must answer inside one (clicks and keys
// through the window system) and go with it.
TEST_F(EditNumero, CalculadoraFuncionaNumaTelaModalEFechaComEla)
{
    tela.janela->hide();
    tela.janela->setWindowModality(Qt::ApplicationModal);
    tela.janela->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), tela.janela.get());
    ed->SetAutoHideCalculator(false);
    cds.Edit();
    ed->ShowCalculator();
    TFrmDBNumEdCalc *calc = TFrmDBNumEdCalc::Existente();
    ASSERT_TRUE(calc && calc->isVisible());
    QApplication::processEvents();
    ASSERT_TRUE(calc->isActiveWindow()) << "the offscreen calculator did not take the activation";

    QWidget *vezes = calc->findChild<QWidget *>(QStringLiteral("BtnMult"));
    ASSERT_TRUE(apoio::clica(vezes, vezes->rect().center()));
    QTest::keyClick(calc->windowHandle(), Qt::Key_2);
    QTest::keyClick(calc->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(calc->Visor(), QStringLiteral("2469"));  // 1234,5 times 2

    // Not hiding itself, it stays open while the screen is active again...
    tela.janela->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(calc->isVisible());
    // ...and closes with the screen.
    tela.janela->close();
    QApplication::processEvents();
    EXPECT_FALSE(calc->isVisible());
}

TEST_F(EditNumero, BotaoETeclaCSoComCampoEEnabledBtn)
{
    ed->SetShowButton(true);
    ed->grab();  // a paint settles the button
    EXPECT_TRUE(ed->Botao()->isEnabled());
    ed->SetEnabledBtn(false);
    ed->grab();
    EXPECT_FALSE(ed->Botao()->isEnabled());
    entra();
    tecla(ed, Qt::Key_C, QStringLiteral("c"));
    TFrmDBNumEdCalc *calc = TFrmDBNumEdCalc::Existente();
    EXPECT_TRUE(calc == nullptr || !calc->isVisible());
    EXPECT_EQ(ed->text(), QStringLiteral("1234,50"));  // a letter is refused

    ed->SetEnabledBtn(true);
    ed->SetDataField(QString());
    ed->grab();
    EXPECT_FALSE(ed->Botao()->isEnabled());  // unbound
}

}  // namespace
