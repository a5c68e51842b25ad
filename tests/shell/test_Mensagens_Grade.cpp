// Sorting a grid's dataset by a clicked title and sizing its columns to the contents.
#include "ClientDataSet.h"
#include "funcoes.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Each test gets a fresh dataset whose three records are out of order on both CODIGO (2, 3, 1) and
// NOME (Beatriz, Ana Maria de Souza, Carlos), so an ascending and a descending sort on either
// field put different records first.
class GradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer);
        cds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 40);
        cds.FieldDefs().Add(QStringLiteral("UF"), DataSetFieldType::String, 2);
        // The field definitions must all be added before CreateDataSet, which opens the empty
        // dataset that the Append/Post loop then fills.
        cds.CreateDataSet();
        const struct {
            int codigo;
            const char *nome;
        } linhas[] = {{2, "Beatriz"}, {3, "Ana Maria de Souza"}, {1, "Carlos"}};
        for (const auto &l : linhas) {
            // Each record is appended, filled and posted in turn; UF is the same "CE" for all
            // three.
            cds.Append();
            cds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(l.codigo);
            cds.FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromLatin1(l.nome));
            cds.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("CE"));
            cds.Post();
        }
    }

    // Reads the field of the current record only; the tests call it right after a sort that leaves
    // the cursor on record 1, so it yields the first value in that order.
    QString primeiro(const char *campo)
    {
        return cds.FieldByName(QString::fromLatin1(campo)).AsString();
    }

    ClientDataSet cds;
};

TEST_F(GradeTest, CriaIndicesAscDescReplacesTheIndexesAndSelectsTheAscendingOne)
{
    // An unrelated index is created and selected first, so the checks below show that
    // CriaIndicesAscDesc drops it (only two definitions remain) and moves the selection away from
    // it.
    cds.AddIndex(QStringLiteral("idxOutro"), QStringLiteral("UF"));
    cds.SetIndexName(QStringLiteral("idxOutro"));

    CriaIndicesAscDesc(cds, QStringLiteral("NOME"));
    ASSERT_EQ(cds.IndexDefs().size(), 2u);
    EXPECT_EQ(cds.IndexDefs()[0].name, QStringLiteral("idxNOMEAsc"));
    EXPECT_EQ(cds.IndexDefs()[0].fields, QStringLiteral("NOME"));
    EXPECT_FALSE(cds.IndexDefs()[0].options & IndexDescending);
    EXPECT_EQ(cds.IndexDefs()[1].name, QStringLiteral("idxNOMEDec"));
    EXPECT_EQ(cds.IndexDefs()[1].fields, QStringLiteral("NOME"));
    EXPECT_TRUE(cds.IndexDefs()[1].options & IndexDescending);
    EXPECT_EQ(cds.IndexName(), QStringLiteral("idxNOMEAsc"));
}

// Clicking the column already sorted flips Asc to Dec and back; another column always starts Asc.
// For example, NOME ascending puts "Ana Maria de Souza" first, and descending puts "Carlos";
// CODIGO ascending puts code 1 (Carlos) first, and descending puts code 3 (Ana).
TEST_F(GradeTest, TitleClicksSortAscendingThenDescendingAndStartAscendingOnAnotherColumn)
{
    const struct {
        const char *campo;
        const char *indice;
        const char *primeiroNome;
    } cliques[] = {
        {"NOME", "idxNOMEAsc", "Ana Maria de Souza"},
        {"NOME", "idxNOMEDec", "Carlos"},
        {"NOME", "idxNOMEAsc", "Ana Maria de Souza"},
        {"CODIGO", "idxCODIGOAsc", "Carlos"},
        {"CODIGO", "idxCODIGODec", "Ana Maria de Souza"},
        {"NOME", "idxNOMEAsc", "Ana Maria de Souza"},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.indice);
        cds.Last();  // the click moves to the first record
        OrdenaPorColuna(&cds, QString::fromLatin1(c.campo));
        EXPECT_EQ(cds.IndexName(), QString::fromLatin1(c.indice));
        EXPECT_EQ(cds.RecNo(), 1);
        EXPECT_EQ(primeiro("NOME"), QString::fromLatin1(c.primeiroNome));
    }
}

TEST_F(GradeTest, ADatasetSortedByFieldNamesReversesOnTheFirstClick)
{
    // A dataset already ordered by CODIGO through field names counts as ascending on that field,
    // so the first click goes straight to descending, and code 3 comes first.
    cds.SetIndexFieldNames(QStringLiteral("CODIGO"));
    OrdenaPorColuna(&cds, QStringLiteral("CODIGO"));
    EXPECT_EQ(cds.IndexName(), QStringLiteral("idxCODIGODec"));
    EXPECT_EQ(primeiro("CODIGO"), QStringLiteral("3"));

    ClientDataSet outro;
    outro.FieldDefs().Add(QStringLiteral("A"), DataSetFieldType::Integer);
    outro.FieldDefs().Add(QStringLiteral("B"), DataSetFieldType::Integer);
    outro.CreateDataSet();
    outro.SetIndexFieldNames(QStringLiteral("A"));
    OrdenaPorColuna(&outro, QStringLiteral("B"));  // another field: ascending on it
    EXPECT_EQ(outro.IndexName(), QStringLiteral("idxBAsc"));
}

TEST_F(GradeTest, NothingHappensWithoutAnOpenDataset)
{
    // A null dataset must be ignored without throwing; a closed dataset must be left without any
    // index definitions.
    EXPECT_NO_THROW(OrdenaPorColuna(nullptr, QStringLiteral("NOME")));
    cds.Close();
    OrdenaPorColuna(&cds, QStringLiteral("NOME"));
    EXPECT_TRUE(cds.IndexDefs().empty());
}

TEST_F(GradeTest, AjustaColunasSizesFromTitlesAndEveryValue)
{
    // The model has no rows: only its titles matter, and the values are measured from the dataset.
    QStandardItemModel modelo(0, 4);
    // The title of the first column is longer than any code; the name is longer than its title;
    // "UF" ties with its values; the fourth column has no field.
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("UF"),
                                      QStringLiteral("Extra")});
    QTableView grade;
    grade.setModel(&modelo);
    grade.horizontalHeader()->setMinimumSectionSize(1);  // the style's minimum would hide the narrow widths

    cds.Last();  // the longest name lies before the current record: it counts all the same
    AjustaColunas(&grade, cds);
    // The name column is 8 per character of its longest value, the 18 characters of "Ana Maria de
    // Souza".
    EXPECT_EQ(grade.columnWidth(0), 60);
    EXPECT_EQ(grade.columnWidth(1), 8 * 18);
    EXPECT_EQ(grade.columnWidth(2), 16);
    EXPECT_EQ(grade.columnWidth(3), 50);
    // After sizing, the dataset is left on record 1, not on the record that was current before.
    EXPECT_EQ(cds.RecNo(), 1);

    // With no records, only the titles are left to measure: Código keeps 60, Nome drops from 144
    // to 40, and UF goes from 16 to 20.
    cds.EmptyDataSet();
    AjustaColunas(&grade, cds);
    EXPECT_EQ(grade.columnWidth(0), 60);
    EXPECT_EQ(grade.columnWidth(1), 40);
    EXPECT_EQ(grade.columnWidth(2), 20);
}

}  // namespace
