// The lookup dialogs on the demo municipality's database: the generic lookup with its filter
// (typed text only ever a quoted filter literal) and the three fixed lookups.
#include "LocalizaEmpresa.h"
#include "LocalizaUnidade.h"
#include "LocalizaUnidadeOrcamentaria.h"
#include "UPesquisar.h"

#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "Messenger.h"
#include "ColunasGrade.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

namespace {

// Entities added to the demo ones (1 to 3), with the texts a filter must survive.
struct EntidadeExtra {
    int codigo;
    const char *nome;
};
// Codes 4 to 7 follow the three demo entities. Each name carries characters a filter must take as
// plain text: an apostrophe, an ampersand, a quoted OR clause, % and _ wildcards, and a semicolon
// with a comment mark.
const EntidadeExtra kExtras[] = {
    {4, "Instituto D'Ávila de Previdência"},
    {5, "Autarquia Silva & Filhos"},
    {6, "Consórcio Basílio' OR '1'='1"},
    {7, "Serviço %_ de Água; DELETE FROM TABEMPRESA; --"},
};
// 3 demo entities plus 4 extras gives 7. This is the row count an unfiltered lookup must show.
const int kEntidades = 3 + int(std::size(kExtras));

// The aliases are what the tests read rows back by. CODIGO comes first, so it becomes the default
// filter field. ORDER BY EMPRESA keeps codes 1 to 7 in order, which the expected code lists depend
// on.
const QString kSqlEntidades =
    QStringLiteral("SELECT EMPRESA AS CODIGO, NOME AS NOME_ENTIDADE, CODMUNTCE AS MUNICIPIO FROM TABEMPRESA ORDER BY EMPRESA");

// One demo database and one connection module for the whole file: `dm` points at it.
class DialogosPesquisaTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The database and its extra rows are built first. The
    // connection module is created only after the executable folder and its local file point at
    // the database folder.
    static void SetUpTestSuite()
    {
        exe_ = new QTemporaryDir;
        base_ = new TestDatabase(2026);
        demo::GeraBaseDemo(base_->conexao(), 2026, 1);
        for (const EntidadeExtra &e : kExtras) {
            // The name goes in as a bound parameter. So quotes and semicolons in it are stored
            // exactly as written, never read as SQL.
            fb::Statement st(base_->conexao(), QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, PODER, CODMUNTCE) "
                                                              "VALUES (:EMPRESA, :NOME, '01', :MUN)"));
            st.setParam(QStringLiteral("EMPRESA"), e.codigo);
            st.setParam(QStringLiteral("NOME"), QString::fromUtf8(e.nome));
            // The municipality is 900 plus the code. Entity 4, for example, gets 904, which
            // TheCallerReadsTheChosenRowByAlias checks.
            st.setParam(QStringLiteral("MUN"), 900 + e.codigo);
            st.execute();
        }
        // Only the module created below keeps a connection open during the tests.
        base_->conexao().close();

        DefineDiretorioExe(exe_->path());
        EscreveKelvroLocal(exe_->path(), QStringLiteral("2026"), base_->pasta());
        modulo_ = new Tdm;
        dm = modulo_;
    }
    // Undoes the setup in reverse order. The global dm is cleared before the module is deleted, so
    // nothing reaches a freed module. The connection is closed before deletion, and the temporary
    // folder goes last.
    static void TearDownTestSuite()
    {
        dm = nullptr;
        modulo_->Conexao.close();
        delete modulo_;
        delete base_;
        DefineDiretorioExe(QString());
        delete exe_;
    }

    // The codes of the rows the lookup shows, in order.
    static std::vector<int> codigos(ClientDataSet &cds, const QString &campo)
    {
        // Reads each row by position through the field's index. The result is exactly what the
        // current filter left, in dataset order. An empty dataset gives an empty vector, which
        // matches the {} cases.
        std::vector<int> out;
        const int f = cds.FieldByName(campo).Index();
        for (int i = 0; i < cds.RecordCount(); ++i)
            out.push_back(cds.ValueAt(i, f).toInt());
        return out;
    }

    // Types the text into the widget key by key, as the user would.
    static void digita(QWidget *w, const QString &texto)
    {
        // One KeyPress per character, with key code 0 and the character as its text, and no
        // release event. Whatever the edit does per key, such as upper-casing, happens as it would
        // for a user.
        for (QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &tecla);
        }
    }
    // The generic lookup on the entities, shown.
    static void mostraEntidades(TFrmPesquisar &p)
    {
        // The SQL must be set before show(), since the first test sees the dataset active only
        // after the form is shown.
        p.VarPesqSQL = kSqlEntidades;
        p.show();
    }
    // The user clicks a cell of the grid.
    static void vaiPara(TGradePesquisa *grade, int linha, int coluna)
    {
        // The column of the chosen cell also picks the filter field: column 0 is CODIGO, column 1
        // is NOME_ENTIDADE.
        grade->setCurrentIndex(grade->model()->index(linha, coluna));
    }
    // A key press with no text, used for Return and Escape.
    static void tecla(QWidget *w, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // A new scripted messenger for each test. mostradas() lists the boxes shown during that test,
    // and limpa() empties the list.
    MessengerRoteiro caixas;

    // Static because the suite shares one database and one module. They are defined just below the
    // class.
    static QTemporaryDir *exe_;
    static TestDatabase *base_;
    static Tdm *modulo_;
};

