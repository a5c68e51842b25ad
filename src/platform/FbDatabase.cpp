#include "FbDatabase.h"

#include "Cp1252.h"

#include <ibase.h>

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace fb {

// ---------------------------------------------------------------------------------------------
// Errors

DatabaseError::DatabaseError(const QString &message, int sqlCode, long engineCode, const QString &sql)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), engineCode_(engineCode), sql_(sql)
{
}

namespace {

constexpr short kSqlBoolean = 32764;  // SQL_BOOLEAN of Firebird 3
constexpr short kSqlNull = 32766;     // SQL_NULL

QString statusText(const ISC_STATUS *status)
{
    QStringList texts;
    const ISC_STATUS *pv = status;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &pv) > 0)
        texts << cp1252::decode(buf, qsizetype(std::strlen(buf)));
    return texts.join(QLatin1Char('\n'));
}

[[noreturn]] void raise(const ISC_STATUS *status, const QString &sql = {})
{
    throw DatabaseError(statusText(status), int(isc_sqlcode(status)), long(status[1]), sql);
}

inline bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] != 0; }

void check(const ISC_STATUS *status, const QString &sql = {})
{
    if (failed(status))
        raise(status, sql);
}

// Errors raised by the layer itself rather than the server.
[[noreturn]] void raiseOwn(const QString &message, const QString &sql = {})
{
    throw DatabaseError(message, -901, 0, sql);
}

// Days between the engine's day zero (17 November 1858) and the Julian day numbering.
constexpr qint64 kJulianOffset = 2400001;

QDate toQDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianOffset); }
ISC_DATE fromQDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - kJulianOffset); }
QTime toQTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_TIME fromQTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Appends a DPB item with a text value.
void dpbText(QByteArray &dpb, char item, const QByteArray &value)
{
    dpb.append(item);
    dpb.append(char(value.size()));
    dpb.append(value);
}

QByteArray buildDpb(const ConnectionParams &p)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpbText(dpb, isc_dpb_user_name, p.user.toUtf8());
    dpbText(dpb, isc_dpb_password, p.password.toUtf8());
    if (!p.role.isEmpty())
        dpbText(dpb, isc_dpb_sql_role_name, p.role.toUtf8());
    if (!p.charset.isEmpty())
        dpbText(dpb, isc_dpb_lc_ctype, p.charset.toLatin1());
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(4));
    const qint32 dialect = p.dialect;
    dpb.append(reinterpret_cast<const char *>(&dialect), 4);
    return dpb;
}

bool isCp1252(const QString &charset)
{
    return charset.compare(QLatin1String("WIN1252"), Qt::CaseInsensitive) == 0 ||
           charset.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0 || charset.isEmpty();
}

XSQLDA *allocSqlda(int n)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n < 1 ? 1 : n);
    return da;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Script splitting

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&]() {
        const QString stmt = cur.trimmed();
        cur.clear();
        if (stmt.isEmpty())
            return;
        // SET TERM changes the terminator and is not sent to the server.
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(stmt);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            cur += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            cur += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    flush();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Connection

Connection::Connection() = default;

Connection::Connection(const ConnectionParams &params) : params_(params) {}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
}

void *Connection::handle() { return &handle_; }

bool Connection::connected() const { return handle_ != 0; }

void Connection::open()
{
    if (connected())
        return;
    if (beforeConnect)
        beforeConnect(*this);
    const QByteArray dpb = buildDpb(params_);
    const QByteArray path = params_.location.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData());
    check(status);
    handle_ = db;
}

void Connection::close()
{
    if (!connected())
        return;
    if (active_ && active_->active())
        active_->rollback();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = handle_;
    isc_detach_database(status, &db);
    handle_ = 0;
    check(status);
}

