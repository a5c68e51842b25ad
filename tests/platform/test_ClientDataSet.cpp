// The client dataset's row store without a database: fields, navigation, states, change log,
// filters and indexes.
#include "Abort.h"
#include "ClientDataSet.h"
#include "DataSetValue.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QTemporaryDir>

#include <map>

namespace {

// CODIGO integer (required), NOME text 20, VALOR currency, DATA date, ATIVO boolean, OBS memo.
class DataSetTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, so every test starts from an empty dataset with these six
    // fields. CreateDataSet comes after the definitions because, as
    // RedefiningTheFieldsTakesEffectAtTheNextCreate shows, definitions only take effect at the
    // next create. The `true` passed for CODIGO makes it the field Post refuses to leave empty.
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer, 0, true);
        ds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 20);
        ds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Currency);
        ds.FieldDefs().Add(QStringLiteral("DATA"), DataSetFieldType::Date);
        ds.FieldDefs().Add(QStringLiteral("ATIVO"), DataSetFieldType::Boolean);
        ds.FieldDefs().Add(QStringLiteral("OBS"), DataSetFieldType::Memo);
        ds.CreateDataSet();
    }

    // Appends and posts one record and leaves the cursor on it in Browse state. Later tests rely
    // on this when they call current() right after add. A null `nome` leaves NOME NULL, which the
    // filter fixture uses for record 5. An invalid `data` leaves DATA NULL. VALOR is always
    // written, so the default stores 0, not NULL.
    void add(int codigo, const QString &nome, double valor = 0, const QDate &data = QDate())
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
        if (!nome.isNull())
            ds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(valor);
        if (data.isValid())
            ds.FieldByName(QStringLiteral("DATA")).SetAsDate(data);
        ds.Post();
    }

    // The CODIGO of every visible record, walking from the first.
    std::vector<int> codes()
    {
        // The loop ends with Eof set while still on the last visible record, because Next there
        // does not move. A caller that needs another position must move again after calling
        // codes().
        std::vector<int> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger());
        return out;
    }

    int current() { return ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(); }

    // One dataset per fixture. The helpers above all act on its current record and state.
    ClientDataSet ds;
};

using Codes = std::vector<int>;

// Lookup ignores case, and FindField returns the same object FieldByName does. For an unknown
// name, FindField returns null while FieldByName throws DataSetError with the name in the message.
TEST_F(DataSetTest, FieldsAreFoundByNameWhateverTheCase)
{
    add(1, QStringLiteral("Ana"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Ana"));
    EXPECT_EQ(ds.FindField(QStringLiteral("Codigo")), &ds.FieldByName(QStringLiteral("CODIGO")));
    EXPECT_EQ(ds.FindField(QStringLiteral("NADA")), nullptr);
    try {
        ds.FieldByName(QStringLiteral("NADA"));
        // FAIL returns from the test, so reaching it means FieldByName did not throw.
        FAIL() << "no error for an unknown field";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo 'NADA' não encontrado"));
    }
}

TEST_F(DataSetTest, NavigationWalksTheRecordsAndReportsTheEnds)
{
    // An empty dataset is at both ends at once, and RecNo is 0 when there is no record.
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);

    add(1, QStringLiteral("a"));
    add(2, QStringLiteral("b"));
    add(3, QStringLiteral("c"));
    EXPECT_EQ(codes(), (Codes{1, 2, 3}));
    EXPECT_EQ(ds.RecordCount(), 3);

    // Bof and Eof here are flags set on the first and last record, not positions past the ends.
    // Prior on the first record keeps Bof and stays put. Last sets Eof while RecNo is 3 of 3. Next
    // on the last record keeps the cursor on code 3. Prior then clears Eof.
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(current(), 1);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 3);
    ds.Next();
    EXPECT_EQ(current(), 3);
    ds.Prior();
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(current(), 2);

    // SetRecNo counts from 1.
    ds.SetRecNo(1);
    EXPECT_EQ(current(), 1);
    ds.SetRecNo(99);  // past the end: the last record
    EXPECT_EQ(current(), 3);
}

// After add(2) the cursor is on record 2. First moves it to 1 (one scroll), Next moves it to 2
// (two scrolls), and the last Next does not move it. So AfterScroll must have run exactly twice.
TEST_F(DataSetTest, AfterScrollRunsWhenTheRecordChanges)
{
    add(1, QStringLiteral("a"));
    add(2, QStringLiteral("b"));
    int scrolls = 0;
    ds.AfterScroll = [&](ClientDataSet &) { ++scrolls; };
    ds.First();
    ds.Next();
    ds.Next();  // already on the last record: no scroll
    EXPECT_EQ(scrolls, 2);
}

// A null `error` means the value must be stored as `stored`. Otherwise SetValue must throw a
// DataSetConvertError with exactly that message.
struct ConversionCase {
    const char *field;
    QVariant input;
    QVariant stored;          // invalid: NULL
    const char *error;        // expected conversion message, or nullptr
};

