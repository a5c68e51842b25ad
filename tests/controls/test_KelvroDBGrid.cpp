// The striped grid over an in-memory client dataset: its settings, columns, stripes, title
// sorting and decoration, the check column in both modes, and the current row kept in step
// with the dataset's current record.
#include "AjusteColunas.h"
#include "Cores.h"
#include "KelvroDBGrid.h"
#include "RotuloElidido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <memory>

namespace {

// CODIGO, NOME, MARCA ("S"/"N"), VALOR; four stored records, the third one marked.
class GridTest : public ::testing::Test {
protected:
    // Builds the dataset before the grid, so the grid's first SetDataSet already sees four
    // records. MergeChangeLog makes those records the stored state, so a fresh fixture starts with
    // ChangeCount 0. Tests that tell a stored mark from a pending one rely on this, such as the
    // radio test keeping the third record's stored S. First() puts the current record on row 0
    // before the grid attaches, which is why row 0 starts in CorLinha.
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer, 0, true);
        ds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 30);
        // MARCA holds one character, "S" or "N" here. NOME holds 30, which is the length the
        // resizing tests write when they want the widest possible name.
        ds.FieldDefs().Add(QStringLiteral("MARCA"), DataSetFieldType::String, 1);
        ds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Float);
        ds.CreateDataSet();
        adiciona(1, QStringLiteral("Carlos"), QStringLiteral("N"), 10.5);
        adiciona(2, QStringLiteral("Ana"), QStringLiteral("N"), 3);
        adiciona(3, QStringLiteral("Bruno"), QStringLiteral("S"), 7.25);
        adiciona(4, QStringLiteral("Dora"), QStringLiteral("N"), 0);
        ds.MergeChangeLog();
        ds.First();

        grid = std::make_unique<TKelvroDBGrid>();
        grid->SetDataSet(&ds);
        grid->resize(600, 300);
        // Tests that grab pixels, use visualRect or send clicks need a widget that is shown and
        // laid out. processEvents lets the show and the layout finish before any test body runs.
        grid->show();
        grid->activateWindow();
        QApplication::processEvents();
    }

    // Appends and posts one record, leaving it as the current record. Records added after SetUp
    // are never merged, so they stay pending inserts; the radio test relies on this for record 5.
    void adiciona(int codigo, const QString &nome, const QString &marca, double valor)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        ds.FieldByName(QStringLiteral("MARCA")).SetAsString(marca);
        ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(valor);
        ds.Post();
    }

    // Maps a field name to its grid column through ColunaDoCampo. The result is -1 for a field the
    // declared columns do not show.
    int coluna(const char *campo) const { return grid->ColunaDoCampo(QLatin1String(campo)); }

    // A field of every visible record in the current order, read without moving.
    QString valores(const char *campo) const
    {
        // Reads each record by position through ValueAt, so the current record and the dataset
        // state stay as they are. The order follows the dataset's active index, so after a sort it
        // gives the sorted order. For the fixture's MARCA the result is "N,N,S,N".
        const int f = ds.FieldDefs().IndexOf(QLatin1String(campo));
        QStringList out;
        for (int i = 0; i < ds.RecordCount(); ++i)
            out << ds.ValueAt(i, f).toString();
        return out.join(QLatin1Char(','));
    }

    // Goes through FieldByName, so it reports the current record, and its edit buffer while
    // editing.
    QString codigoAtual() { return ds.FieldByName(QStringLiteral("CODIGO")).AsString(); }

    // The colour painted just inside the top left corner of a data cell.
    QColor fundo(int linha, int col)
    {
        // Renders the viewport afresh on every call, so colour changes show without waiting for a
        // paint event. The sample is taken one pixel in from the cell's top left corner, to read
        // the background rather than the cell edge or the text.
        const QImage img = grid->viewport()->grab().toImage();
        const QRect r = grid->visualRect(grid->Modelo().index(linha, col));
        return img.pixelColor(r.left() + 1, r.top() + 1);
    }

    // Sends the press and the release straight to the target with sendEvent, so the grid's
    // handlers finish before the next line of the test runs. The global position is computed
    // because QMouseEvent carries both positions.
    static void clica(QWidget *alvo, QPoint ponto)
    {
        const QPointF global = alvo->mapToGlobal(QPointF(ponto));
        QMouseEvent aperta(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &aperta);
        QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &solta);
    }

    void clicaCelula(int linha, int col)
    {
        // Uses the centre of the cell's visual rect, which is in viewport coordinates, the same
        // space as the viewport the click goes to.
        clica(grid->viewport(), grid->visualRect(grid->Modelo().index(linha, col)).center());
    }

    void clicaTitulo(int col)
    {
        QHeaderView *h = grid->horizontalHeader();
        // sectionViewportPosition allows for horizontal scrolling, so the click lands in the
        // middle of the section even when the header is scrolled.
        clica(h->viewport(), QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    }

    void tecla(int key)
    {
        // Only a key press is sent, with no release; the navigation test checks what the press
        // alone does.
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &ev);
    }

    // Makes MARCA the check field and allows editing. The flag picks the mode: true gives checkbox
    // toggling, false gives radio behaviour.
    void ativaCheck(bool checkBox)
    {
        grid->SetCampoCK(QStringLiteral("MARCA"));
        grid->SetCampoCKEditar(true);
        grid->SetCheckBox(checkBox);
    }

    // Declared before the grid, so the dataset is destroyed after the grid, which holds a pointer
    // to it.
    ClientDataSet ds;
    std::unique_ptr<TKelvroDBGrid> grid;  // goes before the dataset
};

