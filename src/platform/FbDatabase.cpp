/*
 * Wraps the Firebird client library for the rest of the program. DatabaseError sorts an engine
 * failure by the codes in its status vector. Connection owns one attachment and its lock-folder
 * mark, plus a shared active transaction, a nested reading transaction and a per-table catalogue
 * cache. Transaction builds a parameter block and enters the connection's live set only while it
 * runs. Statement turns ":NAME" markers into "?", builds a fresh input message at every execution,
 * and reads columns straight from the fetched message buffer. Each engine call goes through a
 * Status that is cleared before the call and checked after it.
 */
#include "FbDatabase.h"

#include "Cp1252.h"
#include "FbListener.h"
#include "Messenger.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace fb {

// ---------------------------------------------------------------------------------------------
// Errors

DatabaseError::DatabaseError(const QString &message, int sqlCode, long engineCode, const QString &sql,
                             std::vector<long> codes, int systemError)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), engineCode_(engineCode), sql_(sql),
      codes_(std::move(codes)), systemError_(systemError)
{
}

namespace {

// True when any wanted code is either the primary engine code or anywhere in the vector's code
// list. With engine code isc_io_error and codes {isc_io_error, isc_io_create_err}, asking for
// isc_io_create_err is true through the list alone.
bool hasCode(long engineCode, const std::vector<long> &codes, std::initializer_list<long> wanted)
{
    for (const long w : wanted) {
        if (engineCode == w || std::find(codes.begin(), codes.end(), w) != codes.end())
            return true;
    }
    return false;
}

}  // namespace

// Whatever the engine calls it: the network gone, the attachment killed or shut down, the
// database shut down, or a handle that no longer has a connection behind it.
bool DatabaseError::connectionLost() const
{
    return hasCode(engineCode_, codes_,
                   {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                    isc_att_shutdown, isc_shutdown, isc_net_server_shutdown, isc_bad_db_handle});
}

// Only the primary code is compared. boundedAttachment raises a refused listener with exactly
// isc_net_connect_err as its primary code, while the library's own connect failures lead with
// another one.
bool DatabaseError::untrustedListener() const
{
    // Raised before any call: the client library's own failures to connect start with
    // isc_network_error.
    return engineCode_ == isc_net_connect_err;
}

// Also true for the refusals that takeLockFolderMark and createDatabase raise, which carry
// isc_already_opened together with isc_lock_dir_access.
bool DatabaseError::databaseInUse() const
{
    return hasCode(engineCode_, codes_, {isc_already_opened});
}

// The lock-folder code is looked for in the code list only, never as the primary code, so both
// codes must have been collected.
bool DatabaseError::inUseThroughAnotherEngineFolder() const
{
    return databaseInUse() && std::find(codes_.begin(), codes_.end(), long(isc_lock_dir_access)) != codes_.end();
}

// A write error counts as a full disk only when its system error is ENOSPC, EDQUOT or 0. Any other
// system error, and the -1 that errorOf leaves when the vector holds no system error, is not a
// full disk.
bool DatabaseError::diskFull() const
{
    // A write the disk took only in part is retried and then told with no system error at all
    // ("write_retry", "Success"): on a local disk that is a full one.
    return hasCode(engineCode_, codes_, {isc_io_write_err}) &&
           (systemError_ == ENOSPC || systemError_ == EDQUOT || systemError_ == 0);
}

// Only a refusal with no SQL attached counts, such as the one attach() raises for a file this user
// may not write. A statement refused for want of rights to a table carries its SQL text and is not
// counted.
bool DatabaseError::accessDenied() const
{
    return hasCode(engineCode_, codes_, {isc_no_priv}) && sql_.isEmpty();
}

// Either a code of its own from the five listed, or the engine's generic code with that exact
// English text in the message.
bool DatabaseError::lockConflict() const
{
    if (hasCode(engineCode_, codes_,
                {isc_lock_conflict, isc_lock_timeout, isc_deadlock, isc_update_conflict, isc_record_lock}))
        return true;
    // A record that another transaction deleted and committed while this one waited for it
    // comes without a code of its own.
    return hasCode(engineCode_, codes_, {isc_random}) && message_.contains(QLatin1String("cannot update erased record"));
}

namespace {

constexpr short kSqlBoolean = 32764;  // SQL_BOOLEAN of Firebird 3
constexpr short kSqlNull = 32766;     // SQL_NULL

// fb_interpret moves pv through the vector one message at a time and returns 0 at its end. Each
// message is decoded from cp1252 and the messages are joined with newlines into what the user
// sees.
QString statusText(const ISC_STATUS *status)
{
    QStringList texts;
    const ISC_STATUS *pv = status;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &pv) > 0)
        texts << cp1252::decode(buf, qsizetype(std::strlen(buf)));
    return texts.join(QLatin1Char('\n'));
}

// Walks the vector cluster by cluster. It keeps every isc_arg_gds code, in order, and only the
// first system error; with none, systemError stays -1.
DatabaseError errorOf(const ISC_STATUS *errors, const QString &sql)
{
    std::vector<long> codes;
    int systemError = -1;
    for (const ISC_STATUS *p = errors; *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
        if (kind == isc_arg_gds)
            codes.push_back(long(p[1]));
        else if (kind == isc_arg_unix && systemError < 0)
            systemError = int(p[1]);
        // Each cluster is a kind and one value, except isc_arg_cstring, which carries a length and
        // a pointer and so takes three slots.
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    // errors[1] is the value of the first cluster, taken as the primary engine code the
    // classifiers compare with.
    return DatabaseError(statusText(errors), int(isc_sqlcode(errors)), long(errors[1]), sql, std::move(codes), systemError);
}

[[noreturn]] void raiseVector(const ISC_STATUS *errors, const QString &sql)
{
    throw errorOf(errors, sql);
}

// Errors raised by the layer itself rather than the server.
[[noreturn]] void raiseOwn(const QString &message, const QString &sql = {})
{
    // An own error has SQL code -901, engine code 0 and an empty code list, so the classifiers
    // above never match it.
    throw DatabaseError(message, -901, 0, sql);
}

// Days between the engine's day zero (17 November 1858) and the Julian day numbering.
constexpr qint64 kJulianOffset = 2400001;

// Engine day 0 maps to Julian day 2400001, which QDate reads as 17 November 1858; day 1 is the
// next day.
QDate toQDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianOffset); }
ISC_DATE fromQDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - kJulianOffset); }
// The engine counts ten-thousandths of a second. For example, 12:00 is 432,000,000 units, divided
// by 10 into 43,200,000 ms. The fourth decimal is dropped on reading and is always 0 on writing.
QTime toQTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_TIME fromQTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// Called with the negated column scale: scale -2 gives 100, and n = 0 gives 1.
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
    // The length takes a single byte, so a value is framed correctly only up to 255 bytes.
    dpb.append(item);
    dpb.append(char(value.size()));
    dpb.append(value);
}

// Built at every attach and create, from the parameters as they stand then. Role and character set
// are sent only when they are set.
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
    // The dialect item has a length byte of 4, followed by the number in host byte order.
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(4));
    const qint32 dialect = p.dialect;
    dpb.append(reinterpret_cast<const char *>(&dialect), 4);
    // Only the server's secure proofs of the password, on an encrypted wire: the legacy one,
    // which the client library offers too, hands whoever answers a hash that can be cracked.
    // A file of this computer is the embedded engine's alone: without that, one that does not
    // open is tried again through a server on localhost, whoever listens there.
    QByteArray config = "AuthClient = Srp256, Srp\nWireCrypt = Required";
    // Only a location this program counts as a local file adds the embedded provider line.
    if (isEmbeddedLocation(p.location))
        config += "\nProviders = Engine12";
    dpbText(dpb, isc_dpb_config, config);
    return dpb;
}