TEST_F(DataSetTest, ValuesAreConvertedToTheFieldTypeOrRefusedWithTheirFieldNamed)
{
    // Worked cases: 4.6 into the integer field rounds to 5. 3000000000 fits the qlonglong that
    // accepted values are stored as, yet it is still refused. "1.234,56" reads the dot as a
    // thousands mark and the comma as the decimal, giving 1234.56. A blank text becomes NULL for
    // CODIGO but stays an empty text for NOME. The text for NOME is cut to its 20-character size.
    const ConversionCase cases[] = {
        {"CODIGO", QStringLiteral("12"), QVariant::fromValue<qlonglong>(12), nullptr},
        {"CODIGO", QStringLiteral(" -7 "), QVariant::fromValue<qlonglong>(-7), nullptr},
        {"CODIGO", QStringLiteral(""), QVariant(), nullptr},
        {"CODIGO", 4.6, QVariant::fromValue<qlonglong>(5), nullptr},
        {"CODIGO", QStringLiteral("abc"), QVariant(), "'abc' não é um valor inteiro válido para o campo 'CODIGO'"},
        {"CODIGO", QStringLiteral("1,5"), QVariant(), "'1,5' não é um valor inteiro válido para o campo 'CODIGO'"},
        {"CODIGO", QVariant::fromValue<qlonglong>(3000000000LL), QVariant(),
         "'3000000000' não é um valor inteiro válido para o campo 'CODIGO'"},
        {"VALOR", QStringLiteral("1.234,56"), 1234.56, nullptr},
        {"VALOR", QStringLiteral("10.5"), 10.5, nullptr},
        {"VALOR", 0.123456, 0.1235, nullptr},  // currency keeps four decimals
        {"VALOR", QStringLiteral("dez"), QVariant(), "'dez' não é um número válido para o campo 'VALOR'"},
        {"DATA", QStringLiteral("31/12/2023"), QDate(2023, 12, 31), nullptr},
        {"DATA", QStringLiteral("2023-12-31"), QDate(2023, 12, 31), nullptr},
        {"DATA", QStringLiteral("31/02/2023"), QVariant(), "'31/02/2023' não é uma data válida para o campo 'DATA'"},
        {"ATIVO", QStringLiteral("S"), true, nullptr},
        {"ATIVO", QStringLiteral("False"), false, nullptr},
        {"ATIVO", QStringLiteral("talvez"), QVariant(), "'talvez' não é um valor lógico válido para o campo 'ATIVO'"},
        {"NOME", QStringLiteral("um nome longo demais para o campo"), QStringLiteral("um nome longo demais"), nullptr},
        {"NOME", 42, QStringLiteral("42"), nullptr},
        {"NOME", QStringLiteral(""), QStringLiteral(""), nullptr},  // an empty text is not NULL
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.input.toString().toStdString());
        // Each case runs in its own appended record and ends with Cancel. No case leaves a record
        // or a pending value behind for the next one, even after a conversion error.
        ds.Append();
        DataSetField &f = ds.FieldByName(QString::fromLatin1(c.field));
        if (c.error) {
            try {
                f.SetValue(c.input);
                // ADD_FAILURE instead of FAIL, so a missing error is reported and the remaining
                // cases still run.
                ADD_FAILURE() << "no conversion error";
            } catch (const DataSetConvertError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
        } else {
            f.SetValue(c.input);
            EXPECT_EQ(f.Value(), c.stored);
            // Both checks are needed: Value alone cannot tell an empty text from NULL.
            EXPECT_EQ(f.IsNull(), !c.stored.isValid());
        }
        ds.Cancel();
    }
}

// Reads convert from the stored type. NOME holding "15" reads as integer 15. VALOR 1234.5 reads as
// "1234,5", with a comma decimal and no thousands mark. The DATA text "01/02/2024" is day first,
// so it is the first of February, and AsDateTime gives midnight of that day.
TEST_F(DataSetTest, ReadingAsAnotherTypeConvertsOrNamesTheField)
{
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(7);
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("15"));
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(1234.5);
    ds.FieldByName(QStringLiteral("DATA")).SetAsString(QStringLiteral("01/02/2024"));
    ds.Post();

    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsInteger(), 15);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).AsString(), QStringLiteral("7"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsString(), QStringLiteral("1234,5"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsString(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    // NULL reads as the type's empty value.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OBS")).AsString(), QString());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ATIVO")).AsBoolean(), false);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("ATIVO")).AsDate().isValid());

    // Edit is needed because Post left the record in Browse, where writes throw. A text that is
    // not a number then fails only when it is read as an integer, and the message names the field.
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("quinze"));
    try {
        ds.FieldByName(QStringLiteral("NOME")).AsInteger();
        FAIL() << "no conversion error";
    } catch (const DataSetConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'quinze' não é um valor inteiro válido para o campo 'NOME'"));
    }
}

TEST_F(DataSetTest, FieldsAreWrittenOnlyInEditOrInsertState)
{
    // add leaves the dataset in Browse. The write must throw and the stored "a" must stay.
    add(1, QStringLiteral("a"));
    EXPECT_THROW(ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("x")), DataSetError);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("a"));
}