void Connection::startTransaction()
{
    if (inTransaction())
        raiseOwn(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    open();
    if (!active_)
        active_ = std::make_unique<Transaction>(*this, Isolation::ReadCommitted, Access::ReadWrite, false);
    active_->start();
}

void Connection::commit()
{
    if (!inTransaction())
        raiseOwn(QStringLiteral("Não há transação ativa para confirmar."));
    active_->commit();
}

void Connection::rollback()
{
    if (!inTransaction())
        raiseOwn(QStringLiteral("Não há transação ativa para desfazer."));
    active_->rollback();
}

bool Connection::inTransaction() const { return active_ && active_->active(); }

QByteArray Connection::encode(const QString &text) const
{
    if (isCp1252(params_.charset)) {
        qsizetype bad = -1;
        QByteArray bytes = cp1252::encode(text, &bad);
        if (bad >= 0)
            raiseOwn(QStringLiteral("O texto contém o caractere \"%1\", que não pode ser gravado no banco de dados: %2")
                         .arg(text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1), text));
        return bytes;
    }
    return text.toUtf8();
}

QString Connection::decode(const char *data, int len) const
{
    if (isCp1252(params_.charset))
        return cp1252::decode(data, len);
    return QString::fromUtf8(data, len);
}

void Connection::executeImmediate(const QString &sql)
{
    open();
    std::unique_ptr<Transaction> own;
    Transaction *tx = activeTransaction();
    if (!tx || !tx->active()) {
        own = std::make_unique<Transaction>(*this);
        tx = own.get();
    }
    const QByteArray bytes = encode(sql);
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, static_cast<isc_db_handle *>(handle()), static_cast<isc_tr_handle *>(tx->handle()),
                               0, bytes.constData(), ushort(params_.dialect), nullptr);
    check(status, sql);
    if (own)
        own->commit();
}

