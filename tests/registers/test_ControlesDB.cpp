// The data-aware fields of the register screens, and what the client dataset now tells the
// controls bound to it: the record update before BeforePost, and its own end.
#include "ControlesDB.h"
#include "DataSource.h"
#include "KelvroDBGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QRadioButton>
#include <QKeyEvent>

#include <memory>

namespace {

std::unique_ptr<ClientDataSet> NovoDataSet()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer);
    ds->FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 5);
    ds->FieldDefs().Add(QStringLiteral("TIPO"), DataSetFieldType::String, 1);
    ds->CreateDataSet();
    return ds;
}

void Digita(QWidget *alvo, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(alvo, &press);
    }
}

// The field emptied as a user does it (a key that puts the record into edit, then Delete over
// everything), then the text typed.
template <class Campo>
void EsvaziaEDigita(Campo &campo, const QString &texto)
{
    campo.setFocus();
    campo.selectAll();
    Digita(&campo, QStringLiteral("x"));
    campo.selectAll();
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&campo, &apaga);
    Digita(&campo, texto);
}

TEST(ControlesDB, TypingIntoAnEmptyDatasetInsertsAndThePostWritesBeforeBeforePost)
{
    auto ds = NovoDataSet();
    TDataSource fonte(ds.get());
    TDBEdit nome;
    nome.SetDataSource(&fonte);
    nome.SetDataField(QStringLiteral("NOME"));
    EXPECT_EQ(nome.maxLength(), 5);
    QString vistoPelaTela;
    ds->BeforePost = [&](ClientDataSet &d) { vistoPelaTela = d.FieldByName(QStringLiteral("NOME")).AsString(); };

    Digita(&nome, QStringLiteral("Ana"));
    EXPECT_EQ(ds->State(), DataSetState::Insert);
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));  // the first letter survived the insert
    ds->Post();
    EXPECT_EQ(vistoPelaTela, QStringLiteral("Ana"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Ana"));
}

// A limit a screen gives its field never passes the text column: what is shown is what the row
// keeps (the dataset would cut the rest without a word).
TEST(ControlesDB, AFieldsLimitNeverPassesItsColumn)
{
    auto ds = NovoDataSet();  // NOME holds 5 characters
    TDataSource fonte(ds.get());
    TDBEdit nome;
    nome.SetMaxLength(30);
    nome.SetDataSource(&fonte);
    nome.SetDataField(QStringLiteral("NOME"));
    EXPECT_EQ(nome.maxLength(), 5);
    nome.SetMaxLength(3);
    EXPECT_EQ(nome.maxLength(), 3);

    TDBEdit digitos;
    digitos.SetSoDigitos(14);
    digitos.SetDataSource(&fonte);
    digitos.SetDataField(QStringLiteral("NOME"));
    EsvaziaEDigita(digitos, QStringLiteral("12.345.678"));
    EXPECT_EQ(digitos.text(), QStringLiteral("12345"));
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("12345"));

    TDBMemo memo;
    memo.SetMaxLength(30);
    memo.SetDataSource(&fonte);
    memo.SetDataField(QStringLiteral("NOME"));
    EXPECT_EQ(memo.Limite(), 5);
}

TEST(ControlesDB, TheComboStoresTheCodeOfTheItemAndShowsTheItemOfTheCode)
{
    auto ds = NovoDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("2"));
    ds->Post();
    TDataSource fonte(ds.get());
    TRzDBComboBox tipo;
    tipo.AddItemValue(QStringLiteral("ORDENADOR DE DESPESA"), QStringLiteral("1"));
    tipo.AddItemValue(QStringLiteral("RESPONSÁVEL PATRIMONIO"), QStringLiteral("2"));
    tipo.AddItemValue(QString(), QString());
    tipo.SetDataSource(&fonte);
    tipo.SetDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(tipo.currentIndex(), 1);

    struct Caso {
        int item;
        QVariant gravado;
    };
    const Caso casos[] = {{0, QStringLiteral("1")}, {2, QVariant()}, {1, QStringLiteral("2")}};
    for (const Caso &c : casos) {
        tipo.setCurrentIndex(c.item);
        emit tipo.activated(c.item);  // as the user's choice reports it
        EXPECT_EQ(ds->State(), DataSetState::Edit);
        ds->Post();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPO")).Value(), c.gravado) << c.item;
        EXPECT_EQ(tipo.currentIndex(), c.item);
    }

    // A code no item has shows no selection.
    ds->Edit();
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("9"));
    ds->Post();
    EXPECT_EQ(tipo.currentIndex(), -1);
}