// A failed Post keeps the Insert state and the values already typed. Setting CODIGO then lets the
// same record post, giving one record.
TEST_F(DataSetTest, PostRefusesAMissingRequiredValueAndKeepsTheInsert)
{
    ds.Append();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("sem código"));
    try {
        ds.Post();
        FAIL() << "posted without the required field";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo 'CODIGO' deve ter um valor"));
    }
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("sem código"));
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DataSetTest, PostErrorHandlerCanTurnTheErrorIntoASilentAbort)
{
    QString seen;
    // Returning Abort makes Post throw a silent EAbort instead of the original error. The handler
    // still receives that error's text through what(), which is why `seen` holds the
    // required-field message.
    ds.OnPostError = [&](ClientDataSet &, const std::exception &e) {
        seen = QString::fromUtf8(e.what());
        return DataSetErrorAction::Abort;
    };
    ds.Append();
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(seen, QStringLiteral("Campo 'CODIGO' deve ter um valor"));
    EXPECT_EQ(ds.State(), DataSetState::Insert);
}

TEST_F(DataSetTest, AbortInBeforePostKeepsTheEditAsItWas)
{
    add(1, QStringLiteral("antes"));
    bool refuse = true;
    int afterPost = 0;
    // While `refuse` is true, Post must stop before anything is stored: the state stays Edit, the
    // typed "depois" stays, AfterPost does not run, and the change log does not grow.
    ds.BeforePost = [&](ClientDataSet &) {
        if (refuse)
            Abort();
    };
    ds.AfterPost = [&](ClientDataSet &) { ++afterPost; };

    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("depois"));
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("depois"));
    EXPECT_EQ(afterPost, 0);
    EXPECT_EQ(ds.ChangeCount(), 1);  // only the first insert

    // With the guard lifted, the same pending edit posts normally and AfterPost runs once.
    refuse = false;
    ds.Post();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("depois"));
    EXPECT_EQ(afterPost, 1);
}

TEST_F(DataSetTest, AbortInBeforeHandlersLeavesTheDataSetUntouched)
{
    add(1, QStringLiteral("a"));
    // Each Before handler aborts before the state or the records change. The dataset stays in
    // Browse, and the one record survives the refused Delete.
    ds.BeforeInsert = [](ClientDataSet &) { Abort(); };
    ds.BeforeEdit = [](ClientDataSet &) { Abort(); };
    ds.BeforeDelete = [](ClientDataSet &) { Abort(); };
    EXPECT_THROW(ds.Append(), EAbort);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_THROW(ds.Edit(), EAbort);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DataSetTest, OnNewRecordGivesDefaultsAndAnErrorThereCancelsTheInsert)
{
    // OnNewRecord runs inside Append, so its default is already in place when Append returns.
    ds.OnNewRecord = [](ClientDataSet &d) { d.FieldByName(QStringLiteral("ATIVO")).SetAsBoolean(true); };
    ds.Append();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("ATIVO")).AsBoolean());
    ds.Cancel();

    // An exception raised in OnNewRecord comes out of Append, and no insert is left open: the
    // state is back to Browse.
    ds.OnNewRecord = [](ClientDataSet &) { throw DataSetError(QStringLiteral("falhou")); };
    EXPECT_THROW(ds.Append(), DataSetError);
    EXPECT_EQ(ds.State(), DataSetState::Browse);
}

TEST_F(DataSetTest, CancelDiscardsTheEditOrTheNewRecord)
{
    // Cancel on an edit restores the posted value. Cancel on an append removes the new record and
    // puts the cursor back on record 1.
    add(1, QStringLiteral("original"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("mudado"));
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("original"));

    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(2);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(current(), 1);
}

TEST_F(DataSetTest, EditOnAnEmptyDataSetInserts)
{
    // With no record to edit, Edit starts an insert instead.
    ds.Edit();
    EXPECT_EQ(ds.State(), DataSetState::Insert);
}

TEST_F(DataSetTest, MovingAwayPostsAChangedRecordAndDropsAnUntouchedOne)
{
    add(1, QStringLiteral("a"));
    add(2, QStringLiteral("b"));
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("A"));
    // Moving while in Edit posts the change first, so the record reads "A" on return and the state
    // is Browse.
    ds.Next();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("A"));

    // Moving off a new record that nothing was written to drops it instead of posting it. Posting
    // it would also fail on the required CODIGO. The count stays 2.
    ds.Append();  // nothing typed
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_F(DataSetTest, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd)
{
    add(1, QStringLiteral("a"));
    add(2, QStringLiteral("b"));
    // Insert puts the new record before the current one, which after Last is code 2, and leaves
    // the cursor on it after Post. Append, used by add, always adds at the end.
    ds.Last();
    ds.Insert();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(9);
    ds.Post();
    EXPECT_EQ(current(), 9);
    EXPECT_EQ(codes(), (Codes{1, 9, 2}));
    add(5, QStringLiteral("e"));
    EXPECT_EQ(codes(), (Codes{1, 9, 2, 5}));
}

