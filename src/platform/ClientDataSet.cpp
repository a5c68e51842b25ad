/*
 * Keeps a table of records in memory and lets callers browse, edit, filter, sort and log changes
 * to it. Each record is owned once in rows_, in load and insertion order, with pos equal to its
 * index there; view_ holds pointers to the visible ones (not deleted, not outside, passing the
 * filter), ordered by sortKeys_, and cur_ indexes view_. Edits go through buffer_ while the state
 * is Edit or Insert, and Post writes them back, keeping the first original values and a changeSeq
 * for the change log. Field objects read through currentValue, and listeners and update handlers
 * hear about each step.
 */
#include "ClientDataSet.h"

#include "Abort.h"
#include "DataSetFilter.h"
#include "DataSetValue.h"
#include "SqlProvider.h"

#include <QFile>

#include <algorithm>
#include <numeric>

namespace {

// One null QVariant, made on first use, given wherever no record supplies a value.
const QVariant &nullValue()
{
    static const QVariant v;
    return v;
}

// Splits a semicolon list of names, trimming each one and dropping empty ones: " a ; b;;" gives
// "a" and "b".
QStringList splitFieldList(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString t = f.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Field names in index lists match without regard to case.
bool containsName(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Errors and helpers

DataSetError::DataSetError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

// Doubles each single quote, then wraps the text in single quotes: it's becomes 'it''s'.
QString QuotedStr(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// ---------------------------------------------------------------------------------------
// Field definitions

DataSetFieldDef &DataSetFieldDefs::Add(const QString &name, DataSetFieldType type, int size, bool required)
{
    // IndexOf ignores case, so "Id" and "ID" count as the same name and the second is refused.
    if (IndexOf(name) >= 0)
        throw DataSetError(QStringLiteral("Nome de campo duplicado: '%1'").arg(name));
    DataSetFieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    defs_.push_back(def);
    return defs_.back();
}

// A linear search that ignores case; -1 when no definition has that name.
int DataSetFieldDefs::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < defs_.size(); ++i) {
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Parameters

void SqlParams::ParseCommandText(const QString &sql)
{
    std::vector<SqlParam> next;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {  // literal or quoted name
            qsizetype end = i + 1;
            while (end < n) {
                // A doubled quote is an escaped quote inside the literal, so 'it''s' stays one
                // literal; an unclosed quote runs to the end and ends the scan.
                if (sql.at(end) == c) {
                    if (end + 1 < n && sql.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            i = end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs to the newline, or to the end of the text when there is no
            // newline.
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment swallows the rest of the text.
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')
                               || sql.at(end) == QLatin1Char('$')))
                ++end;
            QString name = sql.mid(i + 1, end - i - 1);
            bool seen = std::any_of(next.begin(), next.end(), [&](const SqlParam &p) {
                return p.name().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!seen) {
                SqlParam p(name);
                // A parameter that survives the new text keeps the value set on it under the old
                // text.
                if (SqlParam *old = FindParam(name))
                    p.setValue(old->value());
                next.push_back(p);
            }
            i = end;
        } else {
            ++i;
        }
    }
    // Parameters whose names no longer appear in the text are dropped here.
    params_ = std::move(next);
}

// The pointer goes into params_, so it stops being valid once ParseCommandText replaces that
// vector.
SqlParam *SqlParams::FindParam(const QString &name)
{
    for (SqlParam &p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

SqlParam &SqlParams::ParamByName(const QString &name)
{
    if (SqlParam *p = FindParam(name))
        return *p;
    throw DataSetError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

// ---------------------------------------------------------------------------------------
// Fields

int DataSetField::attached() const
{
    if (index_ < 0)
        throw DataSetError(QStringLiteral("Campo '%1' não pertence à estrutura atual do dataset").arg(name_));
    return index_;
}

// currentValue decides where the value comes from: the record being filtered, the edit buffer, or
// the current visible record.
QVariant DataSetField::current() const
{
    return ds_->currentValue(attached());
}

const DataSetFieldDef &DataSetField::Def() const
{
    return ds_->structure_[attached()];
}
const QString &DataSetField::FieldName() const
{
    return name_;
}
DataSetFieldType DataSetField::DataType() const
{
    return Def().type;
}
int DataSetField::Size() const
{
    return Def().size;
}
bool DataSetField::Required() const
{
    return Def().required;
}

QVariant DataSetField::Value() const
{
    return current();
}

bool DataSetField::IsNull() const
{
    return dataset::isNull(current());
}

QString DataSetField::AsString() const
{
    // A text stored as such is read straight from its record, into the field's own string: a
    // writer reads hundreds of thousands of them in a run, each dropped before the next.
    if (ds_->currentStoredText(attached(), lido_))
        return lido_;
    // Anything not stored as text is converted according to the field's declared type.
    return dataset::toText(current(), Def().type);
}

namespace {

// The current value in the stored form of another type, with the field's name in any error.
QVariant valueAs(const DataSetFieldDef &def, const QVariant &value, DataSetFieldType type)
{
    if (def.type == type || dataset::isNull(value))
        return value;
    DataSetFieldDef as = def;
    as.type = type;
    as.size = 0;
    return dataset::convertForField(value, as);
}

}  // namespace

// The value is converted as an Integer, read as a 64-bit number and then narrowed to int.
int DataSetField::AsInteger() const
{
    QVariant v = valueAs(Def(), current(), DataSetFieldType::Integer);
    return int(v.toLongLong());
}

qint64 DataSetField::AsLargeInt() const
{
    return valueAs(Def(), current(), DataSetFieldType::LargeInt).toLongLong();
}

double DataSetField::AsFloat() const
{
    const QVariant &v = current();
    if (dataset::isNumericType(Def().type))
        return v.toDouble();
    return valueAs(Def(), v, DataSetFieldType::Float).toDouble();
}

QDateTime DataSetField::AsDateTime() const
{
    return valueAs(Def(), current(), DataSetFieldType::DateTime).toDateTime();
}

QDate DataSetField::AsDate() const
{
    return valueAs(Def(), current(), DataSetFieldType::Date).toDate();
}

QTime DataSetField::AsTime() const
{
    return valueAs(Def(), current(), DataSetFieldType::Time).toTime();
}

bool DataSetField::AsBoolean() const
{
    return valueAs(Def(), current(), DataSetFieldType::Boolean).toBool();
}

// The value from before the first posted change. It is null for a record inserted since the last
// merge, or when there is no record.
QVariant DataSetField::OldValue() const
{
    return ds_->currentOldValue(attached());
}

// The value is converted to the field's type before it is stored; setCurrentValue throws unless
// the dataset is editing or inserting.
void DataSetField::SetValue(const QVariant &value)
{
    ds_->setCurrentValue(attached(), dataset::convertForField(value, Def()));
}

// A null is stored as it is, with no conversion.
void DataSetField::Clear()
{
    ds_->setCurrentValue(attached(), QVariant());
}

void DataSetField::SetAsString(const QString &value)
{
    SetValue(value);
}
void DataSetField::SetAsInteger(qint64 value)
{
    // A qlonglong, so the conversion sees a 64-bit integer whatever the field's size.
    SetValue(QVariant::fromValue<qlonglong>(value));
}
void DataSetField::SetAsFloat(double value)
{
    SetValue(value);
}
void DataSetField::SetAsDateTime(const QDateTime &value)
{
    SetValue(value);
}
void DataSetField::SetAsDate(const QDate &value)
{
    SetValue(value);
}
void DataSetField::SetAsTime(const QTime &value)
{
    SetValue(value);
}
void DataSetField::SetAsBoolean(bool value)
{
    SetValue(value);
}

// rec_ is an opaque pointer to the failing record, cast back here; the field is found by name in
// the dataset's structure.
QVariant DataSetUpdateError::value(const QString &field) const
{
    int i = ds_.structure_.IndexOf(field);
    if (i < 0)
        throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(field));
    return static_cast<const ClientDataSet::Record *>(rec_)->values.at(size_t(i));
}

QVariant DataSetUpdateError::oldValue(const QString &field) const
{
    int i = ds_.structure_.IndexOf(field);
    if (i < 0)
        throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(field));
    auto *rec = static_cast<const ClientDataSet::Record *>(rec_);
    // An inserted record has no original values, so its old value is null.
    if (rec->status == DataSetUpdateStatus::Inserted)
        return QVariant();
    return rec->originalValues().at(size_t(i));
}

// ---------------------------------------------------------------------------------------
// Structure

size_t ClientDataSet::CaseInsensitiveHash::operator()(const QString &s) const noexcept
{
    // Case-folds each character with a base of 31, so names that differ only in case hash alike,
    // as case-blind lookup needs. For example, "AB" and "ab" both give 97*31+98 = 3105.
    size_t h = 0;
    for (QChar c : s)
        h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

ClientDataSet::ClientDataSet() = default;

ClientDataSet::~ClientDataSet()
{
    // A copy: a view may remove itself while it hears of the end.
    const auto listeners = std::move(listeners_);
    listeners_.clear();
    updateRecordHandlers_.clear();
    for (const auto &l : listeners) {
        try {
            // Listeners hear Destroyed before the data is closed; closing may still write the
            // file.
            l.second(DataSetEvent::Destroyed);
        } catch (...) {
            // A view that fails to let go must not keep the others holding a dangling pointer.
        }
    }
    try {
        // Closing with true may save to fileName_ when changes are pending.
        closeInternal(true);
    } catch (...) {
        // Nobody is left to tell: the dataset was going away with its data all the same.
    }
}

void ClientDataSet::setStructure(const DataSetFieldDefs &defs)
{
    // Each copy is skipped when the argument is that same member, so passing structure_ or
    // fieldDefs_ itself is allowed.
    if (&defs != &structure_)
        structure_ = defs;
    if (&defs != &fieldDefs_)
        fieldDefs_ = defs;
    // Field objects outlive structures. Every one is detached first, and only names in the new
    // structure are reattached at their new index, so a DataSetField pointer a caller holds stays
    // valid and follows its column.
    for (auto &[name, field] : fieldObjects_)
        field->index_ = -1;
    fields_.clear();
    fields_.reserve(size_t(structure_.Count()));
    for (int i = 0; i < structure_.Count(); ++i) {
        const QString &name = structure_[i].name;
        // operator[] makes an empty slot for a new name, filled on the next line; name_ then takes
        // the structure's spelling, which may differ in case.
        auto &slot = fieldObjects_[name];
        if (!slot)
            slot = std::make_unique<DataSetField>(this, i, name);
        slot->index_ = i;
        slot->name_ = name;
        fields_.push_back(slot.get());
    }
    // The compiled filter referred to the old columns; compileFilter parses it again when needed.
    filterExpr_.reset();
}

DataSetField *ClientDataSet::FindField(const QString &name)
{
    auto it = fieldObjects_.find(name);
    // A field object that survives from an earlier structure is treated as not found.
    return (it == fieldObjects_.end() || it->second->index_ < 0) ? nullptr : it->second.get();
}

DataSetField &ClientDataSet::FieldByName(const QString &name)
{
    if (DataSetField *f = FindField(name))
        return *f;
    throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

QStringList ClientDataSet::FieldNames() const
{
    QStringList names;
    for (const DataSetFieldDef &d : structure_)
        names << d.name;
    return names;
}

void ClientDataSet::CreateDataSet()
{
    // Closing passes false, so nothing is written to the file before the new empty table replaces
    // the old one.
    if (fieldDefs_.Count() == 0)
        throw DataSetError(QStringLiteral("Não há definições de campos para criar o dataset"));
    closeInternal(false);
    DataSetFieldDefs defs = fieldDefs_;
    openInternal([&] { setStructure(defs); });
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void ClientDataSet::beginLoad()
{
    // The fill starts from empty rows and view; the provider or loader then calls appendLoaded for
    // each row.
    rows_.clear();
    view_.clear();
}

void ClientDataSet::appendLoaded(std::vector<QVariant> &&values)
{
    // Rows shorter than the structure are padded with nulls, and longer ones cut to the field
    // count.
    values.resize(fields_.size());
    appendLoadedRow(DataSetRow(values));
}

void ClientDataSet::appendLoaded(const std::vector<DataSetCell> &cells)
{
    // The cells are copied only when their count differs from the field count.
    if (cells.size() == fields_.size()) {
        appendLoadedRow(DataSetRow(cells));
    } else {
        std::vector<DataSetCell> todas = cells;
        todas.resize(fields_.size());
        appendLoadedRow(DataSetRow(todas));
    }
}

void ClientDataSet::appendLoadedRow(DataSetRow &&values)
{
    auto rec = std::make_unique<Record>();
    rec->values = std::move(values);
    // Ids come from a counter that closing does not reset, and bookmarks use them to find a
    // record.
    rec->id = nextId_++;
    rec->pos = rows_.size();
    rows_.push_back(std::move(rec));
}

void ClientDataSet::endLoad()
{
}

// The order is: clear, fill, endLoad, sort keys from the index (which throw for a missing index or
// field), Browse, then build the view. Any throw leaves the dataset Inactive and empty before
// rethrowing. openedOnFirst runs after the try, so a failing listener or hook does not undo an
// open that succeeded.
void ClientDataSet::openInternal(const std::function<void()> &fill)
{
    beginLoad();
    try {
        if (fill)
            fill();
        endLoad();
        applySortKeys();
        state_ = DataSetState::Browse;
        rebuildView(nullptr);
    } catch (...) {
        rows_.clear();
        view_.clear();
        state_ = DataSetState::Inactive;
        throw;
    }
    openedOnFirst();
}

void ClientDataSet::openedOnFirst()
{
    // The cursor goes to the first visible record, or -1 when there is none; events and hooks run
    // after the state is set.
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(DataSetEvent::Opened);
    runHook(AfterOpen);
    doScroll(true);
}

void ClientDataSet::Open()
{
    // An open dataset is left as it is. A provider wins over a file, and a file name with no file
    // behind it throws.
    if (Active())
        return;
    if (provider_) {
        openInternal([&] { provider_->fetchInto(*this); });
        return;
    }
    if (!fileName_.isEmpty() && QFile::exists(fileName_)) {
        LoadFromFile(fileName_);
        return;
    }
    throw DataSetError(QStringLiteral("Provedor de dados ou pacote de dados ausente"));
}

void ClientDataSet::writeFileOnClose()
{
    if (fileName_.isEmpty())
        return;
    // An unchanged file that already exists is not rewritten; an absent one is always created.
    if (ChangeCount() > 0 || !QFile::exists(fileName_))
        SaveToFile(fileName_);
}

void ClientDataSet::closeInternal(bool writeFile)
{
    if (!Active())
        return;
    // A pending edit is cancelled, not posted, before saving, so values still in the buffer are
    // lost.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Cancel();
    if (writeFile)
        writeFileOnClose();
    rows_.clear();
    view_.clear();
    buffer_.clear();
    packetProperties_.clear();
    packetPropertyCount_ = 0;
    // The packet header values read from a file are reset together with the data.
    packetVersion_ = packetWord8_ = packetFlags_ = 0;
    editRec_ = insertBefore_ = nullptr;
    cur_ = -1;
    bof_ = eof_ = true;
    state_ = DataSetState::Inactive;
    notify(DataSetEvent::Closed);
    runHook(AfterClose);
}

void ClientDataSet::Close()
{
    closeInternal(true);
}

void ClientDataSet::EmptyDataSet()
{
    // Every record goes, including pending changes, with no delete logged. A pending edit is
    // cancelled even when it was modified.
    checkActive();
    if (state_ != DataSetState::Browse)
        Cancel();
    rows_.clear();
    view_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    notify(DataSetEvent::DataChanged);
}

namespace {

// The values of the key fields as one text, for matching records of two reads.
QString keyText(const DataSetRow &values, const std::vector<int> &keys)
{
    // Each key value is written as '=' plus its text, or \x01 for null, followed by \x1f. So a
    // null gives "\x01\x1f" and an empty text "=\x1f", and ("a","") cannot collide with ("","a").
    QString out;
    for (int k : keys) {
        const QVariant &v = values[size_t(k)];
        out += dataset::isNull(v) ? QStringLiteral("\x01") : QLatin1Char('=') + v.toString();
        out += QLatin1Char('\x1f');
    }
    return out;
}

}  // namespace

// Reads the provider again and lays the pending changes over the new rows by matching key fields.
// Inserted records are appended. Modified and deleted ones are matched by the keys they had when
// read. Matched records take the fresh row's slot, and unmatched ones stay hidden (outside) so
// their change remains logged. Afterwards the view is sorted again and the cursor goes to the
// first record.
void ClientDataSet::ReopenKeepingChanges(const QString &keyFields)
{
    checkActive();
    if (!provider_)
        throw DataSetError(QStringLiteral("Provedor de dados ou pacote de dados ausente"));
    // A pending edit is posted or cancelled first, so it ends up in the records being carried
    // over.
    CheckBrowseMode();
    std::vector<int> keys;
    for (const QString &k : splitFieldList(keyFields))
        keys.push_back(FieldByName(k).Index());
    if (keys.empty())
        throw DataSetError(QStringLiteral("Campos-chave não informados"));

    // Every record leaves the store for the read; they come back as they were when it fails.
    Record *current = currentRecord();
    std::vector<std::unique_ptr<Record>> old = std::move(rows_);
    rows_.clear();
    view_.clear();
    const DataSetFieldDefs oldStructure = structure_;
    auto restore = [&] {
        setStructure(oldStructure);
        rows_ = std::move(old);
        renumberRows(0);
        applySortKeys();
        rebuildView(current);
    };
    try {
        provider_->fetchInto(*this);
        // The new read must have the same field names in the same order, ignoring case. Otherwise
        // the carried values would land in other columns.
        bool same = structure_.Count() == oldStructure.Count();
        for (int i = 0; same && i < structure_.Count(); ++i)
            same = structure_[i].name.compare(oldStructure[i].name, Qt::CaseInsensitive) == 0;
        if (!same)
            throw DataSetError(QStringLiteral("A nova leitura não tem os campos das alterações pendentes"));
    } catch (...) {
        restore();
        throw;
    }

    // emplace keeps the first of several fresh rows that share a key text, so only that one can
    // take a change.
    std::unordered_map<QString, size_t> byKey;
    for (size_t i = 0; i < rows_.size(); ++i)
        byKey.emplace(keyText(rows_[i]->values, keys), i);
    for (auto &rec : old) {
        if (rec->status == DataSetUpdateStatus::Unmodified)
            continue;
        if (rec->status == DataSetUpdateStatus::Inserted) {
            rec->pos = rows_.size();
            rows_.push_back(std::move(rec));
            continue;
        }
        // Matching by the values as first read lets a record whose key field was edited still find
        // its row.
        auto found = byKey.find(keyText(rec->originalValues(), keys));
        if (found == byKey.end()) {
            rec->outside = true;
            rec->pos = rows_.size();
            rows_.push_back(std::move(rec));
            continue;
        }
        // The row as read now, with what was changed in it on top.
        std::unique_ptr<Record> &fresh = rows_[found->second];
        // Only fields the user changed override the fresh row. For example, if b was read as 2 and
        // edited to 5, and the new read has b=3, the record gets b=5; fields left equal to their
        // original take the fresh values.
        if (rec->status == DataSetUpdateStatus::Modified) {
            std::vector<QVariant> values = fresh->values.toVector();
            const DataSetRow &before = rec->originalValues();
            for (size_t f = 0; f < values.size(); ++f) {
                if (!dataset::same(rec->values[f], before[f]))
                    values[f] = rec->values[f];
            }
            rec->values = DataSetRow(values);
        } else {
            rec->values = fresh->values;
        }
        // The fresh row becomes the new original, so the change is now measured against what the
        // database holds.
        rec->original = fresh->values;
        rec->outside = false;
        rec->pos = fresh->pos;
        // The fresh record is destroyed, and the old one, with its id (bookmarks) and status
        // (change log), takes its slot and pos.
        fresh = std::move(rec);
        // Erasing the key means a second changed record with the same key finds nothing and is
        // kept hidden instead of replacing this one.
        byKey.erase(found);
    }
    old.clear();

    applySortKeys();
    rebuildView(nullptr);
    openedOnFirst();
}

void ClientDataSet::SetCommandText(const QString &sql)
{
    commandText_ = sql;
    // Parameters are derived again from every new text; values survive for names still present.
    params_.ParseCommandText(sql);
}

void ClientDataSet::checkActive() const
{
    if (!Active())
        throw DataSetError(QStringLiteral("Operação não permitida em um dataset fechado"));
}

void ClientDataSet::checkCanModify() const
{
    checkActive();
    if (readOnly_)
        throw DataSetError(QStringLiteral("Não é possível modificar um dataset somente leitura"));
}

// ---------------------------------------------------------------------------------------
// Navigation

void ClientDataSet::doScroll(bool moved)
{
    // Scrolled and AfterScroll fire only when the cursor actually moved.
    if (!moved)
        return;
    notify(DataSetEvent::Scrolled);
    runHook(AfterScroll);
}

void ClientDataSet::First()
{
    checkActive();
    // Moving first posts or cancels a pending edit, as every navigation does.
    CheckBrowseMode();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    doScroll(true);
}

void ClientDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // On an empty view cur_ becomes -1 and both bof_ and eof_ are true.
    cur_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    doScroll(true);
}

void ClientDataSet::Next()
{
    MoveBy(1);
}

void ClientDataSet::Prior()
{
    MoveBy(-1);
}

// Moves the cursor, clamping at the ends and setting bof_ or eof_ there. Example: at index 2 of 5,
// MoveBy(10) lands on index 4 with eof_ true. Next on the last record only sets eof_, with no
// scroll event, because cur_ did not change.
void ClientDataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    const int count = int(view_.size());
    if (count == 0) {
        bof_ = eof_ = true;
        return;
    }
    if (distance == 0)
        return;
    int target = cur_ + distance;
    int old = cur_;
    if (target >= count) {
        cur_ = count - 1;
        eof_ = true;
        bof_ = false;
    } else if (target < 0) {
        cur_ = 0;
        bof_ = true;
        eof_ = false;
    } else {
        cur_ = target;
        bof_ = eof_ = false;
    }
    doScroll(cur_ != old);
}

int ClientDataSet::RecNo() const
{
    // Numbers start at 1; -1 means closed or inserting, and 0 means an open but empty view.
    if (state_ == DataSetState::Inactive || state_ == DataSetState::Insert)
        return -1;
    return view_.empty() ? 0 : cur_ + 1;
}

void ClientDataSet::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (view_.empty())
        return;
    // Out-of-range numbers are clamped: 0 goes to the first record, and 99 of 5 goes to the fifth.
    cur_ = std::clamp(recNo, 1, int(view_.size())) - 1;
    bof_ = eof_ = false;
    doScroll(true);
}

int ClientDataSet::RecordCount() const
{
    return Active() ? int(view_.size()) : 0;
}

// Finds the first visible record, in view order, whose fields match the values and makes it
// current. A missing match returns false and leaves the cursor where it was.
bool ClientDataSet::Locate(const QString &fields, const QVariant &values, int options)
{
    checkActive();
    CheckBrowseMode();
    const QStringList names = splitFieldList(fields);
    QVariantList wanted;
    // With a single field, a one-element list is unwrapped, so both "x" and ["x"] work.
    if (names.size() == 1)
        wanted << (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1
                       ? values.toList().first()
                       : values);
    else
        wanted = values.toList();
    if (names.isEmpty() || wanted.size() != names.size())
        throw DataSetError(QStringLiteral("Locate: %1 campos e %2 valores").arg(names.size()).arg(wanted.size()));

    struct Key {
        int field;
        DataSetFieldType type;
        QVariant value;
        QString text;
    };
    std::vector<Key> keys;
    const bool ci = options & LocateCaseInsensitive;
    const bool partial = options & LocatePartialKey;
    for (int i = 0; i < names.size(); ++i) {
        DataSetField &f = FieldByName(names[i]);
        Key k{f.Index(), f.DataType(), QVariant(), QString()};
        // String fields compare as text, converted in the field's own way, so the case and prefix
        // options apply. Other types are converted to the field's type and compared by value.
        if (dataset::isStringType(k.type))
            k.value = dataset::isNull(wanted[i]) ? QVariant() : QVariant(dataset::toText(wanted[i], k.type));
        else
            k.value = dataset::convertForField(wanted[i], f.Def());
        k.text = k.value.toString();
        keys.push_back(k);
    }
    for (size_t r = 0; r < view_.size(); ++r) {
        const Record *rec = view_[r];
        bool match = true;
        for (const Key &k : keys) {
            const QVariant &v = rec->values[size_t(k.field)];
            // A null wanted value matches only a null field, and a null field matches only a null
            // wanted value.
            if (dataset::isNull(k.value) || dataset::isNull(v)) {
                match = dataset::isNull(k.value) && dataset::isNull(v);
            } else if (dataset::isStringType(k.type)) {
                const QString s = v.toString();
                Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = partial ? s.startsWith(k.text, cs) : s.compare(k.text, cs) == 0;
            } else {
                match = dataset::compare(v, k.value, k.type, false) == 0;
            }
            if (!match)
                break;
        }
        if (match) {
            cur_ = int(r);
            bof_ = eof_ = false;
            doScroll(true);
            return true;
        }
    }
    return false;
}

DataSetBookmark ClientDataSet::GetBookmark() const
{
    // The current record's id, or 0 when there is none, as during an insert.
    if (Record *r = currentRecord())
        return r->id;
    return 0;
}

bool ClientDataSet::BookmarkValid(DataSetBookmark bookmark) const
{
    // Valid only while the record is visible: a deleted or filtered-out record's bookmark fails.
    return bookmark != 0
        && std::any_of(view_.begin(), view_.end(), [&](const Record *r) { return r->id == bookmark; });
}

void ClientDataSet::GotoBookmark(DataSetBookmark bookmark)
{
    checkActive();
    CheckBrowseMode();
    auto it = std::find_if(view_.begin(), view_.end(), [&](const Record *r) { return r->id == bookmark; });
    if (bookmark == 0 || it == view_.end())
        throw DataSetError(QStringLiteral("Registro não encontrado"));
    cur_ = int(it - view_.begin());
    bof_ = eof_ = false;
    doScroll(true);
}

// ---------------------------------------------------------------------------------------
// Values of the current record

ClientDataSet::Record *ClientDataSet::currentRecord() const
{
    // While editing, this is the record being edited even if the view moved; while inserting it is
    // null, because the new record does not exist until Post.
    if (state_ == DataSetState::Edit)
        return editRec_;
    if (state_ == DataSetState::Insert)
        return nullptr;
    if (cur_ >= 0 && cur_ < int(view_.size()))
        return view_[size_t(cur_)];
    return nullptr;
}

QVariant ClientDataSet::currentValue(int field) const
{
    // Inside OnFilterRecord, fields read the record under test; otherwise the edit buffer wins
    // over the stored record.
    if (filterRec_)
        return filterRec_->values[size_t(field)];
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return buffer_[size_t(field)];
    if (cur_ >= 0 && cur_ < int(view_.size()))
        return view_[size_t(cur_)]->values[size_t(field)];
    return nullValue();
}

bool ClientDataSet::currentStoredText(int field, QString &text) const
{
    // False whenever the value might come from somewhere other than a stored visible record;
    // textAt decides whether the stored cell holds text.
    if (filterRec_ || state_ == DataSetState::Edit || state_ == DataSetState::Insert || cur_ < 0 || cur_ >= int(view_.size()))
        return false;
    return view_[size_t(cur_)]->values.textAt(size_t(field), text);
}

QVariant ClientDataSet::currentOldValue(int field) const
{
    if (Record *r = currentRecord()) {
        if (r->status != DataSetUpdateStatus::Inserted)
            return r->originalValues()[size_t(field)];
    }
    return nullValue();
}

void ClientDataSet::setCurrentValue(int field, QVariant &&value)
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError(QStringLiteral("Dataset não está em modo de edição ou inserção"));
    // modified_ makes CheckBrowseMode post rather than cancel the edit.
    buffer_[size_t(field)] = std::move(value);
    modified_ = true;
    notify(DataSetEvent::RecordChanged);
}

QVariant ClientDataSet::ValueAt(int row, int field) const
{
    // Reads stored values only, ignoring an edit buffer; out-of-range row or field gives null.
    if (row < 0 || row >= int(view_.size()) || field < 0 || field >= int(fields_.size()))
        return nullValue();
    return view_[size_t(row)]->values[size_t(field)];
}

// ---------------------------------------------------------------------------------------
// Editing

void ClientDataSet::setState(DataSetState state)
{
    state_ = state;
    notify(DataSetEvent::StateChanged);
}

void ClientDataSet::CheckBrowseMode()
{
    // Leaving edit mode posts when any value was set, and otherwise cancels. A failing Post throws
    // and leaves the edit open.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void ClientDataSet::Edit()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    // Editing an empty view starts an insert instead.
    if (view_.empty()) {
        Insert();
        return;
    }
    checkCanModify();
    runHook(BeforeEdit);
    editRec_ = view_[size_t(cur_)];
    // The buffer is a copy, so the record is untouched until Post.
    buffer_ = editRec_->values.toVector();
    modified_ = false;
    setState(DataSetState::Edit);
}

void ClientDataSet::Insert()
{
    insertRecord(false);
}

void ClientDataSet::Append()
{
    insertRecord(true);
}

void ClientDataSet::insertRecord(bool append)
{
    checkActive();
    CheckBrowseMode();
    checkCanModify();
    runHook(BeforeInsert);
    // Insert places the new record before the current one in rows_, and Append at the end; its
    // visible place is still decided by the sort order when posted.
    insertBefore_ = (append || view_.empty()) ? nullptr : view_[size_t(cur_)];
    buffer_.assign(fields_.size(), QVariant());
    editRec_ = nullptr;
    modified_ = false;
    setState(DataSetState::Insert);
    try {
        runHook(OnNewRecord);
    } catch (...) {
        // A failing OnNewRecord hook undoes the insert before the error goes on.
        Cancel();
        throw;
    }
    runHook(AfterInsert);
    doScroll(true);
}

void ClientDataSet::checkRequired() const
{
    for (int i = 0; i < structure_.Count(); ++i) {
        // Every required field must be non-null in the buffer: a required "Nome" left empty throws
        // naming "Nome".
        if (structure_[i].required && dataset::isNull(buffer_[size_t(i)]))
            throw DataSetError(QStringLiteral("Campo '%1' deve ter um valor").arg(structure_[i].name));
    }
}

void ClientDataSet::Post()
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Bound controls write their pending values into the buffer before anything checks them.
    UpdateRecord();
    runHook(BeforePost);
    try {
        checkRequired();
    } catch (const std::exception &e) {
        // OnPostError may return Abort, which calls Abort(); otherwise the error goes on with the
        // edit still open.
        if (OnPostError && OnPostError(*this, e) == DataSetErrorAction::Abort)
            Abort();
        throw;
    }

    Record *rec = nullptr;
    if (state_ == DataSetState::Edit) {
        rec = editRec_;
        // A post that changes nothing leaves the record and the change log untouched.
        bool changed = false;
        for (size_t i = 0; i < buffer_.size() && !changed; ++i)
            changed = !dataset::same(buffer_[i], rec->values[i]);
        if (changed) {
            // Only the first change saves the original and takes a sequence number. Later edits
            // keep that first original, and an inserted record stays Inserted.
            if (rec->status == DataSetUpdateStatus::Unmodified) {
                rec->original = rec->values;
                rec->status = DataSetUpdateStatus::Modified;
                rec->changeSeq = nextChangeSeq_++;
            }
            rec->values = DataSetRow(buffer_);
        }
    } else {
        auto created = std::make_unique<Record>();
        created->values = DataSetRow(buffer_);
        created->status = DataSetUpdateStatus::Inserted;
        created->id = nextId_++;
        created->changeSeq = nextChangeSeq_++;
        rec = created.get();
        // The new record goes before insertBefore_'s current place in rows_, or to the end.
        insertIntoRows(std::move(created), insertBefore_ ? insertBefore_->pos : rows_.size());
    }
    buffer_.clear();
    editRec_ = insertBefore_ = nullptr;
    modified_ = false;
    const bool novo = state_ == DataSetState::Insert;
    setState(DataSetState::Browse);
    // An edited record is taken out of the view and placed again by sort order; a new one is not
    // searched for, since it was never there.
    repositionRecord(rec, !novo);
    notify(DataSetEvent::DataChanged);
    runHook(AfterPost);
}

void ClientDataSet::Cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Nothing was written to any record, so dropping the buffer is enough.
    buffer_.clear();
    editRec_ = insertBefore_ = nullptr;
    modified_ = false;
    setState(DataSetState::Browse);
    notify(DataSetEvent::RecordChanged);
}

void ClientDataSet::Delete()
{
    checkActive();
    // Deleting during an insert just drops the unposted record.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw DataSetError(QStringLiteral("Não é possível executar esta operação em um dataset vazio"));
    checkCanModify();
    runHook(BeforeDelete);
    if (state_ == DataSetState::Edit)
        Cancel();
    Record *rec = view_[size_t(cur_)];
    // An inserted record is removed entirely; any other is marked Deleted and hidden but kept in
    // rows_ for ApplyUpdates.
    if (rec->status == DataSetUpdateStatus::Inserted) {
        eraseFromRows(rec);  // never reached the database: nothing to log
    } else {
        rec->status = DataSetUpdateStatus::Deleted;
        rec->changeSeq = nextChangeSeq_++;
        removeFromView(rec);
    }
    bof_ = eof_ = view_.empty();
    notify(DataSetEvent::DataChanged);
    runHook(AfterDelete);
    doScroll(true);
}

// ---------------------------------------------------------------------------------------
// Change log

int ClientDataSet::ChangeCount() const
{
    // Counts every changed record in rows_, including deleted and hidden ones that are not in the
    // view.
    return int(std::count_if(rows_.begin(), rows_.end(), [](const std::unique_ptr<Record> &r) {
        return r->status != DataSetUpdateStatus::Unmodified;
    }));
}

DataSetUpdateStatus ClientDataSet::UpdateStatus() const
{
    if (state_ == DataSetState::Insert)
        return DataSetUpdateStatus::Inserted;
    if (Record *r = currentRecord())
        return r->status;
    return DataSetUpdateStatus::Unmodified;
}

// Reverting and merging mark records that leave the store; purgeDead removes them in one pass.
void ClientDataSet::revertRecord(Record *rec)
{
    // Records return to their state as read. Modified and deleted ones take back their saved
    // original values; deleted ones come back into view on the next rebuild.
    if (rec->status == DataSetUpdateStatus::Unmodified)
        return;
    // An inserted record never was in the database; a hidden one was kept only for its change.
    if (rec->status == DataSetUpdateStatus::Inserted || rec->outside) {
        rec->dead = true;
        return;
    }
    if (!rec->original.empty())
        rec->values = std::move(rec->original);
    rec->original.clear();
    rec->status = DataSetUpdateStatus::Unmodified;
}

void ClientDataSet::mergeRecord(Record *rec)
{
    // Accepts the changes: deleted and hidden records go, and the others keep their current values
    // as the new baseline.
    if (rec->status == DataSetUpdateStatus::Deleted || rec->outside) {
        rec->dead = true;
        return;
    }
    rec->original.clear();
    rec->status = DataSetUpdateStatus::Unmodified;
}

// Compacts view_ in place, then removes the dead records from rows_ and renumbers them. A dead
// current record hands over to the next survivor. Example: view A,B,C with B current and dead
// gives A,C with C current; with C current and dead, the clamp lands on B.
void ClientDataSet::purgeDead()
{
    Record *cur = (cur_ >= 0 && cur_ < int(view_.size())) ? view_[size_t(cur_)] : nullptr;
    int kept = 0;
    int newCur = -1;
    for (size_t i = 0; i < view_.size(); ++i) {
        Record *r = view_[i];
        if (r == cur)
            newCur = kept;  // a purged current record hands over to the next one
        if (!r->dead)
            view_[size_t(kept++)] = r;
    }
    view_.resize(size_t(kept));
    cur_ = view_.empty() ? -1 : std::min(newCur < 0 ? 0 : newCur, kept - 1);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const std::unique_ptr<Record> &r) { return r->dead; }),
                rows_.end());
    renumberRows(0);
    if (view_.empty())
        bof_ = eof_ = true;
}