// An empty character set and NONE are both handled as cp1252 bytes, as is WIN1252 in any letter
// case.
bool isCp1252(const QString &charset)
{
    return charset.compare(QLatin1String("WIN1252"), Qt::CaseInsensitive) == 0 ||
           charset.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0 || charset.isEmpty();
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
        // For example, "SET TERM ^ ;" ends at ';' and makes "^" the terminator. A procedure body's
        // inner ';' then stays inside its statement, and "SET TERM ; ^", which ends at "^",
        // restores ';'. Neither SET TERM reaches the output.
        const auto m = setTerm.match(stmt);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        const QChar c = script[i];
        // The newline itself is kept, so the next line still starts after whitespace.
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // An unclosed comment swallows the rest of the script.
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            cur += QLatin1Char(' ');
            continue;
        }
        // A doubled quote is an escaped one and does not end the text. An unclosed quote runs to
        // the end, because mid() clamps at the script's end and i then passes n.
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
        // Compared as exact text, so a terminator of several characters matches only whole.
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    // A last statement with no terminator after it is kept all the same.
    flush();
    return out;
}

// ---------------------------------------------------------------------------------------------
// The client library's object interface. The legacy descriptor-area calls convert every row
// once more on the client side; this interface hands the engine's message buffer over as it is,
// which halves the cost of a fetch.

namespace {

using Firebird::CheckStatusWrapper;
using Firebird::IAttachment;
using Firebird::IBlob;
using Firebird::IMaster;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IProvider;
using Firebird::IResultSet;
using Firebird::IStatement;
using Firebird::IStatus;
using Firebird::ITransaction;

// The comma expression runs prepareEngine() before the master interface is fetched. Both run once,
// at the first call from any thread.
IMaster *master()
{
    // The engine reads its root and lock folder when it first starts.
    static IMaster *m = (prepareEngine(), Firebird::fb_get_master_interface());
    return m;
}

// The dispatcher is fetched once and kept for every later attach and create.
IProvider *dispatcher()
{
    static IProvider *p = master()->getDispatcher();
    return p;
}

// A status vector for one call at a time: w() clears it for the next call, check() raises
// what the call left in it.
class Status {
public:
    // Each Status holds an IStatus of its own from the master interface and disposes of it when it
    // goes.
    Status() : raw_(master()->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    // Clears what an earlier call left, so that check() after the next call reports only that
    // call.
    CheckStatusWrapper *w()
    {
        wrapper_.init();
        return &wrapper_;
    }
    bool failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }
    void check(const QString &sql = {}) const
    {
        if (failed())
            raiseVector(wrapper_.getErrors(), sql);
    }
    // Builds the error without throwing, so a caller can release an interface or end a transaction
    // before raising it.
    DatabaseError error(const QString &sql = {}) const
    {
        return errorOf(wrapper_.getErrors(), sql);
    }

private:
    IStatus *raw_;
    mutable CheckStatusWrapper wrapper_;
};

// The connection's and the transaction's opaque handles are the engine interfaces themselves, cast
// back.
IAttachment *att(const Connection &c) { return static_cast<IAttachment *>(c.handle()); }
ITransaction *tra(const Transaction &t) { return static_cast<ITransaction *>(t.handle()); }

const unsigned char *bytesOf(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }

// The port a server location that names none is reached on, as the client library's settings
// say.
int defaultServerPort()
{
    // The configuration object is released once the key is read. An unset or out-of-range value
    // gives 3050, the engine's usual port.
    Firebird::IFirebirdConf *conf = master()->getConfigManager()->getFirebirdConf();
    const ISC_INT64 port = conf->asInteger(conf->getKey("RemoteServicePort"));
    conf->release();
    return port > 0 && port < 65536 ? int(port) : 3050;
}

// An engine call that makes an attachment (`make`, given the status to fill), within the
// engine's wait (boundedEngineCall); raises what the engine refused. Nothing is called when
// another user's program listens where a server of this computer is looked for.
template <class Make>
IAttachment *boundedAttachment(const QString &what, const QString &location, Make make)
{
    // A file of this computer has no listener to look at, nor a port to look up.
    const QString refusal = isEmbeddedLocation(location) ? QString() : foreignListener(location, defaultServerPort());
    // Raised with the same primary code that untrustedListener() looks for.
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, -902, isc_net_connect_err, {}, {isc_net_connect_err});
    // The attachment is stored only after check() passes, so a refused attach hands nothing back.
    IAttachment *a = nullptr;
    boundedEngineCall(what, location, [&a, make] {
        Status st;
        IAttachment *made = make(st.w());
        st.check();
        a = made;
    });
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Connection

Connection::Connection() = default;

// Works out the cp1252 flag here too, not only at attach(), so decode() is right even before the
// first attach.
Connection::Connection(const ConnectionParams &params) : params_(params), cp1252_(isCp1252(params.charset)) {}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
    if (att_)  // a detach that failed: drop our reference all the same
        att(*this)->release();
    // The mark is released last, after the attachment is gone.
    releaseLockFolderMark();
}

// -1 means no mark is held. Calling this twice is harmless.
void Connection::releaseLockFolderMark()
{
    if (lockFolderMark_ >= 0)
        ::close(lockFolderMark_);
    lockFolderMark_ = -1;
}

// A refused mark is raised with isc_already_opened and isc_lock_dir_access, so
// inUseThroughAnotherEngineFolder() recognises it.
void Connection::takeLockFolderMark()
{
    releaseLockFolderMark();
    master();  // the engine's folders are set up first
    const LockFolderMark mark = markLockFolder(params_.location);
    if (!mark.refusal.isEmpty())
        throw DatabaseError(mark.refusal, -902, isc_already_opened, {}, {isc_already_opened, isc_lock_dir_access});
    lockFolderMark_ = mark.fd;
}

bool Connection::connected() const { return att_ != nullptr; }

// beforeConnect runs only when a new attachment is about to be made, and before it; attach() on
// its own skips the hook.
void Connection::open()
{
    if (connected())
        return;
    if (beforeConnect)
        beforeConnect(*this);
    attach();
}

void Connection::attach()
{
    if (connected())
        return;
    if (isEmbeddedLocation(params_.location))
        prepareEngine(QStringLiteral("abrir"), params_.location);
    const QByteArray dpb = buildDpb(params_);
    const QByteArray path = params_.location.toLocal8Bit();
    // A file this user may not write is told as such, naming the user, rather than in the
    // engine's words for a failed open.
    if (isEmbeddedLocation(params_.location)) {
        const QByteArray file = QFile::encodeName(params_.location);
        // Only an existing file refused with EACCES is reported here. A missing file, or any other
        // failure of access(), goes on to the engine, which reports it in its own words.
        if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), R_OK | W_OK) != 0 && errno == EACCES)
            throw DatabaseError(QStringLiteral("O usuário %1 do sistema não tem permissão de leitura e gravação na base de dados %2. "
                                               "Peça ao administrador que dê a todos os usuários do sistema permissão de gravação "
                                               "nesse arquivo e na pasta dele.")
                                    .arg(systemUserName(), QDir::toNativeSeparators(params_.location)),
                                -551, isc_no_priv, {}, {isc_no_priv});
    }
    // The mark is taken before the attach, and released at 492 if the attach fails, so a failed
    // open holds nothing.
    takeLockFolderMark();
    // The character set the attachment is made with is the one its text comes in: decode()
    // asks at every value, so it is worked out once here.
    cp1252_ = isCp1252(params_.charset);
    try {
        // dpb and path are captured by value, so the call owns its own copies of the bytes.
        att_ = boundedAttachment(QStringLiteral("abrir"), params_.location, [dpb, path](CheckStatusWrapper *st) {
            return dispatcher()->attachDatabase(st, path.constData(), unsigned(dpb.size()), bytesOf(dpb));
        });
    } catch (...) {
        releaseLockFolderMark();
        throw;
    }
}

