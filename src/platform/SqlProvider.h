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
};
