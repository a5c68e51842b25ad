// The focused-control colouring: one control coloured at a time, the previous one given back
// its own look, tag 99 and non-edit controls left alone, a veto, and a destroyed control never
// touched.
#include "EFocCol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

class FocoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *coluna = new QVBoxLayout(&janela);
        for (QWidget *w : std::initializer_list<QWidget *>{a, b, c, botao, grade, memo})
            coluna->addWidget(w);
        c->setProperty("tag", 99);
        foco = std::make_unique<TEvFocusColor>(&janela);
        foco->SetColor(kMoneyGreen);
        foco->SetChangeFont(false);
        foco->SetSkipTag(99);
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    static QColor base(QWidget *w) { return w->palette().color(QPalette::Base); }

    QWidget janela;
    QLineEdit *a = new QLineEdit;
    QLineEdit *b = new QLineEdit;
    QLineEdit *c = new QLineEdit;
    QPushButton *botao = new QPushButton(QStringLiteral("Ok"));
    QTableWidget *grade = new QTableWidget(2, 2);
    QPlainTextEdit *memo = new QPlainTextEdit;
    std::unique_ptr<TEvFocusColor> foco;
};

TEST_F(FocoTest, TabbingLeavesExactlyOneEditColouredAndRestoresThePreviousOne)
{
    QPalette propria = b->palette();
    propria.setColor(QPalette::Base, Qt::yellow);  // a screen's own colour comes back too
    b->setPalette(propria);
    const QColor original = janela.palette().color(QPalette::Base);

    a->setFocus();
    EXPECT_EQ(base(a), kMoneyGreen);
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_EQ(base(b), kMoneyGreen);
    EXPECT_EQ(base(a), original);
    EXPECT_FALSE(a->testAttribute(Qt::WA_SetPalette));  // inherits again, as before
    EXPECT_EQ(TEvFocusColor::ControleColorido(), b);

    QTest::keyClick(b, Qt::Key_Tab);
    ASSERT_TRUE(c->hasFocus());
    EXPECT_EQ(base(b), QColor(Qt::yellow));
    EXPECT_NE(base(c), kMoneyGreen);  // tag 99
    EXPECT_EQ(TEvFocusColor::ControleColorido(), nullptr);
}

TEST_F(FocoTest, ButtonsAndGridsNeverChangeAMemoOnlyWithItsKind)
{
    for (QWidget *w : std::initializer_list<QWidget *>{botao, grade}) {
        const QPalette antes = w->palette();
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
        EXPECT_EQ(w->palette(), antes);
        EXPECT_EQ(TEvFocusColor::ControleColorido(), nullptr);
    }
    memo->setFocus();
    EXPECT_EQ(base(memo), kMoneyGreen);
    botao->setFocus();
    foco->SetControls(int(TEvFocusControl::fcEdit));
    memo->setFocus();
    EXPECT_NE(base(memo), kMoneyGreen);
}

TEST_F(FocoTest, AVetoLeavesTheNewControlAloneAndStillRestoresThePreviousOne)
{
    a->setFocus();
    ASSERT_EQ(base(a), kMoneyGreen);
    QWidget *perguntado = nullptr;
    foco->OnChangeControl = [&](TEvFocusColor *, QWidget *novo, bool &mudar) {
        perguntado = novo;
        mudar = novo != b;
    };
    b->setFocus();
    EXPECT_EQ(perguntado, b);
    EXPECT_NE(base(a), kMoneyGreen);
    EXPECT_NE(base(b), kMoneyGreen);
    c->setFocus();
    EXPECT_EQ(perguntado, b);  // tag 99 is skipped before the handler is asked
}

TEST_F(FocoTest, ADestroyedFocusedControlIsNeverTouched)
{
    a->setFocus();
    ASSERT_EQ(TEvFocusColor::ControleColorido(), a);
    delete a;  // the focus leaves it while it is being destroyed
    a = nullptr;
    EXPECT_EQ(TEvFocusColor::ControleColorido(), nullptr);
    b->setFocus();
    EXPECT_EQ(base(b), kMoneyGreen);

    // A whole form closed with its coloured edit.
    auto *form = new QWidget(&janela);
    auto *edit = new QLineEdit(form);
    form->show();
    edit->setFocus();
    ASSERT_EQ(TEvFocusColor::ControleColorido(), edit);
    delete form;
    EXPECT_EQ(TEvFocusColor::ControleColorido(), nullptr);
    b->setFocus();
    EXPECT_EQ(base(b), kMoneyGreen);
}

TEST_F(FocoTest, AColourTheScreenGivesWhileTheEditHasTheFocusIsKept)
{
    a->setFocus();
    ASSERT_EQ(base(a), kMoneyGreen);
    // Browse mode greys the fields through a shortcut, the edit keeping the focus.
    QPalette cinza = a->palette();
    cinza.setColor(QPalette::Base, Qt::lightGray);
    a->setPalette(cinza);
    b->setFocus();
    EXPECT_EQ(base(a), QColor(Qt::lightGray));
}

TEST_F(FocoTest, ASettingChangeRecoloursTheFocusedControlAtOnce)
{
    a->setFocus();
    foco->SetColor(Qt::cyan);
    EXPECT_EQ(base(a), QColor(Qt::cyan));
    foco->SetChangeColor(false);
    EXPECT_NE(base(a), QColor(Qt::cyan));
    foco.reset();  // gone: the control has its own look again and nothing follows the focus
    b->setFocus();
    EXPECT_NE(base(b), QColor(Qt::cyan));
    EXPECT_NE(base(b), kMoneyGreen);
}

}  // namespace