QTemporaryDir *DialogosPesquisaTest::exe_ = nullptr;
TestDatabase *DialogosPesquisaTest::base_ = nullptr;
Tdm *DialogosPesquisaTest::modulo_ = nullptr;

// ---------------------------------------------------------------------------------------------
// Generic lookup
// ---------------------------------------------------------------------------------------------

TEST_F(DialogosPesquisaTest, ShowingOpensTheCallersSelectWithTheFirstColumnAsFilterField)
{
    TFrmPesquisar p;
    p.LabTitulo->setText(QStringLiteral("Pesquisar Entidades"));
    mostraEntidades(p);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("PRALM"));
    ASSERT_TRUE(p.CdsPesquisa.Active());
    EXPECT_EQ(p.CdsPesquisa.RecordCount(), kEntidades);
    // Integer column, so the type is "I" and only equality filtering applies (see the cases in the
    // next test).
    EXPECT_EQ(p.VarCampoFiltro, QStringLiteral("CODIGO"));
    EXPECT_EQ(p.VarTipoCampo, QStringLiteral("I"));
    EXPECT_EQ(p.LabCampo->text(), QStringLiteral("Pesquisando por CODIGO"));
    EXPECT_EQ(p.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME_ENTIDADE"));
}

TEST_F(DialogosPesquisaTest, TypedTextFiltersTheChosenColumnAsDataNeverAsSql)
{
    TFrmPesquisar p;
    mostraEntidades(p);

    struct Caso {
        int coluna;  // 0 CODIGO (integer), 1 NOME_ENTIDADE (text)
        const char *digitado;
        std::vector<int> esperado;
    };
    const std::vector<int> todos = {1, 2, 3, 4, 5, 6, 7};
    // Each case replaces the previous filter, since the edit is cleared before typing. The order
    // of cases does not matter, apart from the column being reselected each time.
    const Caso casos[] = {
        {1, "sil", {5}},                         // contains SIL in any case
        {1, "d'ávila", {4}},                     // an apostrophe is a character like any other
        {1, "'", {4, 6}},
        {1, "' OR '1'='1", {6}},                 // only the row that holds that very text
        {1, "'; DELETE FROM TABEMPRESA; --", {}},
        {1, "; DELETE FROM TABEMPRESA; --", {7}},
        {1, "]", {}},                            // cannot end the field name early
        {1, "JAGUARIBE", {1, 2, 3}},
        {1, "", todos},
        {1, "   ", todos},                       // blank: no filter
        {0, "5", {5}},                           // integer column: equality only
        {0, "1", {1}},
        {0, "5' OR '1'='1", {}},                 // no number: nothing equals it
        {0, "1*", {}},                           // no prefix match on a number
        {0, "ABC", {}},
        {0, "", todos},
    };
    for (const Caso &c : casos) {
        vaiPara(p.DBGrid1, 0, c.coluna);
        p.EdtFiltro->clear();
        digita(p.EdtFiltro, QString::fromUtf8(c.digitado));
        // The edit holds the text upper-cased, so "sil" must still find "Silva" and "d'ávila" must
        // still find "D'Ávila".
        EXPECT_EQ(p.EdtFiltro->text(), QString::fromUtf8(c.digitado).toUpper()) << c.digitado;
        EXPECT_EQ(codigos(p.CdsPesquisa, QStringLiteral("CODIGO")), c.esperado) << c.digitado;
        // Typing never closes the dialog; its result stays 0.
        EXPECT_EQ(p.result(), 0) << c.digitado;
    }

    // Nothing typed reached the database.
    p.EdtFiltro->clear();
    // Clearing the edit first keeps the reopened dataset free of the last case's filter.
    p.Abre();
    EXPECT_EQ(p.CdsPesquisa.RecordCount(), kEntidades);
    EXPECT_TRUE(caixas.mostradas().empty());
}

