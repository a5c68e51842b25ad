// On a screen under the XP look an exception raised in a handler (a button's click, an exit
// check) reaches the application's handler like anywhere else: the look hides no failure.
#include "Abort.h"
#include "EXPStyle.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "uAppException.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

// An edit whose exit check fails, as a register's check does when the database refuses.
class EditComSaida : public QLineEdit {
public:
    std::function<void()> saida;

protected:
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        if (saida)
            saida();
    }
};

class EstiloErrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalaTratamentoExcecao();
        InstalaEstiloXP();
        auto *coluna = new QVBoxLayout(&tela);
        coluna->addWidget(edit);
        coluna->addWidget(botao);
        coluna->addWidget(rapido);
        tela.show();
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    // A click as the user makes it: press and release delivered through the application.
    static void clica(QWidget *w)
    {
        const QPointF meio = QRectF(w->rect()).center();
        QMouseEvent aperta(QEvent::MouseButtonPress, meio, w->mapToGlobal(meio), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent solta(QEvent::MouseButtonRelease, meio, w->mapToGlobal(meio), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &aperta);
        QCoreApplication::sendEvent(w, &solta);
    }

    QDialog tela;
    EditComSaida *edit = new EditComSaida;
    QPushButton *botao = new QPushButton(QStringLiteral("Gravar"));
    QToolButton *rapido = new QToolButton;
};

TEST_F(EstiloErrosTest, ExceptionsOfAStyledScreenReachTheApplicationsHandler)
{
    ASSERT_TRUE(dynamic_cast<TEvXPStyle *>(QApplication::style()));
    MessengerRoteiro caixas;

    QObject::connect(botao, &QPushButton::clicked, [] { throw fb::DatabaseError(QStringLiteral("Key violation"), -803, 335544665); });
    clica(botao);
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));

    QObject::connect(rapido, &QToolButton::clicked, [] { throw std::runtime_error("falhou"); });
    clica(rapido);
    ASSERT_EQ(caixas.mostradas().size(), 2u);
    EXPECT_EQ(caixas.mostradas()[1].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));

    edit->saida = [] { throw std::runtime_error("saida recusada"); };
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &sai);
    ASSERT_EQ(caixas.mostradas().size(), 3u);
    EXPECT_EQ(caixas.mostradas()[2].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:saida recusada"));

    // Only the silent abort stays silent.
    edit->saida = [] { Abort(); };
    QCoreApplication::sendEvent(edit, &sai);
    EXPECT_EQ(caixas.mostradas().size(), 3u);
}

}  // namespace