// The one call that another thread makes while the connection's own thread may be inside the
// engine: the engine is built for it.
void Connection::cancelOperation() noexcept
{
    // Errors from the cancel are dropped with the Status when it goes.
    if (!connected())
        return;
    Status st;
    // "Nothing to cancel" between two calls: the caller asks again.
    att(*this)->cancelOperation(st.w(), fb_cancel_raise);
}

// The order matters. The catalogue statement and its transaction are freed while the attachment
// still exists. Then every live transaction is rolled back, and only then is the attachment
// detached.
void Connection::close()
{
    if (!connected())
        return;
    // The catalogue statement belongs to this attachment.
    catalogQuery_.reset();
    catalogTx_.reset();
    catalog_.clear();
    // Like closing the datasets before a disconnect: whatever is still open is undone.
    for (Transaction *t : std::vector<Transaction *>(live_.begin(), live_.end())) {
        try {
            t->rollback();
        } catch (...) {
        }
    }
    // The attachment is gone after this whatever the server says, so that open() can attach
    // anew; only a lost connection's complaint is of no interest.
    IAttachment *a = att(*this);
    att_ = nullptr;
    Status st;
    a->detach(st.w());
    releaseLockFolderMark();
    // On a failed detach the interface is still held and is released here. att_ is already null,
    // so a rethrown error still leaves the connection closed.
    if (st.failed()) {
        const DatabaseError e = st.error();
        a->release();
        if (!e.connectionLost())
            throw e;
    }
}

// A single Transaction object is reused for every start. A second start while one runs is refused
// rather than nested.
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

// Calls nest. Only the outermost begin starts the read-only transaction, and only the matching
// last end commits it. For example, begin, begin, end, end gives one start and one commit. If open
// or start fails, the depth returns to 0, so the next begin tries again.
void Connection::beginReading()
{
    if (readingDepth_++ > 0)
        return;
    try {
        open();
        if (!reading_)
            reading_ = std::make_unique<Transaction>(*this, Isolation::ReadCommitted, Access::ReadOnly, false);
        reading_->start();
    } catch (...) {
        readingDepth_ = 0;
        throw;
    }
}

void Connection::endReading()
{
    // An end with no begin is ignored.
    if (readingDepth_ == 0 || --readingDepth_ > 0)
        return;
    // Nothing was written in it: a commit the server refuses loses nothing.
    try {
        if (reading_)
            reading_->commit();
    } catch (const DatabaseError &) {
        if (reading_) {
            try {
                reading_->rollback();
            } catch (...) {
            }
        }
    }
}

// Null outside a begin/end pair, or when the reading transaction is not running.
Transaction *Connection::readingTransaction() const
{
    return readingDepth_ > 0 && reading_ && reading_->active() ? reading_.get() : nullptr;
}

// For a cp1252 character set, the first character with no cp1252 byte is named with its 1-based
// position, and a surrogate pair is shown whole. Every other character set is sent as UTF-8.
QByteArray Connection::encode(const QString &text) const
{
    if (isCp1252(params_.charset)) {
        qsizetype bad = -1;
        QByteArray bytes = cp1252::encode(text, &bad);
        if (bad >= 0)
            raiseOwn(QStringLiteral("O texto contém o caractere \"%1\" (posição %2), que não pode ser gravado no banco de "
                                    "dados: %3")
                         .arg(text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1), QString::number(bad + 1),
                              ValorNaMensagem(text)));
        return bytes;
    }
    return text.toUtf8();
}

// Uses the flag worked out at construction and at attach().
QString Connection::decode(const char *data, int len) const
{
    if (cp1252_)
        return cp1252::decode(data, len);
    return QString::fromUtf8(data, len);
}

// Cached per table name exactly as given. executeImmediate, executeScript and close empty the
// cache. The query returns key-segment rows (kind 1) and field rows (kind 2). ORDER BY 1, 3, 2
// puts the key columns first, in segment order, and then the fields by name, since all of them
// have position 0.
const TableCatalog &Connection::catalog(const QString &table)
{
    open();
    auto it = catalog_.find(table);
    if (it != catalog_.end())
        return it->second;
    // Inside the reading transaction the probe reads in it: a generation run meets some forty
    // tables, and a transaction of its own for each would cost a start and a commit, each one
    // written to disk at once, for a single read.
    Transaction *reading = readingTransaction();
    // Created without starting. q.execute(tx) starts it when it is not running.
    if (!catalogTx_)
        catalogTx_ = std::make_unique<Transaction>(*this, Isolation::ReadCommitted, Access::ReadOnly, false);
    Transaction &tx = reading ? *reading : *catalogTx_;
    // Prepared once, in whichever transaction is current at the first call. Later calls pass their
    // transaction to execute() explicitly.
    if (!catalogQuery_) {
        catalogQuery_ = std::make_unique<Statement>(tx, QStringLiteral(
            "SELECT 1 AS KIND, S.RDB$FIELD_NAME AS NAME, S.RDB$FIELD_POSITION AS POS, 0 AS NOT_NULL, 0 AS HAS_DEFAULT, "
            "0 AS IS_COMPUTED, 0 AS FIELD_TYPE, 0 AS SUB_TYPE, 0 AS FIELD_PRECISION "
            "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "WHERE RC.RDB$RELATION_NAME = :T AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "UNION ALL "
            "SELECT 2, RF.RDB$FIELD_NAME, 0, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
            "IIF(RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL, 0, 1), "
            "IIF(F.RDB$COMPUTED_SOURCE IS NULL, 0, 1), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
            "COALESCE(F.RDB$FIELD_PRECISION, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = :T "
            "ORDER BY 1, 3, 2"));
    }
    TableCatalog info;
    Statement &q = *catalogQuery_;
    q.setParam(QStringLiteral("T"), table);
    q.execute(tx);
    while (q.next()) {
        // System names are blank-padded CHAR values, hence the trim.
        const QString name = q.value(1).toString().trimmed();
        if (q.value(0).toInt() == 1) {
            info.key << name;
            continue;
        }
        const bool notNull = q.value(3).toInt() == 1;
        const bool hasDefault = q.value(4).toInt() == 1;
        // A computed column is never required. Otherwise a column is required only when it is NOT
        // NULL, on the field or its domain, and has no default on either.
        if (q.value(5).toInt() == 1)
            info.computed << name;
        else if (notNull && !hasDefault)
            info.required << name;
        if (q.value(6).toInt() == 261 && q.value(7).toInt() == 1)  // blob of text
            info.textBlobs << name;
        // A precision is recorded only when it is positive.
        if (const int digitos = q.value(8).toInt(); digitos > 0)
            info.precision.insert(name, digitos);
    }
    q.close();
    // Only the catalogue's own transaction is committed here. The reading transaction is ended by
    // endReading().
    if (!reading)
        catalogTx_->commit();
    // The reference points into the cache.
    return catalog_.emplace(table, info).first->second;
}

// The catalogue is cleared because the SQL may change any table. The connection's active
// transaction is used when it runs. Otherwise a transaction of its own is committed after success,
// and on failure its destructor rolls it back.
void Connection::executeImmediate(const QString &sql)
{
    open();
    catalog_.clear();
    std::unique_ptr<Transaction> own;
    Transaction *tx = activeTransaction();
    if (!tx || !tx->active()) {
        own = std::make_unique<Transaction>(*this);
        tx = own.get();
    }
    const QByteArray bytes = encode(sql);
    Status st;
    att(*this)->execute(st.w(), tra(*tx), 0, bytes.constData(), unsigned(params_.dialect), nullptr, nullptr, nullptr, nullptr);
    st.check(sql);
    if (own)
        own->commit();
}

