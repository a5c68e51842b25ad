// A query on the connection, for look-ups and for statements without rows: the rows it opens
// are read into the dataset it is (read-only), and ExecSQL runs the text with the same
// parameters. Like the platform's query, it works on the connection's active transaction when
// there is one, else on one of its own.
#pragma once

#include "ClientDataSet.h"
#include "SqlProvider.h"

class SqlQuery : public ClientDataSet {
public:
    explicit SqlQuery(fb::Connection &conn);

    // The statement text; its ":NAME" markers become Params().
    void SetSQL(const QString &sql);
    const QString &SQL() const { return CommandText(); }

    // Runs a statement without rows; returns the rows it touched.
    long long ExecSQL();

private:
    SqlProvider provider_;
};