void ClientDataSet::CancelUpdates()
{
    checkActive();
    // The edit is cancelled first, so the current record is a stored one or null.
    Cancel();
    Record *keep = currentRecord();
    for (auto &r : rows_)
        revertRecord(r.get());
    if (keep && keep->dead)
        keep = nullptr;
    purgeDead();
    // The view is rebuilt because reverted values may reorder or refilter records, and deleted
    // ones return.
    rebuildView(keep);
}

void ClientDataSet::MergeChangeLog()
{
    checkActive();
    for (auto &r : rows_)
        mergeRecord(r.get());
    // Values do not change, so removing the dead records is enough; the order and filter still
    // hold.
    purgeDead();
}

int ClientDataSet::ApplyUpdates(int maxErrors)
{
    checkActive();
    CheckBrowseMode();
    if (!provider_)
        throw DataSetError(QStringLiteral("O dataset não tem provedor para aplicar as alterações"));
    lastApplyError_.clear();
    // With nothing pending the provider is not called and 0 is returned; otherwise the provider's
    // result is.
    if (ChangeCount() == 0)
        return 0;
    return provider_->applyUpdates(*this, maxErrors);
}

// ---------------------------------------------------------------------------------------
// The view: visible records in order

void ClientDataSet::renumberRows(size_t from)
{
    // pos must equal the index in rows_: Post inserts at it and lessInView uses it as a tie-break.
    for (size_t i = from; i < rows_.size(); ++i)
        rows_[i]->pos = i;
}