// Runs the whole script in one transaction. Listed SET options are skipped, and refused commands
// stop the script. COMMIT and ROLLBACK end the transaction and start it again. After a failure,
// tx's destructor undoes only what ran since the last commit.
void Connection::executeScript(const QString &script)
{
    open();
    catalog_.clear();
    static const QRegularExpression ddl(
        QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR|SET\\s+STATISTICS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ignored(
        QStringLiteral("^SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES|ECHO|LIST|BAIL|HEADING|COUNT|STATS|PLAN|TIME|WARNINGS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(QStringLiteral("^(CREATE\\s+DATABASE|CREATE\\s+SCHEMA|CONNECT|INPUT|QUIT|EXIT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);

    Transaction tx(*this);
    Status st;
    for (const QString &stmt : splitScript(script)) {
        if (ignored.match(stmt).hasMatch())
            continue;
        // Only the first line of the refused statement goes into the message.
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
        att(*this)->execute(st.w(), tra(tx), 0, bytes.constData(), unsigned(params_.dialect), nullptr, nullptr, nullptr, nullptr);
        st.check(stmt);
        if (ddl.match(stmt).hasMatch()) {  // as isql does with AUTODDL on
            tx.commit();
            tx.start();
        }
    }
    // Anything after the last commit point is committed here.
    tx.commit();
}

// Sends the page size as a 4-byte value and the default character set in the same block used to
// attach. For a local file, prepareNewDatabase gives the file the engine creates. placeNewDatabase
// then puts it in place and yields the lock-folder mark. A location not counted as local is
// created where it is named, with no mark.
std::unique_ptr<Connection> Connection::createDatabase(const ConnectionParams &params, int pageSize, const QString &defaultCharset)
{
    QByteArray dpb = buildDpb(params);
    dpb.append(char(isc_dpb_page_size));
    dpb.append(char(4));
    const qint32 size = pageSize;
    dpb.append(reinterpret_cast<const char *>(&size), 4);
    dpbText(dpb, isc_dpb_set_db_charset, defaultCharset.toLatin1());
    // On this computer the file is made where no program opens it by its name, and goes to its
    // place marked: no engine of another lock folder reaches it half made.
    NewDatabase made;
    if (isEmbeddedLocation(params.location)) {
        prepareEngine(QStringLiteral("criar"), params.location);
        made = prepareNewDatabase(params.location);
        // An empty file name means preparation failed, and its system error goes into the
        // DatabaseError.
        if (made.file.isEmpty())
            throw DatabaseError(made.failure, -902, isc_io_error, {}, {isc_io_error, isc_io_create_err}, made.error);
    }
    const QByteArray path = (made.file.isEmpty() ? params.location : made.file).toLocal8Bit();
    IAttachment *a = nullptr;
    try {
        a = boundedAttachment(QStringLiteral("criar"), params.location, [dpb, path](CheckStatusWrapper *st) {
            return dispatcher()->createDatabase(st, path.constData(), unsigned(dpb.size()), bytesOf(dpb));
        });
    } catch (...) {
        discardNewDatabase(made);
        throw;
    }
    // The connection is built around the new attachment directly. Its parameters are kept, so a
    // later close and open reattach by location.
    auto conn = std::make_unique<Connection>(params);
    conn->att_ = a;
    if (made.file.isEmpty())
        return conn;
    const LockFolderMark mark = placeNewDatabase(made);
    // The new database is kept only when placing it gave a mark and raised no failure.
    if (mark.refusal.isEmpty() && made.failure.isEmpty()) {
        conn->lockFolderMark_ = mark.fd;
        return conn;
    }
    // The half-placed database is dropped. att_ is cleared only when the drop succeeded, since a
    // successful drop ends the attachment. A failed drop is swallowed, so the placement error is
    // the one raised.
    try {
        boundedEngineCall(QStringLiteral("apagar"), params.location, [&conn] {
            Status st;
            att(*conn)->dropDatabase(st.w());
            st.check();
        });
        conn->att_ = nullptr;
    } catch (...) {
    }
    discardNewDatabase(made);
    if (!mark.refusal.isEmpty())
        throw DatabaseError(mark.refusal, -902, isc_already_opened, {}, {isc_already_opened, isc_lock_dir_access});
    throw DatabaseError(made.failure, -902, isc_io_error, {}, {isc_io_error, isc_io_create_err}, made.error);
}

// Opening runs beforeConnect and takes the mark like any open. After a successful drop the
// attachment no longer exists, so att_ is cleared by hand and the mark released. close() would
// otherwise touch the attachment.
void Connection::dropDatabase(const ConnectionParams &params)
{
    Connection conn(params);
    conn.open();
    boundedEngineCall(QStringLiteral("apagar"), params.location, [&conn] {
        Status st;
        att(conn)->dropDatabase(st.w());
        st.check();
    });
    conn.att_ = nullptr;
    conn.releaseLockFolderMark();
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection &conn, Isolation iso, Access access, bool start)
    : conn_(conn), iso_(iso), access_(access)
{
    // With start false, the caller starts the transaction later; Connection creates its reused
    // transactions this way.
    if (start)
        this->start();
}

// A transaction still running when destroyed is rolled back, and a failure to do so is swallowed.
Transaction::~Transaction()
{
    if (active()) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

bool Transaction::active() const { return tra_ != nullptr; }

// Takes effect only at the next start(); a running transaction keeps the block it started with.
void Transaction::reserveForWriting(const QStringList &tables, bool wait)
{
    reserved_ = tables;
    wait_ = wait;
}

// The parameter block holds, in order: access, isolation (read committed with record versions, or
// concurrency), wait or nowait. Then, for each reserved table, a protected write lock with a
// one-byte name length.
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
    tpb.append(char(wait_ ? isc_tpb_wait : isc_tpb_nowait));
    for (const QString &table : reserved_) {
        // Upper-cased and encoded in the connection's character set.
        const QByteArray name = conn_.encode(table.toUpper());
        tpb.append(char(isc_tpb_lock_write));
        tpb.append(char(name.size()));
        tpb.append(name);
        tpb.append(char(isc_tpb_protected));
    }
    Status st;
    ITransaction *t = att(conn_)->startTransaction(st.w(), unsigned(tpb.size()), bytesOf(tpb));
    st.check();
    // The connection knows only the transactions that really run: a start that fails (a lost
    // connection) leaves nothing behind for close() to touch.
    tra_ = t;
    conn_.live_.insert(this);
}

// On failure check() throws before tra_ is cleared. The transaction stays active and live, so it
// can still be rolled back.
void Transaction::commit()
{
    if (!active())
        return;
    Status st;
    tra(*this)->commit(st.w());
    st.check();
    tra_ = nullptr;  // a successful commit releases the interface
    conn_.live_.erase(this);
}

// Bookkeeping is done before the error is raised. After a failed rollback the interface is
// released here and the transaction counts as ended.
void Transaction::rollback()
{
    if (!active())
        return;
    Status st;
    ITransaction *t = tra(*this);
    t->rollback(st.w());
    tra_ = nullptr;  // gone even when the server complains
    conn_.live_.erase(this);
    if (st.failed()) {
        t->release();
        st.check();
    }
}

// ---------------------------------------------------------------------------------------------
// Statement

namespace {

constexpr unsigned kSqlBooleanU = 32764;
constexpr unsigned kSqlNullU = 32766;
constexpr unsigned kCharsetOctets = 1;

// The place and shape of one column in the output message. The type has its nullable bit cleared,
// and the null indicator sits at nullOffset.
struct OutColumn {
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int scale = 0;
    int subType = 0;
    unsigned charset = 0;
};

// The bytes of a CHAR or VARCHAR column's value in the message buffer (a CHAR with its padding).
QByteArrayView textBytes(const OutColumn &o, const unsigned char *buf)
{
    // A VARYING value starts with a 2-byte length in host order. A CHAR value takes its full
    // declared length.
    const char *p = reinterpret_cast<const char *>(buf + o.offset);
    if (o.type == SQL_VARYING)
        return QByteArrayView(p + 2, *reinterpret_cast<const quint16 *>(p));
    return QByteArrayView(p, qsizetype(o.length));
}

// One input parameter as the engine described it at prepare.
struct InDescription {
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    int subType = 0;
    unsigned charset = 0;
};

// An integer type with a negative scale is Numeric; for example, a column stored as SQL_LONG with
// scale -2. Any type not listed falls back to String.
FieldType fieldTypeOf(unsigned t, int scale)
{
    if (scale < 0 && (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64))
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
    case kSqlBooleanU: return FieldType::Boolean;
    default: return FieldType::String;
    }
}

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

#ifdef PRALM_REGISTRO_SQL
// Only in the benchmark's own build (configured with PRALM_REGISTRO_SQL, which the programs'
// build never is): PRALM_SQL_LOG names a file where each statement executed is appended, its
// parameters written in as literals, with the rows it gave, so that the benchmark replays a run's
// own statements through isql-fb. The file is this user's alone and never reached through a link.
std::FILE *sqlLog()
{
    // Opened once. The file is kept only if fstat shows a regular file owned by this user. On
    // refusal the descriptor is closed and no log is written.
    static std::FILE *const file = []() -> std::FILE * {
        const QByteArray path = qgetenv("PRALM_SQL_LOG");
        if (path.isEmpty())
            return nullptr;
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            if (fd >= 0)
                ::close(fd);
            return nullptr;
        }
        return ::fdopen(fd, "a");
    }();
    return file;
}

// Each value is written as an SQL literal: NULL, TRUE/FALSE, numbers as text, and doubles with 17
// significant digits. Date and time types get typed literals, bytes become x'..' hex, and anything
// else is quoted with inner quotes doubled.
QString sqlLiteral(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
    case QMetaType::QTime: return QStringLiteral("TIME '%1'").arg(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP '%1'").arg(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case QMetaType::QByteArray: return QStringLiteral("x'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
    default: return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
}

// The statement with each "?" of its parsed text (markers only, never inside literals or
// comments) replaced by its value.
QString withLiterals(const QString &parsed, const std::vector<QVariant> &values)
{
    QString out;
    size_t k = 0;
    const qsizetype n = parsed.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = parsed[i];
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote is stepped over by the ++j inside the condition, so it does not end
            // the text.
            while (j < n && (parsed[j] != c || (j + 1 < n && parsed[j + 1] == c && ++j)))
                ++j;
            j = std::min(j + 1, n);
        } else if (c == QLatin1Char('-') && j < n && parsed[j] == QLatin1Char('-')) {
            j = parsed.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && j < n && parsed[j] == QLatin1Char('*')) {
            j = parsed.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char('?')) {
            out += k < values.size() ? sqlLiteral(values[k++]) : QStringLiteral("NULL");
            i = j;
            continue;
        }
        out += QStringView(parsed).mid(i, j - i);
        i = j;
    }
    return out;
}

#else
// The programs keep no record of their statements: the values in them are names, CPF numbers
// and amounts.
constexpr std::FILE *sqlLog() { return nullptr; }
#endif

// The parameter number in the message is 1-based.
[[noreturn]] void conversionError(const QVariant &value, int index, const QString &sql)
{
    // The value may be anything a user typed or a file held: quoted as every message quotes one.
    raiseOwn(QStringLiteral("Valor %1 inválido para o parâmetro %2.").arg(ValorNaMensagem(value.toString())).arg(index + 1), sql);
}

bool variantIsNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

}  // namespace