void Connection::executeScript(const QString &script)
{
    open();
    static const QRegularExpression ddl(
        QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR|SET\\s+STATISTICS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ignored(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES|ECHO|LIST|BAIL|HEADING|COUNT|STATS|PLAN|TIME|WARNINGS)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(QStringLiteral("^(CREATE\\s+DATABASE|CREATE\\s+SCHEMA|CONNECT|INPUT|QUIT|EXIT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);

    Transaction tx(*this);
    for (const QString &stmt : splitScript(script)) {
        if (ignored.match(stmt).hasMatch())
            continue;
        if (refused.match(stmt).hasMatch())
            raiseOwn(QStringLiteral("Comando não permitido em um script: %1").arg(stmt.section(QLatin1Char('\n'), 0, 0)), stmt);
        if (commit.match(stmt).hasMatch()) {
            tx.commit();
            tx.start();
            continue;
        }
        if (rollback.match(stmt).hasMatch()) {
            tx.rollback();
            tx.start();
            continue;
        }
        const QByteArray bytes = encode(stmt);
        ISC_STATUS_ARRAY status;
        isc_dsql_execute_immediate(status, static_cast<isc_db_handle *>(handle()), static_cast<isc_tr_handle *>(tx.handle()), 0,
                                   bytes.constData(), ushort(params_.dialect), nullptr);
        check(status, stmt);
        if (ddl.match(stmt).hasMatch()) {
            tx.commit();
            tx.start();
        }
    }
    tx.commit();
}

std::unique_ptr<Connection> Connection::createDatabase(const ConnectionParams &params, int pageSize, const QString &defaultCharset)
{
    auto quote = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                            .arg(quote(params.location), quote(params.user), quote(params.password))
                            .arg(pageSize)
                            .arg(defaultCharset);
    const QByteArray bytes = sql.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, bytes.constData(), ushort(params.dialect), nullptr);
    check(status);
    // The creating attachment has no connection character set of our choosing: reattach.
    isc_detach_database(status, &db);
    check(status);
    auto conn = std::make_unique<Connection>(params);
    conn->open();
    return conn;
}

void Connection::dropDatabase(const ConnectionParams &params)
{
    Connection conn(params);
    conn.open();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = conn.handle_;
    isc_drop_database(status, &db);
    check(status);
    conn.handle_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection &conn, Isolation iso, Access access, bool start)
    : conn_(conn), iso_(iso), access_(access)
{
    if (start)
        this->start();
}

Transaction::~Transaction()
{
    if (active()) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void *Transaction::handle() { return &handle_; }

bool Transaction::active() const { return handle_ != 0; }

void Transaction::start()
{
    if (active())
        return;
    conn_.open();
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(access_ == Access::ReadOnly ? isc_tpb_read : isc_tpb_write));
    if (iso_ == Isolation::ReadCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(isc_tpb_wait));
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, static_cast<isc_db_handle *>(conn_.handle()), ushort(tpb.size()), tpb.constData());
    check(status);
    handle_ = tr;
}

void Transaction::commit()
{
    if (!active())
        return;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = handle_;
    isc_commit_transaction(status, &tr);
    check(status);
    handle_ = 0;
}

void Transaction::rollback()
{
    if (!active())
        return;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = handle_;
    isc_rollback_transaction(status, &tr);
    handle_ = 0;  // the handle is gone even when the server complains
    check(status);
}

// ---------------------------------------------------------------------------------------------
// Statement

struct Statement::Impl {
    Connection *conn = nullptr;
    Transaction *fixedTx = nullptr;          // given by the caller
    std::unique_ptr<Transaction> ownTx;      // used when the connection has no active transaction
    Transaction *runTx = nullptr;            // the transaction of the current execution
    isc_stmt_handle stmt = 0;
    int type = 0;                            // isc_info_sql_stmt_*
    XSQLDA *in = nullptr;
    XSQLDA *out = nullptr;
    std::vector<QByteArray> outBuf;
    std::vector<short> outInd;
    std::vector<QByteArray> inBuf;
    std::vector<short> inInd;
    std::vector<QVariant> params;
    struct Declared { short type, scale, len; };
    std::vector<Declared> declared;          // parameter types as the server described them
    QStringList paramNames;
    std::vector<ColumnInfo> cols;
    QHash<QString, int> colIndex;            // upper-cased alias -> index
    bool cursorOpen = false;
    bool singletonPending = false;           // EXECUTE PROCEDURE with outputs: one row
    bool onRow = false;
    long long affected = -1;

    ~Impl()
    {
        std::free(in);
        std::free(out);
    }

    isc_db_handle *db() { return static_cast<isc_db_handle *>(conn->handle()); }
    isc_tr_handle *tr() { return static_cast<isc_tr_handle *>(runTx->handle()); }

    Transaction *chooseTransaction()
    {
        if (fixedTx) {
            if (!fixedTx->active())
                fixedTx->start();
            return fixedTx;
        }
        if (conn->inTransaction())
            return conn->activeTransaction();
        if (!ownTx)
            ownTx = std::make_unique<Transaction>(*conn, Isolation::ReadCommitted, Access::ReadWrite, false);
        ownTx->start();
        return ownTx.get();
    }

    void endOwnTransaction()
    {
        if (ownTx && runTx == ownTx.get() && ownTx->active())
            ownTx->commit();
    }
};

namespace {

// Replaces ":NAME" markers with "?" outside literals and comments and records the names.
QString parseParams(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isIdStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isId = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdStart(sql[i + 1]) && (i == 0 || !isId(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && isId(sql[j]))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            names << QString();
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

FieldType fieldTypeOf(const XSQLVAR &v)
{
    const short t = v.sqltype & ~1;
    if (v.sqlscale < 0 && (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64))
        return FieldType::Numeric;
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING: return FieldType::String;
    case SQL_SHORT: return FieldType::SmallInt;
    case SQL_LONG: return FieldType::Integer;
    case SQL_INT64: return FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BLOB: return FieldType::Blob;
    case kSqlBoolean: return FieldType::Boolean;
    default: return FieldType::String;
    }
}

}  // namespace

Statement::Statement(Connection &conn, const QString &sql) : d(std::make_unique<Impl>()), sql_(sql)
{
    d->conn = &conn;
    conn.open();
    const QString parsed = parseParams(sql, d->paramNames);
    d->runTx = d->chooseTransaction();
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, d->db(), &d->stmt);
    check(status, sql);

    d->out = allocSqlda(20);
    const QByteArray bytes = conn.encode(parsed);
    isc_dsql_prepare(status, d->tr(), &d->stmt, 0, bytes.constData(), ushort(conn.params().dialect), d->out);
    if (failed(status)) {
        ISC_STATUS_ARRAY st2;
        isc_dsql_free_statement(st2, &d->stmt, DSQL_drop);
        d->endOwnTransaction();
        raise(status, sql);
    }
    if (d->out->sqld > d->out->sqln) {
        const int n = d->out->sqld;
        std::free(d->out);
        d->out = allocSqlda(n);
        isc_dsql_describe(status, &d->stmt, SQL_DIALECT_V6, d->out);
        check(status, sql);
    }

    // Statement type.
    char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, &d->stmt, 1, &item, sizeof info, info);
    check(status, sql);
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        d->type = int(isc_vax_integer(info + 3, len));
    }

    // Output columns and their buffers.
    const int nOut = d->out->sqld;
    d->outBuf.resize(nOut);
    d->outInd.assign(nOut, 0);
    d->cols.resize(nOut);
    for (int i = 0; i < nOut; ++i) {
        XSQLVAR &v = d->out->sqlvar[i];
        const short t = v.sqltype & ~1;
        int size = v.sqllen;
        if (t == SQL_VARYING)
            size += 2;
        if (t == kSqlNull)
            size = 1;
        d->outBuf[i] = QByteArray(size > 0 ? size : 1, '\0');
        v.sqldata = d->outBuf[i].data();
        v.sqlind = &d->outInd[i];
        v.sqltype |= 1;  // always receive the null indicator
        ColumnInfo &c = d->cols[i];
        c.name = QString::fromUtf8(v.sqlname, v.sqlname_length).trimmed();
        c.alias = QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed();
        if (c.alias.isEmpty())
            c.alias = c.name;
        c.relation = QString::fromUtf8(v.relname, v.relname_length).trimmed();
        c.type = fieldTypeOf(v);
        c.size = v.sqllen;
        c.scale = v.sqlscale < 0 ? -v.sqlscale : 0;
        c.nullable = true;
        const QString key = c.alias.toUpper();
        if (!d->colIndex.contains(key))
            d->colIndex.insert(key, i);
    }

    // Input parameters.
    const int nParams = int(d->paramNames.size());
    d->in = allocSqlda(nParams);
    isc_dsql_describe_bind(status, &d->stmt, SQL_DIALECT_V6, d->in);
    check(status, sql);
    if (d->in->sqld > d->in->sqln) {
        const int n = d->in->sqld;
        std::free(d->in);
        d->in = allocSqlda(n);
        isc_dsql_describe_bind(status, &d->stmt, SQL_DIALECT_V6, d->in);
        check(status, sql);
    }
    while (d->paramNames.size() < d->in->sqld)
        d->paramNames << QString();
    d->params.assign(d->in->sqld, QVariant());
    for (int i = 0; i < d->in->sqld; ++i) {
        const XSQLVAR &v = d->in->sqlvar[i];
        d->declared.push_back({v.sqltype, v.sqlscale, v.sqllen});
    }
    d->inBuf.resize(d->in->sqld);
    d->inInd.assign(d->in->sqld, 0);
    d->endOwnTransaction();
}

