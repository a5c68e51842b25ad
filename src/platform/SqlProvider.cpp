/*
 * Reads a query's rows into a ClientDataSet and writes the dataset's logged changes back to one
 * table through an fb::Connection. fetchInto opens the connection when needed, picks a
 * transaction, binds the statement's named markers from the dataset's Params, and builds the field
 * definitions from the statement's columns and the update table's catalogue entry before loading
 * the rows. applyUpdates works out which fields are columns of the update table, which of them may
 * be written, and how a record is found again: by a row id field, by the primary key, or by all of
 * its non-blob values. It then runs INSERT, UPDATE and DELETE statements in the order the changes
 * were made, through a StatementCache in one transaction. Finally it commits or rolls back by the
 * error limit, merges the applied records and hands each failure to OnReconcileError. QuoteName
 * and catalogName keep names in the forms that SQL text and the catalogue need.
 */
#include "SqlProvider.h"

#include "DataSetValue.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <unordered_map>

namespace {

// Float and Double both become Float, and Numeric becomes BCD; the size and scale of a BCD field
// are set by the caller.
DataSetFieldType fieldTypeOf(const fb::ColumnInfo &c)
{
    switch (c.type) {
    case fb::FieldType::String: return DataSetFieldType::String;
    case fb::FieldType::Integer: return DataSetFieldType::Integer;
    case fb::FieldType::BigInt: return DataSetFieldType::LargeInt;
    case fb::FieldType::SmallInt: return DataSetFieldType::SmallInt;
    case fb::FieldType::Float:
    case fb::FieldType::Double: return DataSetFieldType::Float;
    case fb::FieldType::Numeric: return DataSetFieldType::BCD;
    case fb::FieldType::Date: return DataSetFieldType::Date;
    case fb::FieldType::Time: return DataSetFieldType::Time;
    case fb::FieldType::Timestamp: return DataSetFieldType::DateTime;
    case fb::FieldType::Blob: return DataSetFieldType::Blob;
    case fb::FieldType::Boolean: return DataSetFieldType::Boolean;
    }
    // Reached only for an fb::FieldType value that the switch does not list.
    return DataSetFieldType::String;
}

// Names as the catalogue stores them: unquoted names in upper case.
QString catalogName(const QString &name)
{
    // Unlike QuoteName's pattern, this one admits lower case, because it runs before upper-casing.
    // Examples: ` cliente ` becomes CLIENTE; `"Nome"` becomes Nome, with its case kept; `"a""b"`
    // becomes a"b; `a-b` fails the pattern and is kept as given (trimmed).
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    QString n = name.trimmed();
    // The size test keeps a lone `"` from being read as a quoted empty name.
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        return n.mid(1, n.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return plain.match(n).hasMatch() ? n.toUpper() : n;
}

// Matches relation and column names against catalogue names regardless of case, so two quoted
// names that differ only in case compare equal here.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Statements prepared once per apply and run again for each row of the same shape.
class StatementCache {
public:
    // With tx null, the statements are prepared on the connection and run in its current
    // transaction. applyUpdates clears the cache before it commits or rolls back.
    StatementCache(fb::Connection &conn, fb::Transaction *tx) : conn_(conn), tx_(tx) {}

    // Keyed by the exact SQL text, so a second request with the same text returns the statement
    // already prepared, and the caller rebinds every parameter. The reference stays valid until
    // clear(), because each statement sits behind a unique_ptr that a rehash does not move.
    fb::Statement &get(const QString &sql)
    {
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            auto st = tx_ ? std::make_unique<fb::Statement>(*tx_, sql) : std::make_unique<fb::Statement>(conn_, sql);
            it = cache_.emplace(sql, std::move(st)).first;
        }
        return *it->second;
    }
    void clear() { cache_.clear(); }

private:
    // Held by reference: the connection must outlive the cache.
    fb::Connection &conn_;
    fb::Transaction *tx_;
    std::unordered_map<QString, std::unique_ptr<fb::Statement>> cache_;
};

}  // namespace

// Only the reference is kept; the connection is opened lazily by PrimaryKey and fetchInto.
SqlProvider::SqlProvider(fb::Connection &conn) : conn_(conn)
{
}