TEST_F(DataSetTest, ChangeLogKeepsOriginalValuesUntilMergedOrCancelled)
{
    add(1, QStringLiteral("um"));
    add(2, QStringLiteral("dois"));
    add(3, QStringLiteral("tres"));
    // Merging makes the current records the baseline, so only changes after this point are logged.
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Three logged changes follow: editing record 1, deleting record 2, and adding record 4.
    // OldValue gives the value from before the edit. After the Delete the cursor is on the next
    // record, code 3.
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("UM"));
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), DataSetUpdateStatus::Modified);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).OldValue().toString(), QStringLiteral("um"));
    ds.Next();
    ds.Delete();
    EXPECT_EQ(current(), 3);
    add(4, QStringLiteral("quatro"));
    EXPECT_EQ(ds.UpdateStatus(), DataSetUpdateStatus::Inserted);
    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_EQ(codes(), (Codes{1, 3, 4}));

    // CancelUpdates undoes all three changes. Record 2 returns in its old place, 4 is gone, and
    // record 1 has its old name again.
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(codes(), (Codes{1, 2, 3}));
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("um"));
}

TEST_F(DataSetTest, EditingWithoutChangingAnythingLogsNothing)
{
    // Writing the value a field already holds and posting adds no log entry.
    add(1, QStringLiteral("a"));
    ds.MergeChangeLog();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("a"));
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(DataSetTest, DeletingANewRecordLeavesNoTraceInTheLog)
{
    // Record 2 is inserted after the merge and deleted before any merge. The insert and the delete
    // cancel out, instead of counting as two changes.
    add(1, QStringLiteral("a"));
    ds.MergeChangeLog();
    add(2, QStringLiteral("b"));
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(codes(), (Codes{1}));
}

TEST_F(DataSetTest, DeleteOnAnEmptyDataSetFails)
{
    EXPECT_THROW(ds.Delete(), DataSetError);
}

// Three names, two of which differ only in case. The searches below show the matching rules and
// where the search starts.
TEST_F(DataSetTest, LocateFindsByOneOrSeveralFields)
{
    add(1, QStringLiteral("Maria"), 10);
    add(2, QStringLiteral("JOSÉ"), 20);
    add(3, QStringLiteral("José"), 30);
    ds.First();

    // Case-sensitive: "José" matches code 3, not "JOSÉ" at 2.
    EXPECT_TRUE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("José")));
    EXPECT_EQ(current(), 3);
    // The cursor is on 3, yet the case-insensitive search lands on 2. So Locate searches from the
    // first record, not from the current one, and stops at the first match.
    EXPECT_TRUE(ds.Locate(QStringLiteral("nome"), QStringLiteral("josé"), LocateCaseInsensitive));
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("Mar"), LocatePartialKey));
    EXPECT_EQ(current(), 1);
    // Several fields are joined with ';' and take their values in the same order. VALOR 30 rules
    // out code 2, so code 3 is the match.
    EXPECT_TRUE(ds.Locate(QStringLiteral("NOME;VALOR"), QVariantList{QStringLiteral("josé"), 30},
                          LocateCaseInsensitive));
    EXPECT_EQ(current(), 3);
    // The text "2" is converted to match the integer field.
    EXPECT_TRUE(ds.Locate(QStringLiteral("CODIGO"), QStringLiteral("2")));
    EXPECT_EQ(current(), 2);

    // Without LocatePartialKey, "Mar" must match the whole value, so "Maria" does not match. A
    // failed Locate returns false and keeps the cursor where it was.
    EXPECT_FALSE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("Mar")));
    EXPECT_EQ(current(), 2);  // not found: no move
}

TEST_F(DataSetTest, BookmarksSurviveResorting)
{
    add(1, QStringLiteral("c"));
    add(2, QStringLiteral("a"));
    add(3, QStringLiteral("b"));
    // The bookmark is taken on code 2. Sorting by NOME reorders the records to 2, 3, 1 and Last
    // moves away, yet GotoBookmark finds code 2 again. Once that record is deleted, the bookmark
    // is invalid and going to it throws.
    ds.SetRecNo(2);
    DataSetBookmark mark = ds.GetBookmark();
    ds.SetIndexFieldNames(QStringLiteral("NOME"));
    ds.Last();
    ds.GotoBookmark(mark);
    EXPECT_EQ(current(), 2);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), DataSetError);
}

// --- filters ---------------------------------------------------------------------------

class DataSetFilterTest : public DataSetTest {
protected:
    // Five records chosen for the filter cases. Record 3's name has an apostrophe and a dot and
    // its DATA is NULL. Record 4 has a lowercase name and a negative VALOR. Record 5 has a NULL
    // NOME and VALOR 0.
    void SetUp() override
    {
        DataSetTest::SetUp();
        add(1, QStringLiteral("ERRO"), 10, QDate(2024, 1, 10));
        add(2, QStringLiteral("ADVERTENCIA"), 20, QDate(2024, 2, 10));
        add(3, QStringLiteral("O'BRIEN.TXT"), 30);
        add(4, QStringLiteral("abacate"), -5, QDate(2024, 3, 1));
        add(5, QString(), 0);  // NOME is NULL
    }

    // Filtering is switched off while the options and the expression change, then switched on, so
    // each call applies only the given options and text. The result is the visible codes in order.
    std::vector<int> filtered(const QString &expr, int options = 0)
    {
        ds.SetFiltered(false);
        ds.SetFilterOptions(options);
        ds.SetFilter(expr);
        ds.SetFiltered(true);
        return codes();
    }
};