void ClientDataSet::insertIntoRows(std::unique_ptr<Record> rec, size_t at)
{
    // A position past the end appends.
    at = std::min(at, rows_.size());
    rows_.insert(rows_.begin() + std::ptrdiff_t(at), std::move(rec));
    renumberRows(at);
}

void ClientDataSet::eraseFromRows(Record *rec)
{
    // The record is taken out of the view while its pointer is still valid; erasing it from rows_
    // destroys it.
    removeFromView(rec);
    const size_t at = rec->pos;
    rows_.erase(rows_.begin() + std::ptrdiff_t(at));
    renumberRows(at);
}

// Removes a record from the view and keeps the cursor on the same record where possible. Removing
// one before the cursor shifts it down, so view A,B,C with C current, removing A, leaves C current
// at index 1. Removing the current record lands on the next one, or on the last when it was at the
// end.
void ClientDataSet::removeFromView(Record *rec)
{
    int idx = -1;
    if (cur_ >= 0 && cur_ < int(view_.size()) && view_[size_t(cur_)] == rec) {
        idx = cur_;
    } else {
        auto it = std::find(view_.begin(), view_.end(), rec);
        if (it != view_.end())
            idx = int(it - view_.begin());
    }
    if (idx < 0)
        return;
    view_.erase(view_.begin() + idx);
    if (idx < cur_)
        --cur_;
    if (cur_ >= int(view_.size()))
        cur_ = int(view_.size()) - 1;
}