Statement::Statement(Transaction &tx, const QString &sql) : Statement(tx.connection(), sql)
{
    d->fixedTx = &tx;
}

Statement::~Statement()
{
    try {
        close();
    } catch (...) {
    }
    if (d->stmt && d->conn->connected()) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &d->stmt, DSQL_drop);
    }
}

int Statement::paramCount() const { return d->in ? d->in->sqld : 0; }

QStringList Statement::paramNames() const { return d->paramNames; }

void Statement::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1).toUpper() : name.toUpper();
    bool found = false;
    for (int i = 0; i < int(d->paramNames.size()); ++i) {
        if (d->paramNames[i] == key) {
            d->params[i] = value;
            found = true;
        }
    }
    if (!found)
        raiseOwn(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name), sql_);
}

void Statement::setParam(int index, const QVariant &value)
{
    if (index < 0 || index >= int(d->params.size()))
        raiseOwn(QStringLiteral("Parâmetro %1 fora do intervalo.").arg(index), sql_);
    d->params[index] = value;
}

void Statement::clearParams()
{
    for (auto &p : d->params)
        p = QVariant();
}

namespace {

[[noreturn]] void conversionError(const QVariant &value, int index, const QString &sql)
{
    raiseOwn(QStringLiteral("Valor '%1' inválido para o parâmetro %2.").arg(value.toString()).arg(index + 1), sql);
}

bool variantIsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

}  // namespace

