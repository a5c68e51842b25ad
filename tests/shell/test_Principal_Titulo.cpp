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

// The bar shows the title, " — " and the program's name in bold beside the window's icon and its
// buttons (minimise, maximise, close): at the least three squares of a line's height for them.
TEST(TituloDaJanela, TheWidthHoldsTheWholeTitleInBoldWithTheProgramsName)
{
    const QString programa = QGuiApplication::applicationDisplayName();
    QFont negrito = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    const int tela = QGuiApplication::primaryScreen()->availableGeometry().width();
    const auto mostrado = [&](const QString &titulo) {
        return programa.isEmpty() ? titulo : titulo + QStringLiteral(" \u2014 ") + programa;
    };
    const auto pedida = [&](const QString &titulo) { return medida.horizontalAdvance(mostrado(titulo)) + 3 * medida.height(); };
    // The longest title of wide letters that the screen still holds whole: in another font than
    // the bar's it would be cut.
    QString cabe = QStringLiteral("W");
    while (pedida(cabe + u'W') <= tela)
        cabe += u'W';
    for (const QString &titulo :
         {QStringLiteral("Informação"), QStringLiteral("Nova Pasta"),
          QStringLiteral("Relacionamento das Contas Extra Orçamentárias com o Código do TCE"), cabe,
          QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}) {
        SCOPED_TRACE(titulo.toStdString());
        QWidget janela;
        janela.setWindowTitle(titulo);
        const int largura = LarguraParaOTitulo(janela);
        EXPECT_GE(largura, qMin(pedida(titulo), tela));
        EXPECT_LE(largura, tela);
    }
}

}  // namespace