// The per-statement state behind Statement. Everything that holds an engine interface is released
// by ~Impl.
struct Statement::Impl {
    Connection *conn = nullptr;
    Transaction *fixedTx = nullptr;       // given by the caller
    std::unique_ptr<Transaction> ownTx;   // used when the connection has no active transaction
    // Set by chooseTransaction() at prepare and by run() at each execution. endOwnTransaction()
    // compares it with ownTx.
    Transaction *runTx = nullptr;         // the transaction of the current execution
    Status st;
    IStatement *stmt = nullptr;
    IResultSet *rs = nullptr;
    unsigned type = 0;                    // isc_info_sql_stmt_*
    IMessageMetadata *outMeta = nullptr;
    std::vector<OutColumn> out;
    // Held as 8-byte words, which keeps every column's offset aligned for the reinterpret_casts in
    // value().
    std::vector<ISC_INT64> outBuf;        // 8-byte aligned message buffer
    IMessageMetadata *inDescribed = nullptr;
    std::vector<InDescription> declared;  // parameter types as the server described them
    IMessageMetadata *inMeta = nullptr;   // the message of the last execution
    std::vector<ISC_INT64> inBuf;
    std::vector<QVariant> params;
    QStringList paramNames;
    std::vector<ColumnInfo> cols;
    QHash<QString, int> colIndex;         // upper-cased alias -> index
    // The row comes from execute() itself, and next() serves it once.
    bool singletonPending = false;        // EXECUTE PROCEDURE with outputs: one row
    bool executed = false;                // run at least once since the prepare
    bool onRow = false;
    // -1 while results come through a cursor. Otherwise it is the count the engine reported.
    long long affected = -1;
    // For the benchmark's statement log only: the parsed text and the rows of the execution not yet written.
    QString parsedSql;
    long long fetched = 0;
    bool logPending = false;

    // Writes at most once per execution. next() calls it with "completa" when all rows are read;
    // close() calls it with "parcial". logPending keeps the later close() from writing the
    // statement a second time.
    void writeLog(const char *reading)
    {
        if (!logPending)
            return;
        logPending = false;
#ifdef PRALM_REGISTRO_SQL
        const QByteArray text = withLiterals(parsedSql, params).toUtf8();
        std::fprintf(sqlLog(), "-- pralm-sql linhas=%lld leitura=%s\n%s\n-- pralm-sql-fim\n", hasRowsOrAffected(), reading,
                     text.constData());
        std::fflush(sqlLog());
#else
        (void)reading;
#endif
    }
    // The affected count when there is one, else the rows fetched so far.
    long long hasRowsOrAffected() const { return affected >= 0 ? affected : fetched; }

    // Also what a constructor that failed half way leaves: the prepared statement, the cursor,
    // the descriptions and the transaction of its own.
    ~Impl()
    {
        if (rs)
            rs->release();
        if (stmt) {
            bool freed = false;
            if (conn->connected()) {
                stmt->free(st.w());
                freed = !st.failed();
            }
            if (!freed)
                stmt->release();
        }
        if (inMeta)
            inMeta->release();
        if (inDescribed)
            inDescribed->release();
        if (outMeta)
            outMeta->release();
    }

    unsigned char *outData() { return reinterpret_cast<unsigned char *>(outBuf.data()); }
    IAttachment *attachment() const { return att(*conn); }
    ITransaction *transaction() const { return tra(*runTx); }

    // Chosen in this order: the caller's transaction, started if need be; then the connection's
    // active one; then a ReadWrite transaction of its own, created once and restarted.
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

    // Commits only the statement's own transaction, and only when it ran the current execution.
    // The caller's and the connection's transactions are left for their owners.
    void endOwnTransaction()
    {
        if (ownTx && runTx == ownTx.get() && ownTx->active())
            ownTx->commit();
    }

