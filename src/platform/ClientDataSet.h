// The client dataset: an in-memory table with a current record, browse/edit/insert states,
// a log of cached changes that a provider applies to the database in one transaction,
// filters, indexes and the data-packet files (XML and binary).
//
// The row store is plain C++ (no QObject, no event loop): screens see it through a model
// adapter, and the tests drive it directly.
#pragma once

#include "DataSetRow.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace fb {
class DatabaseError;
}
class ClientDataSet;
class QIODevice;
class SqlProvider;
class DataSetFilterExpr;

// Errors of the dataset itself (wrong state, unknown field, missing value, bad file).
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString &message);
    const QString &message() const { return message_; }

private:
    QString message_;
};

// A value that does not fit the field's type ("'abc' não é um valor inteiro válido para o campo 'X'").
class DataSetConvertError : public DataSetError {
public:
    using DataSetError::DataSetError;
};

// Doubles the apostrophes and encloses the text in apostrophes, for filter texts and literals.
QString QuotedStr(const QString &text);

enum class DataSetFieldType {
    String, Integer, SmallInt, LargeInt, Float, Currency, BCD,
    Date, Time, DateTime, Boolean, Memo, Blob
};

struct DataSetFieldDef {
    QString name;
    DataSetFieldType type = DataSetFieldType::String;
    int size = 0;        // characters of a string; digits of a BCD
    int scale = 0;       // decimals of a BCD
    bool required = false;
    bool fixed = false;  // a text of fixed length (kept so in the packets written)
    // How a binary packet that was read stored the field (its type, size and attribute words),
    // so that it is written back as another program wrote it: a one-byte or unsigned integer, a
    // wide text, a varying fixed text, attributes this system does not use. Type 0: the field
    // did not come from a binary packet, and takes the layout of its type.
    quint16 packetType = 0;
    quint16 packetSize = 0;
    quint16 packetAttributes = 0;
    // The field's properties as the packet stored them (WIDTH, SUBTYPE, a label, an origin...),
    // written back as they came while the field keeps its layout.
    QByteArray packetProperties;
    quint16 packetPropertyCount = 0;
    // Set by the provider: the table and column the field was read from (empty for
    // expressions), and whether the field is written back when changes are applied.
    QString originTable;
    QString originColumn;
    bool inUpdate = true;
};

class DataSetFieldDefs {
public:
    // The reference is good until the next Add.
    DataSetFieldDef &Add(const QString &name, DataSetFieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    int IndexOf(const QString &name) const;  // case-insensitive, -1 when absent
    DataSetFieldDef &operator[](int i) { return defs_.at(size_t(i)); }
    const DataSetFieldDef &operator[](int i) const { return defs_.at(size_t(i)); }
    std::vector<DataSetFieldDef>::const_iterator begin() const { return defs_.begin(); }
    std::vector<DataSetFieldDef>::const_iterator end() const { return defs_.end(); }

private:
    std::vector<DataSetFieldDef> defs_;
};

// A field of the dataset, reading and writing the current record. The dataset keeps its field
// objects for its whole life: a reference stays valid across Close and Open, and a field whose
// name a later structure no longer has reports so when used.
class DataSetField {
public:
    DataSetField(ClientDataSet *owner, int index, const QString &name) : ds_(owner), index_(index), name_(name) {}

    const QString &FieldName() const;
    DataSetFieldType DataType() const;
    int Size() const;
    bool Required() const;
    int Index() const { return index_; }
    const DataSetFieldDef &Def() const;

    // Values: NULL reads as "", 0, 0.0, an invalid date and False.
    QVariant Value() const;  // invalid QVariant for NULL
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QTime AsTime() const;
    bool AsBoolean() const;
    QVariant OldValue() const;  // the value as read or last merged (NULL for a new record)

    // Writing needs the edit or insert state. Texts are converted to the field's type
    // (dates as dd/mm/yyyy or yyyy-mm-dd, numbers with a decimal comma or point; an empty
    // text clears a number, date or boolean field); strings longer than the size are cut.
    void SetValue(const QVariant &value);
    void Clear();
    void SetAsString(const QString &value);
    void SetAsInteger(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value) { SetAsFloat(value); }
    void SetAsDateTime(const QDateTime &value);
    void SetAsDate(const QDate &value);
    void SetAsTime(const QTime &value);
    void SetAsBoolean(bool value);

private:
    friend class ClientDataSet;
    int attached() const;  // the index, or DataSetError when the structure dropped the field
    QVariant current() const;