TEST_F(DialogosPesquisaTest, ColumnsThatCannotBeFilteredSaySoAndIgnoreTheText)
{
    TFrmPesquisar p;
    // DT_LEI is the third column. Choosing it leaves no filter type, so only sorting is offered.
    p.VarPesqSQL = QStringLiteral("SELECT UNIDADE, NOME, DT_LEI FROM TABUNIDADE ORDER BY PODER, ORGAO, UNIDADE");
    p.show();
    const int total = p.CdsPesquisa.RecordCount();
    ASSERT_GT(total, 1);
    vaiPara(p.DBGrid1, 0, 2);
    EXPECT_EQ(p.VarCampoFiltro, QStringLiteral("DT_LEI"));
    EXPECT_TRUE(p.VarTipoCampo.isEmpty());
    EXPECT_EQ(p.LabCampo->text(),
              QStringLiteral("Pesquisa não disponível para o campo: DT_LEI. Apenas ordenação por Coluna."));
    digita(p.EdtFiltro, QStringLiteral("sil"));
    EXPECT_EQ(p.CdsPesquisa.RecordCount(), total);
    // The text is ignored, not applied: the dataset is left unfiltered with every row.
    EXPECT_FALSE(p.CdsPesquisa.Filtered());
}

TEST_F(DialogosPesquisaTest, TheCallerReadsTheChosenRowByAlias)
{
    TFrmPesquisar p;
    mostraEntidades(p);

    // Moving in the grid moves the dataset.
    vaiPara(p.DBGrid1, 2, 1);
    EXPECT_EQ(p.CdsPesquisa.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 3);

    // After a filter the grid and the dataset agree on the first row left.
    vaiPara(p.DBGrid1, 2, 1);
    digita(p.EdtFiltro, QStringLiteral("d'"));
    EXPECT_EQ(p.DBGrid1->currentIndex().row(), 0);
    tecla(p.EdtFiltro, Qt::Key_Return);  // Enter anywhere confirms
    EXPECT_EQ(p.result(), mrOk);
    EXPECT_EQ(p.CdsPesquisa.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 4);
    EXPECT_EQ(p.CdsPesquisa.FieldByName(QStringLiteral("NOME_ENTIDADE")).AsString(),
              QStringLiteral("Instituto D'Ávila de Previdência"));
    // 900 + 4, as set when the extras were inserted.
    EXPECT_EQ(p.CdsPesquisa.FieldByName(QStringLiteral("MUNICIPIO")).AsInteger(), 904);
}