    // rs is cleared first, so a second call does nothing. While the transaction runs, a successful
    // close() releases the cursor; a failed one is released here and raised when report is set.
    void closeCursor(bool report, const QString &sql)
    {
        if (!rs)
            return;
        IResultSet *r = rs;
        rs = nullptr;
        if (runTx && runTx->active()) {
            r->close(st.w());
            if (!st.failed())
                return;
            r->release();
            if (report)
                st.check(sql);
            return;
        }
        r->release();  // the transaction already ended (the connection was closed)
    }

    // The input message of one execution, built from the described types and the values.
    void bind(const QString &sql);
};

// Works in two passes: first every value becomes the bytes of the type it is sent as, then a
// message is laid out for those types. All integer and numeric types go as INT64, floats as
// DOUBLE, and text and non-blob strings as VARYING.
void Statement::Impl::bind(const QString &sql)
{
    const unsigned n = unsigned(declared.size());
    if (n == 0)
        return;
    // First each value as the bytes of the type it is sent as.
    struct Bound {
        unsigned type;
        int scale;
        unsigned length;
        int subType;
        unsigned charset;
        QByteArray data;
        bool null;
    };
    std::vector<Bound> bound(n);
    for (unsigned i = 0; i < n; ++i) {
        const InDescription &d = declared[i];
        const QVariant &val = params[i];
        Bound &b = bound[i];
        b = {d.type, d.scale, d.length, d.subType, d.charset, {}, false};
        if (variantIsNull(val)) {
            b.null = true;
            if (b.type == kSqlNullU) {  // a marker of no type ("? IS NULL"): send a text
                b.type = SQL_VARYING;
                b.length = 1;
            }
            continue;
        }
        bool ok = true;
        switch (fieldTypeOf(d.type, d.scale)) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Numeric: {
            qint64 iv;
            // A scaled value is rounded to the nearest unit; for example, scale -2 and 3.14159
            // give llround(314.159) = 314.
            if (d.scale < 0) {
                const double dv = val.toDouble(&ok);
                iv = qint64(std::llround(dv * double(pow10(-d.scale))));
            } else {
                iv = val.toLongLong(&ok);
                if (!ok) {  // "12.0" or a double holding an integer
                    const double dv = val.toDouble(&ok);
                    // "12.0" becomes 12, while "12.5" fails the floor test and is refused.
                    ok = ok && dv == std::floor(dv);
                    iv = qint64(dv);
                }
            }
            if (!ok)
                conversionError(val, int(i), sql);
            b.type = SQL_INT64;
            b.length = 8;
            b.data = QByteArray(reinterpret_cast<const char *>(&iv), 8);
            break;
        }
        case FieldType::Float:
        case FieldType::Double: {
            const double dv = val.toDouble(&ok);
            if (!ok)
                conversionError(val, int(i), sql);
            b.type = SQL_DOUBLE;
            b.length = 8;
            b.scale = 0;
            b.data = QByteArray(reinterpret_cast<const char *>(&dv), 8);
            break;
        }
        case FieldType::Date: {
            // A QDateTime gives its date part, and a time part is dropped.
            const QDate dt = val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
            if (!dt.isValid())
                conversionError(val, int(i), sql);
            const ISC_DATE id = fromQDate(dt);
            b.length = sizeof id;
            b.data = QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
            break;
        }
        case FieldType::Time: {
            const QTime t = val.typeId() == QMetaType::QDateTime ? val.toDateTime().time() : val.toTime();
            if (!t.isValid())
                conversionError(val, int(i), sql);
            const ISC_TIME it = fromQTime(t);
            b.length = sizeof it;
            b.data = QByteArray(reinterpret_cast<const char *>(&it), sizeof it);
            break;
        }
        case FieldType::Timestamp: {
            // A plain QDate becomes midnight of that day.
            const QDateTime dt = val.typeId() == QMetaType::QDate ? val.toDate().startOfDay() : val.toDateTime();
            if (!dt.isValid())
                conversionError(val, int(i), sql);
            ISC_TIMESTAMP ts;
            ts.timestamp_date = fromQDate(dt.date());
            ts.timestamp_time = fromQTime(dt.time());
            b.length = sizeof ts;
            b.data = QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts);
            break;
        }
        case FieldType::Boolean:
            b.length = 1;
            b.data = QByteArray(1, val.toBool() ? 1 : 0);
            break;
        case FieldType::Blob: {
            // The blob is created in the current execution's transaction and written in segments
            // of at most 32000 bytes. Its id is what goes into the message. A QByteArray is sent
            // as it is; any other value as encoded text.
            const QByteArray data = val.typeId() == QMetaType::QByteArray ? val.toByteArray() : conn->encode(val.toString());
            ISC_QUAD id{};
            IBlob *blob = attachment()->createBlob(st.w(), transaction(), &id, 0, nullptr);
            st.check(sql);
            for (qsizetype off = 0; off < data.size(); off += 32000) {
                const unsigned len = unsigned(qMin<qsizetype>(32000, data.size() - off));
                blob->putSegment(st.w(), len, data.constData() + off);
                if (st.failed()) {
                    const DatabaseError e = st.error(sql);
                    blob->release();
                    throw e;
                }
            }
            blob->close(st.w());
            st.check(sql);
            b.length = sizeof id;
            b.data = QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
            break;
        }
        case FieldType::String:
        default: {
            // A QByteArray is sent as octets. Dates are sent as ISO text and doubles with 17
            // significant digits.
            if (val.typeId() == QMetaType::QByteArray) {
                b.data = val.toByteArray();
                b.charset = kCharsetOctets;
            } else {
                QString text;
                switch (val.typeId()) {
                case QMetaType::QDate: text = val.toDate().toString(QStringLiteral("yyyy-MM-dd")); break;
                case QMetaType::QDateTime: text = val.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); break;
                case QMetaType::Double: text = QString::number(val.toDouble(), 'g', 17); break;
                default: text = val.toString(); break;
                }
                b.data = conn->encode(text);
                if (b.type != SQL_TEXT && b.type != SQL_VARYING)
                    b.charset = 0;  // a text for a column of another type: the server converts it
            }
            // Text longer than 32765 bytes is refused before any message is built.
            if (b.data.size() > 32765)
                raiseOwn(QStringLiteral("Texto longo demais para o parâmetro %1.").arg(i + 1), sql);
            b.type = SQL_VARYING;
            // The declared length is at least 1, even for an empty text. For "abc" the data
            // becomes a 2-byte length of 3 in host order, followed by the three bytes.
            b.length = unsigned(qMax<qsizetype>(b.data.size(), 1));
            const quint16 len = quint16(b.data.size());
            b.data.prepend(reinterpret_cast<const char *>(&len), 2);
            break;
        }
        }
    }

    // Then a message laid out for exactly those types.
    IMetadataBuilder *builder = inDescribed->getBuilder(st.w());
    st.check(sql);
    for (unsigned i = 0; i < n; ++i) {
        const Bound &b = bound[i];
        builder->setType(st.w(), i, b.type | 1);
        builder->setLength(st.w(), i, b.length);
        builder->setScale(st.w(), i, b.scale);
        if (b.type == SQL_VARYING || b.type == SQL_TEXT)
            builder->setCharSet(st.w(), i, b.charset);
        if (b.type == SQL_BLOB)
            builder->setSubType(st.w(), i, b.subType);
    }
    // The builder is released before any failure is raised.
    IMessageMetadata *meta = builder->getMetadata(st.w());
    const bool failedBuild = st.failed();
    builder->release();
    if (failedBuild)
        st.check(sql);
    if (inMeta)
        inMeta->release();
    inMeta = meta;
    const unsigned size = meta->getMessageLength(st.w());
    // Rounded up to whole 8-byte words; for example, a 20-byte message gets 3 words, which is 24
    // bytes.
    inBuf.assign(size / 8 + 1, 0);
    auto *buf = reinterpret_cast<unsigned char *>(inBuf.data());
    for (unsigned i = 0; i < n; ++i) {
        const Bound &b = bound[i];
        const unsigned off = meta->getOffset(st.w(), i);
        const unsigned nullOff = meta->getNullOffset(st.w(), i);
        *reinterpret_cast<short *>(buf + nullOff) = b.null ? -1 : 0;
        if (!b.null)
            std::memcpy(buf + off, b.data.constData(), size_t(b.data.size()));
    }
}

