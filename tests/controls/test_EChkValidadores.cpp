// The CPF and CNPJ validators: the verdict on written numbers, the held number with Valid, and
// the guard of an associated edit's exit.
#include "EChkCNPJ.h"
#include "EChkCPF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

struct Caso {
    const char16_t *texto;
    bool valido;
};

void confere(const TEvCheckDocumento &validador, const std::vector<Caso> &casos)
{
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        EXPECT_EQ(validador.IsValid(texto), c.valido) << "\"" << texto.toStdString() << "\"";
    }
}

// Eleven (fourteen) times the same digit, for every digit.
QStringList repetidos(int quantidade)
{
    QStringList out;
    for (char d = '0'; d <= '9'; ++d)
        out << QString(quantidade, QLatin1Char(d));
    return out;
}

TEST(ValidadorCPF, JulgaOsNumerosEscritos)
{
    TEvCheckCPF cpf;
    confere(cpf, {
        {u"123.456.789-09", true},
        {u"12345678909", true},
        {u"529.982.247-25", true},
        {u"304.011.980-06", true},  // first check digit from a remainder of 10
        {u"876.232.860-30", true},  // second check digit from a remainder of 10
        {u"188.874.233-00", true},  // both
        {u" 1/2 3-4.5_6 7 8.9-0/9 ", true},  // punctuation anywhere, in any number
        {u"", true},
        {u"   ", true},
        {u"___.___.___-__", true},  // an untouched mask
        {u"..-", true},             // what a masked edit gives when nothing was typed
        {u"123.456.789-08", false},  // second check digit wrong
        {u"123.456.789-19", false},  // first check digit wrong
        {u"123.456.78-09", false},   // ten digits
        {u"123.456.789-091", false}, // twelve digits
        {u"123.456.789-O9", false},  // a letter O for a zero
        {u"123,456,789-09", false},  // comma
        {u"123.456.789-09\n", false},
        {u"a", false},               // no digit, yet not only punctuation
        {u"123.456.789-09€", false}, // beyond code 255
        {u"11.222.333/0001-81", false},  // a CNPJ
    });
    for (const QString &texto : repetidos(11))
        EXPECT_FALSE(cpf.IsValid(texto)) << texto.toStdString();
    EXPECT_FALSE(cpf.IsValid(QStringLiteral("111.111.111-11")));
}

TEST(ValidadorCNPJ, JulgaOsNumerosEscritos)
{
    TEvCheckCNPJ cnpj;
    confere(cnpj, {
        {u"11.222.333/0001-81", true},
        {u"11222333000181", true},
        {u"14.801.289/6078-63", true},
        {u"28.726.645/5600-07", true},  // first check digit from a remainder of 10
        {u"49.254.833/9264-70", true},  // second check digit from a remainder of 10
        {u"86.116.311/0325-00", true},  // both
        {u"11 222 333 0001 81", true},
        {u"", true},
        {u"__.___.___/____-__", true},
        {u"11.222.333/0001-82", false},
        {u"11.222.333/0001-91", false},
        {u"11.222.333/001-81", false},    // thirteen digits
        {u"11.222.333/00001-81", false},  // fifteen digits
        {u"11.222.333/0001-8l", false},   // a letter l for a one
        {u"11.222.333\\0001-81", false},  // backslash
        {u"123.456.789-09", false},       // a CPF
    });
    for (const QString &texto : repetidos(14))
        EXPECT_FALSE(cnpj.IsValid(texto)) << texto.toStdString();
}