int ClientDataSet::compareKey(const SortKey &k, const QVariant &a, const QVariant &b) const
{
    const int c = dataset::compare(a, b, structure_[k.field].type, k.caseInsensitive);
    return k.descending ? -c : c;
}

int ClientDataSet::compareKeys(const Record *a, const Record *b) const
{
    for (const SortKey &k : sortKeys_) {
        if (const int c = compareKey(k, a->values[size_t(k.field)], b->values[size_t(k.field)]))
            return c;
    }
    return 0;
}

// Ties are broken by pos, giving the same order as the stable sort of rows_ in rebuildView, as the
// binary search in repositionRecord needs.
bool ClientDataSet::lessInView(const Record *a, const Record *b) const
{
    int c = compareKeys(a, b);
    if (c != 0)
        return c < 0;
    return a->pos < b->pos;
}

void ClientDataSet::compileFilter()
{
    // Parses at most once; each change of text, options or structure drops the compiled expression
    // so it is parsed again here.
    if (!filterExpr_ && !filterText_.trimmed().isEmpty())
        filterExpr_ = DataSetFilterExpr::parse(filterText_, structure_, filterOptions_);
}

bool ClientDataSet::passesFilter(Record *rec)
{
    if (!filtered_)
        return true;
    if (filterExpr_ && !filterExpr_->matches(rec->values))
        return false;
    if (OnFilterRecord) {
        struct Guard {
            Record *&slot;
            ~Guard() { slot = nullptr; }
        } guard{filterRec_};
        filterRec_ = rec;
        return OnFilterRecord(*this);
    }
    return true;
}

