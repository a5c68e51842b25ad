// Thin layer over the Firebird client library: connection, transaction, statement.
// Only FbDatabase.cpp includes the client library's headers; the handle() accessors give its
// interface pointers to that file and mean nothing elsewhere.
#pragma once

#include "FbEngine.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace fb {

// The one database exception: every text the server put in the status vector (joined by a
// newline), the SQL code, the engine code (the first gds code of the vector) and the statement.
// connectionLost() tells that the attachment is gone (network error, attachment killed or shut
// down): the connection must be closed and opened again.
class DatabaseError : public std::runtime_error {
public:
    // codes: every gds code of the status vector, in order; systemError: the system's error
    // number it carries (-1: none).
    DatabaseError(const QString &message, int sqlCode, long engineCode, const QString &sql = {},
                  std::vector<long> codes = {}, int systemError = -1);
    const QString &message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    long engineCode() const { return engineCode_; }
    const QString &sql() const { return sql_; }
    bool connectionLost() const;
    // Not connected at all: a program of another user listens on the port of the server of this
    // computer (the message names the user, the port and what to do).
    bool untrustedListener() const;
    // The database file is held by an engine that does not share it (another program's).
    bool databaseInUse() const;
    // ...by a program whose engine uses another lock folder (the message names it, its user
    // and its folder).
    bool inUseThroughAnotherEngineFolder() const;
    // The system user may not read and write the database file (the message names both).
    bool accessDenied() const;
    // Another transaction holds or changed what this one wanted: a record or table lock, an
    // update conflict, a deadlock, or a record that it deleted meanwhile.
    bool lockConflict() const;
    // A page the engine could not write for want of room: the disk full, or the user's quota.
    bool diskFull() const;

private:
    QString message_;
    int sqlCode_;
    long engineCode_;
    QString sql_;
    std::vector<long> codes_;
    int systemError_;
};

enum class Isolation { ReadCommitted, Snapshot };
enum class Access { ReadWrite, ReadOnly };

class Connection;

// Column types as the layer reports them.
enum class FieldType { String, Integer, BigInt, SmallInt, Float, Double, Numeric, Date, Time, Timestamp, Blob, Boolean };

struct ColumnInfo {
    QString name;      // column name in its table
    QString alias;     // name or alias in the select list (what rows are read by)
    QString relation;  // table the column comes from, empty for expressions
    FieldType type = FieldType::String;
    int size = 0;      // characters for strings, bytes otherwise
    int scale = 0;     // decimals of NUMERIC/DECIMAL (positive)
    int subType = 0;   // blob subtype (1 text)
    bool nullable = true;
};

// A transaction. Read-committed transactions wait on locks. The destructor rolls back
// a transaction that was neither committed nor rolled back.
class Transaction {
public:
    explicit Transaction(Connection &conn, Isolation iso = Isolation::ReadCommitted,
                         Access access = Access::ReadWrite, bool start = true);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Before start(): the tables this transaction alone may write while it runs (RESERVING ...
    // FOR PROTECTED WRITE). Others still read them; another transaction that writes to one of
    // them, or reserves it, makes start() wait for its end, or with `wait` false fail at once
    // (DatabaseError::lockConflict()). With `wait` false no lock of the transaction waits.
    void reserveForWriting(const QStringList &tables, bool wait = true);
    void start();
    void commit();
    void rollback();
    bool active() const;
    Connection &connection() const { return conn_; }
    void *handle() const { return tra_; }

private:
    Connection &conn_;
    Isolation iso_;
    Access access_;
    QStringList reserved_;
    bool wait_ = true;
    void *tra_ = nullptr;
};

// A prepared statement. Parameters are written ":NAME" (bound by name, case-insensitive) or
// "?" (bound by position, from 0); text literals, quoted names and comments are left alone.
// Rows are read by column alias, case-insensitive.
class Statement {
public:
    // On the connection's own transaction when one is active (Connection::startTransaction),
    // else on a transaction of the statement's own, started for the prepare and committed when
    // the statement is done (after execute() for statements without rows, when fetching ends
    // or on close()). Given a transaction, the statement runs in it and starts none.
    Statement(Connection &conn, const QString &sql);
    Statement(Transaction &tx, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QString &sql() const { return sql_; }
    int paramCount() const;
    QStringList paramNames() const;  // one per marker, in order; empty text for '?'
    void setParam(const QString &name, const QVariant &value);  // every marker of that name
    void setParam(int index, const QVariant &value);
    void clearParams();

    // Runs the statement; a select opens its cursor. May be called again with new parameters.
    void execute();
    // Runs it this once in `tx` (started when it is not), whatever transaction it was prepared
    // in: one statement prepared once serves reads in several transactions.
    void execute(Transaction &tx);
    bool next();  // fetches the next row; false at the end
    void close();  // closes the cursor and ends its own transaction
    bool hasRows() const;  // the statement returns rows (select, selectable procedure)
    long long rowsAffected() const;  // for insert, update and delete

    int columnCount() const;
    const ColumnInfo &column(int i) const;
    const std::vector<ColumnInfo> &columns() const;
    int columnIndex(const QString &alias) const;  // -1 when unknown

    // Values of the current row: an invalid QVariant is NULL. Strings come as QString, integers
    // as qlonglong, NUMERIC/DECIMAL and floats as double, DATE as QDate, TIME as QTime,
    // TIMESTAMP as QDateTime, text blobs as QString, binary blobs as QByteArray.
    QVariant value(int i) const;
    QVariant value(const QString &alias) const;  // throws DatabaseError for an unknown column
    // The bytes of column i's text when value(i) would be a QString of exactly those bytes read
    // as Latin-1 (a Windows-1252 text without the bytes 0x80..0x9F): a reader that keeps text
    // in Latin-1 takes them as they are. False for anything else (NULL, another type or set,
    // a text with one of those bytes); the bytes last until the next row.
    bool latin1Text(int i, const char *&data, qsizetype &size) const;
    bool isNull(const QString &alias) const;
    QString asString(const QString &alias) const;
    long long asInt(const QString &alias) const;
    double asDouble(const QString &alias) const;
    QDate asDate(const QString &alias) const;

private:
    void prepare(Connection &conn, Transaction *tx);
    void run(Transaction *tx);

    struct Impl;
    std::unique_ptr<Impl> d;
    QString sql_;
};

struct ConnectionParams {
    QString location;           // "path" (embedded engine) or "server:path", "server/port:path"
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
    QString role;
    QString charset = QStringLiteral("WIN1252");
    int dialect = 3;
};

// What the catalogue says of a table's columns (names as the catalogue stores them).
struct TableCatalog {
    QStringList key;        // primary-key columns, in key order
    QStringList required;   // NOT NULL without a default
    QStringList computed;   // COMPUTED BY
    QStringList textBlobs;  // BLOB SUB_TYPE TEXT
    QHash<QString, int> precision;  // digits declared for NUMERIC and DECIMAL columns
};

class Connection {
public:
    Connection();
    explicit Connection(const ConnectionParams &params);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ConnectionParams &params() { return params_; }
    const ConnectionParams &params() const { return params_; }