    ClientDataSet *ds_;
    int index_;
    QString name_;
    mutable QString lido_;  // the last text AsString read from a record, its buffer reused
};

// Parameters of the command text, written ":NAME" in it.
class SqlParam {
public:
    explicit SqlParam(const QString &name) : name_(name) {}
    const QString &name() const { return name_; }
    const QVariant &value() const { return value_; }
    void setValue(const QVariant &value) { value_ = value; }
    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    void clear() { value_ = QVariant(); }

private:
    QString name_;
    QVariant value_;
};

class SqlParams {
public:
    // Rebuilds the list from the markers of a command text; values of names kept are kept.
    void ParseCommandText(const QString &sql);
    SqlParam &ParamByName(const QString &name);  // DataSetError when there is no such parameter
    SqlParam *FindParam(const QString &name);
    int Count() const { return int(params_.size()); }
    SqlParam &operator[](int i) { return params_.at(size_t(i)); }
    const SqlParam &operator[](int i) const { return params_.at(size_t(i)); }
    void Clear() { params_.clear(); }

private:
    std::vector<SqlParam> params_;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };
// The two forms of the data-packet files.
enum class DataPacketFormat { Xml, Binary };
enum class DataSetUpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum DataSetLocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };
enum DataSetFilterOption { FilterCaseInsensitive = 1, FilterNoPartialCompare = 2 };
enum DataSetIndexOption { IndexDescending = 1, IndexCaseInsensitive = 2 };

struct DataSetIndexDef {
    QString name;
    QString fields;       // "A;B"
    int options = 0;      // DataSetIndexOption flags
    QString descFields;   // fields sorted descending when the whole index is not
    QString caseInsFields;
};

// What a reconcile handler does with a change the database refused.
enum class DataSetReconcileAction {
    Skip,    // keep the change pending (a later apply retries it)
    Abort,   // keep it pending and stop asking about the remaining failures
    Merge,   // drop it from the change log, keeping the values on screen
    Cancel   // undo it: the record gets its original values back (a deletion comes back)
};

// The change being reconciled: its kind and its values.
class DataSetUpdateError {
public:
    DataSetUpdateStatus kind;
    const fb::DatabaseError &error;
    QVariant value(const QString &field) const;     // value to be written
    QVariant oldValue(const QString &field) const;  // value as read from the database

private:
    friend class ClientDataSet;
    friend class SqlProvider;
    DataSetUpdateError(DataSetUpdateStatus k, const fb::DatabaseError &e, const ClientDataSet &ds,
                       const void *rec)
        : kind(k), error(e), ds_(ds), rec_(rec) {}
    const ClientDataSet &ds_;
    const void *rec_;
};

enum class DataSetErrorAction { Fail, Abort };

// Notifications for views of the dataset (the grid adapter). Destroyed comes once, from the
// destructor, whatever DisableControls says: a view drops its pointer to the dataset then.
enum class DataSetEvent { Opened, Closed, DataChanged, RecordChanged, Scrolled, StateChanged, Destroyed };

using DataSetBookmark = quint64;  // 0 is no bookmark

