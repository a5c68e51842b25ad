// The provider between a client dataset and the database: it reads the dataset's command
// text into it and writes its cached changes back as INSERT, UPDATE and DELETE statements
// with bound parameters.
#pragma once

#include "ClientDataSet.h"
#include "FbDatabase.h"

#include <QHash>
#include <QStringList>

class SqlProvider {
public:
    explicit SqlProvider(fb::Connection &conn);

    fb::Connection &Connection() const { return conn_; }

    // The table changes are written to; by default the table of the first column read.
    void SetUpdateTableName(const QString &table) { updateTable_ = table; }
    const QString &UpdateTableName() const { return updateTable_; }

    // Fields never written back. Columns of other tables and expressions never are.
    void SetExcludedFields(const QStringList &fields) { excluded_ = fields; }
    const QStringList &ExcludedFields() const { return excluded_; }

    // The field that holds each row's RDB$DB_KEY (read with the rows, as "Select T.*,
    // T.RDB$DB_KEY from T T"): changes and deletions then address exactly that row, whatever
    // twins the table holds and whatever floating-point columns it has, and an inserted row
    // gets its key back from the INSERT. The field itself is never written.
    void SetRowIdField(const QString &field) { rowIdField_ = field; }
    const QString &RowIdField() const { return rowIdField_; }

    // Inside the caller's transaction, changes applied without a failure leave the change log
    // only when the caller merges it (ClientDataSet::MergeChangeLog) after its COMMIT: a
    // commit the server refuses then leaves every change pending instead of losing them.
    void SetMergeAfterCommit(bool keep) { mergeAfterCommit_ = keep; }
    bool MergeAfterCommit() const { return mergeAfterCommit_; }

    // A read-only provider refuses to apply changes.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }

    // Primary-key columns of a table, in key order (empty when it has none).
    QStringList PrimaryKey(const QString &table);

    // Quotes a name for SQL only when it needs it (lower case, odd characters, reserved word).
    static QString QuoteName(const QString &name);

private:
    friend class ClientDataSet;

    // What the catalogue says of a table's columns: the connection reads it once.
    const fb::TableCatalog &tableInfo(const QString &table);
    void fetchInto(ClientDataSet &ds);
    int applyUpdates(ClientDataSet &ds, int maxErrors);

    fb::Connection &conn_;
    QString updateTable_;
    QStringList excluded_;
    bool readOnly_ = false;
    QString rowIdField_;
    bool mergeAfterCommit_ = false;
};