    // Called by open() before it attaches; may change params() (the year's database location)
    // and may attach itself (attach()), which open() then leaves as it is.
    std::function<void(Connection &)> beforeConnect;

    // Every attachment offers only the server's secure proofs of the password (Srp256, Srp) on
    // an encrypted wire, and a file of this computer goes to the embedded engine alone. On a
    // server of this computer whose port another system user than the server's (or root)
    // listens on, nothing is sent: DatabaseError::untrustedListener().
    void open();
    void attach();  // attaches with params() as they stand, without beforeConnect
    void close();
    bool connected() const;

    // The connection's own transaction (dbExpress style): statements made on the connection
    // run inside it while it is active.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    Transaction *activeTransaction() const { return active_.get(); }

    // One read-only transaction for a long series of reads (a generation run reads some
    // hundred queries): while it is open, what is read through a provider without a
    // transaction of the connection's reads in it, instead of starting and committing a
    // transaction of its own each time. beginReading opens it (nested calls only count),
    // the matching endReading commits it; closing the connection ends it.
    void beginReading();
    void endReading();
    // The reading transaction while it is open and active; null otherwise.
    Transaction *readingTransaction() const;

    // Runs one statement without rows (DDL or DML) in the active transaction, or in one of its
    // own that it commits.
    void executeImmediate(const QString &sql);

    // Runs an isql-style script: statements end with the current terminator (";", changed
    // with SET TERM), "--" and "/* */" comments are skipped, COMMIT and ROLLBACK act on the
    // script's transaction, SET SQL DIALECT/AUTODDL/NAMES lines are ignored. Each DDL
    // statement is committed at once, as isql does with AUTODDL on.
    void executeScript(const QString &script);

    void *handle() const { return att_; }

    // From another thread, while this connection's own may be inside the engine: asks the
    // engine to stop the call running on the connection, which then raises DatabaseError
    // ("operation was cancelled") at the engine's next safe point, its work undone. With no call
    // running at that moment nothing happens. Never raises.
    void cancelOperation() noexcept;

    // The catalogue's facts of a table, read once per attachment with one statement that
    // stays prepared, in the reading transaction while one is open (else in a short one of
    // its own); DDL run through executeImmediate or executeScript forgets them.
    const TableCatalog &catalog(const QString &table);

    // Creates a database file (it must not exist) with the given page size and default
    // character set, and leaves this connection attached to it.
    static std::unique_ptr<Connection> createDatabase(const ConnectionParams &params, int pageSize = 8192,
                                                      const QString &defaultCharset = QStringLiteral("WIN1252"));
    // Removes a database file through the engine (so no lock is left behind).
    static void dropDatabase(const ConnectionParams &params);

    // Text conversion for the connection's character set (WIN1252 unless changed); decode
    // follows the set the connection was attached with.
    QByteArray encode(const QString &text) const;  // throws DatabaseError for unencodable text
    QString decode(const char *data, int len) const;
    bool decodesCp1252() const { return cp1252_; }

private:
    friend class Transaction;
    void takeLockFolderMark();  // raises DatabaseError when another lock folder's engine has the file
    void releaseLockFolderMark();
    ConnectionParams params_;
    void *att_ = nullptr;
    int lockFolderMark_ = -1;  // see fb::markLockFolder
    bool cp1252_ = true;       // the attachment's text is in Windows-1252 (the charset when attached)
    std::set<Transaction *> live_;  // rolled back by close()
    std::unique_ptr<Transaction> active_;
    std::unique_ptr<Transaction> reading_;
    int readingDepth_ = 0;
    std::map<QString, TableCatalog> catalog_;
    std::unique_ptr<Transaction> catalogTx_;
    std::unique_ptr<Statement> catalogQuery_;
};

// Holds the connection's reading transaction open for its lifetime (Connection::beginReading).
class ReadingScope {
public:
    explicit ReadingScope(Connection &conn) : conn_(conn) { conn_.beginReading(); }
    ~ReadingScope() { conn_.endReading(); }
    ReadingScope(const ReadingScope &) = delete;
    ReadingScope &operator=(const ReadingScope &) = delete;

private:
    Connection &conn_;
};

// Splits an isql-style script into statements (exposed for tests).
QStringList splitScript(const QString &script);

}  // namespace fb
