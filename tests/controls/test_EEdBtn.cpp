// The edit with an embedded button: the button's click and glyph images, the text area that
// stops short of the button, Enter and Esc handed to the form, and paste through the key filter.
#include "EEdBtn.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using apoio::digita;
using apoio::tecla;

void cola(QWidget *alvo)
{
    tecla(alvo, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
}

// A dialog with the edit, a default OK button and a cancel path (Esc rejects).
class EditBtnNoDialogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogo = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(dialogo.get());
        ed = new TEvEditBtn(dialogo.get());
        ed->setObjectName(QStringLiteral("EditArq"));
        ok = new QPushButton(QStringLiteral("OK"), dialogo.get());
        ok->setDefault(true);
        ok->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(ed);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++cliquesOk; });
        dialogo->show();
        dialogo->activateWindow();
        QApplication::processEvents();
        ed->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(ed->hasFocus()) << "the offscreen window did not take the focus";
    }

    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    std::unique_ptr<QDialog> dialogo;
    TEvEditBtn *ed = nullptr;
    QPushButton *ok = nullptr;
    int cliquesOk = 0;
};

TEST_F(EditBtnNoDialogo, EnterEEscChegamAoFormularioENuncaAoTexto)
{
    digita(ed, QStringLiteral("ab"));
    tecla(ed, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(cliquesOk, 0);  // posted: the form sees it when the queue is served
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(cliquesOk, 1);
    EXPECT_EQ(ed->text(), QStringLiteral("ab"));
    tecla(ed, Qt::Key_Escape, QStringLiteral("\x1b"));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_EQ(ed->text(), QStringLiteral("ab"));
}

TEST_F(EditBtnNoDialogo, OnKeyPressTrocaOuDescartaTeclas)
{
    ed->OnKeyPress = [](QObject *, QChar &c) {
        if (c.isDigit())
            c = QChar();
        else
            c = c.toUpper();
    };
    digita(ed, QStringLiteral("a1b2c"));
    EXPECT_EQ(ed->text(), QStringLiteral("ABC"));
    // A handler that drops Enter keeps it from the form.
    ed->OnKeyPress = [](QObject *, QChar &c) {
        if (c == QLatin1Char('\r'))
            c = QChar();
    };
    tecla(ed, Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(cliquesOk, 0);
}

TEST_F(EditBtnNoDialogo, ColarPassaPeloFiltroESemQuebrasDeLinha)
{
    struct Caso {
        const char *inicial;
        int selecaoInicio, selecaoTamanho;
        const char *colado;
        bool semDigitos;
        const char *resultado;
        int cursor;
    };
    const Caso casos[] = {
        {"", 0, 0, "linha1\r\nlinha2\n", false, "linha1linha2", 12},
        {"", 0, 0, "linha1\r\nlinha2\n", true, "linhalinha", 10},
        {"abcdef", 1, 3, "XY", false, "aXYef", 3},       // replaces the selection
        {"abcdef", 1, 3, "123", true, "aef", 1},         // even when nothing survives
        {"abc", 3, 0, "d", false, "abcd", 4},
    };
    for (const Caso &c : casos) {
        ed->setText(QString::fromLatin1(c.inicial));
        ed->setSelection(c.selecaoInicio, c.selecaoTamanho);
        if (c.selecaoTamanho == 0)
            ed->setCursorPosition(c.selecaoInicio);
        ed->OnKeyPress = nullptr;
        if (c.semDigitos) {
            ed->OnKeyPress = [](QObject *, QChar &k) {
                if (k.isDigit())
                    k = QChar();
            };
        }
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        cola(ed);
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.resultado)) << c.colado;
        EXPECT_EQ(ed->cursorPosition(), c.cursor) << c.colado;
    }
}

TEST_F(EditBtnNoDialogo, ColarSemTextoNaAreaDeTransferenciaNaoFazNada)
{
    ed->setText(QStringLiteral("abc"));
    ed->selectAll();
    auto *dados = new QMimeData;
    dados->setData(QStringLiteral("application/octet-stream"), QByteArray("xyz"));
    QGuiApplication::clipboard()->setMimeData(dados);
    cola(ed);
    EXPECT_EQ(ed->text(), QStringLiteral("abc"));
    EXPECT_EQ(ed->selectedText(), QStringLiteral("abc"));
}

TEST_F(EditBtnNoDialogo, ColarPeloMenuTambemFiltra)
{
    ed->OnKeyPress = [](QObject *, QChar &k) {
        if (k.isDigit())
            k = QChar();
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("a1b2"));
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, QPoint(2, 2), ed->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(ed, &pedido);
    QMenu *menu = ed->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    QAction *colar = nullptr;
    for (QAction *acao : menu->actions()) {
        if (acao->text().startsWith(QLineEdit::tr("&Paste")))
            colar = acao;
    }
    ASSERT_NE(colar, nullptr);
    colar->trigger();
    menu->close();
    EXPECT_EQ(ed->text(), QStringLiteral("ab"));
}