// --- settings -----------------------------------------------------------------------------

TEST_F(GridTest, PropriedadesTemOsValoresDeCriacao)
{
    // The expected values are read through QObject::property by name, so each setting has to be a
    // declared Qt property for its row to match.
    const std::vector<std::pair<const char *, QVariant>> esperado = {
        {"CampoCK", QString()},
        {"RadioButton", false},
        {"CheckBox", false},
        {"AutoCheck", false},
        {"CorImpar", QColor(218, 218, 197)},
        {"CorPar", QColor(236, 236, 217)},
        {"CorFoco", QColor(210, 230, 210)},
        {"CorLinha", QColor(192, 220, 192)},
        {"CampoCKEditar", false},
        {"CorFixa", QColor(0, 128, 128)},
        {"CorGradienteInicial", QColor(83, 166, 167)},
        {"CorGradienteFinal", CorDeTColor(0x808040)},
        {"CliqueTitulo", false},
        {"tag", 99},
    };
    for (const auto &[nome, valor] : esperado)
        EXPECT_EQ(grid->property(nome), valor) << nome;
    // inherits compares meta-object class names, so this passes only if TKelvroDBGrid declares its
    // own meta-object.
    EXPECT_TRUE(grid->inherits("TKelvroDBGrid"));
    EXPECT_EQ(grid->font().family(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(grid->showGrid());
    // Cells never open an in-place editor; the check column changes values through clicks instead.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(GridTest, RadioButtonECheckBoxSeNegam)
{
    grid->SetRadioButton(true);
    EXPECT_FALSE(grid->CheckBox());
    grid->SetCheckBox(true);
    EXPECT_FALSE(grid->RadioButton());
    EXPECT_TRUE(grid->setProperty("RadioButton", false));
    EXPECT_TRUE(grid->CheckBox());
    grid->SetCheckBox(false);
    EXPECT_TRUE(grid->RadioButton());
}

// --- columns --------------------------------------------------------------------------------

TEST_F(GridTest, SemColunasDeclaradasMostraTodosOsCampos)
{
    // With no columns declared, the grid has one column per field, in definition order, and one
    // row per record.
    const QAbstractItemModel &m = grid->Modelo();
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(m.index(1, 1).data().toString(), QStringLiteral("Ana"));
    // The float 10.5 is shown as "10,5", with a comma as the decimal separator. The numeric column
    // aligns right and the string column aligns left.
    EXPECT_EQ(m.index(0, 3).data().toString(), QStringLiteral("10,5"));
    EXPECT_TRUE(Qt::Alignment(m.index(0, 3).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    EXPECT_TRUE(Qt::Alignment(m.index(0, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignLeft);
}

TEST_F(GridTest, ColunasDeclaradasEscolhemCamposTitulosELarguras)
{
    // Field names match regardless of case: "nome" finds NOME, and ColunaDoCampo("Codigo") gives
    // 1. An empty title falls back to the field name, and a field left out of the columns, such as
    // MARCA, gives -1.
    grid->SetColunas({{QStringLiteral("nome"), QStringLiteral("Nome do gestor"), 150, Qt::AlignLeft},
                      {QStringLiteral("CODIGO"), QString(), 60, Qt::AlignRight}});
    const QAbstractItemModel &m = grid->Modelo();
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome do gestor"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_EQ(grid->columnWidth(1), 60);
    EXPECT_EQ(m.index(2, 0).data().toString(), QStringLiteral("Bruno"));
    EXPECT_EQ(grid->ColunaDoCampo(QStringLiteral("Codigo")), 1);
    EXPECT_EQ(grid->ColunaDoCampo(QStringLiteral("MARCA")), -1);

    // Closing the dataset empties the rows but keeps the declared columns. Loading the saved XML
    // brings the rows back, and the 150-pixel width survives the round trip.
    const QByteArray pacote = ds.SaveToXml();
    ds.Close();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 2);
    ds.LoadFromXml(pacote);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.index(2, 0).data().toString(), QStringLiteral("Bruno"));
    EXPECT_EQ(grid->columnWidth(0), 150);
}

// The rows follow inserts, deletes and edits without resetting the widths the user gave.
TEST_F(GridTest, LinhasAcompanhamODatasetELargurasFicam)
{
    // The width of 77 set here is checked at the end. After deleting record 1 the rows shift up,
    // so row 0 is Ana. Edit shows the edit buffer before any Post, and Cancel shows the stored
    // name again.
    grid->setColumnWidth(1, 77);
    adiciona(5, QStringLiteral("Eva"), QStringLiteral("N"), 1);
    EXPECT_EQ(grid->Modelo().rowCount(), 5);
    EXPECT_EQ(grid->Modelo().index(4, 1).data().toString(), QStringLiteral("Eva"));
    ds.SetRecNo(1);
    ds.Delete();
    EXPECT_EQ(grid->Modelo().rowCount(), 4);
    EXPECT_EQ(grid->Modelo().index(0, 1).data().toString(), QStringLiteral("Ana"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ana Maria"));
    EXPECT_EQ(grid->Modelo().index(0, 1).data().toString(), QStringLiteral("Ana Maria")) << "edit buffer shown";
    ds.Cancel();
    EXPECT_EQ(grid->Modelo().index(0, 1).data().toString(), QStringLiteral("Ana"));
    EXPECT_EQ(grid->columnWidth(1), 77);
}

// --- stripes ---------------------------------------------------------------------------------

TEST(LargurasQueCabem, AsColunasLargasDividemOQueSobra)
{
    struct Caso {
        const char *nome;
        std::vector<int> naturais;
        int disponivel;
        int minima;
        std::vector<int> esperadas;
    };
    // Worked row: {60,300,500,40} in 500. The narrow columns keep 60 + 40 = 100, leaving 400 for
    // the two wide ones, 200 each. Row {100,180,900} in 400 leaves 300 for two, so 150 each, and
    // 180 is cut as well. Row {100,900,900} in 90 gives 40 each, a total of 120, because no column
    // goes below the minimum.
    const Caso casos[] = {
        {"they fit", {50, 100, 200}, 400, 40, {50, 100, 200}},
        {"exactly", {50, 100, 250}, 400, 40, {50, 100, 250}},
        {"one wide column narrowed", {50, 100, 500}, 400, 40, {50, 100, 250}},
        {"two wide ones share the rest", {60, 300, 500, 40}, 500, 40, {60, 200, 200, 40}},
        {"a column between the limit and its width", {100, 180, 900}, 400, 40, {100, 150, 150}},
        {"never below the minimum", {100, 900, 900}, 90, 40, {40, 40, 40}},
        {"no columns", {}, 400, 40, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LargurasQueCabem(c.naturais, c.disponivel, c.minima), c.esperadas) << c.nome;
}

TEST_F(GridTest, AjusteAoConteudoMostraTudoDentroDaLargura)
{
    // The declared widths of 10 are only a start; AjustaAoConteudo replaces them with widths
    // measured from the texts and the header hints.
    grid->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 10},
                      {QStringLiteral("NOME"), QStringLiteral("Nome"), 10},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor"), 10}});
    grid->AjustaAoConteudo();
    const QFontMetrics fm(grid->font());
    EXPECT_GT(grid->columnWidth(coluna("NOME")), fm.horizontalAdvance(QStringLiteral("Carlos")));
    EXPECT_GE(grid->columnWidth(coluna("CODIGO")), grid->horizontalHeader()->sectionSizeHint(coluna("CODIGO")));

    // A name longer than the grid: every column stays in sight and the name is elided.
    ds.Edit();
    // Thirty W's are far wider than a 250-pixel grid. After the resize and processEvents the grid
    // sizes its columns again: the total fits the viewport, CODIGO keeps its header width and the
    // name is cut at the right end.
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QString(30, u'W'));
    ds.Post();
    grid->resize(250, 300);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < 3; ++c)
        total += grid->columnWidth(c);
    EXPECT_LE(total, grid->viewport()->width());
    EXPECT_GE(grid->columnWidth(coluna("CODIGO")), grid->horizontalHeader()->sectionSizeHint(coluna("CODIGO")));
    EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);
}

// A grid that scrolls sideways caps a long text only while the columns fill the grid: where
// the capped columns would leave part of it empty, the long text takes that room.
TEST_F(GridTest, AoRolarOTextoLongoTomaOQueAGradeDeixaVazio)
{
    grid->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 10},
                      {QStringLiteral("NOME"), QStringLiteral("Nome"), 10},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor"), 10}});
    const QString longo(30, u'W');
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(longo);
    ds.Post();
    const QFontMetrics fm(grid->font());
    const int limite = fm.horizontalAdvance(QStringLiteral("WWW"));
    const auto total = [&] { return grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2); };

    // With room for twice the name, NOME gets its whole width and the columns stay inside the
    // viewport. At half the name's width plus 200, the capped widths would leave part of the grid
    // empty, so NOME grows past the cap and the columns fill the viewport exactly.
    grid->resize(2 * fm.horizontalAdvance(longo) + 200, 300);  // room for the whole name
    grid->AjustaAoConteudo(false, kLinhasMedidasPadrao, limite);
    EXPECT_GE(grid->columnWidth(coluna("NOME")), fm.horizontalAdvance(longo));
    EXPECT_LE(total(), grid->viewport()->width());

    grid->resize(fm.horizontalAdvance(longo) / 2 + 200, 300);  // room for part of it
    QApplication::processEvents();
    EXPECT_GT(grid->columnWidth(coluna("NOME")), limite);
    EXPECT_EQ(total(), grid->viewport()->width());
    EXPECT_GE(grid->columnWidth(coluna("CODIGO")), grid->horizontalHeader()->sectionSizeHint(coluna("CODIGO")));
}

// A grid keeps the widths of its texts between two sizings while its data stay the same (its
// width alone changes when the vertical scroll bar comes): after any change of the data or of
// the font it is sized as a new grid on the same data is, both wide enough for the whole texts
// and narrow enough for them to share the width.
TEST_F(GridTest, AoAjustarDeNovoAsLargurasSeguemOQueMudou)
{
    grid->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 10},
                      {QStringLiteral("NOME"), QStringLiteral("Nome"), 10},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor"), 10}});
    // Resizes to another width and back so the grid sizes itself again from the texts it kept. It
    // then builds a fresh grid over the same dataset, font and columns at the same width and
    // compares the two column by column. The widths match only if the kept texts were refreshed
    // after the change.
    auto comoNova = [&](int largura, int limite) {
        grid->resize(largura + 7, 300);  // another width: sized again on the texts kept
        QApplication::processEvents();
        grid->resize(largura, 300);
        QApplication::processEvents();
        TKelvroDBGrid nova;
        nova.setFont(grid->font());
        nova.SetDataSet(&ds);
        nova.SetColunas(grid->Colunas());
        nova.resize(largura, 300);
        nova.show();
        QApplication::processEvents();
        nova.AjustaAoConteudo(limite == 0, kLinhasMedidasPadrao, limite);
        QApplication::processEvents();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->columnWidth(c), nova.columnWidth(c)) << "column " << c;
    };
    struct Caso {
        const char *nome;
        std::function<void()> muda;
    };
    // NOME keeps 30 characters: each name below is wider than the one before.
    const Caso casos[] = {
        {"a name edited longer", [&] {
             ds.First();
             ds.Edit();
             ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Carlos Eduardo de Albuquerque"));
             ds.Post();
         }},
        {"a name being typed, not yet posted", [&] {
             // Leaves the edit unposted, so the grid has to measure the edit buffer. The next case
             // calls Cancel before appending.
             ds.Last();
             ds.Edit();
             ds.FieldByName(QStringLiteral("NOME")).SetAsString(QString(30, u'M'));
         }},
        {"a longer name appended", [&] {
             ds.Cancel();
             adiciona(5, QString(30, u'W'), QStringLiteral("N"), 1);
         }},
        {"the longest name deleted", [&] {
             // ASSERT inside a lambda returns only from the lambda, so a failed Locate skips the
             // Delete but the loop goes on.
             ASSERT_TRUE(ds.Locate(QStringLiteral("CODIGO"), 5));
             ds.Delete();
         }},
        {"rows enough for the scroll bar", [&] {
             // The 34 extra rows bring up the vertical scroll bar, which narrows the viewport.
             for (int i = 6; i < 40; ++i)
                 adiciona(i, QStringLiteral("Nome %1").arg(i), QStringLiteral("N"), i);
         }},
        {"a larger font", [&] {
             QFont f = grid->font();
             f.setPointSize(f.pointSize() + 6);
             grid->setFont(f);
         }},
        {"another field in a column", [&] {
             // Keeps the same titles but puts MARCA under "Nome", so only the content of the
             // column changes.
             grid->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 10},
                               {QStringLiteral("MARCA"), QStringLiteral("Nome"), 10},
                               {QStringLiteral("VALOR"), QStringLiteral("Valor"), 10}});
         }},
    };
    // Runs every case twice: first fitting within the width with limite 0, then scrolling sideways
    // with 60. Font and columns are reset between the passes, but the dataset changes carry over.
    // That is why the second pass's Locate can still find CODIGO 5, which the second pass itself
    // appended again.
    for (const int limite : {0, 60}) {
        grid->AjustaAoConteudo(limite == 0, kLinhasMedidasPadrao, limite);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (limite ? ", scrolling sideways" : ", within the width"));
            c.muda();
            comoNova(260, limite);
            comoNova(900, limite);
        }
        grid->setFont(QApplication::font());
        grid->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 10},
                          {QStringLiteral("NOME"), QStringLiteral("Nome"), 10},
                          {QStringLiteral("VALOR"), QStringLiteral("Valor"), 10}});
    }
}