// Digits of other scripts are digits to QChar::isDigit, not to a taxpayer number.
TEST(Validadores, SoAceitamDigitosAscii)
{
    TEvCheckCPF cpf;
    TEvCheckCNPJ cnpj;
    confere(cpf, {
        {u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0669", false},  // Arabic-Indic
        {u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19\uFF10\uFF19", false},  // full-width
        {u"1234567890\u0669", false},  // one of them among ASCII digits
        {u"\u00B2", false},            // superscript two, within code 255
    });
    confere(cnpj, {
        {u"\u0661\u0661\u0662\u0662\u0662\u0663\u0663\u0663\u0660\u0660\u0660\u0661\u0668\u0661", false},
        {u"1122233300018\u0967", false},  // Devanagari one
    });
}

TEST(Validadores, ValidJulgaONumeroGuardado)
{
    TEvCheckCPF cpf;
    EXPECT_TRUE(cpf.CPF().isEmpty());
    EXPECT_FALSE(cpf.Valid());  // the default, before any number is held

    cpf.SetCPF(QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(cpf.Valid());
    cpf.SetValid(false);
    EXPECT_TRUE(cpf.Valid()) << "writing Valid only recomputes it";

    cpf.SetCPF(QStringLiteral("123.456.789-08"));
    EXPECT_EQ(cpf.CPF(), QStringLiteral("123.456.789-08"));
    EXPECT_FALSE(cpf.Valid());
    cpf.SetValid(true);
    EXPECT_FALSE(cpf.Valid());

    EXPECT_TRUE(cpf.IsValid(QStringLiteral("529.982.247-25")));
    EXPECT_EQ(cpf.CPF(), QStringLiteral("123.456.789-08")) << "IsValid leaves the held number alone";
    EXPECT_FALSE(cpf.Valid());

    TEvCheckCNPJ cnpj;
    cnpj.SetCNPJ(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cnpj.Valid());
    EXPECT_TRUE(cnpj.setProperty("CNPJ", QStringLiteral("11.222.333/0001-82")));
    EXPECT_FALSE(cnpj.property("Valid").toBool());
}

// Counts the FocusOut events an edit's handlers see: plays the exit handler the edit had
// before a validator was tied to it.
class SaidaAnterior : public QObject {
public:
    int saidas = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++saidas;
        return false;
    }
};

// A window with the guarded edit and a second edit to move the focus to.
class GuardaDeSaida : public ::testing::Test {
protected:
    void SetUp() override
    {
        janela = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(janela.get());
        edCPF = new QLineEdit(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(edCPF);
        layout->addWidget(outro);
        edCPF->installEventFilter(&anterior);
        janela->show();
        janela->activateWindow();
        QApplication::processEvents();
        edCPF->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edCPF->hasFocus()) << "the offscreen window did not take the focus";

        cpf.SetAssociate(edCPF);
        cpf.OnError = [this](QObject *sender) { erros.push_back(sender); };
    }

    void sai()
    {
        outro->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> janela;
    QLineEdit *edCPF = nullptr;
    QLineEdit *outro = nullptr;
    SaidaAnterior anterior;
    TEvCheckCPF cpf;
    std::vector<QObject *> erros;
};

TEST_F(GuardaDeSaida, NumeroInvalidoPrendeOFocoNoEdit)
{
    edCPF->setText(QStringLiteral("123.456.789-08"));
    sai();
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0], edCPF);
    EXPECT_TRUE(edCPF->hasFocus());
    EXPECT_EQ(edCPF->selectedText(), edCPF->text());
    EXPECT_EQ(anterior.saidas, 0) << "the edit's own exit handler ran on an invalid number";
}

TEST_F(GuardaDeSaida, SemOnErrorSoBipaESelecionaOTexto)
{
    cpf.OnError = nullptr;
    edCPF->setText(QStringLiteral("11111111111"));
    sai();
    EXPECT_TRUE(edCPF->hasFocus());
    EXPECT_EQ(edCPF->selectedText(), QStringLiteral("11111111111"));
    EXPECT_EQ(anterior.saidas, 0);
}

TEST_F(GuardaDeSaida, NumeroValidoOuVazioDeixaSairEChamaOHandlerAnterior)
{
    for (const QString &texto : {QStringLiteral("123.456.789-09"), QString()}) {
        edCPF->setFocus();
        QApplication::processEvents();
        const int antes = anterior.saidas;
        edCPF->setText(texto);
        sai();
        EXPECT_TRUE(erros.empty()) << texto.toStdString();
        EXPECT_TRUE(outro->hasFocus()) << texto.toStdString();
        EXPECT_EQ(anterior.saidas, antes + 1) << texto.toStdString();
    }
}

TEST_F(GuardaDeSaida, TrocarOEditDevolveASaidaAoAnterior)
{
    cpf.SetAssociate(outro);
    EXPECT_EQ(cpf.Associate(), outro);
    edCPF->setText(QStringLiteral("123"));
    sai();
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_EQ(anterior.saidas, 1);

    // Now the second edit is the guarded one.
    outro->setText(QStringLiteral("123"));
    edCPF->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_TRUE(outro->hasFocus());

    cpf.SetAssociate(nullptr);
    edCPF->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_TRUE(edCPF->hasFocus());
}

TEST_F(GuardaDeSaida, EditDestruidoSaiDaAssociacao)
{
    delete outro;
    outro = nullptr;
    cpf.SetAssociate(edCPF);  // the same edit again: nothing changes
    EXPECT_EQ(cpf.Associate(), edCPF);
    delete edCPF;
    edCPF = nullptr;
    EXPECT_EQ(cpf.Associate(), nullptr);
}

}  // namespace