// A name stays bare only when it is upper-case letters, digits, _ and $ starting with a letter,
// and is not in the reserved set. Otherwise it is wrapped in double quotes with inner quotes
// doubled. Examples: CLIENTE stays CLIENTE; Cliente becomes "Cliente"; ORDER becomes "ORDER"; a"b
// becomes "a""b". The name is not trimmed.
QString SqlProvider::QuoteName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    static const QSet<QString> reserved = {
        QStringLiteral("ADD"), QStringLiteral("ADMIN"), QStringLiteral("ALL"), QStringLiteral("ALTER"),
        QStringLiteral("AND"), QStringLiteral("ANY"), QStringLiteral("AS"), QStringLiteral("AT"),
        QStringLiteral("AVG"), QStringLiteral("BEGIN"), QStringLiteral("BETWEEN"), QStringLiteral("BIGINT"),
        QStringLiteral("BIT_LENGTH"), QStringLiteral("BLOB"), QStringLiteral("BOOLEAN"), QStringLiteral("BOTH"),
        QStringLiteral("BY"), QStringLiteral("CASE"), QStringLiteral("CAST"), QStringLiteral("CHAR"),
        QStringLiteral("CHAR_LENGTH"), QStringLiteral("CHARACTER"), QStringLiteral("CHARACTER_LENGTH"),
        QStringLiteral("CHECK"), QStringLiteral("CLOSE"), QStringLiteral("COLLATE"), QStringLiteral("COLUMN"),
        QStringLiteral("COMMIT"), QStringLiteral("CONNECT"), QStringLiteral("CONSTRAINT"), QStringLiteral("CORR"),
        QStringLiteral("COUNT"), QStringLiteral("CREATE"), QStringLiteral("CROSS"), QStringLiteral("CURRENT"),
        QStringLiteral("CURRENT_CONNECTION"), QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_ROLE"),
        QStringLiteral("CURRENT_TIME"), QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("CURRENT_TRANSACTION"),
        QStringLiteral("CURRENT_USER"), QStringLiteral("CURSOR"), QStringLiteral("DATE"), QStringLiteral("DAY"),
        QStringLiteral("DEC"), QStringLiteral("DECIMAL"), QStringLiteral("DECLARE"), QStringLiteral("DEFAULT"),
        QStringLiteral("DELETE"), QStringLiteral("DELETING"), QStringLiteral("DETERMINISTIC"),
        QStringLiteral("DISCONNECT"), QStringLiteral("DISTINCT"), QStringLiteral("DOUBLE"), QStringLiteral("DROP"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("ESCAPE"), QStringLiteral("EXECUTE"),
        QStringLiteral("EXISTS"), QStringLiteral("EXTERNAL"), QStringLiteral("EXTRACT"), QStringLiteral("FALSE"),
        QStringLiteral("FETCH"), QStringLiteral("FILTER"), QStringLiteral("FLOAT"), QStringLiteral("FOR"),
        QStringLiteral("FOREIGN"), QStringLiteral("FROM"), QStringLiteral("FULL"), QStringLiteral("FUNCTION"),
        QStringLiteral("GDSCODE"), QStringLiteral("GLOBAL"), QStringLiteral("GRANT"), QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("HOUR"), QStringLiteral("IN"), QStringLiteral("INDEX"),
        QStringLiteral("INNER"), QStringLiteral("INSENSITIVE"), QStringLiteral("INSERT"), QStringLiteral("INSERTING"),
        QStringLiteral("INT"), QStringLiteral("INTEGER"), QStringLiteral("INTO"), QStringLiteral("IS"),
        QStringLiteral("JOIN"), QStringLiteral("LEADING"), QStringLiteral("LEFT"), QStringLiteral("LIKE"),
        QStringLiteral("LONG"), QStringLiteral("LOWER"), QStringLiteral("MAX"), QStringLiteral("MERGE"),
        QStringLiteral("MIN"), QStringLiteral("MINUTE"), QStringLiteral("MONTH"), QStringLiteral("NATIONAL"),
        QStringLiteral("NATURAL"), QStringLiteral("NCHAR"), QStringLiteral("NO"), QStringLiteral("NOT"),
        QStringLiteral("NULL"), QStringLiteral("NUMERIC"), QStringLiteral("OCTET_LENGTH"), QStringLiteral("OF"),
        QStringLiteral("OFFSET"), QStringLiteral("ON"), QStringLiteral("ONLY"), QStringLiteral("OPEN"),
        QStringLiteral("OR"), QStringLiteral("ORDER"), QStringLiteral("OUTER"), QStringLiteral("OVER"),
        QStringLiteral("PARAMETER"), QStringLiteral("PLAN"), QStringLiteral("POSITION"),
        QStringLiteral("POST_EVENT"), QStringLiteral("PRECISION"), QStringLiteral("PRIMARY"),
        QStringLiteral("PROCEDURE"), QStringLiteral("REAL"), QStringLiteral("RECORD_VERSION"),
        QStringLiteral("RECREATE"), QStringLiteral("RECURSIVE"), QStringLiteral("REFERENCES"),
        QStringLiteral("RELEASE"), QStringLiteral("RETURN"), QStringLiteral("RETURNING_VALUES"),
        QStringLiteral("RETURNS"), QStringLiteral("REVOKE"), QStringLiteral("RIGHT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("ROW"), QStringLiteral("ROWS"), QStringLiteral("ROW_COUNT"), QStringLiteral("SAVEPOINT"),
        QStringLiteral("SCROLL"), QStringLiteral("SECOND"), QStringLiteral("SELECT"), QStringLiteral("SENSITIVE"),
        QStringLiteral("SET"), QStringLiteral("SIMILAR"), QStringLiteral("SMALLINT"), QStringLiteral("SOME"),
        QStringLiteral("SQLCODE"), QStringLiteral("SQLSTATE"), QStringLiteral("START"), QStringLiteral("SUM"),
        QStringLiteral("TABLE"), QStringLiteral("THEN"), QStringLiteral("TIME"), QStringLiteral("TIMESTAMP"),
        QStringLiteral("TO"), QStringLiteral("TRAILING"), QStringLiteral("TRIGGER"), QStringLiteral("TRIM"),
        QStringLiteral("TRUE"), QStringLiteral("UNION"), QStringLiteral("UNIQUE"), QStringLiteral("UNKNOWN"),
        QStringLiteral("UPDATE"), QStringLiteral("UPDATING"), QStringLiteral("UPPER"), QStringLiteral("USER"),
        QStringLiteral("USING"), QStringLiteral("VALUE"), QStringLiteral("VALUES"), QStringLiteral("VARCHAR"),
        QStringLiteral("VARIABLE"), QStringLiteral("VARYING"), QStringLiteral("VIEW"), QStringLiteral("WHEN"),
        QStringLiteral("WHERE"), QStringLiteral("WHILE"), QStringLiteral("WITH"), QStringLiteral("YEAR")};
    if (plain.match(name).hasMatch() && !reserved.contains(name))
        return name;
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Normalises the table name as the catalogue stores it, so `cliente` and `"CLIENTE"` find the same
// entry.
QStringList SqlProvider::PrimaryKey(const QString &table)
{
    if (!conn_.connected())
        conn_.open();
    return tableInfo(catalogName(table)).key;
}

// The returned reference belongs to the connection; no check is made here that the connection is
// open.
const fb::TableCatalog &SqlProvider::tableInfo(const QString &table)
{
    return conn_.catalog(table);
}

// The steps run in order: check the command text, open the connection, choose the transaction,
// bind parameters, execute, define the fields, load the rows, and commit the short transaction if
// one was made.
void SqlProvider::fetchInto(ClientDataSet &ds)
{
    if (ds.CommandText().trimmed().isEmpty())
        throw DataSetError(QStringLiteral("O dataset não tem texto de comando"));
    if (!conn_.connected())
        conn_.open();

    // Without a transaction of the connection's, the rows are read in its reading transaction
    // when one is open, else in a short read-only one.
    std::unique_ptr<fb::Transaction> tx;
    // tx is set only in the third branch, and only that transaction is committed at the end.
    std::unique_ptr<fb::Statement> st;
    if (conn_.inTransaction()) {
        st = std::make_unique<fb::Statement>(conn_, ds.CommandText());
    } else if (fb::Transaction *leitura = conn_.readingTransaction()) {
        st = std::make_unique<fb::Statement>(*leitura, ds.CommandText());
    } else {
        tx = std::make_unique<fb::Transaction>(conn_, fb::Isolation::ReadCommitted, fb::Access::ReadOnly);
        st = std::make_unique<fb::Statement>(*tx, ds.CommandText());
    }
    // Markers are bound by position i, each looked up by name in the dataset's Params. A marker
    // without a name, or one with no parameter, throws before anything runs.
    const QStringList markers = st->paramNames();
    for (int i = 0; i < markers.size(); ++i) {
        const SqlParam *p = ds.Params().FindParam(markers[i]);
        if (markers[i].isEmpty() || !p)
            throw DataSetError(QStringLiteral("Parâmetro '%1' sem valor").arg(markers[i]));
        st->setParam(i, p->value());
    }
    st->execute();

    // An explicit update table wins; otherwise the relation of the first column is used. Example:
    // `SELECT c.ID, p.NOME FROM CLIENTE c JOIN PESSOA p ...` gives CLIENTE. A statement with no
    // columns gives an empty name.
    const QString updateTable = !updateTable_.isEmpty() ? catalogName(updateTable_)
                                : st->columnCount() > 0 ? st->column(0).relation
                                                        : QString();
    // The catalogue, not the statement, tells which columns must have a value and which are
    // computed; read-only providers never write, so they skip the look-up.
    const fb::TableCatalog noInfo;
    // With the empty catalogue, every look-up below finds nothing, so no field is marked computed,
    // required or Memo from the catalogue.
    const fb::TableCatalog &info = (readOnly_ || updateTable.isEmpty()) ? noInfo : tableInfo(updateTable);
    DataSetFieldDefs defs;
    for (const fb::ColumnInfo &c : st->columns()) {
        QString name = c.alias.isEmpty() ? c.name : c.alias;
        // Two columns of one name (a join without aliases) keep both, the second renamed.
        for (int n = 1; defs.IndexOf(name) >= 0; ++n)
            name = (c.alias.isEmpty() ? c.name : c.alias) + QLatin1Char('_') + QString::number(n);
        // Only String fields carry a size here; BCD gets its size just below.
        DataSetFieldDef &def = defs.Add(name, fieldTypeOf(c), c.type == fb::FieldType::String ? c.size : 0);
        // Only columns whose relation is the update table can be written, required, or read as
        // text blobs from the catalogue.
        const bool ofTable = !c.relation.isEmpty() && sameName(c.relation, updateTable);
        if (def.type == DataSetFieldType::BCD) {
            // The digits the column was declared with, where the catalog was read; else what
            // its storage holds.
            def.size = ofTable ? info.precision.value(c.name, 18) : 18;
            def.scale = c.scale;
        }
        def.originTable = c.relation;
        def.originColumn = c.name;
        if (ofTable && def.type == DataSetFieldType::Blob && info.textBlobs.contains(c.name))
            def.type = DataSetFieldType::Memo;
        // The exclusion list is checked against the dataset field name (after any renaming), while
        // the computed list is checked against the column name.
        def.inUpdate = ofTable && !excluded_.contains(name, Qt::CaseInsensitive) && !info.computed.contains(c.name);
        def.required = ofTable && info.required.contains(c.name);
    }
    // The structure is set before any row is appended, so the rows are stored under these
    // definitions.
    ds.setStructure(defs);

    const int n = st->columnCount();
    // Only Blob fields are collected; fields already made Memo from the catalogue are left out.
    std::vector<int> blobs;  // blobs the catalogue did not call text: the values tell
    for (int i = 0; i < n; ++i) {
        if (defs[i].type == DataSetFieldType::Blob)
            blobs.push_back(i);
    }
    // A text already in Latin-1 goes into the row as its bytes, not through a QString.
    std::vector<DataSetCell> cells(static_cast<size_t>(n));
    // cells is reused for every row. Each pass rewrites every cell: either latin1 is set and value
    // is cleared, or latin1 is nulled and value is set.
    while (st->next()) {
        for (int i = 0; i < n; ++i) {
            DataSetCell &c = cells[size_t(i)];
            if (st->latin1Text(i, c.latin1, c.latin1Size)) {
                c.value = QVariant();
            } else {
                c.latin1 = nullptr;
                c.value = st->value(i);
            }
        }
        // The column type does not tell text blobs from binary ones; the values do.
        for (auto it = blobs.begin(); it != blobs.end();) {
            const QVariant &v = cells[size_t(*it)].value;
            if (dataset::isNull(v)) {
                ++it;
                continue;
            }
            if (v.metaType().id() == QMetaType::QString)
                ds.structure_[*it].type = DataSetFieldType::Memo;
            it = blobs.erase(it);
        }
        ds.appendLoaded(cells);
    }
    // The statement is closed and destroyed before its own transaction commits.
    st->close();
    st.reset();
    if (tx)
        tx->commit();
}

// Returns the number of records that failed. A negative maxErrors means no limit; otherwise the
// loop stops once the failures exceed maxErrors.
int SqlProvider::applyUpdates(ClientDataSet &ds, int maxErrors)
{
    using Record = ClientDataSet::Record;
    if (readOnly_)
        throw DataSetError(QStringLiteral("O provedor é somente leitura: as alterações não podem ser gravadas"));
    const DataSetFieldDefs &defs = ds.structure_;

    // Without an explicit update table, the first field that has an originTable names it.
    QString table = catalogName(updateTable_);
    for (int i = 0; table.isEmpty() && i < defs.Count(); ++i)
        table = defs[i].originTable;
    if (table.isEmpty())
        throw DataSetError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));

    const fb::TableCatalog &info = tableInfo(table);

    // Columns of the update table; a dataset not read through a provider names them by field.
    bool anyOrigin = false;
    // When no field has an origin, every field is taken as a column of the update table, named by
    // catalogName of the field name.
    for (const DataSetFieldDef &d : defs)
        anyOrigin = anyOrigin || !d.originTable.isEmpty();
    // The row id field must be among the fields read; it is never written and never used as a
    // column.
    const int rowId = rowIdField_.isEmpty() ? -1 : defs.IndexOf(rowIdField_);
    if (!rowIdField_.isEmpty() && rowId < 0)
        throw DataSetError(QStringLiteral("O campo %1 não foi lido com os registros").arg(rowIdField_));
    std::vector<QString> column(size_t(defs.Count()));
    std::vector<int> writable, tableFields;
    // tableFields are the fields that may locate a record; writable is the subset marked inUpdate
    // and not excluded. Computed columns join neither list.
    for (int i = 0; i < defs.Count(); ++i) {
        const DataSetFieldDef &d = defs[i];
        if (i == rowId || (anyOrigin && !sameName(d.originTable, table)))
            continue;
        column[size_t(i)] = anyOrigin ? d.originColumn : catalogName(d.name);
        if (info.computed.contains(column[size_t(i)]))
            continue;
        tableFields.push_back(i);
        if (d.inUpdate && !excluded_.contains(d.name, Qt::CaseInsensitive))
            writable.push_back(i);
    }

    // The record is found by its primary key, or, when the table has none (or the query
    // left a key column out), by all its original values but blobs.
    std::vector<int> keyFields;
    const QStringList &pk = info.key;
    // The primary key is used only if every key column is among tableFields. Example: a key
    // (EMPRESA, CODIGO) with only CODIGO read leaves keyFields empty, so the code falls back to
    // all values.
    for (const QString &k : pk) {
        auto it = std::find_if(tableFields.begin(), tableFields.end(),
                               [&](int f) { return sameName(column[size_t(f)], k); });
        if (it == tableFields.end()) {
            keyFields.clear();
            break;
        }
        keyFields.push_back(*it);
    }
    // A row id field takes precedence over the primary key.
    if (rowId >= 0)
        keyFields.clear();
    const bool byKey = rowId >= 0 || !keyFields.empty();
    // The fallback match leaves out Blob and Memo fields.
    if (!byKey) {
        for (int f : tableFields) {
            DataSetFieldType t = defs[f].type;
            if (t != DataSetFieldType::Blob && t != DataSetFieldType::Memo)
                keyFields.push_back(f);
        }
    }
    // A table read with only blob columns, and with no key or row id, cannot be updated.
    if (keyFields.empty() && rowId < 0)
        throw DataSetError(QStringLiteral("Não há campos para localizar os registros da tabela %1").arg(table));

    std::vector<Record *> changes;
    for (auto &r : ds.rows_) {
        if (r->status != DataSetUpdateStatus::Unmodified)
            changes.push_back(r.get());
    }
    // Changes run in the order they were made, so a delete followed by an insert of the same key
    // reaches the table in that order.
    std::sort(changes.begin(), changes.end(), [](const Record *a, const Record *b) { return a->changeSeq < b->changeSeq; });

    // Inside the caller's transaction, tx stays null and the cache prepares its statements on the
    // connection.
    const bool ownTransaction = !conn_.inTransaction();
    std::unique_ptr<fb::Transaction> tx;
    if (ownTransaction)
        tx = std::make_unique<fb::Transaction>(conn_);
    StatementCache statements(conn_, tx.get());
    const QString tableSql = QuoteName(table);

    const QString notFound = QStringLiteral("Registro não encontrado ou alterado por outro usuário");
    // The where clause is built from original values, not current ones. Nulls become IS NULL and
    // take no parameter. Example: ID=5 and NOME null gives "ID = ? AND NOME IS NULL" with params
    // [5].
    auto whereClause = [&](const Record *rec, QVariantList &params) {
        QStringList parts;
        const DataSetRow &orig = rec->originalValues();
        if (rowId >= 0) {
            // A row read without its key (or inserted by another program) cannot be told
            // from its twins: it is not touched.
            if (dataset::isNull(orig[size_t(rowId)]))
                throw fb::DatabaseError(notFound, 0, 0, QString());
            params << orig[size_t(rowId)];
            return QStringLiteral("RDB$DB_KEY = ?");
        }
        for (int f : keyFields) {
            const QVariant &v = orig[size_t(f)];
            if (dataset::isNull(v)) {
                parts << QuoteName(column[size_t(f)]) + QLatin1String(" IS NULL");
            } else {
                parts << QuoteName(column[size_t(f)]) + QLatin1String(" = ?");
                params << v;
            }
        }
        return parts.join(QLatin1String(" AND "));
    };
    // Parameters are bound by position in the order of the ? markers in the SQL text. The
    // statement is returned so the caller can fetch rows or read rowsAffected.
    auto run = [&](const QString &sql, const QVariantList &params) -> fb::Statement & {
        fb::Statement &st = statements.get(sql);
        for (int i = 0; i < params.size(); ++i)
            st.setParam(i, params[i]);
        st.execute();
        return st;
    };
    // Found by all its values, a record may have twins; nothing is written unless exactly one matches.
    auto checkSingleRow = [&](const QString &where, const QVariantList &params) {
        if (byKey)
            return;
        const QString sql = QLatin1String("SELECT COUNT(*) FROM ") + tableSql + QLatin1String(" WHERE ") + where;
        fb::Statement &st = run(sql, params);
        long long count = st.next() ? st.value(0).toLongLong() : 0;
        st.close();
        if (count == 0)
            throw fb::DatabaseError(notFound, 0, 0, sql);
        if (count > 1)
            throw fb::DatabaseError(QStringLiteral("Mais de um registro igual na tabela %1: a alteração não pode "
                                                   "ser gravada").arg(table), 0, 0, sql);
    };

    std::vector<Record *> applied;
    std::vector<std::pair<Record *, fb::DatabaseError>> failures;
    for (Record *rec : changes) {
        try {
            QString sql;
            QVariantList params;
            // Null values are left out so the column defaults apply; if all are null, the
            // statement is INSERT ... DEFAULT VALUES.
            if (rec->status == DataSetUpdateStatus::Inserted) {
                QStringList cols, marks;
                for (int f : writable) {
                    const QVariant &v = rec->values[size_t(f)];
                    if (dataset::isNull(v))
                        continue;  // left to the column's default
                    cols << QuoteName(column[size_t(f)]);
                    marks << QStringLiteral("?");
                    params << v;
                }
                sql = cols.isEmpty() ? QLatin1String("INSERT INTO ") + tableSql + QLatin1String(" DEFAULT VALUES")
                                     : QLatin1String("INSERT INTO ") + tableSql + QLatin1String(" (")
                                           + cols.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
                                           + marks.join(QLatin1String(", ")) + QLatin1Char(')');
                // With a row id field, the new row's key is read back into the record's values, so
                // a later apply can find the inserted row.
                if (rowId >= 0) {
                    sql += QLatin1String(" RETURNING RDB$DB_KEY");
                    fb::Statement &st = run(sql, params);
                    if (st.next()) {
                        std::vector<QVariant> v = rec->values.toVector();
                        v[size_t(rowId)] = st.value(0);
                        rec->values = DataSetRow(v);
                    }
                    st.close();
                } else {
                    run(sql, params);
                }
            } else if (rec->status == DataSetUpdateStatus::Modified) {
                QStringList sets;
                // Only writable fields whose value differs from the original are set. If none
                // differ, no statement runs and the record still counts as applied.
                for (int f : writable) {
                    if (dataset::same(rec->values[size_t(f)], rec->original[size_t(f)]))
                        continue;
                    sets << QuoteName(column[size_t(f)]) + QLatin1String(" = ?");
                    params << rec->values[size_t(f)];
                }
                if (!sets.isEmpty()) {
                    QVariantList whereParams;
                    const QString where = whereClause(rec, whereParams);
                    checkSingleRow(where, whereParams);
                    sql = QLatin1String("UPDATE ") + tableSql + QLatin1String(" SET ")
                        + sets.join(QLatin1String(", ")) + QLatin1String(" WHERE ") + where;
                    // The SET parameters come before the WHERE parameters, as in the text. With a
                    // key, only a row whose key no longer matches counts as not found.
                    if (run(sql, params + whereParams).rowsAffected() == 0)
                        throw fb::DatabaseError(notFound, 0, 0, sql);
                }
            } else {
                const QString where = whereClause(rec, params);
                checkSingleRow(where, params);
                sql = QLatin1String("DELETE FROM ") + tableSql + QLatin1String(" WHERE ") + where;
                if (run(sql, params).rowsAffected() == 0)
                    throw fb::DatabaseError(notFound, 0, 0, sql);
            }
            // A record is added only after its statement succeeded.
            applied.push_back(rec);
        } catch (const fb::DatabaseError &e) {
            // Without a connection no other row can go either: that is the one error to report.
            if (e.connectionLost())
                throw;
            failures.emplace_back(rec, e);
            ds.lastApplyError_ = e.message();
            // Example: maxErrors 0 stops at the first failure; maxErrors 2 stops at the third.
            if (maxErrors >= 0 && int(failures.size()) > maxErrors)
                break;
        }
    }

    const int errors = int(failures.size());
    const bool withinLimit = maxErrors < 0 || errors <= maxErrors;
    bool keepApplied;
    // The cached statements are released before their transaction ends.
    statements.clear();
    if (ownTransaction) {
        if (withinLimit)
            tx->commit();
        else
            tx->rollback();
        keepApplied = withinLimit;
    } else {
        // The caller commits or rolls back; after a failure it is expected to roll back, so
        // the applied changes stay logged until an apply without failures.
        keepApplied = errors == 0 && !mergeAfterCommit_;
    }

    // The current record is captured before merges and reverts change the rows.
    Record *current = ds.currentRecord();
    if (keepApplied) {
        for (Record *rec : applied)
            ds.mergeRecord(rec);
    }
    bool reshaped = false;
    // Each failure is offered in turn. Abort stops the offers, Merge accepts the record as it is,
    // Cancel reverts it, and any other action leaves it logged.
    if (ds.OnReconcileError) {
        for (auto &[rec, error] : failures) {
            DataSetUpdateError info(rec->status, error, ds, rec);
            DataSetReconcileAction action = ds.OnReconcileError(ds, info);
            if (action == DataSetReconcileAction::Abort)
                break;
            if (action == DataSetReconcileAction::Merge) {
                ds.mergeRecord(rec);
                reshaped = true;
            } else if (action == DataSetReconcileAction::Cancel) {
                ds.revertRecord(rec);
                reshaped = true;
            }
        }
    }
    if (current && current->dead)
        current = nullptr;
    // The view is rebuilt only when reconciling changed records, keeping the current record if it
    // survived.
    ds.purgeDead();
    if (reshaped)
        ds.rebuildView(current);
    // The count includes failures that reconciling merged or cancelled.
    return errors;
}