TEST_F(DataSetFilterTest, ExpressionsSelectTheRecords)
{
    struct Case {
        QString expr;
        int options;
        Codes expected;
    };
    // Worked cases: 'A*' is a prefix match, so it finds only ADVERTENCIA, adds abacate when case
    // is ignored, and finds nothing when FilterNoPartialCompare makes '*' literal. DATA >=
    // '01/02/2024' is day first, so it keeps 10 Feb (2) and 1 Mar (4), while NULL dates (3, 5)
    // fail the comparison. VALOR 0 of record 5 passes NOT (VALOR >= 20). An empty expression shows
    // every record.
    const Case cases[] = {
        {QStringLiteral("NOME = 'ERRO'"), 0, {1}},
        // trailing blanks do not count, as in the database
        {QStringLiteral("NOME = 'ERRO '"), 0, {1}},
        {QStringLiteral("NOME = 'ERRO   '"), 0, {1}},
        {QStringLiteral("NOME = ' ERRO'"), 0, {}},
        {QStringLiteral("nome = 'erro'"), 0, {}},
        {QStringLiteral("nome = 'erro'"), FilterCaseInsensitive, {1}},
        {QStringLiteral("NOME <> 'ERRO'"), 0, {2, 3, 4}},  // NULL is neither equal nor different
        {QStringLiteral("NOME = ") + QuotedStr(QStringLiteral("O'BRIEN.TXT")), 0, {3}},
        {QStringLiteral("NOME = 'O''BRIEN.TXT' AND VALOR > 20"), 0, {3}},
        {QStringLiteral("NOME = 'ERRO' OR NOME = 'abacate'"), 0, {1, 4}},
        {QStringLiteral("NOT (VALOR >= 20)"), 0, {1, 4, 5}},
        {QStringLiteral("(VALOR >= 10) AND (VALOR <= 20)"), 0, {1, 2}},
        {QStringLiteral("VALOR < -1"), 0, {4}},
        {QStringLiteral("VALOR = 20.0"), 0, {2}},
        {QStringLiteral("NOME IS NULL"), 0, {5}},
        {QStringLiteral("NOME IS NOT NULL AND DATA IS NULL"), 0, {3}},
        {QStringLiteral("NOME = 'A*'"), 0, {2}},
        {QStringLiteral("NOME = 'A*'"), FilterCaseInsensitive, {2, 4}},
        {QStringLiteral("NOME = 'A*'"), FilterNoPartialCompare, {}},
        {QStringLiteral("NOME LIKE '%RR%'"), 0, {1}},
        {QStringLiteral("UPPER(NOME) LIKE '%BA%'"), 0, {4}},
        {QStringLiteral("NOME NOT LIKE 'A%'"), 0, {1, 3, 4}},
        {QStringLiteral("DATA >= '01/02/2024'"), 0, {2, 4}},
        {QStringLiteral("CODIGO = '3'"), 0, {3}},
        {QStringLiteral(""), 0, {1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr.toStdString());
        EXPECT_EQ(filtered(c.expr, c.options), c.expected);
        // RecordCount counts only the records the filter lets through.
        EXPECT_EQ(ds.RecordCount(), int(c.expected.size()));
    }
}

// Each text fails in a different way: an unclosed quote, a missing operand, an unknown field, an
// unclosed bracket, a date that cannot be read, and an unknown operator.
TEST_F(DataSetFilterTest, TextThatCannotBeParsedIsRefusedAndTheOldFilterStays)
{
    filtered(QStringLiteral("NOME = 'ERRO'"));
    const QString bad[] = {
        QStringLiteral("NOME = 'sem fim"), QStringLiteral("NOME ="), QStringLiteral("NADA = 1"),
        QStringLiteral("(NOME = 'x'"), QStringLiteral("DATA = 'ontem'"), QStringLiteral("NOME = 'x' XOR 1"),
    };
    for (const QString &expr : bad) {
        SCOPED_TRACE(expr.toStdString());
        // A refused text throws from SetFilter itself. The filter text and the records shown
        // before stay as they were.
        EXPECT_THROW(ds.SetFilter(expr), DataSetError);
    }
    EXPECT_EQ(ds.Filter(), QStringLiteral("NOME = 'ERRO'"));
    EXPECT_EQ(codes(), (Codes{1}));
}

TEST_F(DataSetFilterTest, FilterRecordHandlerSeesEachCandidate)
{
    // The handler alone keeps VALOR 20 and 30, which are codes 2 and 3.
    ds.OnFilterRecord = [](ClientDataSet &d) { return d.FieldByName(QStringLiteral("VALOR")).AsFloat() > 15; };
    ds.SetFiltered(true);
    EXPECT_EQ(codes(), (Codes{2, 3}));
    // Setting the expression while Filtered is already on applies it at once. NOME containing 'O'
    // keeps 1 and 3, and together with the handler only 3 remains.
    ds.SetFilter(QStringLiteral("NOME LIKE '%O%'"));  // both apply
    EXPECT_EQ(codes(), (Codes{3}));
}

TEST_F(DataSetFilterTest, RecordsEditedOutOfTheFilterLeaveTheView)
{
    // Under VALOR > 0, codes 1 to 3 are visible. Posting -1 on record 1 removes it from the view
    // at once. Turning the filter off shows all five records again.
    filtered(QStringLiteral("VALOR > 0"));
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(-1);
    ds.Post();
    EXPECT_EQ(codes(), (Codes{2, 3}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

// --- indexes ---------------------------------------------------------------------------

TEST_F(DataSetTest, IndexFieldNamesSortsStablyAndKeepsTheCurrentRecord)
{
    add(1, QStringLiteral("Banco"), 2);
    add(2, QStringLiteral("Água"), 1);
    add(3, QStringLiteral("banco"), 1);
    add(4, QStringLiteral("Caixa"), 2);
    add(5, QStringLiteral("Água"), 1);
    ds.SetRecNo(4);

    // The cursor stays on code 4 through the re-sort. In the expected order both "Água" come first
    // in insertion order (2, 5), then "banco" (3) before "Banco" (1), then "Caixa".
    ds.SetIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(current(), 4);  // still on the same record
    EXPECT_EQ(codes(), (Codes{2, 5, 3, 1, 4}));  // accents sort with their letter; ties keep their order

    // Field names match whatever their case, and later fields break ties. VALOR 1 gives 2, 3, 5
    // and VALOR 2 gives 1, 4.
    ds.SetIndexFieldNames(QStringLiteral("valor;CODIGO"));
    EXPECT_EQ(codes(), (Codes{2, 3, 5, 1, 4}));
    // An unknown field is refused, and the previous IndexFieldNames stays.
    EXPECT_THROW(ds.SetIndexFieldNames(QStringLiteral("NADA")), DataSetError);
    EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("valor;CODIGO"));

    // An empty name list brings back insertion order.
    ds.SetIndexFieldNames(QString());
    EXPECT_EQ(codes(), (Codes{1, 2, 3, 4, 5}));

    // Enough rows that a sort which is not stable would mix the ties (short runs are sorted
    // in place by insertion, stable by chance): within each name the codes stay in order.
    for (int codigo = 6; codigo <= 60; ++codigo)
        add(codigo, codigo % 3 == 0 ? QStringLiteral("Banco") : QStringLiteral("Caixa"), codigo % 7);
    ds.SetIndexFieldNames(QStringLiteral("NOME"));
    // The map gives 0 for a name not yet seen, so the first code of each name only has to be above
    // 0. After that each code must be above the previous one with that name.
    std::map<QString, int> ultimo;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString nome = ds.FieldByName(QStringLiteral("NOME")).AsString();
        const int codigo = ds.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        EXPECT_GT(codigo, ultimo[nome]) << nome.toStdString();
        ultimo[nome] = codigo;
    }
}

TEST_F(DataSetTest, NamedIndexesSortDescendingOrIgnoringCase)
{
    add(1, QStringLiteral("b"), 1);
    add(2, QStringLiteral("A"), 2);
    add(3, QStringLiteral("a"), 3);
    add(4, QStringLiteral("B"), 4);
    // The fourth argument of idxMisto names VALOR. Its expected order, 3 before 2 among the "a"s
    // and 4 before 1 among the "b"s, is VALOR descending within each name.
    ds.AddIndex(QStringLiteral("idxNOMEAsc"), QStringLiteral("NOME"));
    ds.AddIndex(QStringLiteral("idxNOMEDec"), QStringLiteral("NOME"), IndexDescending);
    ds.AddIndex(QStringLiteral("idxSemCaixa"), QStringLiteral("NOME"), IndexCaseInsensitive);
    ds.AddIndex(QStringLiteral("idxMisto"), QStringLiteral("NOME;VALOR"), IndexCaseInsensitive, QStringLiteral("VALOR"));
    ASSERT_EQ(ds.IndexDefs().size(), 4u);
    // Index names are compared ignoring case, so this duplicate is refused and four definitions
    // remain.
    EXPECT_THROW(ds.AddIndex(QStringLiteral("IDXNOMEASC"), QStringLiteral("NOME")), DataSetError);

    ds.SetIndexName(QStringLiteral("idxNOMEAsc"));
    // Case-sensitive ascending puts lowercase before uppercase within a letter: a(3), A(2), b(1),
    // B(4). The descending index gives exactly the reverse. Ignoring case leaves the ties in
    // insertion order: 2, 3, 1, 4.
    EXPECT_EQ(codes(), (Codes{3, 2, 1, 4}));
    ds.SetIndexName(QStringLiteral("idxNOMEDec"));
    EXPECT_EQ(codes(), (Codes{4, 1, 2, 3}));
    ds.SetIndexName(QStringLiteral("idxSemCaixa"));
    EXPECT_EQ(codes(), (Codes{2, 3, 1, 4}));
    ds.SetIndexName(QStringLiteral("idxMisto"));
    EXPECT_EQ(codes(), (Codes{3, 2, 4, 1}));
    // Choosing a named index clears IndexFieldNames, and setting IndexFieldNames clears the name.
    // An unknown index name throws.
    EXPECT_TRUE(ds.IndexFieldNames().isEmpty());

    ds.SetIndexFieldNames(QStringLiteral("CODIGO"));
    EXPECT_TRUE(ds.IndexName().isEmpty());
    EXPECT_THROW(ds.SetIndexName(QStringLiteral("nenhum")), DataSetError);

    ds.SetIndexName(QStringLiteral("idxNOMEDec"));
    // Clearing the definitions also drops the active named index, and the records return to
    // insertion order.
    ds.ClearIndexDefs();
    EXPECT_TRUE(ds.IndexName().isEmpty());
    EXPECT_TRUE(ds.IndexDefs().empty());
    EXPECT_EQ(codes(), (Codes{1, 2, 3, 4}));
}

// A field reads record after record into one string of its own: a text kept from an earlier
// read stays what it was, whatever the length, case of storage or NULL of the later ones.
TEST_F(DataSetTest, TextsReadOneAfterAnotherKeepTheirValues)
{
    // The values differ in length, include NULL, Latin-1 and non-Latin-1 text, and an empty text
    // that is not NULL. This way reads move between very different stored values.
    const QString nomes[] = {QStringLiteral("Curto"), QStringLiteral("Um nome mais longo"), QString(), QStringLiteral("Água"),
                             QStringLiteral("Ção ☺ não Latin-1"), QStringLiteral(""), QStringLiteral("Fim")};
    int codigo = 0;
    for (const QString &n : nomes)
        add(++codigo, n);
    DataSetField &nome = ds.FieldByName(QStringLiteral("NOME"));
    // Two passes, so the second reads again after the copies from the first pass have been changed
    // and dropped.
    for (int volta = 0; volta < 2; ++volta) {
        QStringList guardados;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString lido = nome.AsString();
            guardados << lido;
            // A copy changed by its holder changes nothing else.
            QString mexido = nome.AsString();
            mexido.append(QLatin1Char('!'));
        }
        ASSERT_EQ(guardados.size(), qsizetype(std::size(nomes)));
        for (qsizetype i = 0; i < guardados.size(); ++i) {
            SCOPED_TRACE(i);
            // A NULL name must read back as a null QString. The empty text must read back as empty
            // but not null.
            EXPECT_EQ(guardados[i], nomes[i].isNull() ? QString() : nomes[i]);
            EXPECT_EQ(guardados[i].isNull(), nomes[i].isNull());
        }
    }
}

// Codes of digits, capitals and signs are compared by their code units, which must give the
// collation's order: every pair of short texts over signs inside and outside that set, each
// way and in both cases, as the Portuguese collation orders them.
TEST(DataSetValueTest, TextsCompareAsTheCollationOrdersThem)
{
    // Twelve signs. The texts are the null string, each sign alone and each ordered pair: 1 + 12 +
    // 144 = 157 texts, and each is compared with each of them in both case modes.
    const QString sinais = QStringLiteral(" -./09AZa,É_");
    QStringList textos{QString()};
    for (const QChar c : sinais) {
        textos << QString(c);
        for (const QChar d : sinais)
            textos << QString(c) + d;
    }
    // Reduces any comparison result to -1, 0 or 1, since only the sign can be compared.
    auto sinal = [](int x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); };
    for (const bool semCaixa : {false, true}) {
        QCollator colacao(QLocale(QLocale::Portuguese, QLocale::Brazil));
        colacao.setCaseSensitivity(semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
        for (const QString &a : textos) {
            for (const QString &b : textos) {
                // When case counts and the collation finds two different texts equal, the expected
                // order falls back to their code units. With case ignored, the collation's 0
                // stands.
                int esperado = sinal(colacao.compare(a, b));
                if (esperado == 0 && !semCaixa)
                    esperado = sinal(a.compare(b));
                ASSERT_EQ(dataset::compare(a, b, DataSetFieldType::String, semCaixa), esperado)
                    << '"' << a.toStdString() << "\" \"" << b.toStdString() << "\" sem caixa " << semCaixa;
            }
        }
    }
}

TEST_F(DataSetTest, PostedRecordsTakeTheirPlaceInTheIndex)
{
    // The descending index is active before any record exists. Each posted record takes its sorted
    // place and the cursor follows it: code 3 lands second among 5, 3, 2.
    ds.AddIndex(QStringLiteral("idxDec"), QStringLiteral("CODIGO"), IndexDescending);
    ds.SetIndexName(QStringLiteral("idxDec"));
    add(2, QStringLiteral("b"));
    add(5, QStringLiteral("e"));
    add(3, QStringLiteral("c"));
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(codes(), (Codes{5, 3, 2}));

    // Code 2, on the last row, becomes 9 and so moves to the top, with RecNo 1.
    ds.Last();
    ds.Edit();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(9);
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(codes(), (Codes{9, 5, 3}));
}

// --- opening, closing, listeners ---------------------------------------------------------

TEST(DataSetOpenTest, NothingToOpenWithoutProviderOrFile)
{
    // A dataset with nothing set: Open has neither a provider nor a file, CreateDataSet has no
    // field definitions, and navigating a closed dataset throws.
    ClientDataSet ds;
    EXPECT_THROW(ds.Open(), DataSetError);
    EXPECT_THROW(ds.CreateDataSet(), DataSetError);  // no field definitions
    EXPECT_THROW(ds.First(), DataSetError);
}

TEST(DataSetOpenTest, AFileNamedDataSetLoadsOnOpenAndWritesOnCloseWhenChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DOC_ENTIDADE.XML"));
    {
        ClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::String, 6);
        ds.SetFileName(path);
        // With FileName set, Close writes the unsaved record to the file.
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("01"));
        ds.Post();
        ds.Close();  // unsaved changes: written
    }
    ClientDataSet again;
    // The second dataset has no field definitions of its own. Its fields come from the file, and
    // the name matches whatever its case.
    again.SetFileName(path);
    again.Open();
    EXPECT_EQ(again.RecordCount(), 1);
    EXPECT_EQ(again.FieldByName(QStringLiteral("codigo")).AsString(), QStringLiteral("01"));
    QFile::remove(path);
    // Nothing was changed, but Close writes again because the file is gone.
    again.Close();  // file missing: written again
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DataSetTest, RedefiningTheFieldsTakesEffectAtTheNextCreate)
{
    add(1, QStringLiteral("a"));
    // Clearing and adding definitions leaves the open records and fields readable. CreateDataSet
    // then empties the data and keeps only STATUS.
    ds.FieldDefs().Clear();
    ds.FieldDefs().Add(QStringLiteral("STATUS"), DataSetFieldType::String, 11);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("a"));  // the open data is untouched
    ds.CreateDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.FieldNames(), QStringList{QStringLiteral("STATUS")});
    EXPECT_EQ(ds.FindField(QStringLiteral("NOME")), nullptr);
}