// Refills the view from rows_ with the visible records, sorted. The cursor goes to keep when keep
// is still visible, otherwise to the first record.
void ClientDataSet::rebuildView(Record *keep)
{
    if (filtered_)
        compileFilter();
    view_.clear();
    view_.reserve(rows_.size());
    for (auto &r : rows_) {
        if (r->status != DataSetUpdateStatus::Deleted && !r->outside && passesFilter(r.get()))
            view_.push_back(r.get());
    }
    if (!sortKeys_.empty()) {
        // A query's rows mostly come in the order asked of the index already: one look over
        // them then spares the sort (which, stable, keeps them as they are anyway).
        const auto menor = [this](const Record *a, const Record *b) { return compareKeys(a, b) < 0; };
        if (!std::is_sorted(view_.begin(), view_.end(), menor))
            sortView();
    }
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    if (keep) {
        auto it = std::find(view_.begin(), view_.end(), keep);
        if (it != view_.end()) {
            cur_ = int(it - view_.begin());
            bof_ = false;
        }
    }
    eof_ = view_.empty();
    notify(DataSetEvent::DataChanged);
}

// Sorts an index permutation over a flat n×k array of keys, then rebuilds view_ from it. The
// stable sort keeps records with equal keys in their previous view order.
void ClientDataSet::sortView()
{
    // Each key value is taken out of its packed record once, not at every comparison (a sort
    // compares each record some twenty times over).
    const size_t k = sortKeys_.size();
    const size_t n = view_.size();
    std::vector<QVariant> chaves(n * k);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < k; ++j)
            chaves[i * k + j] = view_[i]->values[size_t(sortKeys_[j].field)];
    }
    std::vector<size_t> ordem(n);
    std::iota(ordem.begin(), ordem.end(), size_t(0));
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            if (const int c = compareKey(sortKeys_[j], chaves[a * k + j], chaves[b * k + j]))
                return c < 0;
        }
        return false;
    });
    // The copied keys are freed before the reordered view is built.
    chaves = {};
    std::vector<Record *> ordenada(n);
    for (size_t i = 0; i < n; ++i)
        ordenada[i] = view_[ordem[i]];
    view_ = std::move(ordenada);
}