// A long entity name in its box: drawn cut at the end, read whole, and never widening the screen.
TEST(RotuloElidido, NomeLongoCortadoNoFimSemAlargarATela)
{
    // text() keeps the whole name, while TextoVisivel ends in an ellipsis (U+2026) after a prefix
    // of the name. minimumSizeHint stays under 100, so the label does not push its layout wider;
    // at 2000 pixels the whole name shows.
    TRotuloElidido rotulo;
    rotulo.setFrameShape(QFrame::StyledPanel);
    const QString nome = QStringLiteral("1 - PREFEITURA MUNICIPAL DE SÃO JOÃO DO JAGUARIBE - SECRETARIA DE FINANÇAS");
    rotulo.setText(nome);
    rotulo.resize(200, 24);
    EXPECT_EQ(rotulo.text(), nome);
    EXPECT_TRUE(rotulo.TextoVisivel().endsWith(QChar(0x2026)));
    EXPECT_TRUE(nome.startsWith(rotulo.TextoVisivel().chopped(1)));
    EXPECT_LT(rotulo.minimumSizeHint().width(), 100);
    rotulo.resize(2000, 24);
    EXPECT_EQ(rotulo.TextoVisivel(), nome);
}

TEST_F(GridTest, ListrasPeloNumeroDoRegistroELinhaAtual)
{
    // Stripes follow record numbers, not view rows: record 1 is odd (CorImpar) and record 2 even
    // (CorPar). The current record's row uses CorLinha. Clearing focus keeps CorFoco off every
    // cell.
    grid->clearFocus();  // no focused cell
    EXPECT_EQ(fundo(0, 1), grid->CorLinha());
    EXPECT_EQ(fundo(1, 1), grid->CorPar());
    EXPECT_EQ(fundo(2, 1), grid->CorImpar());
    EXPECT_EQ(fundo(3, 1), grid->CorPar());

    // Moving to record 3 puts row 0 back to odd, and every cell of row 2, columns 0 and 3
    // included, takes CorLinha.
    ds.SetRecNo(3);
    EXPECT_EQ(fundo(0, 1), grid->CorImpar()) << "the first record is odd";
    EXPECT_EQ(fundo(2, 0), grid->CorLinha());
    EXPECT_EQ(fundo(2, 3), grid->CorLinha());

    grid->SetCorImpar(QColor(1, 2, 3));
    EXPECT_EQ(fundo(0, 1), QColor(1, 2, 3));
}