void Statement::execute()
{
    close();
    d->runTx = d->chooseTransaction();
    ISC_STATUS_ARRAY status;

    // Bind the parameters.
    for (int i = 0; i < d->in->sqld; ++i) {
        XSQLVAR &v = d->in->sqlvar[i];
        // A previous execution may have coerced the type: start again from the described one.
        v.sqltype = d->declared[i].type;
        v.sqlscale = d->declared[i].scale;
        v.sqllen = d->declared[i].len;
        const QVariant &val = d->params[i];
        QByteArray &buf = d->inBuf[i];
        v.sqlind = &d->inInd[i];
        const short declared = v.sqltype & ~1;
        if (variantIsNull(val)) {
            d->inInd[i] = -1;
            if (declared == kSqlNull || declared == 0)
                v.sqltype = SQL_TEXT;
            v.sqltype |= 1;
            buf = QByteArray(qMax<int>(v.sqllen, 1) + 2, '\0');
            v.sqldata = buf.data();
            continue;
        }
        d->inInd[i] = 0;
        bool ok = true;
        switch (fieldTypeOf(v)) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Numeric: {
            qint64 iv;
            if (v.sqlscale < 0) {
                const double dv = val.toDouble(&ok);
                iv = qint64(std::llround(dv * double(pow10(-v.sqlscale))));
            } else {
                iv = val.toLongLong(&ok);
                if (!ok) {  // "12.0" or a double holding an integer
                    const double dv = val.toDouble(&ok);
                    ok = ok && dv == std::floor(dv);
                    iv = qint64(dv);
                }
            }
            if (!ok)
                conversionError(val, i, sql_);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            buf = QByteArray(reinterpret_cast<const char *>(&iv), 8);
            break;
        }
        case FieldType::Float:
        case FieldType::Double: {
            const double dv = val.toDouble(&ok);
            if (!ok)
                conversionError(val, i, sql_);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
            v.sqlscale = 0;
            buf = QByteArray(reinterpret_cast<const char *>(&dv), 8);
            break;
        }
        case FieldType::Date: {
            QDate dt = val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
            if (!dt.isValid())
                conversionError(val, i, sql_);
            const ISC_DATE id = fromQDate(dt);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof(ISC_DATE);
            buf = QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
            break;
        }
        case FieldType::Time: {
            const QTime t = val.typeId() == QMetaType::QDateTime ? val.toDateTime().time() : val.toTime();
            if (!t.isValid())
                conversionError(val, i, sql_);
            const ISC_TIME it = fromQTime(t);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof(ISC_TIME);
            buf = QByteArray(reinterpret_cast<const char *>(&it), sizeof it);
            break;
        }
        case FieldType::Timestamp: {
            QDateTime dt = val.typeId() == QMetaType::QDate ? val.toDate().startOfDay() : val.toDateTime();
            if (!dt.isValid())
                conversionError(val, i, sql_);
            ISC_TIMESTAMP ts;
            ts.timestamp_date = fromQDate(dt.date());
            ts.timestamp_time = fromQTime(dt.time());
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            buf = QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts);
            break;
        }
        case FieldType::Boolean: {
            const char b = val.toBool() ? 1 : 0;
            v.sqltype = kSqlBoolean | 1;
            v.sqllen = 1;
            buf = QByteArray(1, b);
            break;
        }
        case FieldType::Blob: {
            const QByteArray data = val.typeId() == QMetaType::QByteArray ? val.toByteArray() : d->conn->encode(val.toString());
            ISC_QUAD id{};
            isc_blob_handle blob = 0;
            isc_create_blob2(status, d->db(), d->tr(), &blob, &id, 0, nullptr);
            check(status, sql_);
            for (qsizetype off = 0; off < data.size(); off += 32000) {
                const ushort len = ushort(qMin<qsizetype>(32000, data.size() - off));
                isc_put_segment(status, &blob, len, data.constData() + off);
                check(status, sql_);
            }
            isc_close_blob(status, &blob);
            check(status, sql_);
            buf = QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
            v.sqltype = SQL_BLOB | 1;
            break;
        }
        case FieldType::String:
        default: {
            QString text;
            switch (val.typeId()) {
            case QMetaType::QDate: text = val.toDate().toString(QStringLiteral("yyyy-MM-dd")); break;
            case QMetaType::QDateTime: text = val.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); break;
            case QMetaType::Double: text = QString::number(val.toDouble(), 'g', 17); break;
            case QMetaType::QByteArray: buf = val.toByteArray(); break;
            default: text = val.toString(); break;
            }
            if (val.typeId() != QMetaType::QByteArray)
                buf = d->conn->encode(text);
            if (buf.size() > 32767)
                raiseOwn(QStringLiteral("Texto longo demais para o parâmetro %1.").arg(i + 1), sql_);
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(buf.size());
            if (buf.isEmpty())
                buf = QByteArray(1, '\0');  // a valid pointer for the empty text
            break;
        }
        }
        v.sqldata = buf.data();
    }

    d->affected = -1;
    const bool isProcWithOutput = d->type == isc_info_sql_stmt_exec_procedure && d->out->sqld > 0;
    if (isProcWithOutput) {
        isc_dsql_execute2(status, d->tr(), &d->stmt, SQL_DIALECT_V6, d->in->sqld ? d->in : nullptr, d->out);
        check(status, sql_);
        d->singletonPending = true;
    } else {
        isc_dsql_execute(status, d->tr(), &d->stmt, SQL_DIALECT_V6, d->in->sqld ? d->in : nullptr);
        check(status, sql_);
    }
    if (hasRows() && !isProcWithOutput) {
        d->cursorOpen = true;
        return;
    }
    if (!isProcWithOutput) {
        // Rows affected by an insert, update or delete.
        char item = isc_info_sql_records;
        char info[64];
        isc_dsql_sql_info(status, &d->stmt, 1, &item, sizeof info, info);
        if (!failed(status) && info[0] == isc_info_sql_records) {
            long long total = 0;
            const char *p = info + 3;
            while (*p != isc_info_end && p < info + sizeof info) {
                const char kind = *p++;
                const short len = short(isc_vax_integer(p, 2));
                p += 2;
                const long long count = isc_vax_integer(p, len);
                p += len;
                if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
                    total += count;
            }
            d->affected = total;
        }
        d->endOwnTransaction();
    }
}