void ClientDataSet::repositionRecord(Record *rec, bool inView)
{
    // Looking for a record that is not there walks the whole view: posting each of many
    // appended records would grow with the square of their number.
    if (inView)
        removeFromView(rec);
    // The binary search assumes the view is already in lessInView order. A record that fails the
    // filter is left out, and the cursor stays where removeFromView left it.
    if (rec->status != DataSetUpdateStatus::Deleted && !rec->outside && passesFilter(rec)) {
        auto it = std::lower_bound(view_.begin(), view_.end(), rec,
                                   [this](const Record *a, const Record *b) { return lessInView(a, b); });
        auto placed = view_.insert(it, rec);
        cur_ = int(placed - view_.begin());
    }
    bof_ = eof_ = view_.empty();
}

// A named index wins over field names. Its option flags apply to every field, while descFields and
// caseInsFields mark single fields. With neither set there are no keys and the view keeps rows_
// order. A missing index or field throws before sortKeys_ changes.
void ClientDataSet::applySortKeys()
{
    std::vector<SortKey> keys;
    QStringList fields, desc, caseIns;
    int options = 0;
    if (!indexName_.isEmpty()) {
        const DataSetIndexDef *def = FindIndexDef(indexName_);
        if (!def)
            throw DataSetError(QStringLiteral("Índice '%1' não encontrado").arg(indexName_));
        fields = splitFieldList(def->fields);
        desc = splitFieldList(def->descFields);
        caseIns = splitFieldList(def->caseInsFields);
        options = def->options;
    } else {
        fields = splitFieldList(indexFieldNames_);
    }
    for (const QString &f : fields) {
        int idx = structure_.IndexOf(f);
        if (idx < 0)
            throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(f));
        keys.push_back({idx, (options & IndexDescending) || containsName(desc, f),
                        (options & IndexCaseInsensitive) || containsName(caseIns, f)});
    }
    sortKeys_ = std::move(keys);
}