TEST_F(DialogosPesquisaTest, ConfirmingNeedsARowAndCancelGivesCancel)
{
    TFrmPesquisar p;
    mostraEntidades(p);
    vaiPara(p.DBGrid1, 0, 1);
    digita(p.EdtFiltro, QStringLiteral("nada disso"));
    // The filter leaves no row, so Confirmar has nothing to confirm.
    ASSERT_TRUE(p.CdsPesquisa.IsEmpty());
    p.Confirmar();
    EXPECT_EQ(p.result(), 0);
    EXPECT_TRUE(p.isVisible());
    p.btnCancelar->click();
    EXPECT_EQ(p.result(), mrCancel);

    TFrmPesquisar q;
    mostraEntidades(q);
    tecla(q.DBGrid1, Qt::Key_Escape);
    EXPECT_EQ(q.result(), mrCancel);
}

TEST_F(DialogosPesquisaTest, ShownModallyItReturnsOkForTheRowPicked)
{
    TFrmPesquisar p;
    p.VarPesqSQL = kSqlEntidades;
    // A zero-delay timer is queued, so it runs inside exec()'s own event loop after the dialog
    // shows. Called directly, the code would wait for exec() to return. Row 1 of the ordered query
    // is code 2.
    QTimer::singleShot(0, &p, [&p] {
        vaiPara(p.DBGrid1, 1, 0);
        emit p.DBGrid1->doubleClicked(p.DBGrid1->currentIndex());
    });
    EXPECT_EQ(p.exec(), mrOk);
    EXPECT_EQ(p.CdsPesquisa.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 2);
}

