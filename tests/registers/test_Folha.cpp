// The payroll-types register: items added and deleted at once on the three-column key, the
// partly typed category, a refused save, and the category search.
#include "ApoioRegistros.h"

#include "DataSetModel.h"
#include "GradePesquisa.h"
#include "UFolha.h"
#include "UPesCATEC.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture for the payroll-types register. It puts a refusing trigger into the test database so a
// save can fail on the database side, and it gives helpers that fill the entry row and count
// stored items.
class Folha : public BaseRegistros {
protected:
    // A category the database refuses, to see what a refused save does.
    void PreparaBase(fb::Connection &c) override
    {
        // The exception has to exist before the trigger that raises it is created, so these two
        // statements must stay in this order.
        c.executeImmediate(QStringLiteral("CREATE EXCEPTION E_FOLHA_TESTE 'categoria recusada'"));
        // The trigger runs only before an insert and refuses any category starting with '9'. Its
        // text, 'categoria recusada', is what the refused-save test looks for in the message box.
        c.executeImmediate(QStringLiteral("CREATE TRIGGER TR_FOLHA_TESTE FOR PRALM_FOLHA BEFORE INSERT AS BEGIN "
                                          "IF (NEW.CATEC STARTING WITH '9') THEN EXCEPTION E_FOLHA_TESTE; END"));
    }

    // Fills the entry row. findData gives -1 for a code neither combo holds, and index -1 leaves
    // that combo with no selection.
    static void Escolhe(TFrmFolha &tela, const QString &categoria, const QString &tipo, const QString &tipoFolha)
    {
        tela.edCATEC->setText(categoria);
        tela.cboTipo->setCurrentIndex(tela.cboTipo->findData(tipo));
        tela.cboTipo_Folha->setCurrentIndex(tela.cboTipo_Folha->findData(tipoFolha));
    }
    // Counts every stored item of one category, whatever its type and kind, so a duplicate insert
    // would show as 2.
    long long Itens(const QString &catec)
    {
        return Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA WHERE CATEC = ?"), {catec});
    }
};

TEST_F(Folha, AddingTwiceKeepsOneRowAndClearsTheEntryRow)
{
    TFrmFolha tela;
    for (int vez = 0; vez < 2; ++vez) {
        Escolhe(tela, QStringLiteral("3.3.90.36.00"), QStringLiteral("F"), QStringLiteral("AN"));
        tela.btnAdicionar->click();
        EXPECT_EQ(Itens(QStringLiteral("3.3.90.36.00")), 1);
        EXPECT_EQ(tela.cboTipo->currentIndex(), -1);
        EXPECT_EQ(tela.cboTipo_Folha->currentIndex(), -1);
        // The category field keeps its mask's dots, so they are removed before checking that the
        // field is blank.
        EXPECT_EQ(tela.edCATEC->text().remove(QLatin1Char('.')).trimmed(), QString());
    }
    // Another kind of payroll for the same category is an item of its own.
    Escolhe(tela, QStringLiteral("3.3.90.36.00"), QStringLiteral("F"), QStringLiteral("AD"));
    tela.btnAdicionar->click();
    EXPECT_EQ(Itens(QStringLiteral("3.3.90.36.00")), 2);
    // Not even the repeated add raised a message box.
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TransacaoFechada());
}