TEST(ControlesDB, TheMemoNeverHandsItsFieldMoreThanTheFieldHolds)
{
    auto ds = NovoDataSet();  // NOME holds 5 characters
    TDataSource fonte(ds.get());
    TDBMemo memo;
    memo.SetDataSource(&fonte);
    memo.SetDataField(QStringLiteral("NOME"));
    EXPECT_EQ(memo.Limite(), 5);

    // Typed, pasted, or pasted over a selection; a line break is stored as CR LF.
    struct Caso {
        const char *digitado;
        const char *colado;
        bool sobreTudo;
        const char *gravado;
    };
    const Caso casos[] = {
        {"abcdefg", "", false, "abcde"},
        {"ab", "cdefg", false, "abcde"},
        {"abcde", "xy", true, "xy"},
        {"a", "b\nc", false, "ab\r\nc"},
        {"ab", "cd\nef", false, "abcd"},  // the break would pass the limit
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        EsvaziaEDigita(memo, QString::fromUtf8(c.digitado));
        if (*c.colado) {
            if (c.sobreTudo)
                memo.selectAll();
            QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
            memo.paste();
        }
        EXPECT_EQ(memo.Texto(), QString::fromUtf8(c.gravado));
        ds->Post();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME")).AsString(), QString::fromUtf8(c.gravado));
    }
}

TEST(ControlesDB, ACpfOrCnpjEditTakesTheDigitsOfWhatIsTypedOrPasted)
{
    // A column wider than the number, as the works' CNPJ (25) and the managers' CPF (18).
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("DOC"), DataSetFieldType::String, 25);
    ds.CreateDataSet();
    TDataSource fonte(&ds);
    TDBEdit doc;
    doc.SetDataSource(&fonte);
    doc.SetDataField(QStringLiteral("DOC"));

    struct Caso {
        int digitos;
        const char *digitado;
        const char *colado;
        const char *gravado;
    };
    const Caso casos[] = {
        {14, "12.345.678/0001-95", "", "12345678000195"},
        {14, "", "12.345.678/0001-95", "12345678000195"},
        {14, "12.345", ".678/0001-95", "12345678000195"},
        {11, "123.456.789-09", "", "12345678909"},
        {11, "", " 123.456.789-09 ", "12345678909"},
        {11, "12a3b", "", "123"},
        {14, "", "1234567890123456", "12345678901234"},  // digits beyond the number's are left out
        {0, "12.345.678/0001-95", "", "12.345.678/0001-95"},  // an edit of any text keeps it
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + "|" + c.colado);
        doc.SetSoDigitos(c.digitos);
        EsvaziaEDigita(doc, QString::fromUtf8(c.digitado));
        if (*c.colado) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
            doc.paste();
        }
        EXPECT_EQ(doc.text(), QString::fromUtf8(c.gravado));
        ds.Post();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DOC")).AsString(), QString::fromUtf8(c.gravado));
    }
}