TEST_F(DialogosPesquisaTest, RowsAreStripedAndTheSelectedCellMarked)
{
    TFrmPesquisar p;
    mostraEntidades(p);
    vaiPara(p.DBGrid1, 2, 0);
    const QImage img = p.DBGrid1->viewport()->grab().toImage();
    // Samples a pixel just inside each cell's top-right corner, away from the cell text.
    auto cor = [&](int linha, int coluna) {
        const QRect r = p.DBGrid1->visualRect(p.DBGrid1->model()->index(linha, coluna));
        return QColor(img.pixel(r.right() - 1, r.top() + 1));
    };
    EXPECT_EQ(cor(0, 1), TPinturaPesquisa::CorImpar());   // record 1
    EXPECT_EQ(cor(1, 1), TPinturaPesquisa::CorPar());     // record 2
    EXPECT_EQ(cor(2, 1), TPinturaPesquisa::CorImpar());
    EXPECT_EQ(cor(2, 0), TPinturaPesquisa::CorSelecao()); // the selected cell
    EXPECT_EQ(TPinturaPesquisa::CorImpar(), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(TPinturaPesquisa::CorSelecao(), QColor(0xF7, 0xDE, 0x9C));
}

// ---------------------------------------------------------------------------------------------
// Fixed lookups
// ---------------------------------------------------------------------------------------------

struct Fixa {
    // One row of expectations per fixed lookup. cria builds a new form the caller owns. dados
    // reaches that form's dataset by casting to the type the same entry's cria builds.
    const char *nome;
    std::function<TFrmLocaliza *()> cria;
    std::function<ClientDataSet &(TFrmLocaliza &)> dados;
    QString titulo;
    QString cabecalho;
    // Fields and grid columns can differ in count. The budget units query has five fields but
    // shows three columns.
    QStringList campos;
    QStringList colunas;
};

std::vector<Fixa> fixas()
{
    return {
        {"entities", [] { return new TFrmPesquisaEmpresa; },
         [](TFrmLocaliza &f) -> ClientDataSet & { return static_cast<TFrmPesquisaEmpresa &>(f).cdsLocEmpresa; },
         QStringLiteral("Pesquisa de Empresas"), QStringLiteral("Pesquisa de Empresas"),
         {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("CODMUNTCE")},
         {QStringLiteral("ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("COD. MUNICÍPIO")}},
        {"managing units", [] { return new TFrmPesquisaUnidade; },
         [](TFrmLocaliza &f) -> ClientDataSet & { return static_cast<TFrmPesquisaUnidade &>(f).cdsLocUnidade; },
         QStringLiteral("Pesquisa"), QStringLiteral("UNIDADES GESTORAS"),
         {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"), QStringLiteral("NOME"), QStringLiteral("CODLO")},
         {QStringLiteral("OR"), QStringLiteral("UO"), QStringLiteral("UG"), QStringLiteral("NOME"), QStringLiteral("CODLO")}},
        {"budget units", [] { return new TFrmPesquisaUnidadeOrcamentaria; },
         [](TFrmLocaliza &f) -> ClientDataSet & { return static_cast<TFrmPesquisaUnidadeOrcamentaria &>(f).cdsLocUnidade; },
         QStringLiteral("Pesquisa"), QStringLiteral("  SELECIONE UNIDADES ORÇAMENTÁRIAS"),
         {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("PODERTCE"), QStringLiteral("CODTCE"), QStringLiteral("NOME")},
         {QStringLiteral("OR PRALM"), QStringLiteral("UO PRALM"), QStringLiteral("NOME")}},
    };
}

TEST_F(DialogosPesquisaTest, FixedLookupsShowTheirQueryInTheirColumns)
{
    for (const Fixa &c : fixas()) {
        std::unique_ptr<TFrmLocaliza> f(c.cria());
        ClientDataSet &cds = c.dados(*f);
        // Checked before show(), on a new form from cria.
        EXPECT_FALSE(cds.Active()) << c.nome;  // opened when shown
        f->show();
        ASSERT_TRUE(cds.Active()) << c.nome;
        EXPECT_GT(cds.RecordCount(), 0) << c.nome;
        EXPECT_EQ(f->windowTitle(), c.titulo) << c.nome;
        EXPECT_EQ(f->lblCabecalho->text(), c.cabecalho) << c.nome;
        EXPECT_EQ(cds.FieldNames(), c.campos) << c.nome;
        QAbstractItemModel *m = f->gridpesquisa->model();
        // The grid's column count is compared with colunas, not with the dataset's fields.
        ASSERT_EQ(m->columnCount(), c.colunas.size()) << c.nome;
        for (int i = 0; i < c.colunas.size(); ++i)
            EXPECT_EQ(m->headerData(i, Qt::Horizontal).toString(), c.colunas[i]) << c.nome;
        EsperaColunasNaGrade(*f->gridpesquisa, c.nome);
        EXPECT_EQ(f->gridpesquisa->selectionBehavior(), QAbstractItemView::SelectRows) << c.nome;
    }
}

TEST_F(DialogosPesquisaTest, TheUnitLookupsTitleSitsOnATealGradient)
{
    TFrmPesquisaUnidade unidades;
    ASSERT_NE(unidades.EvGradient1, nullptr);
    EXPECT_EQ(unidades.lblCabecalho->parentWidget(), unidades.EvGradient1);
    EXPECT_EQ(unidades.EvGradient1->BeginColor(), 0x808000u);
    EXPECT_EQ(unidades.EvGradient1->EndColor(), 0xB3B364u);
    EXPECT_EQ(unidades.EvGradient1->Direction(), TEvFillDirection::fdLeftToRight);
    EXPECT_TRUE(unidades.lblCabecalho->styleSheet().isEmpty());
    TFrmPesquisaEmpresa empresas;
    EXPECT_EQ(empresas.EvGradient1, nullptr);
}

TEST_F(DialogosPesquisaTest, FixedLookupsGiveTheChosenRowOnOk)
{
    for (const Fixa &c : fixas()) {
        std::unique_ptr<TFrmLocaliza> f(c.cria());
        ClientDataSet &cds = c.dados(*f);
        // Picks grid row 1 from inside exec()'s loop, then confirms with Ok. RecNo counts from 1,
        // so the expected record is 2.
        QTimer::singleShot(0, f.get(), [&] {
            vaiPara(f->gridpesquisa, 1, 0);
            f->btnOk->click();
        });
        ASSERT_EQ(f->exec(), mrOk) << c.nome;
        ASSERT_GE(cds.RecordCount(), 2) << c.nome;
        EXPECT_EQ(cds.RecNo(), 2) << c.nome;

        // Two new forms per lookup: one left by Voltar, one by the close box. Both must give
        // mrCancel.
        std::unique_ptr<TFrmLocaliza> g(c.cria());
        QTimer::singleShot(0, g.get(), [&] { g->btnVoltar->click(); });
        EXPECT_EQ(g->exec(), mrCancel) << c.nome;
        std::unique_ptr<TFrmLocaliza> h(c.cria());
        QTimer::singleShot(0, h.get(), [&] { h->close(); });
        EXPECT_EQ(h->exec(), mrCancel) << c.nome;
    }

    // The entity lookup's second row is the chamber.
    TFrmPesquisaEmpresa e;
    e.show();
    vaiPara(e.gridpesquisa, 1, 1);
    emit e.gridpesquisa->doubleClicked(e.gridpesquisa->currentIndex());
    EXPECT_EQ(e.result(), mrOk);
    EXPECT_EQ(e.cdsLocEmpresa.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 2);
    EXPECT_TRUE(e.cdsLocEmpresa.FieldByName(QStringLiteral("NOME")).AsString().startsWith(QStringLiteral("Câmara Municipal")));
    // The demo entities carry the demo municipality's court code, not the 900-plus codes of the
    // extras.
    EXPECT_EQ(e.cdsLocEmpresa.FieldByName(QStringLiteral("CODMUNTCE")).AsInteger(), demo::CodigoMunicipioTce());
}

TEST_F(DialogosPesquisaTest, UnitLookupsListEachUnitOnceWithItsCodes)
{
    TFrmPesquisaUnidade u;
    u.show();
    std::set<QString> vistas;
    for (u.cdsLocUnidade.First(); !u.cdsLocUnidade.Eof(); u.cdsLocUnidade.Next()) {
        const QString poder = u.cdsLocUnidade.FieldByName(QStringLiteral("PODER")).AsString();
        const QString orgao = u.cdsLocUnidade.FieldByName(QStringLiteral("ORGAO")).AsString();
        const QString unidade = u.cdsLocUnidade.FieldByName(QStringLiteral("UNIDADE")).AsString();
        // insert().second is false when the key was already seen, so a repeated unit fails here.
        EXPECT_TRUE(vistas.insert(poder + orgao + unidade).second) << poder.toStdString() << orgao.toStdString();
        // CODLO must be power, organ and unit joined by dots.
        EXPECT_EQ(u.cdsLocUnidade.FieldByName(QStringLiteral("CODLO")).AsString(), poder + u'.' + orgao + u'.' + unidade);
    }

    TFrmPesquisaUnidadeOrcamentaria o;
    o.show();
    std::set<QString> orgaos;
    for (o.cdsLocUnidade.First(); !o.cdsLocUnidade.Eof(); o.cdsLocUnidade.Next()) {
        const QString poder = o.cdsLocUnidade.FieldByName(QStringLiteral("PODER")).AsString();
        // Each power and organ pair must appear once in the budget units lookup.
        EXPECT_TRUE(orgaos.insert(poder + o.cdsLocUnidade.FieldByName(QStringLiteral("ORGAO")).AsString()).second);
        // The demo powers carry their own number as court code.
        EXPECT_EQ(o.cdsLocUnidade.FieldByName(QStringLiteral("PODERTCE")).AsString(), poder);
    }
    // Without this check, an empty lookup would pass the loop above with nothing tested.
    EXPECT_FALSE(orgaos.empty());
}

}  // namespace