class ClientDataSet {
public:
    ClientDataSet();
    // Tells the listeners (Destroyed), then closes, writing FileName as Close does (errors
    // are dropped).
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet &) = delete;
    ClientDataSet &operator=(const ClientDataSet &) = delete;

    // --- structure -------------------------------------------------------------------
    // The definitions CreateDataSet builds on; opening or loading fills them with the
    // structure read. Changing them does not touch an open dataset.
    DataSetFieldDefs &FieldDefs() { return fieldDefs_; }
    const DataSetFieldDefs &FieldDefs() const { return fieldDefs_; }
    // Opens an empty dataset with the field definitions (no provider needed).
    void CreateDataSet();
    int FieldCount() const { return int(fields_.size()); }
    DataSetField &Fields(int i) { return *fields_.at(size_t(i)); }
    DataSetField &FieldByName(const QString &name);  // case-insensitive; DataSetError when absent
    DataSetField *FindField(const QString &name);
    QStringList FieldNames() const;

    // --- opening and closing ---------------------------------------------------------
    // Open reads through the provider, or loads FileName when there is none; a dataset with
    // neither has nothing to open.
    void Open();
    void Close();  // cancels an edit; with FileName set, saves first (see SetFileName)
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    DataSetState State() const { return state_; }
    void EmptyDataSet();  // removes every record, change log included
    // Reads the command text again through the provider (a new WHERE, say) without losing the
    // change log; an edit in progress is posted first. A changed or deleted record that the new
    // result has again (the same values of keyFields "A;B") takes the values read, with its
    // changed fields laid over them; one the result no longer has stays logged but hidden, until
    // a later reopen reads it again, an apply stores it (it then leaves) or CancelUpdates drops
    // it. Inserted records stay. A read that fails, or whose fields are not the dataset's, leaves
    // the dataset as it was and raises. Ends on the first record.
    void ReopenKeepingChanges(const QString &keyFields);

    // The file the dataset belongs to: Open loads it when it exists, and Close writes it
    // when changes were made since it was last written or when it is missing.
    void SetFileName(const QString &path) { fileName_ = path; }
    const QString &FileName() const { return fileName_; }

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }

    // --- provider ----------------------------------------------------------------------
    void SetProvider(SqlProvider *provider) { provider_ = provider; }
    SqlProvider *Provider() const { return provider_; }
    void SetCommandText(const QString &sql);
    const QString &CommandText() const { return commandText_; }
    SqlParams &Params() { return params_; }
    const SqlParams &Params() const { return params_; }

    // --- navigation --------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const;  // 1-based position among the visible records; 0 when empty, -1 while inserting
    void SetRecNo(int recNo);
    int RecordCount() const;  // visible records
    bool IsEmpty() const { return RecordCount() == 0; }
    // Fields "A;B", one value per field (a QVariantList for several). Moves to the first
    // visible record in the current order that matches; false (and no move) otherwise.
    bool Locate(const QString &fields, const QVariant &values, int options = 0);
    DataSetBookmark GetBookmark() const;
    bool BookmarkValid(DataSetBookmark bookmark) const;
    void GotoBookmark(DataSetBookmark bookmark);  // DataSetError when the record is gone

    // --- editing -----------------------------------------------------------------------
    void Edit();    // on an empty dataset: Insert
    void Insert();  // before the current record
    void Append();  // at the end
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    // Posts a pending edit (or cancels one that changed nothing), as navigation does.
    void CheckBrowseMode();

    // --- cached updates ----------------------------------------------------------------
    int ChangeCount() const;
    DataSetUpdateStatus UpdateStatus() const;  // of the current record
    void CancelUpdates();
    void MergeChangeLog();
    // Applies the changes through the provider in one transaction: inside the connection's
    // active transaction when there is one (its owner commits or rolls back), else in one of
    // its own, committed when the errors are at most maxErrors (-1: no limit) and rolled back
    // otherwise. Stops at the first error beyond maxErrors. Returns the number of failed
    // changes; they stay pending. The applied changes leave the log only when they stay in
    // the database: after a commit, or, inside the caller's transaction, when none failed.
    int ApplyUpdates(int maxErrors);
    const QString &LastApplyError() const { return lastApplyError_; }

    // --- filter ------------------------------------------------------------------------
    // Expressions: comparisons (= <> < > <= >=) between field names, 'texts' (with ''),
    // numbers, NULL, TRUE and FALSE; IS [NOT] NULL; [NOT] LIKE with % and _; AND, OR, NOT,
    // parentheses; UPPER(), LOWER(), TRIM(). A text ending in '*' compared with = matches
    // texts beginning with the rest, unless FilterNoPartialCompare is set.
    void SetFilter(const QString &expression);  // DataSetError when the text cannot be parsed
    const QString &Filter() const { return filterText_; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return filtered_; }
    void SetFilterOptions(int options);
    int FilterOptions() const { return filterOptions_; }

    // --- indexes -----------------------------------------------------------------------
    void SetIndexFieldNames(const QString &fields);  // "A;B", ascending; clears IndexName
    const QString &IndexFieldNames() const { return indexFieldNames_; }
    void AddIndex(const QString &name, const QString &fields, int options = 0,
                  const QString &descFields = {}, const QString &caseInsFields = {});
    void DeleteIndex(const QString &name);
    void ClearIndexDefs();  // also unselects the index
    const std::vector<DataSetIndexDef> &IndexDefs() const { return indexDefs_; }
    const DataSetIndexDef *FindIndexDef(const QString &name) const;
    void SetIndexName(const QString &name);  // empty: natural order; clears IndexFieldNames
    const QString &IndexName() const { return indexName_; }

    // --- data packets ------------------------------------------------------------------
    // Written in the XML form, or in the binary one (texts in Windows-1252: a character the
    // code page lacks, or a BCD field, raises DataSetError and nothing is written). The rows
    // written are the current ones (deleted records left out). A dataset without a provider
    // merges its change log when saved; one with a provider keeps its changes pending, since
    // they have yet to reach the database. What was read from a binary packet is written back
    // in the binary form with its fields laid out and marked as they were there (their
    // properties as stored), with the packet's properties (its change log aside) and with its
    // header's words.
    // Read in either form: the binary one is told by its signature. A packet saved with
    // pending changes shows its current rows (originals of changed rows and deleted rows left
    // out) whatever its form. Reading replaces structure and rows and opens the dataset; a
    // packet that cannot be read, holds a text longer than its field's width, a record status
    // the format does not define, a change log that contradicts its records or (binary) a header
    // flag or version, a control byte in a field name, a date after 9999 or a text byte with no
    // Windows-1252 character, raises DataSetError naming the record, field or byte, and leaves
    // the dataset closed.
    void SaveToFile(const QString &path, DataPacketFormat format = DataPacketFormat::Xml);
    void LoadFromFile(const QString &path);
    QByteArray SaveToXml();
    QByteArray SaveToBinary();
    void LoadFromXml(const QByteArray &xml);
    void LoadFromBinary(const QByteArray &packet);
    static bool IsBinaryPacket(const QByteArray &bytes);

    // --- events ------------------------------------------------------------------------
    // A handler that throws EAbort stops the operation: the dataset stays as it was and the
    // EAbort goes on to the caller, which lets it pass without a message.
    std::function<void(ClientDataSet &)> AfterOpen;
    std::function<void(ClientDataSet &)> AfterClose;
    std::function<void(ClientDataSet &)> BeforePost;
    std::function<void(ClientDataSet &)> AfterPost;
    std::function<void(ClientDataSet &)> BeforeInsert;
    std::function<void(ClientDataSet &)> AfterInsert;
    std::function<void(ClientDataSet &)> BeforeEdit;
    std::function<void(ClientDataSet &)> BeforeDelete;
    std::function<void(ClientDataSet &)> AfterDelete;
    std::function<void(ClientDataSet &)> AfterScroll;
    std::function<void(ClientDataSet &)> OnNewRecord;
    // Called with the dataset on the candidate record; false hides it. Active while Filtered.
    std::function<bool(ClientDataSet &)> OnFilterRecord;
    // A post that failed (a required field without value, a conversion): Fail lets the
    // error go on, Abort turns it into a silent EAbort. The edit stays open either way.
    std::function<DataSetErrorAction(ClientDataSet &, const std::exception &)> OnPostError;
    // Each change the database refused, after the apply's transaction ended.
    std::function<DataSetReconcileAction(ClientDataSet &, const DataSetUpdateError &)> OnReconcileError;

    // Views: the listener is told about changes; DisableControls holds the notifications
    // back until the matching EnableControls, which then reports DataChanged once.
    int AddListener(std::function<void(DataSetEvent)> listener);
    void RemoveListener(int id);

    // Data-aware controls write what they show into the record here. Post runs the handlers
    // before BeforePost, so the screen's checks see the typed values; DisableControls does not
    // hold them back, since what the user typed must not be lost. A handler that throws stops
    // the post (EAbort silently), the edit staying open.
    int AddUpdateRecordHandler(std::function<void(ClientDataSet &)> handler);
    void RemoveUpdateRecordHandler(int id);
    // Runs the handlers, in the order they were added; nothing outside edit or insert state.
    void UpdateRecord();
    void DisableControls() { ++disableCount_; }
    void EnableControls();

    // Value of a visible record by position (0-based) without moving, for views.
    QVariant ValueAt(int row, int field) const;