bool Statement::next()
{
    d->onRow = false;
    if (d->singletonPending) {
        d->singletonPending = false;
        d->onRow = true;
        return true;
    }
    if (!d->cursorOpen) {
        d->endOwnTransaction();
        return false;
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &d->stmt, SQL_DIALECT_V6, d->out);
    if (rc == 100) {
        close();
        return false;
    }
    if (failed(status)) {
        const DatabaseError err(statusText(status), int(isc_sqlcode(status)), long(status[1]), sql_);
        try {
            close();
        } catch (...) {
        }
        throw err;
    }
    d->onRow = true;
    return true;
}

void Statement::close()
{
    d->onRow = false;
    d->singletonPending = false;
    if (d->cursorOpen) {
        d->cursorOpen = false;
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &d->stmt, DSQL_close);
        check(status, sql_);
    }
    if (d->runTx)
        d->endOwnTransaction();
}

bool Statement::hasRows() const
{
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd ||
           (d->type == isc_info_sql_stmt_exec_procedure && d->out->sqld > 0);
}

long long Statement::rowsAffected() const { return d->affected; }

int Statement::columnCount() const { return int(d->cols.size()); }

const ColumnInfo &Statement::column(int i) const { return d->cols.at(size_t(i)); }

const std::vector<ColumnInfo> &Statement::columns() const { return d->cols; }