TEST(DataSetOpenTest, FieldReferencesOutliveAReload)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("A"), DataSetFieldType::Integer);
    ds.FieldDefs().Add(QStringLiteral("B"), DataSetFieldType::String, 5);
    ds.CreateDataSet();
    DataSetField &a = ds.FieldByName(QStringLiteral("A"));
    DataSetField &b = ds.FieldByName(QStringLiteral("B"));

    // The packet has fields X and a. The existing object for A is kept and matched to "a" whatever
    // the case. It now sits at index 1 behind X and reads 42. B is absent from the packet, so it
    // cannot be found, and its old reference throws when read.
    ds.LoadFromXml("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
                   "<FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS></METADATA>"
                   "<ROWDATA><ROW X=\"1\" a=\"42\"/></ROWDATA></DATAPACKET>");
    EXPECT_EQ(&ds.FieldByName(QStringLiteral("A")), &a);
    EXPECT_EQ(a.Index(), 1);
    EXPECT_EQ(a.AsInteger(), 42);
    EXPECT_EQ(ds.FindField(QStringLiteral("B")), nullptr);
    EXPECT_THROW(b.AsString(), DataSetError);
}

TEST_F(DataSetTest, ListenersHearChangesAndDisableControlsHoldsThemBack)
{
    std::vector<DataSetEvent> events;
    // AddListener returns the id that RemoveListener takes later.
    int id = ds.AddListener([&](DataSetEvent e) { events.push_back(e); });
    add(1, QStringLiteral("a"));
    EXPECT_FALSE(events.empty());

    events.clear();
    // While controls are disabled, no event reaches the listener. EnableControls then sends a
    // single DataChanged for all that happened in between.
    ds.DisableControls();
    add(2, QStringLiteral("b"));
    ds.First();
    EXPECT_TRUE(events.empty());
    ds.EnableControls();
    EXPECT_EQ(events, std::vector<DataSetEvent>{DataSetEvent::DataChanged});

    ds.RemoveListener(id);
    events.clear();
    add(3, QStringLiteral("c"));
    EXPECT_TRUE(events.empty());
}