Statement::Statement(Connection &conn, const QString &sql) : d(std::make_unique<Impl>()), sql_(sql)
{
    prepare(conn, nullptr);
}

// A statement given its transaction is prepared in it: no transaction of its own is started.
Statement::Statement(Transaction &tx, const QString &sql) : d(std::make_unique<Impl>()), sql_(sql)
{
    prepare(tx.connection(), &tx);
}

// Parses the markers, picks and starts the transaction, then prepares with metadata prefetched. A
// failed prepare commits the statement's own transaction, in which nothing ran, before raising.
// Output columns are read next, and input parameters only when markers were found.
void Statement::prepare(Connection &conn, Transaction *tx)
{
    const QString &sql = sql_;
    d->conn = &conn;
    d->fixedTx = tx;
    conn.open();
    const QString parsed = parseParams(sql, d->paramNames);
    if (sqlLog())
        d->parsedSql = parsed;
    d->runTx = d->chooseTransaction();
    Status &st = d->st;
    const QByteArray bytes = conn.encode(parsed);
    d->stmt = d->attachment()->prepare(st.w(), d->transaction(), 0, bytes.constData(), unsigned(conn.params().dialect),
                                       IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        const DatabaseError e = st.error(sql);
        d->endOwnTransaction();
        throw e;
    }
    d->type = d->stmt->getType(st.w());
    st.check(sql);

    // Output columns and the buffer they are fetched into.
    d->outMeta = d->stmt->getOutputMetadata(st.w());
    st.check(sql);
    IMessageMetadata *om = d->outMeta;
    const unsigned nOut = om->getCount(st.w());
    d->out.resize(nOut);
    d->cols.resize(nOut);
    for (unsigned i = 0; i < nOut; ++i) {
        OutColumn &o = d->out[i];
        // Bit 0 of the type is the nullable flag and is cleared.
        o.type = om->getType(st.w(), i) & ~1u;
        o.offset = om->getOffset(st.w(), i);
        o.nullOffset = om->getNullOffset(st.w(), i);
        o.length = om->getLength(st.w(), i);
        o.scale = om->getScale(st.w(), i);
        o.subType = om->getSubType(st.w(), i);
        o.charset = om->getCharSet(st.w(), i);
        ColumnInfo &c = d->cols[i];
        // Names are decoded in the connection's character set and stripped of their CHAR padding.
        auto name = [&](const char *s) { return s ? conn.decode(s, int(std::strlen(s))).trimmed() : QString(); };
        c.name = name(om->getField(st.w(), i));
        c.alias = name(om->getAlias(st.w(), i));
        if (c.alias.isEmpty())
            c.alias = c.name;
        c.relation = name(om->getRelation(st.w(), i));
        c.type = fieldTypeOf(o.type, o.scale);
        c.size = int(o.length);
        c.scale = o.scale < 0 ? -o.scale : 0;
        c.subType = o.type == SQL_BLOB ? o.subType : 0;
        c.nullable = om->isNullable(st.w(), i);
        const QString key = c.alias.toUpper();
        // With duplicate aliases, the first column keeps the name.
        if (!d->colIndex.contains(key))
            d->colIndex.insert(key, int(i));
    }
    st.check(sql);
    d->outBuf.assign(om->getMessageLength(st.w()) / 8 + 1, 0);

    // Input parameters as described. A text without markers has none, and asking the engine
    // would cost every such statement an information request of its own (most of a run's
    // statements have no parameters).
    unsigned nIn = 0;
    if (!d->paramNames.isEmpty()) {
        d->inDescribed = d->stmt->getInputMetadata(st.w());
        st.check(sql);
        nIn = d->inDescribed->getCount(st.w());
    }
    for (unsigned i = 0; i < nIn; ++i) {
        InDescription in;
        in.type = d->inDescribed->getType(st.w(), i) & ~1u;
        in.scale = d->inDescribed->getScale(st.w(), i);
        in.length = d->inDescribed->getLength(st.w(), i);
        in.subType = d->inDescribed->getSubType(st.w(), i);
        in.charset = d->inDescribed->getCharSet(st.w(), i);
        d->declared.push_back(in);
    }
    st.check(sql);
    // Pads the names so that every parameter the engine reports has one, empty when no marker
    // named it.
    while (d->paramNames.size() < qsizetype(nIn))
        d->paramNames << QString();
    // Every parameter starts as null.
    d->params.assign(nIn, QVariant());
    // A transaction of its own stays for the first execution: close() ends it.
}

Statement::~Statement()
{
    try {
        close();
    } catch (...) {
    }
}

int Statement::paramCount() const { return int(d->declared.size()); }

QStringList Statement::paramNames() const { return d->paramNames; }

void Statement::setParam(const QString &name, const QVariant &value)
{
    // A leading ':' is optional and the match ignores case. Every position carrying the name is
    // set, and an unknown name raises.
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1).toUpper() : name.toUpper();
    bool found = false;
    for (int i = 0; i < int(d->paramNames.size()); ++i) {
        if (d->paramNames[i] == key) {
            d->params[size_t(i)] = value;
            found = true;
        }
    }
    if (!found)
        raiseOwn(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name), sql_);
}

void Statement::setParam(int index, const QVariant &value)
{
    // The index is 0-based, as the engine numbers parameters.
    if (index < 0 || index >= int(d->params.size()))
        raiseOwn(QStringLiteral("Parâmetro %1 fora do intervalo.").arg(index), sql_);
    d->params[size_t(index)] = value;
}

void Statement::clearParams()
{
    for (auto &p : d->params)
        p = QVariant();
}

void Statement::execute()
{
    // The transaction of its own that the prepare started serves the first execution: ending
    // it to start another would cost a second start and commit, each written to disk at once.
    if (!d->executed && d->ownTx && d->runTx == d->ownTx.get() && d->ownTx->active() && !d->rs && !d->conn->inTransaction()) {
        run(d->runTx);
        return;
    }
    close();
    run(d->chooseTransaction());
}

// Runs in the given transaction. endOwnTransaction() then does nothing, since runTx is not ownTx.
void Statement::execute(Transaction &tx)
{
    close();
    if (!tx.active())
        tx.start();
    run(&tx);
}

