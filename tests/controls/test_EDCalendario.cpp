// The pop-up calendar of the date edits: the 42 days of a month view, the title, month and
// year steps with Shift and Ctrl, keys and clicks on the grid, accepting and closing,
// placement next to the edit and dragging by the title.
#include "ECalendario.h"
#include "Relogio.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

namespace {

using apoio::mouse;
using apoio::tecla;

// The calendar form as a date edit would use it: what it accepts is recorded.
class Calendario : public TFrmCalendario {
public:
    std::optional<QDate> aceita;
    bool fechaAoDesativar = true;

protected:
    void Aceita(const QDate &data) override
    {
        aceita = data;
        close();
    }
    bool FechaAoDesativar() const override { return fechaAoDesativar; }
};

// The centre of a day cell of the grid: 25 by 15 pixels each.
QPoint centroCelula(int coluna, int linha)
{
    return QPoint(coluna * 25 + 12, linha * 15 + 7);
}

class CalendarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Relogio::defineHoje(QDate(2026, 3, 31));
        grade = cal.findChild<QWidget *>(QStringLiteral("StrGrid"));
        setas = cal.findChild<QWidget *>(QStringLiteral("UpDownMonth"));
        ASSERT_NE(grade, nullptr);
        ASSERT_NE(setas, nullptr);
    }
    void TearDown() override { Relogio::defineHoje(QDate()); }

    Calendario cal;
    QWidget *grade = nullptr;
    QWidget *setas = nullptr;
};

TEST_F(CalendarioTest, SeisSemanasDoDomingoAntesDoDiaPrimeiro)
{
    struct Caso {
        QDate ativa;
        QDate primeiraCelula;
        const char16_t *titulo;
        QPoint selecionada;
    };
    const Caso casos[] = {
        {QDate(2026, 2, 10), QDate(2026, 2, 1), u"Fevereiro/2026", {2, 2}},  // begins on a Sunday
        {QDate(2026, 8, 1), QDate(2026, 7, 26), u"Agosto/2026", {6, 1}},     // begins on a Saturday
        {QDate(2026, 3, 31), QDate(2026, 3, 1), u"Março/2026", {2, 5}},
    };
    for (const Caso &c : casos) {
        cal.DefineDataAtiva(c.ativa);
        EXPECT_EQ(cal.DataCelula(0, 1), c.primeiraCelula) << c.ativa.toString().toStdString();
        EXPECT_EQ(cal.DataCelula(6, 6), c.primeiraCelula.addDays(41));
        EXPECT_EQ(cal.TextoCelula(0, 1), QString::number(c.primeiraCelula.day()));
        EXPECT_EQ(cal.Titulo(), QString::fromUtf16(c.titulo));
        EXPECT_EQ(cal.CelulaSelecionada(), c.selecionada);
        EXPECT_EQ(cal.DataCelula(c.selecionada.x(), c.selecionada.y()), c.ativa);
    }
    EXPECT_EQ(cal.TextoCelula(0, 0), QStringLiteral("Dom"));
    EXPECT_EQ(cal.TextoCelula(6, 0), QString::fromUtf16(u"Sáb"));
}

TEST_F(CalendarioTest, PassosDeMesEAno)
{
    struct Caso {
        QDate de;
        int passo;
        Qt::KeyboardModifiers mods;
        QDate para;
    };
    const Caso casos[] = {
        {QDate(2024, 1, 31), 1, Qt::NoModifier, QDate(2024, 2, 29)},  // cut to a leap February
        {QDate(2025, 1, 31), 1, Qt::NoModifier, QDate(2025, 2, 28)},
        {QDate(2025, 12, 15), 1, Qt::NoModifier, QDate(2026, 1, 15)},
        {QDate(2026, 1, 15), -1, Qt::NoModifier, QDate(2025, 12, 15)},
        {QDate(2026, 1, 31), 1, Qt::ShiftModifier, QDate(2027, 1, 31)},
        {QDate(2024, 2, 29), 1, Qt::ShiftModifier, QDate(2025, 2, 28)},
        {QDate(2026, 1, 31), 1, Qt::ControlModifier, QDate(2036, 1, 31)},
        {QDate(2026, 1, 31), -1, Qt::ControlModifier, QDate(2016, 1, 31)},
        {QDate(2026, 1, 31), 1, Qt::ShiftModifier | Qt::ControlModifier, QDate(2027, 1, 31)},
    };
    for (const Caso &c : casos) {
        cal.DefineDataAtiva(c.de);
        cal.PassoMes(c.passo, c.mods);
        EXPECT_EQ(cal.DataAtiva(), c.para) << c.de.toString().toStdString() << " " << c.passo;
        EXPECT_EQ(cal.DataCelula(cal.CelulaSelecionada().x(), cal.CelulaSelecionada().y()), c.para);
    }
}

TEST_F(CalendarioTest, SetasDoMesLidasComAsTeclasDoClique)
{
    cal.DefineDataAtiva(QDate(2026, 1, 31));
    const QPoint direita(22, 6), esquerda(7, 6);
    mouse(setas, QEvent::MouseButtonPress, direita, Qt::LeftButton, Qt::LeftButton);
    mouse(setas, QEvent::MouseButtonRelease, direita, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 2, 28));
    mouse(setas, QEvent::MouseButtonPress, esquerda, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2025, 2, 28));
    mouse(setas, QEvent::MouseButtonPress, direita, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2035, 2, 28));
    EXPECT_EQ(cal.Titulo(), QStringLiteral("Fevereiro/2035"));
}