TEST_F(GridTest, CelulaFocadaTemCorFoco)
{
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus()) << "the offscreen window did not take the focus";
    // Makes cell (1,2) current. That cell shows CorFoco, the rest of row 1 shows CorLinha, and row
    // 0, which is record 1, goes back to odd.
    grid->setCurrentIndex(grid->Modelo().index(1, 2));
    EXPECT_EQ(fundo(1, 2), grid->CorFoco());
    EXPECT_EQ(fundo(1, 1), grid->CorLinha());
    EXPECT_EQ(fundo(0, 2), grid->CorImpar());
}

TEST_F(GridTest, OnDrawColumnCellPintaSobreODesenhoPadrao)
{
    std::vector<int> colunas;
    // The handler runs after the default painting of each cell and gets its column. Column 1 is
    // painted magenta over the stripe while column 0 keeps CorImpar. Seeing column 3 in the list
    // shows the handler is called for the last column too.
    grid->OnDrawColumnCell = [&](QPainter &p, const QRect &r, int col, const QStyleOptionViewItem &) {
        colunas.push_back(col);
        if (col == 1)
            p.fillRect(r, Qt::magenta);
    };
    EXPECT_EQ(fundo(2, 1), QColor(Qt::magenta));
    EXPECT_EQ(fundo(2, 0), grid->CorImpar());
    EXPECT_NE(std::find(colunas.begin(), colunas.end(), 3), colunas.end());
}