TEST(ControlesDB, APlainEditOverADecimalColumnShowsAndTakesTheDecimalComma)
{
    // As the allocation's percentages: NUMERIC(15,4) read as BCD.
    ClientDataSet ds;
    DataSetFieldDef &def = ds.FieldDefs().Add(QStringLiteral("PERC"), DataSetFieldType::BCD, 15);
    def.scale = 4;
    ds.CreateDataSet();
    ds.Append();
    ds.Post();
    TDataSource fonte(&ds);
    TDBEdit perc;
    perc.SetDataSource(&fonte);
    perc.SetDataField(QStringLiteral("PERC"));

    struct Lido {
        double valor;
        const char *mostrado;
    };
    const Lido lidos[] = {{2.5, "2,5"}, {35, "35"}, {0, "0"}, {12.3456, "12,3456"}, {-0.25, "-0,25"}};
    for (const Lido &c : lidos) {
        SCOPED_TRACE(c.mostrado);
        ds.Edit();
        ds.FieldByName(QStringLiteral("PERC")).SetAsFloat(c.valor);
        ds.Post();
        EXPECT_EQ(perc.text(), QString::fromUtf8(c.mostrado));
    }

    // What the user types is read with the comma (a point alone is taken as the decimal point
    // too) and shown back with the comma.
    struct Digitado {
        const char *digitado;
        double gravado;
        const char *mostrado;
    };
    const Digitado digitados[] = {{"7,25", 7.25, "7,25"}, {"10", 10, "10"}, {"1.234,5", 1234.5, "1234,5"}, {"3.75", 3.75, "3,75"}};
    for (const Digitado &c : digitados) {
        SCOPED_TRACE(c.digitado);
        EsvaziaEDigita(perc, QString::fromUtf8(c.digitado));
        ds.Post();
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("PERC")).AsFloat(), c.gravado);
        EXPECT_EQ(perc.text(), QString::fromUtf8(c.mostrado));
    }
}

TEST(ControlesDB, ARadioGroupStoresTheCodeOfTheButtonAndAReadOnlyOneOnlyShowsIt)
{
    auto ds = NovoDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("S"));
    ds->Post();
    TDataSource fonte(ds.get());
    TRzDBRadioGroup tipo;
    tipo.AddItemValue(QStringLiteral("Obras Municipais"), QStringLiteral("O"));
    tipo.AddItemValue(QStringLiteral("Serviço Engenharia"), QStringLiteral("S"));
    tipo.SetDataSource(&fonte);
    tipo.SetDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(tipo.ItemIndex(), 1);

    tipo.Botao(0)->click();
    EXPECT_EQ(ds->State(), DataSetState::Edit);
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("O"));

    tipo.SetReadOnly(true);
    tipo.setEnabled(true);  // the screen's edit mode
    EXPECT_FALSE(tipo.Botao(1)->isEnabled());
    tipo.Botao(1)->click();
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_EQ(tipo.ItemIndex(), 0);

    // A code no button has shows none checked.
    ds->Edit();
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("X"));
    ds->Post();
    EXPECT_EQ(tipo.ItemIndex(), -1);
}

TEST(ControlesDB, ADestroyedDatasetLeavesItsSourceAndGridWithout)
{
    auto ds = NovoDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ana"));
    ds->Post();
    TDataSource fonte(ds.get());
    TDBEdit nome;
    nome.SetDataSource(&fonte);
    nome.SetDataField(QStringLiteral("NOME"));
    TKelvroDBGrid grade;
    grade.SetDataSet(ds.get());
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));
    EXPECT_EQ(grade.model()->rowCount(), 1);

    ds.reset();
    EXPECT_EQ(fonte.DataSet(), nullptr);
    EXPECT_EQ(fonte.State(), DataSetState::Inactive);
    EXPECT_EQ(nome.text(), QString());
    EXPECT_EQ(grade.DataSet(), nullptr);
    EXPECT_EQ(grade.model()->rowCount(), 0);

    // Both can be given another dataset afterwards (nothing was left pointing at the old one).
    auto outro = NovoDataSet();
    fonte.SetDataSet(outro.get());
    grade.SetDataSet(outro.get());
    EXPECT_EQ(fonte.DataSet(), outro.get());
}

}  // namespace