TEST_F(EditBtnNoDialogo, EntrarSelecionaTudoConformeAutoSelect)
{
    QLineEdit *outro = new QLineEdit(dialogo.get());
    dialogo->layout()->addWidget(outro);
    QApplication::processEvents();
    ed->setText(QStringLiteral("arquivo.txt"));
    for (bool autoSelect : {true, false}) {
        ed->SetAutoSelect(autoSelect);
        outro->setFocus();
        ed->deselect();
        ed->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(ed->hasSelectedText(), autoSelect);
    }
}

TEST(EditBtn, CliqueDoBotaoChamaOnBtnClickComOEdit)
{
    TEvEditBtn ed;
    ed.Botao()->click();  // without a handler: nothing
    std::vector<QObject *> cliques;
    ed.OnBtnClick = [&](QObject *sender) { cliques.push_back(sender); };
    ed.Botao()->click();
    ASSERT_EQ(cliques.size(), 1u);
    EXPECT_EQ(cliques[0], &ed);
    ed.SetEnabledBtn(false);
    EXPECT_FALSE(ed.EnabledBtn());
    ed.Botao()->click();
    EXPECT_EQ(cliques.size(), 1u);
    ed.SetEnabledBtn(true);
    EXPECT_TRUE(ed.EnabledBtn());
    ed.SetHintBtn(QStringLiteral("Escolher o arquivo"));
    EXPECT_EQ(ed.Botao()->toolTip(), QStringLiteral("Escolher o arquivo"));
}

TEST(EditBtn, QuantidadeDeImagensDoGlyph)
{
    struct Caso {
        int largura, altura, imagens;
    };
    const Caso casos[] = {
        {26, 13, 2}, {13, 13, 1}, {39, 13, 3}, {52, 13, 4},
        {60, 12, 1},  // quotient 5 is above 4
        {11, 5, 1},   // not a multiple
    };
    TEvEditBtn ed;
    for (const Caso &c : casos) {
        QImage glyph(c.largura, c.altura, QImage::Format_ARGB32);
        glyph.fill(Qt::black);
        ed.SetGlyph(glyph);
        EXPECT_EQ(ed.Botao()->NumGlyphs(), c.imagens) << c.largura << "x" << c.altura;
    }
    ed.SetGlyph(QImage());  // back to the default: the edit with a button has none
    EXPECT_TRUE(ed.Glyph().isNull());
    EXPECT_EQ(ed.Botao()->NumGlyphs(), 1);
}

TEST(EditBtn, GlyphSemAlfaEhTransparenteNaCorDoCantoInferiorEsquerdo)
{
    QImage glyph(11, 5, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    glyph.setPixel(5, 2, qRgb(0, 0, 0));
    TEvEditBtn ed;
    ed.SetGlyph(glyph);
    const QImage &mostrado = ed.Botao()->Glyph();
    EXPECT_EQ(qAlpha(mostrado.pixel(0, 4)), 0);
    EXPECT_EQ(qAlpha(mostrado.pixel(10, 0)), 0);
    EXPECT_EQ(mostrado.pixel(5, 2), qRgb(0, 0, 0));
}

TEST(EditBtn, GlyphsDesenhadosDosEditsDeDataENumero)
{
    for (const char *nome : {"DBDATEED_CALEN", "DATEED_CALEN", "DBNUMED_CALC"}) {
        const QImage glyph = GlyphRecurso(QString::fromLatin1(nome));
        EXPECT_EQ(glyph.size(), QSize(26, 13)) << nome;
        EXPECT_EQ(qAlpha(glyph.pixel(0, 12)), 0) << nome;  // transparent background
    }
    EXPECT_TRUE(GlyphRecurso(QStringLiteral("DOTS")).isNull());
}

TEST(EditBtn, TextoLongoParaAntesDoBotao)
{
    for (bool moldura : {true, false}) {
        TEvEditBtn ed;
        ed.setFrame(moldura);
        ed.resize(120, 21);
        ed.show();
        ed.setText(QString(200, QLatin1Char('W')));
        ed.setCursorPosition(200);
        ed.grab();  // QLineEdit scrolls its text when it paints
        const int esquerdaBotao = ed.Suporte()->x() + ed.Botao()->x();
        EXPECT_GT(ed.Botao()->width(), 0) << moldura;
        EXPECT_LE(ed.Suporte()->geometry().right(), ed.width() - 1) << moldura;
        EXPECT_LE(ed.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), esquerdaBotao - 2) << moldura;
        EXPECT_GE(ed.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), esquerdaBotao - 4) << moldura;  // the text uses its room
    }
}

}  // namespace