private:
    friend class DataSetField;
    friend class DataSetUpdateError;
    friend class SqlProvider;

    struct Record {
        DataSetRow values;
        DataSetRow original;  // values as read, kept once a read record changes
        DataSetUpdateStatus status = DataSetUpdateStatus::Unmodified;
        DataSetBookmark id = 0;
        size_t pos = 0;             // index in rows_ (the natural order)
        quint64 changeSeq = 0;      // order of the first change, for applying
        bool dead = false;          // leaving the store at the next purgeDead
        bool outside = false;       // a logged change the last reopen did not read: never shown
        const DataSetRow &originalValues() const { return original.empty() ? values : original; }
    };
    struct SortKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    struct CaseInsensitiveHash {
        size_t operator()(const QString &s) const noexcept;
    };
    struct CaseInsensitiveEqual {
        bool operator()(const QString &a, const QString &b) const noexcept {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };

    // structure and loading (also used by the provider and the packet reader)
    void setStructure(const DataSetFieldDefs &defs);
    void beginLoad();
    void appendLoaded(std::vector<QVariant> &&values);
    void appendLoaded(const std::vector<DataSetCell> &cells);
    void appendLoadedRow(DataSetRow &&values);
    void endLoad();
    void openInternal(const std::function<void()> &fill);
    void openedOnFirst();  // the read rows are in the view: on the first, tell the views and hooks

    // access for fields
    bool currentStoredText(int field, QString &text) const;  // the browsed record's text, if it holds one
    QVariant currentValue(int field) const;
    void setCurrentValue(int field, QVariant &&value);
    QVariant currentOldValue(int field) const;
    Record *currentRecord() const;

    // view maintenance
    bool passesFilter(Record *rec);
    bool lessInView(const Record *a, const Record *b) const;
    int compareKey(const SortKey &k, const QVariant &a, const QVariant &b) const;
    int compareKeys(const Record *a, const Record *b) const;
    void rebuildView(Record *keep);
    void sortView();  // view_ in the order of sortKeys_, stable
    // A record just created is in no view yet: it is placed without being looked for.
    void repositionRecord(Record *rec, bool inView = true);
    void removeFromView(Record *rec);
    void insertIntoRows(std::unique_ptr<Record> rec, size_t at);
    void eraseFromRows(Record *rec);
    void renumberRows(size_t from);
    void applySortKeys();
    void compileFilter();
    void revertRecord(Record *rec);
    void mergeRecord(Record *rec);
    void purgeDead();
    void insertRecord(bool append);
    void changeOrder(const QString &indexName, const QString &fieldNames);

    void closeInternal(bool writeFile);
    QByteArray packetBytes();
    // Opens the rows read from a packet of the given form ("XML", "binário").
    void loadPacket(const DataSetFieldDefs &defs, std::vector<std::vector<QVariant>> &rows, const QString &form);
    void writePacket(QIODevice &destino);
    void writeBinaryPacket(QIODevice &destino);
    void checkRequired() const;
    void checkActive() const;
    void checkCanModify() const;
    void doScroll(bool moved);
    void setState(DataSetState state);
    void notify(DataSetEvent event);
    void runHook(const std::function<void(ClientDataSet &)> &hook) { if (hook) hook(*this); }
    void writeFileOnClose();

    DataSetFieldDefs fieldDefs_;  // as the caller defines them for CreateDataSet
    DataSetFieldDefs structure_;  // of the data in the store
    std::vector<DataSetField *> fields_;  // of the current structure
    std::unordered_map<QString, std::unique_ptr<DataSetField>, CaseInsensitiveHash, CaseInsensitiveEqual> fieldObjects_;

    std::vector<std::unique_ptr<Record>> rows_;  // natural order, deleted records included
    std::vector<Record *> view_;                 // visible records in the current order
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    DataSetBookmark nextId_ = 1;
    quint64 nextChangeSeq_ = 1;

    // edit buffer
    std::vector<QVariant> buffer_;
    Record *editRec_ = nullptr;       // record being edited
    Record *insertBefore_ = nullptr;  // where an Insert goes (nullptr: at the end)
    bool modified_ = false;
    Record *filterRec_ = nullptr;     // record shown to OnFilterRecord

    QString fileName_;
    bool readOnly_ = false;
    // The properties of the binary packet last read, as stored (its change log left out: the
    // rows are written without pending changes), written back with its rows.
    QByteArray packetProperties_;
    int packetPropertyCount_ = 0;
    // The header's words of that packet (version, the word at 8, the flags), written back as
    // they came; not read: 0, and the words this system writes.
    qint32 packetVersion_ = 0;
    qint32 packetWord8_ = 0;
    qint32 packetFlags_ = 0;

    SqlProvider *provider_ = nullptr;
    QString commandText_;
    SqlParams params_;
    QString lastApplyError_;

    QString filterText_;
    bool filtered_ = false;
    int filterOptions_ = 0;
    std::unique_ptr<DataSetFilterExpr> filterExpr_;

    QString indexFieldNames_;
    QString indexName_;
    std::vector<DataSetIndexDef> indexDefs_;
    std::vector<SortKey> sortKeys_;

    std::vector<std::pair<int, std::function<void(DataSetEvent)>>> listeners_;
    std::vector<std::pair<int, std::function<void(ClientDataSet &)>>> updateRecordHandlers_;
    int nextListenerId_ = 1;
    int disableCount_ = 0;
    bool pendingNotify_ = false;
};