// The check image is centred for 16 pixels: half the width less 8, a half rounded to even.
TEST_F(GridTest, ImagemDoCheckCentradaNaColuna)
{
    ativaCheck(true);
    const int col = coluna("MARCA");
    // Offset = width/2 − 8, halves to even. For 40: 20 − 8 = 12. For 41: 12.5 → 12. For 43: 13.5 →
    // 14. For 16: 0. Row 1 is record 2, so the pixel left of the grey frame is CorPar.
    for (const auto &[largura, deslocamento] : std::vector<std::pair<int, int>>{{40, 12}, {41, 12}, {43, 14}, {16, 0}}) {
        grid->setColumnWidth(col, largura);
        const QRect r = grid->visualRect(grid->Modelo().index(1, col));
        const QImage img = grid->viewport()->grab().toImage();
        // The box's frame starts two pixels into the 16 by 16 image, one pixel below the top.
        const int x = r.left() + deslocamento + 2;
        EXPECT_EQ(img.pixelColor(x, r.top() + 3), QColor(128, 128, 128)) << largura;
        EXPECT_EQ(img.pixelColor(x - 1, r.top() + 3), grid->CorPar()) << largura;
    }
}

// --- titles and sorting ----------------------------------------------------------------------

TEST_F(GridTest, CliqueNoTituloOrdenaCrescenteMesmoRepetido)
{
    // With CliqueTitulo on, a title click sorts through IndexFieldNames. A second click on the
    // same title still sorts ascending instead of toggling. Carlos stays the current record and
    // the grid's current row follows it to row 2 of Ana, Bruno, Carlos, Dora.
    grid->SetCliqueTitulo(true);
    ds.SetRecNo(1);  // Carlos
    for (int vez = 0; vez < 2; ++vez) {
        clicaTitulo(coluna("NOME"));
        EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("NOME"));
        EXPECT_EQ(valores("NOME"), QStringLiteral("Ana,Bruno,Carlos,Dora")) << vez;
        EXPECT_EQ(grid->OrdemDaColuna(coluna("NOME")), TKelvroDBGrid::Ordem::Crescente);
        EXPECT_EQ(grid->OrdemDaColuna(coluna("CODIGO")), TKelvroDBGrid::Ordem::Nenhuma);
        // Sorted by field names, the title keeps its colours.
        EXPECT_EQ(grid->CorTitulo(coluna("NOME")), grid->CorFixa());
        EXPECT_EQ(grid->CorTextoTitulo(coluna("NOME")), QColor(Qt::white));
        EXPECT_EQ(codigoAtual(), QStringLiteral("1"));
        EXPECT_EQ(grid->currentIndex().row(), 2) << "the grid follows the current record to its new row";
    }
}

TEST_F(GridTest, TituloSoRespondeComCliqueTituloEAoHandlerDaTela)
{
    // Title clicks are off at creation. Once on, an OnTitleClick handler receives the column, and
    // the grid's own sort does not run.
    clicaTitulo(coluna("NOME"));
    EXPECT_TRUE(ds.IndexFieldNames().isEmpty()) << "title clicks are off at creation";

    grid->SetCliqueTitulo(true);
    std::vector<int> clicadas;
    grid->OnTitleClick = [&](int col) { clicadas.push_back(col); };
    clicaTitulo(coluna("VALOR"));
    EXPECT_EQ(clicadas, std::vector<int>{coluna("VALOR")});
    EXPECT_TRUE(ds.IndexFieldNames().isEmpty()) << "the screen's handler replaces the grid's";
}