TEST_F(DataSetTest, EmptyDataSetRemovesEveryRecordAndTheLog)
{
    // EmptyDataSet drops the records and the change log, and the dataset still takes new records
    // afterwards.
    add(1, QStringLiteral("a"));
    add(2, QStringLiteral("b"));
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.ChangeCount(), 0);
    add(3, QStringLiteral("c"));
    EXPECT_EQ(codes(), (Codes{3}));
}

TEST_F(DataSetTest, ReadOnlyDataSetRefusesChanges)
{
    add(1, QStringLiteral("a"));
    // A read-only dataset refuses each way of changing it, and each refusal throws DataSetError.
    ds.SetReadOnly(true);
    EXPECT_THROW(ds.Edit(), DataSetError);
    EXPECT_THROW(ds.Append(), DataSetError);
    EXPECT_THROW(ds.Delete(), DataSetError);
}

TEST(QuotedStrTest, DoublesApostrophes)
{
    // The text is wrapped in apostrophes with each inner one doubled. A null text gives just the
    // two quotes, and "''" becomes the two doubled to four plus the outer two, six in all.
    EXPECT_EQ(QuotedStr(QStringLiteral("O'BRIEN")), QStringLiteral("'O''BRIEN'"));
    EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuotedStr(QStringLiteral("''")), QStringLiteral("''''''"));
}

}  // namespace