int Statement::columnIndex(const QString &alias) const { return d->colIndex.value(alias.toUpper(), -1); }

QVariant Statement::value(int i) const
{
    if (i < 0 || i >= int(d->cols.size()))
        raiseOwn(QStringLiteral("Coluna %1 fora do intervalo.").arg(i), sql_);
    if (!d->onRow)
        raiseOwn(QStringLiteral("Nenhuma linha disponível."), sql_);
    if (d->outInd[i] < 0)
        return {};
    const XSQLVAR &v = d->out->sqlvar[i];
    const char *p = v.sqldata;
    const short t = v.sqltype & ~1;
    auto scaled = [&](qint64 raw) -> QVariant {
        if (v.sqlscale < 0)
            return double(raw) / double(pow10(-v.sqlscale));
        return qlonglong(raw);
    };
    switch (t) {
    case SQL_TEXT:
        if ((v.sqlsubtype & 0xFF) == 1)  // OCTETS
            return QByteArray(p, v.sqllen);
        return d->conn->decode(p, v.sqllen);
    case SQL_VARYING: {
        const short len = *reinterpret_cast<const short *>(p);
        if ((v.sqlsubtype & 0xFF) == 1)
            return QByteArray(p + 2, len);
        return d->conn->decode(p + 2, len);
    }
    case SQL_SHORT: return scaled(*reinterpret_cast<const short *>(p));
    case SQL_LONG: return scaled(*reinterpret_cast<const ISC_LONG *>(p));
    case SQL_INT64: return scaled(*reinterpret_cast<const ISC_INT64 *>(p));
    case SQL_FLOAT: return double(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double *>(p);
    case SQL_TYPE_DATE: return toQDate(*reinterpret_cast<const ISC_DATE *>(p));
    case SQL_TYPE_TIME: return toQTime(*reinterpret_cast<const ISC_TIME *>(p));
    case SQL_TIMESTAMP: {
        const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        return QDateTime(toQDate(ts->timestamp_date), toQTime(ts->timestamp_time));
    }
    case kSqlBoolean: return bool(*p);
    case kSqlNull: return {};
    case SQL_BLOB: {
        ISC_QUAD id = *reinterpret_cast<const ISC_QUAD *>(p);
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        isc_open_blob2(status, d->db(), d->tr(), &blob, &id, 0, nullptr);
        check(status, sql_);
        QByteArray data;
        char seg[32768];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof seg, seg);
            if (rc == 0 || rc == isc_segment) {
                data.append(seg, got);
                continue;
            }
            if (rc == isc_segstr_eof)
                break;
            ISC_STATUS_ARRAY st2;
            isc_close_blob(st2, &blob);
            raise(status, sql_);
        }
        isc_close_blob(status, &blob);
        if (v.sqlsubtype == 1)
            return d->conn->decode(data.constData(), int(data.size()));
        return data;
    }
    default:
        raiseOwn(QStringLiteral("Tipo de coluna não suportado (%1).").arg(t), sql_);
    }
}

QVariant Statement::value(const QString &alias) const
{
    const int i = columnIndex(alias);
    if (i < 0)
        raiseOwn(QStringLiteral("Coluna '%1' não encontrada.").arg(alias), sql_);
    return value(i);
}

bool Statement::isNull(const QString &alias) const { return !value(alias).isValid(); }

QString Statement::asString(const QString &alias) const
{
    const QVariant v = value(alias);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

long long Statement::asInt(const QString &alias) const { return value(alias).toLongLong(); }

double Statement::asDouble(const QString &alias) const { return value(alias).toDouble(); }

QDate Statement::asDate(const QString &alias) const
{
    const QVariant v = value(alias);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

}  // namespace fb