// A screen that sorts through an ascending and a descending index of the clicked field, as
// the shell's column sort does: the titles show the order the selected index gives.
TEST_F(GridTest, OrdemPorIndicesCrescenteEDecrescenteNosTitulos)
{
    grid->SetCliqueTitulo(true);
    // The first click on a field builds ascending and descending indexes and selects the ascending
    // one. A click while the ascending one is selected switches to the descending one, and a third
    // click rebuilds them and selects ascending again.
    grid->OnTitleClick = [&](int col) {
        const QString campo = grid->CampoDaColuna(col);
        const QString asc = QStringLiteral("idx") + campo + QStringLiteral("Asc");
        if (ds.IndexName() == asc) {
            ds.SetIndexName(QStringLiteral("idx") + campo + QStringLiteral("Dec"));
            return;
        }
        ds.ClearIndexDefs();
        ds.AddIndex(asc, campo);
        ds.AddIndex(QStringLiteral("idx") + campo + QStringLiteral("Dec"), campo, IndexDescending);
        ds.SetIndexName(asc);
    };
    const int nome = coluna("NOME");
    clicaTitulo(nome);
    EXPECT_EQ(valores("NOME"), QStringLiteral("Ana,Bruno,Carlos,Dora"));
    EXPECT_EQ(grid->OrdemDaColuna(nome), TKelvroDBGrid::Ordem::Crescente);
    EXPECT_EQ(grid->CorTitulo(nome), CorDeTColor(0xC0DCC0));
    EXPECT_EQ(grid->CorTextoTitulo(nome), QColor(Qt::black));

    clicaTitulo(nome);
    EXPECT_EQ(valores("NOME"), QStringLiteral("Dora,Carlos,Bruno,Ana"));
    EXPECT_EQ(grid->OrdemDaColuna(nome), TKelvroDBGrid::Ordem::Decrescente);
    EXPECT_EQ(grid->CorTitulo(nome), CorDeTColor(0xC0DCC0));

    grid->SetCorLinha(QColor(1, 1, 1));
    clicaTitulo(coluna("CODIGO"));
    EXPECT_EQ(grid->OrdemDaColuna(coluna("CODIGO")), TKelvroDBGrid::Ordem::Crescente);
    EXPECT_EQ(grid->CorTitulo(coluna("CODIGO")), CorDeTColor(0xC0DCC0)) << "a fixed colour, not CorLinha";
    EXPECT_EQ(grid->OrdemDaColuna(nome), TKelvroDBGrid::Ordem::Nenhuma);
    EXPECT_EQ(grid->CorTitulo(nome), grid->CorFixa());
    EXPECT_EQ(grid->CorTextoTitulo(nome), QColor(Qt::white));
}

TEST_F(GridTest, OrdemDeCadaTituloPeloIndiceDoDataset)
{
    using O = TKelvroDBGrid::Ordem;
    struct Indice {
        QString nome, campos;
        int opcoes = 0;
    };
    struct Caso {
        const char *nome;
        std::vector<Indice> indices;
        QString indiceSelecionado;
        QString camposDoIndice;
        O nome_, codigo;
    };
    // The rows fix the rules. A single field in IndexFieldNames, matched regardless of case, reads
    // Crescente, and several fields read Nenhuma everywhere. For a selected index of one field,
    // "idxNOMEDec" reads Decrescente but "idxdecNOME" reads Crescente despite IndexDescending. An
    // index of two fields reads Nenhuma, and indexes defined but not selected are ignored.
    const std::vector<Caso> casos = {
        {"field names", {}, {}, QStringLiteral("NOME"), O::Crescente, O::Nenhuma},
        {"several field names", {}, {}, QStringLiteral("NOME;CODIGO"), O::Nenhuma, O::Nenhuma},
        {"field names, case", {}, {}, QStringLiteral("codigo"), O::Nenhuma, O::Crescente},
        {"index named Dec", {{QStringLiteral("idxNOMEDec"), QStringLiteral("NOME"), IndexDescending}},
         QStringLiteral("idxNOMEDec"), {}, O::Decrescente, O::Nenhuma},
        {"index of another name", {{QStringLiteral("porNome"), QStringLiteral("NOME")}}, QStringLiteral("porNome"), {},
         O::Crescente, O::Nenhuma},
        {"dec in lower case", {{QStringLiteral("idxdecNOME"), QStringLiteral("NOME"), IndexDescending}},
         QStringLiteral("idxdecNOME"), {}, O::Crescente, O::Nenhuma},
        {"index of two fields", {{QStringLiteral("idxNOMEDec"), QStringLiteral("NOME;CODIGO")}},
         QStringLiteral("idxNOMEDec"), {}, O::Nenhuma, O::Nenhuma},
        {"indexes defined, none selected", {{QStringLiteral("idxNOMEDec"), QStringLiteral("NOME")}}, {},
         QStringLiteral("CODIGO"), O::Nenhuma, O::Crescente},
    };
    for (const Caso &c : casos) {
        // Both index settings are cleared before each row, so no row inherits the previous row's
        // order.
        ds.ClearIndexDefs();
        ds.SetIndexFieldNames(QString());
        for (const Indice &i : c.indices)
            ds.AddIndex(i.nome, i.campos, i.opcoes);
        if (!c.indiceSelecionado.isEmpty())
            ds.SetIndexName(c.indiceSelecionado);
        else
            ds.SetIndexFieldNames(c.camposDoIndice);
        EXPECT_EQ(grid->OrdemDaColuna(coluna("NOME")), c.nome_) << c.nome;
        EXPECT_EQ(grid->OrdemDaColuna(coluna("CODIGO")), c.codigo) << c.nome;
        EXPECT_EQ(grid->OrdemDaColuna(coluna("VALOR")), O::Nenhuma) << c.nome;
    }
    // A closed dataset shows no order on any column.
    ds.Close();
    EXPECT_EQ(grid->OrdemDaColuna(coluna("NOME")), O::Nenhuma) << "a closed dataset shows no order";
}