TEST_F(Folha, DeletingOneKindLeavesItsSiblings)
{
    ASSERT_EQ(Itens(QStringLiteral("3.1.90.11.00")), 3);  // the demo's AN, AC and AD
    TFrmFolha tela;
    ClientDataSet &cds = tela.Modulo()->cdsFOLHA;
    // The delete works on the current record, so the dataset is first placed on the AC row by all
    // three key columns.
    ASSERT_TRUE(cds.Locate(QStringLiteral("CATEC;TIPO;TIPO_FOLHA"),
                           QVariantList{QStringLiteral("3.1.90.11.00"), QStringLiteral("F"), QStringLiteral("AC")}));
    tela.btnExcluir->click();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA WHERE CATEC = '3.1.90.11.00' AND TIPO_FOLHA IN ('AN', 'AD')")), 2);
    EXPECT_EQ(Itens(QStringLiteral("3.1.90.11.00")), 2);
    // After the delete, the dataset holds exactly what the table holds.
    EXPECT_EQ(cds.RecordCount(), Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA")));
    EXPECT_TRUE(TransacaoFechada());
}

TEST_F(Folha, APartlyTypedCategoryIsStoredWithItsBlanksAndShownBack)
{
    TFrmFolha tela;
    Escolhe(tela, QStringLiteral("319"), QStringLiteral("D"), QStringLiteral("PN"));
    tela.btnAdicionar->click();
    // "319" fills the first three digit places of the mask, and the places left over are stored as
    // underscores: "3.1.9_.__.__".
    EXPECT_EQ(Itens(QStringLiteral("3.1.9_.__.__")), 1);

    ClientDataSet &cds = tela.Modulo()->cdsFOLHA;
    ASSERT_TRUE(cds.Locate(QStringLiteral("CATEC"), QStringLiteral("3.1.9_.__.__")));
    // Loads the current grid row back into the entry row, mask blanks included.
    tela.GradeDuploClique();
    EXPECT_EQ(tela.edCATEC->displayText(), QStringLiteral("3.1.9_.__.__"));
    EXPECT_EQ(tela.cboTipo->currentData().toString(), QStringLiteral("D"));
    EXPECT_EQ(tela.cboTipo_Folha->currentData().toString(), QStringLiteral("PN"));
}

TEST_F(Folha, AMissingChoiceIsSaidFirstTheTypeThenTheKind)
{
    TFrmFolha tela;
    const long long antes = Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA"));
    tela.edCATEC->setText(QStringLiteral("3.3.90.39.00"));
    // With no type chosen, the first click reports the type. After index 0 is set, the second
    // click reports the missing kind.
    tela.btnAdicionar->click();
    tela.cboTipo->setCurrentIndex(0);
    tela.btnAdicionar->click();
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Selecione um Tipo de Folha de Pagamento!"),
                                     QStringLiteral("Selecione o Tipo da Folha de Pagamento!")}));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA")), antes);
}

TEST_F(Folha, ARefusedSaveIsShownAndTheListShowsTheDatabase)
{
    TFrmFolha tela;
    const long long antes = Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA"));
    Escolhe(tela, QStringLiteral("9.9.99.99.99"), QStringLiteral("F"), QStringLiteral("AN"));
    // The trigger's refusal must reach exactly one box. The dataset must not keep the refused row,
    // and the transaction must be closed so the next add is stored.
    tela.btnAdicionar->click();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("categoria recusada"))) << Caixas().front().toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA")), antes);
    EXPECT_EQ(tela.Modulo()->cdsFOLHA.RecordCount(), antes);
    EXPECT_FALSE(tela.Modulo()->cdsFOLHA.Locate(QStringLiteral("CATEC"), QStringLiteral("9.9.99.99.99")));
    EXPECT_TRUE(TransacaoFechada());
    // The next item goes in on its own.
    Escolhe(tela, QStringLiteral("3.3.90.39.00"), QStringLiteral("F"), QStringLiteral("AN"));
    tela.btnAdicionar->click();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_FOLHA")), antes + 1);
}

TEST_F(Folha, CategorySearchMatchesTypedDigitsByPositionAndNameAsParameters)
{
    TFrmPesCATEC pesquisa;
    EXPECT_EQ(pesquisa.cdsCATEC.RecordCount(), Conta(QStringLiteral("SELECT COUNT(*) FROM TABCATEC")));
    struct Caso {
        const char *codigo, *nome, *like, *nomeLike;
    };
    // Each typed digit takes the next digit place of the mask, the other places become '_', and
    // '%' follows. The name is wrapped in '%'. For example, "33" gives "3.3.__.__.__%".
    const Caso casos[] = {
        {"319", "", "3.1.9_.__.__%", "%"},
        {"33", "", "3.3.__.__.__%", "%"},
        {"", "Vencimentos", "%", "%Vencimentos%"},
        {"3", "D'Água", "3._.__.__.__%", "%D'Água%"},  // a quote is a character, not SQL
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        pesquisa.edCodigo->setText(QString::fromUtf8(c.codigo));
        pesquisa.edNome->setText(QString::fromUtf8(c.nome));
        pesquisa.btnPesquisar->click();
        // The expected count comes from the same patterns bound as query parameters, so a quote in
        // the name counts as an ordinary character.
        EXPECT_EQ(pesquisa.cdsCATEC.RecordCount(),
                  Conta(QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE CATEC LIKE CAST(? AS VARCHAR(40)) AND NOME LIKE CAST(? AS VARCHAR(120))"),
                        {QString::fromUtf8(c.like), QString::fromUtf8(c.nomeLike)}));
    }
    pesquisa.edCodigo->setText(QStringLiteral("319"));
    pesquisa.edNome->clear();
    pesquisa.btnPesquisar->click();
    ASSERT_GT(pesquisa.cdsCATEC.RecordCount(), 0);
    // The chosen category is the current result row's, so it carries the searched prefix.
    EXPECT_TRUE(pesquisa.CategoriaEscolhida().startsWith(QStringLiteral("3.1.9")));
}

}  // namespace