// ---------------------------------------------------------------------------------------
// Filter and indexes

void ClientDataSet::SetFilter(const QString &expression)
{
    std::unique_ptr<DataSetFilterExpr> parsed;
    // Parsing happens before anything changes, so a bad expression throws with the old filter
    // intact. Without a structure, parsing waits for compileFilter.
    if (structure_.Count() > 0 && !expression.trimmed().isEmpty())
        parsed = DataSetFilterExpr::parse(expression, structure_, filterOptions_);
    if (Active() && filtered_)
        CheckBrowseMode();
    filterText_ = expression;
    filterExpr_ = std::move(parsed);
    if (Active() && filtered_)
        rebuildView(nullptr);
}

void ClientDataSet::SetFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    if (Active()) {
        CheckBrowseMode();
        // Compiling before setting filtered_ means a bad expression throws while the dataset is
        // still unfiltered.
        if (filtered)
            compileFilter();
    }
    filtered_ = filtered;
    if (Active())
        rebuildView(nullptr);
}

void ClientDataSet::SetFilterOptions(int options)
{
    if (options == filterOptions_)
        return;
    filterOptions_ = options;
    // The compiled expression depended on the options; rebuildView compiles it again.
    filterExpr_.reset();
    if (Active() && filtered_) {
        CheckBrowseMode();
        rebuildView(nullptr);
    }
}