TEST_F(GridTest, ColunaOrdenadaEstreitaGanhaEspacoParaASeta)
{
    grid->SetColunas({{QStringLiteral("NOME"), QStringLiteral("Nome do gestor"), 0, Qt::AlignLeft},
                      {QStringLiteral("CODIGO"), QStringLiteral("Cód."), 200, Qt::AlignLeft}});
    const int texto = grid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Nome do gestor"));
    // Text plus 10 is too narrow for the arrow. Sorting widens the column to text plus 26, that is
    // by 16, the arrow's width. Sorting column 1 afterwards leaves its 200 untouched and keeps
    // column 0 at its widened width.
    grid->setColumnWidth(0, texto + 10);
    grid->TitleClick(0);
    EXPECT_EQ(grid->columnWidth(0), texto + 26);
    grid->TitleClick(1);
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_EQ(grid->columnWidth(0), texto + 26);
}

TEST_F(GridTest, SetaFicaDepoisDoTituloOuAntesDeleEnuncaNoCentro)
{
    const QString titulo = QStringLiteral("Nome");
    for (Qt::Alignment alinhamento : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        grid->SetColunas({{QStringLiteral("CODIGO"), QString(), 80, Qt::AlignLeft},
                          {QStringLiteral("NOME"), titulo, 150, alinhamento}});
        EXPECT_TRUE(grid->RetanguloSeta(1).isNull()) << "no arrow before the column is sorted";
        grid->TitleClick(1);
        const int texto = grid->horizontalHeader()->fontMetrics().horizontalAdvance(titulo);
        // The section's left edge plus one. If the section starts at 80 and "Nome" measures 30, a
        // left-aligned arrow sits at 81 + 30 + 5 = 116, and a right-aligned one at 81 + 150 − 30 −
        // 16 = 185. A centred title gets no arrow.
        const int esquerda = grid->horizontalHeader()->sectionViewportPosition(1) + 1;
        const QRect seta = grid->RetanguloSeta(1);
        if (alinhamento == Qt::AlignLeft)
            EXPECT_EQ(seta, QRect(esquerda + texto + 5, 1, 16, 16));
        else if (alinhamento == Qt::AlignRight)
            EXPECT_EQ(seta, QRect(esquerda + 150 - texto - 16, 1, 16, 16));
        else
            EXPECT_TRUE(seta.isNull());
        EXPECT_TRUE(grid->RetanguloSeta(0).isNull());
        ds.SetIndexFieldNames(QString());
    }
}

// --- check column ------------------------------------------------------------------------------

TEST_F(GridTest, CheckBoxAlternaSEN)
{
    ativaCheck(true);
    ds.SetRecNo(4);
    ds.Edit();
    // Record 4 gets "X" so the sequence can show a value other than S or N becoming S. From
    // N,N,S,X: row 0 becomes S, then N; row 2 goes from S to N; row 3 goes from X to S. Each click
    // posts, so the dataset ends in Browse.
    ds.FieldByName(QStringLiteral("MARCA")).SetAsString(QStringLiteral("X"));
    ds.Post();
    const int marca = coluna("MARCA");
    clicaCelula(0, marca);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("S,N,S,X"));
    clicaCelula(0, marca);
    clicaCelula(2, marca);
    clicaCelula(3, marca);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,N,S")) << "any value other than S becomes S";
    EXPECT_EQ(ds.State(), DataSetState::Browse);

    // Without AutoCheck, clicking another column leaves the marks alone. With AutoCheck, a click
    // on NOME marks that row as a click on MARCA would.
    clicaCelula(1, coluna("NOME"));
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,N,S")) << "only the check column, without AutoCheck";
    grid->SetAutoCheck(true);
    clicaCelula(1, coluna("NOME"));
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,S,N,S"));
}

TEST_F(GridTest, CliquesNaoMudamNadaSemOsRequisitos)
{
    struct Caso {
        const char *nome;
        QString campoCK;
        bool editar;
    };
    // Without CampoCKEditar, or without CampoCK, clicks in either mode change no value and leave
    // ChangeCount at 0.
    for (const Caso &c : {Caso{"CampoCKEditar off", QStringLiteral("MARCA"), false}, Caso{"no CampoCK", QString(), true}}) {
        grid->SetCampoCK(c.campoCK);
        grid->SetCampoCKEditar(c.editar);
        grid->SetAutoCheck(true);
        for (bool checkBox : {true, false}) {
            grid->SetCheckBox(checkBox);
            clicaCelula(0, coluna("MARCA"));
            clicaCelula(1, coluna("NOME"));
            EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,S,N")) << c.nome;
            EXPECT_EQ(ds.ChangeCount(), 0) << c.nome;
        }
    }

    ativaCheck(false);
    ds.EmptyDataSet();
    // CellClick on an empty dataset in radio mode must not throw, and the dataset stays empty.
    EXPECT_NO_THROW(grid->CellClick(coluna("MARCA")));
    EXPECT_TRUE(ds.IsEmpty());
}