// A failed bind commits the statement's own transaction before raising. Selects open a cursor,
// which next() reads. A procedure with outputs is executed into the output buffer and served by
// next() as one row. Any other statement records its affected count and commits its own
// transaction at once.
void Statement::run(Transaction *tx)
{
    d->runTx = tx;
    d->executed = true;
    d->fetched = 0;
    d->logPending = sqlLog() != nullptr;
    Status &st = d->st;
    try {
        d->bind(sql_);
    } catch (...) {
        d->endOwnTransaction();
        throw;
    }
    // With no declared parameters, no input message is passed.
    IMessageMetadata *inMeta = d->declared.empty() ? nullptr : d->inMeta;
    void *inData = d->declared.empty() ? nullptr : d->inBuf.data();
    d->affected = -1;
    const bool procWithOutput = d->type == isc_info_sql_stmt_exec_procedure && !d->out.empty();
    if (hasRows() && !procWithOutput) {
        d->rs = d->stmt->openCursor(st.w(), d->transaction(), inMeta, inData, d->outMeta, 0);
        if (st.failed()) {
            d->rs = nullptr;
            const DatabaseError e = st.error(sql_);
            d->endOwnTransaction();
            throw e;
        }
        return;
    }
    d->stmt->execute(st.w(), d->transaction(), inMeta, inData, procWithOutput ? d->outMeta : nullptr,
                     procWithOutput ? d->outData() : nullptr);
    if (st.failed()) {
        const DatabaseError e = st.error(sql_);
        d->endOwnTransaction();
        throw e;
    }
    if (procWithOutput) {
        d->singletonPending = true;
        return;
    }
    d->affected = (long long)d->stmt->getAffectedRecords(st.w());
    d->writeLog("completa");
    d->endOwnTransaction();
}

// A pending procedure row is served first. With no cursor, next() ends the own transaction and
// returns false. When the rows run out the statement is closed, and with it its own transaction is
// committed. A fetch error closes the statement too, then raises the fetch error rather than any
// close error.
bool Statement::next()
{
    d->onRow = false;
    if (d->singletonPending) {
        d->singletonPending = false;
        d->onRow = true;
        return true;
    }
    if (!d->rs) {
        d->endOwnTransaction();
        return false;
    }
    Status &st = d->st;
    const int rc = d->rs->fetchNext(st.w(), d->outData());
    if (rc == IStatus::RESULT_OK) {
        d->onRow = true;
        ++d->fetched;
        return true;
    }
    if (rc == IStatus::RESULT_NO_DATA) {
        d->writeLog("completa");
        close();
        return false;
    }
    const DatabaseError e = st.error(sql_);
    try {
        close();
    } catch (...) {
    }
    throw e;
}

// The log entry is written first, then the cursor is closed, then the own transaction is
// committed. Closing twice is harmless.
void Statement::close()
{
    d->writeLog("parcial");
    d->onRow = false;
    d->singletonPending = false;
    d->closeCursor(true, sql_);
    if (d->runTx)
        d->endOwnTransaction();
}

bool Statement::hasRows() const
{
    // A procedure counts as giving rows only when it has output columns.
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd ||
           (d->type == isc_info_sql_stmt_exec_procedure && !d->out.empty());
}

long long Statement::rowsAffected() const { return d->affected; }

int Statement::columnCount() const { return int(d->cols.size()); }

const ColumnInfo &Statement::column(int i) const { return d->cols.at(size_t(i)); }

const std::vector<ColumnInfo> &Statement::columns() const { return d->cols; }

// The lookup ignores case, and -1 means no such alias.
int Statement::columnIndex(const QString &alias) const { return d->colIndex.value(alias.toUpper(), -1); }

// Raises for an index out of range or when no row is current. A set null indicator gives an
// invalid QVariant.
QVariant Statement::value(int i) const
{
    if (i < 0 || i >= int(d->cols.size()))
        raiseOwn(QStringLiteral("Coluna %1 fora do intervalo.").arg(i), sql_);
    if (!d->onRow)
        raiseOwn(QStringLiteral("Nenhuma linha disponível."), sql_);
    const OutColumn &o = d->out[size_t(i)];
    const unsigned char *buf = d->outData();
    if (*reinterpret_cast<const short *>(buf + o.nullOffset) != 0)
        return {};
    const char *p = reinterpret_cast<const char *>(buf + o.offset);
    // For example, a raw 12345 with scale -2 becomes 123.45 as a double. Without a negative scale
    // the value is a qlonglong.
    auto scaled = [&](qint64 raw) -> QVariant {
        if (o.scale < 0)
            return double(raw) / double(pow10(-o.scale));
        return qlonglong(raw);
    };
    switch (o.type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArrayView texto = textBytes(o, buf);
        // Octets come back as a QByteArray. Other text is decoded, and a CHAR keeps its padding.
        if (o.charset == kCharsetOctets)
            return texto.toByteArray();
        return d->conn->decode(texto.data(), int(texto.size()));
    }
    case SQL_SHORT: return scaled(*reinterpret_cast<const qint16 *>(p));
    case SQL_LONG: return scaled(*reinterpret_cast<const qint32 *>(p));
    case SQL_INT64: return scaled(*reinterpret_cast<const qint64 *>(p));
    case SQL_FLOAT: return double(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double *>(p);
    case SQL_TYPE_DATE: return toQDate(*reinterpret_cast<const ISC_DATE *>(p));
    case SQL_TYPE_TIME: return toQTime(*reinterpret_cast<const ISC_TIME *>(p));
    case SQL_TIMESTAMP: {
        const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        return QDateTime(toQDate(ts->timestamp_date), toQTime(ts->timestamp_time));
    }
    case kSqlBooleanU: return bool(*p);
    case kSqlNullU: return {};
    // Reads the blob in segments of up to 32768 bytes, in the transaction of the current
    // execution. A failed close just releases it. A text blob (sub-type 1) is decoded, and any
    // other comes back as bytes.
    case SQL_BLOB: {
        ISC_QUAD id = *reinterpret_cast<const ISC_QUAD *>(p);
        Status &st = d->st;
        IBlob *blob = d->attachment()->openBlob(st.w(), d->transaction(), &id, 0, nullptr);
        st.check(sql_);
        QByteArray data;
        char seg[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(st.w(), sizeof seg, seg, &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
                data.append(seg, got);
                continue;
            }
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            const DatabaseError e = st.error(sql_);
            blob->release();
            throw e;
        }
        blob->close(st.w());
        if (st.failed())
            blob->release();
        if (o.subType == 1)
            return d->conn->decode(data.constData(), int(data.size()));
        return data;
    }
    default:
        raiseOwn(QStringLiteral("Tipo de coluna não suportado (%1).").arg(o.type), sql_);
    }
}

// Hands out a pointer into the message buffer, valid only until the next fetch. This works only
// for non-null, non-octet text on a cp1252 connection, and only when no byte is in 0x80–0x9F, the
// one range where cp1252 and Latin-1 differ.
bool Statement::latin1Text(int i, const char *&data, qsizetype &size) const
{
    if (i < 0 || i >= int(d->cols.size()) || !d->onRow || !d->conn->decodesCp1252())
        return false;
    const OutColumn &o = d->out[size_t(i)];
    if ((o.type != SQL_TEXT && o.type != SQL_VARYING) || o.charset == kCharsetOctets)
        return false;
    const unsigned char *buf = d->outData();
    if (*reinterpret_cast<const short *>(buf + o.nullOffset) != 0)
        return false;
    const QByteArrayView texto = textBytes(o, buf);
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0)
            return false;
    }
    data = texto.data();
    size = texto.size();
    return true;
}

QVariant Statement::value(const QString &alias) const
{
    const int i = columnIndex(alias);
    if (i < 0)
        raiseOwn(QStringLiteral("Coluna '%1' não encontrada.").arg(alias), sql_);
    return value(i);
}

// Reads the whole value, a blob included, to tell whether it is null.
bool Statement::isNull(const QString &alias) const { return !value(alias).isValid(); }

// Dates are given as dd/MM/yyyy; everything else as QVariant writes it.
QString Statement::asString(const QString &alias) const
{
    const QVariant v = value(alias);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

long long Statement::asInt(const QString &alias) const { return value(alias).toLongLong(); }

double Statement::asDouble(const QString &alias) const { return value(alias).toDouble(); }

// A timestamp gives its date part.
QDate Statement::asDate(const QString &alias) const
{
    const QVariant v = value(alias);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

}  // namespace fb
