// The width a window is given for its title: the title as the window manager shows it, in the
// bold the title bars are drawn in, never cut, and never past the screen.
#include "LugarJanela.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

TEST(TituloDaJanela, TheWidthHoldsTheWholeTitleInBoldWithTheProgramsName)
{
    const QString programa = QGuiApplication::applicationDisplayName();
    QFont negrito = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    const int tela = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const QString &titulo :
         {QStringLiteral("Informação"), QStringLiteral("Nova Pasta"),
          QStringLiteral("Relacionamento das Contas Extra Orçamentárias com o Código do TCE"),
          QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}) {
        SCOPED_TRACE(titulo.toStdString());
        QWidget janela;
        janela.setWindowTitle(titulo);
        const QString mostrado = programa.isEmpty() ? titulo : titulo + QStringLiteral(" \u2014 ") + programa;
        const int largura = LarguraParaOTitulo(janela);
        EXPECT_GE(largura, qMin(medida.horizontalAdvance(mostrado) + 6 * medida.height(), tela));
        EXPECT_LE(largura, tela);
    }
}

}  // namespace