// A radio click undoes the check field's pending change elsewhere, and nothing else.
TEST_F(GridTest, RadioEscolheUmEDesfazSoAMarcaPendenteDosOutros)
{
    ativaCheck(false);
    const int marca = coluna("MARCA");
    // Gives record 1 a pending NOME change before any radio click, so the test can show that radio
    // clicks undo only pending marks.
    ds.SetRecNo(1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Carlos Alberto"));
    ds.Post();

    // Record 2 gets S while record 3's stored S stays. The next click sends record 2's pending
    // mark back to its stored N, gives record 4 S, keeps the NOME edit, and moves the current
    // record and the grid row to record 4.
    clicaCelula(1, marca);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,S,S,N")) << "the stored S of the third record stays";
    clicaCelula(3, marca);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,S,S"));
    EXPECT_EQ(valores("NOME"), QStringLiteral("Carlos Alberto,Ana,Bruno,Dora")) << "another pending edit was lost";
    EXPECT_EQ(codigoAtual(), QStringLiteral("4"));
    EXPECT_EQ(grid->currentIndex().row(), 3);

    // A record inserted with S, never stored, has nothing to go back to: it gets N.
    adiciona(5, QStringLiteral("Eva"), QStringLiteral("S"), 0);
    // Record 5 was inserted with S and has no stored value, so it gets N. Record 4's pending S
    // goes back to N, and row 0 gets S. The CODIGO list shows that no record was removed or
    // reordered.
    clicaCelula(0, marca);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("S,N,S,N,N"));
    EXPECT_EQ(valores("CODIGO"), QStringLiteral("1,2,3,4,5"));
}

TEST_F(GridTest, SemModoEscolhidoAgeComoRadio)
{
    ASSERT_FALSE(grid->CheckBox());
    ASSERT_FALSE(grid->RadioButton());
    grid->SetCampoCK(QStringLiteral("MARCA"));
    grid->SetCampoCKEditar(true);
    // With neither mode set the grid acts as radio. A second click on row 0 keeps its S instead of
    // toggling it, and clicking row 1 sends row 0 back to N.
    clicaCelula(0, coluna("MARCA"));
    clicaCelula(0, coluna("MARCA"));
    clicaCelula(1, coluna("MARCA"));
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,S,S,N"));
}

TEST_F(GridTest, TeclasDeNavegacaoRepetemOCliqueNoRadioAutoCheck)
{
    ativaCheck(false);
    grid->SetAutoCheck(true);
    grid->setCurrentIndex(grid->Modelo().index(0, coluna("NOME")));
    std::vector<int> clicadas;
    grid->OnCellClick = [&](int col) { clicadas.push_back(col); };
    // Each Down moves to the next record and marks it as a radio click would. Each move also calls
    // OnCellClick with the current column, NOME's column 1. After three moves record 4 holds the
    // pending S and record 3 keeps its stored S.
    tecla(Qt::Key_Down);
    EXPECT_EQ(codigoAtual(), QStringLiteral("2"));
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,S,S,N"));
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,S,S"));
    // Left is not one of the check's navigation keys, so the list stays at three calls.
    tecla(Qt::Key_Left);  // not a navigation key of the check
    EXPECT_EQ(clicadas, (std::vector<int>{1, 1, 1}));
}

TEST_F(GridTest, OnCellClickVemAntesDaMarcacao)
{
    ativaCheck(true);
    QString vista;
    // The click has already made record 3 current when the handler runs, but its mark is still the
    // stored S. The toggle to N comes only after the handler returns.
    grid->OnCellClick = [&](int col) {
        EXPECT_EQ(col, coluna("MARCA"));
        vista = ds.FieldByName(QStringLiteral("MARCA")).AsString();
    };
    clicaCelula(2, coluna("MARCA"));
    EXPECT_EQ(vista, QStringLiteral("S"));
    EXPECT_EQ(valores("MARCA"), QStringLiteral("N,N,N,N"));
}

TEST_F(GridTest, ErrosDoDatasetChegamAoChamador)
{
    ativaCheck(true);
    // A read-only dataset makes CellClick throw DataSetError to the caller instead of the error
    // being swallowed.
    ds.SetReadOnly(true);
    EXPECT_THROW(grid->CellClick(coluna("MARCA")), DataSetError);
    ds.SetReadOnly(false);
    // With a check field that does not exist, an AutoCheck click on NOME throws in both modes.
    // Cancel returns the dataset to Browse before each attempt.
    grid->SetCampoCK(QStringLiteral("NADA"));
    grid->SetAutoCheck(true);
    for (bool checkBox : {true, false}) {
        grid->SetCheckBox(checkBox);
        ds.Cancel();
        EXPECT_THROW(grid->CellClick(coluna("NOME")), DataSetError) << checkBox;
    }
}

// --- current row ---------------------------------------------------------------------------------

TEST_F(GridTest, LinhaAtualSegueODatasetENoSentidoInverso)
{
    // The link works both ways. Moving the dataset moves the grid row, and setting the grid's
    // index moves RecNo: row 1 gives RecNo 2. A click on cell (2,1) gives RecNo 3 and keeps column
    // 1.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    ds.SetRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    ds.Last();
    EXPECT_EQ(grid->currentIndex().row(), 3);

    grid->setCurrentIndex(grid->Modelo().index(1, 2));
    EXPECT_EQ(ds.RecNo(), 2);
    clicaCelula(2, 1);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid->currentIndex().column(), 1);
}

TEST_F(GridTest, MoverOGridGravaAEdicaoPendente)
{
    ds.SetRecNo(2);
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ana Maria"));
    // Moving the grid to another row posts the pending edit first. The dataset ends in Browse on
    // record 4, with "Ana Maria" stored.
    grid->setCurrentIndex(grid->Modelo().index(3, 1));
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(valores("NOME"), QStringLiteral("Carlos,Ana Maria,Bruno,Dora"));
}

TEST_F(GridTest, PostRecusadoDeixaOGridNoRegistroDoDataset)
{
    ds.SetRecNo(2);
    ds.BeforePost = [](ClientDataSet &) { throw DataSetError(QStringLiteral("recusado")); };
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ana Maria"));
    EXPECT_THROW(grid->setCurrentIndex(grid->Modelo().index(3, 1)), DataSetError);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

}  // namespace