TEST_F(CalendarioTest, CliqueNumDiaCinzaLevaAoOutroMes)
{
    cal.DefineDataAtiva(QDate(2026, 2, 10));  // 1 February is a Sunday: row 5 ends on 7 March
    ASSERT_EQ(cal.DataCelula(3, 5), QDate(2026, 3, 4));
    mouse(grade, QEvent::MouseButtonPress, centroCelula(3, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 3, 4));
    EXPECT_EQ(cal.Titulo(), QString::fromUtf16(u"Março/2026"));
    EXPECT_EQ(cal.DataCelula(0, 1), QDate(2026, 3, 1));
    EXPECT_EQ(cal.CelulaSelecionada(), QPoint(3, 1));
    // A day of the same month only moves the selection.
    mouse(grade, QEvent::MouseButtonPress, centroCelula(5, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 3, 13));
    EXPECT_EQ(cal.DataCelula(0, 1), QDate(2026, 3, 1));
    // The row of day names chooses nothing.
    mouse(grade, QEvent::MouseButtonPress, centroCelula(1, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 3, 13));
}

TEST_F(CalendarioTest, TeclasMovemODiaEEnterAceita)
{
    cal.DefineDataAtiva(QDate(2026, 3, 31));  // Tuesday, last row of March
    tecla(grade, Qt::Key_Right);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 4, 1));  // a grey day: the view moves to April
    EXPECT_EQ(cal.Titulo(), QStringLiteral("Abril/2026"));
    tecla(grade, Qt::Key_Down);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 4, 8));
    tecla(grade, Qt::Key_Left);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 4, 7));
    tecla(grade, Qt::Key_Up);  // onto the grey 31 March: back to March
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 3, 31));
    EXPECT_EQ(cal.CelulaSelecionada(), QPoint(2, 5));
    tecla(grade, Qt::Key_Up);
    EXPECT_EQ(cal.DataAtiva(), QDate(2026, 3, 24));
    EXPECT_FALSE(cal.aceita);
    tecla(grade, Qt::Key_Return);
    ASSERT_TRUE(cal.aceita);
    EXPECT_EQ(*cal.aceita, QDate(2026, 3, 24));
}

TEST_F(CalendarioTest, EscEBotaoFecharFechamSemAceitar)
{
    cal.show();
    tecla(grade, Qt::Key_Escape);
    EXPECT_FALSE(cal.isVisible());
    cal.show();
    auto *fechar = cal.findChild<QAbstractButton *>(QStringLiteral("BtnClose"));
    ASSERT_NE(fechar, nullptr);
    fechar->click();
    EXPECT_FALSE(cal.isVisible());
    EXPECT_FALSE(cal.aceita);
}

TEST_F(CalendarioTest, DuploCliqueAceita)
{
    cal.DefineDataAtiva(QDate(2026, 3, 10));
    mouse(grade, QEvent::MouseButtonPress, centroCelula(4, 3), Qt::LeftButton, Qt::LeftButton);
    mouse(grade, QEvent::MouseButtonRelease, centroCelula(4, 3), Qt::LeftButton, Qt::NoButton);
    mouse(grade, QEvent::MouseButtonDblClick, centroCelula(4, 3), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(cal.aceita);
    EXPECT_EQ(*cal.aceita, QDate(2026, 3, 19));
}

TEST_F(CalendarioTest, AbreSobOuSobreOEditAlinhadoAEsquerdaOuADireita)
{
    struct Caso {
        QPoint origem;
        QPoint esperada;
    };
    const QSize edit(120, 21);
    const QRect desktop(0, 0, 1024, 768);
    const Caso casos[] = {
        {{100, 200}, {98, 218}},    // under the edit, left edges together
        {{900, 200}, {839, 218}},   // no room to the right: right edges together
        {{100, 700}, {98, 567}},    // no room below: above the edit
        {{900, 700}, {839, 567}},
        {{845, 637}, {843, 655}},   // exactly room enough
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFrmCalendario::Posicao(c.origem, edit, desktop), c.esperada) << c.origem.x() << "," << c.origem.y();
}

TEST_F(CalendarioTest, ArrastaPeloTitulo)
{
    cal.move(300, 300);
    cal.show();
    QApplication::processEvents();
    QWidget *titulo = cal.findChild<QWidget *>(QStringLiteral("PanMonth"));
    ASSERT_NE(titulo, nullptr);
    const QPoint inicio = cal.pos();
    mouse(titulo, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton, Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 5), QPointF(titulo->mapToGlobal(QPoint(20, 5)) + QPoint(15, -10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(titulo, &move);
    EXPECT_EQ(cal.pos(), inicio + QPoint(15, -10));
    cal.hide();
}

TEST_F(CalendarioTest, TituloMudaDeCorComAAtivacao)
{
    cal.fechaAoDesativar = false;
    QWidget outra;
    outra.show();
    cal.show();
    cal.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(cal.isActiveWindow()) << "the offscreen calendar did not take the activation";
    EXPECT_TRUE(cal.TituloAtivo());
    outra.activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(cal.TituloAtivo());
    EXPECT_TRUE(cal.isVisible());
    cal.hide();
}

}  // namespace