void ClientDataSet::changeOrder(const QString &indexName, const QString &fieldNames)
{
    if (Active())
        CheckBrowseMode();
    const QString oldFields = indexFieldNames_, oldName = indexName_;
    indexName_ = indexName;
    indexFieldNames_ = fieldNames;
    if (!Active())
        return;
    // A failing order puts both names back; the sort keys were not yet replaced.
    try {
        applySortKeys();
    } catch (...) {
        indexFieldNames_ = oldFields;
        indexName_ = oldName;
        throw;
    }
    // The cursor stays on the same record in its new place.
    rebuildView(currentRecord());
}

void ClientDataSet::SetIndexFieldNames(const QString &fields)
{
    // Ordering by field names clears any named index.
    changeOrder(QString(), fields);
}

void ClientDataSet::SetIndexName(const QString &name)
{
    // An empty name is always accepted and clears the index order.
    if (!name.isEmpty() && !FindIndexDef(name))
        throw DataSetError(QStringLiteral("Índice '%1' não encontrado").arg(name));
    changeOrder(name, QString());
}

const DataSetIndexDef *ClientDataSet::FindIndexDef(const QString &name) const
{
    for (const DataSetIndexDef &d : indexDefs_) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

void ClientDataSet::AddIndex(const QString &name, const QString &fields, int options, const QString &descFields,
                             const QString &caseInsFields)
{
    if (FindIndexDef(name))
        throw DataSetError(QStringLiteral("Índice '%1' já existe").arg(name));
    indexDefs_.push_back({name, fields, options, descFields, caseInsFields});
}

void ClientDataSet::DeleteIndex(const QString &name)
{
    auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(), [&](const DataSetIndexDef &d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == indexDefs_.end())
        throw DataSetError(QStringLiteral("Índice '%1' não encontrado").arg(name));
    const bool selected = indexName_.compare(name, Qt::CaseInsensitive) == 0;
    indexDefs_.erase(it);
    // Deleting the index in use falls back to no named order.
    if (selected)
        SetIndexName(QString());
}

void ClientDataSet::ClearIndexDefs()
{
    const bool hadIndex = !indexName_.isEmpty();
    indexDefs_.clear();
    if (hadIndex)
        SetIndexName(QString());
}

// ---------------------------------------------------------------------------------------
// Listeners

int ClientDataSet::AddListener(std::function<void(DataSetEvent)> listener)
{
    // Listeners and update handlers draw from one counter, so an id never names an entry in both
    // lists.
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ClientDataSet::RemoveListener(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto &l) { return l.first == id; }),
                     listeners_.end());
}

int ClientDataSet::AddUpdateRecordHandler(std::function<void(ClientDataSet &)> handler)
{
    int id = nextListenerId_++;
    updateRecordHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void ClientDataSet::RemoveUpdateRecordHandler(int id)
{
    updateRecordHandlers_.erase(std::remove_if(updateRecordHandlers_.begin(), updateRecordHandlers_.end(),
                                               [id](const auto &h) { return h.first == id; }),
                                updateRecordHandlers_.end());
}

void ClientDataSet::UpdateRecord()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // By id: a handler may unbind a control (and so remove a handler) while it writes.
    std::vector<int> ids;
    for (const auto &h : updateRecordHandlers_)
        ids.push_back(h.first);
    for (int id : ids) {
        auto it = std::find_if(updateRecordHandlers_.begin(), updateRecordHandlers_.end(),
                               [id](const auto &h) { return h.first == id; });
        if (it != updateRecordHandlers_.end()) {
            const std::function<void(ClientDataSet &)> handler = it->second;
            handler(*this);
        }
    }
}

void ClientDataSet::EnableControls()
{
    // Events held back while disableCount_ was above zero are replaced by a single DataChanged
    // when it returns to zero; a call at zero does nothing.
    if (disableCount_ > 0 && --disableCount_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        notify(DataSetEvent::DataChanged);
    }
}

void ClientDataSet::notify(DataSetEvent event)
{
    if (listeners_.empty())
        return;
    // While controls are disabled no event is sent; only the fact that one happened is remembered.
    if (disableCount_ > 0) {
        pendingNotify_ = true;
        return;
    }
    for (auto &l : listeners_)
        l.second(event);
}
