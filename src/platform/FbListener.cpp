#include "FbListener.h"

#include "FbEngine.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>

namespace fb {

namespace {

// An address as IPv6 spells it: an IPv4 one as ::ffff:a.b.c.d, which a listener of both kinds
// may accept.
using Address = std::array<unsigned char, 16>;

Address fromV4(const in_addr &a)
{
    Address r{};
    r[10] = r[11] = 0xff;
    std::memcpy(&r[12], &a, 4);
    return r;
}

Address fromV6(const in6_addr &a)
{
    Address r{};
    std::memcpy(r.data(), &a, 16);
    return r;
}

bool isV4(const Address &a)
{
    static const unsigned char prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(a.data(), prefix, 12) == 0;
}

bool isLoopback(const Address &a)
{
    return isV4(a) ? a[12] == 127 : fromV6(in6addr_loopback) == a;
}

bool isWildcard(const Address &a)
{
    return a == Address{} || (isV4(a) && a[12] == 0 && a[13] == 0 && a[14] == 0 && a[15] == 0);
}

std::optional<Address> addressOf(const sockaddr *s)
{
    if (s && s->sa_family == AF_INET)
        return fromV4(reinterpret_cast<const sockaddr_in *>(s)->sin_addr);
    if (s && s->sa_family == AF_INET6)
        return fromV6(reinterpret_cast<const sockaddr_in6 *>(s)->sin6_addr);
    return std::nullopt;
}

struct ServerName {
    QString host;
    QString port;  // as written: a number, a service's name, or empty
};

// The host and port of a location on a server, as the client library reads them:
// "host[/port]:path" (an IPv6 host in brackets) or "inet[4|6]://host[:port]/path". Nothing for
// a file of this computer, or a protocol other than TCP.
std::optional<ServerName> serverOf(const QString &location)
{
    if (isEmbeddedLocation(location))
        return std::nullopt;
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[[^\\]]*\\]|[^/:\\[]*)(?::([^/]*))?/"),
                                        QRegularExpression::CaseInsensitiveOption);
    ServerName n;
    if (const auto m = url.match(location); m.hasMatch()) {
        n.host = m.captured(1);
        n.port = m.captured(2);
    } else if (location.contains(QLatin1String("://"))) {
        return std::nullopt;
    } else {
        qsizetype end = 0;
        if (location.startsWith(u'[')) {
            end = location.indexOf(u']');
            if (end < 0)
                return std::nullopt;
            ++end;
        } else {
            static const QRegularExpression separator(QStringLiteral("[/:]"));
            end = location.indexOf(separator);
        }
        n.host = location.left(end);
        if (end < location.size() && location.at(end) == u'/') {
            const qsizetype colon = location.indexOf(u':', end);
            n.port = location.mid(end + 1, colon - end - 1);
        }
    }
    if (n.host.startsWith(u'[') && n.host.endsWith(u']'))
        n.host = n.host.mid(1, n.host.size() - 2);
    if (n.host.isEmpty())
        n.host = QStringLiteral("localhost");
    return n;
}

int portOf(const QString &written, int defaultPort)
{
    if (written.isEmpty())
        return defaultPort;
    bool number = false;
    const int port = written.toInt(&number);
    if (number)
        return port;
    const servent *s = ::getservbyname(written.toLatin1().constData(), "tcp");
    return s ? ntohs(quint16(s->s_port)) : 0;
}

// The addresses of this computer that `host` names: a loopback one, or one of its interfaces.
QList<Address> localAddressesOf(const QString &host)
{
    QList<Address> own;
    ifaddrs *interfaces = nullptr;
    if (::getifaddrs(&interfaces) == 0) {
        for (const ifaddrs *i = interfaces; i; i = i->ifa_next) {
            if (const auto a = addressOf(i->ifa_addr))
                own << *a;
        }
        ::freeifaddrs(interfaces);
    }
    QList<Address> local;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return local;
    for (const addrinfo *i = found; i; i = i->ai_next) {
        const auto a = addressOf(i->ai_addr);
        if (a && (isLoopback(*a) || own.contains(*a)) && !local.contains(*a))
            local << *a;
    }
    ::freeaddrinfo(found);
    return local;
}

// "0100007F" (IPv4) or 32 digits (IPv6): the kernel prints each 32-bit word of the address as
// it lies in memory, read as a number.
std::optional<Address> procAddress(const QByteArray &hex)
{
    if (hex.size() != 8 && hex.size() != 32)
        return std::nullopt;
    unsigned char bytes[16];
    for (qsizetype w = 0; w < hex.size() / 8; ++w) {
        bool ok = false;
        const quint32 word = quint32(hex.mid(w * 8, 8).toUInt(&ok, 16));
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + w * 4, &word, 4);
    }
    if (hex.size() == 8) {
        in_addr a;
        std::memcpy(&a, bytes, 4);
        return fromV4(a);
    }
    in6_addr a;
    std::memcpy(&a, bytes, 16);
    return fromV6(a);
}

// The owners of the sockets listening on `port` that a connection to one of `targets` may
// reach: those of one of these addresses, or of every address.
QList<uid_t> listenersOn(int port, const QList<Address> &targets)
{
    QList<uid_t> owners;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();  // the header
        while (!f.atEnd()) {
            // "0: 0100007F:0BEA 00000000:0000 0A 00000000:00000000 00:00000000 00000000 102 0 1234 ..."
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            if (fields.size() < 8 || fields[3] != "0A")
                continue;
            const QByteArray &local = fields[1];
            const qsizetype colon = local.lastIndexOf(':');
            bool ok = false;
            if (colon < 0 || int(local.mid(colon + 1).toUInt(&ok, 16)) != port || !ok)
                continue;
            const auto address = procAddress(local.left(colon));
            const uid_t owner = uid_t(fields[7].toUInt(&ok));
            if (ok && address && (isWildcard(*address) || targets.contains(*address)) && !owners.contains(owner))
                owners << owner;
        }
    }
    return owners;
}

// The system user the server's package runs it as.
std::optional<uid_t> serverUser()
{
    passwd entry {};
    passwd *found = nullptr;
    char buffer[4096];
    if (::getpwnam_r("firebird", &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_uid;
    return std::nullopt;
}

}  // namespace

QString foreignListener(const QString &location, int defaultPort)
{
    const auto server = serverOf(location);
    if (!server)
        return {};
    const int port = portOf(server->port, defaultPort);
    if (port <= 0)
        return {};
    const QList<Address> targets = localAddressesOf(server->host);
    if (targets.isEmpty())
        return {};
    // Root may read every database anyway; the server's own user is the one the data is for.
    const std::optional<uid_t> own = serverUser();
    for (const uid_t owner : listenersOn(port, targets)) {
        if (owner == 0 || owner == own)
            continue;
        return QStringLiteral("A porta %1 deste computador, onde o programa procura o servidor Firebird da base de dados %2, está "
                              "ocupada por um programa do usuário %3, e não pelo servidor: o programa não se conectou, para não "
                              "entregar a esse programa o caminho da base de dados, o usuário e a senha. Peça ao administrador "
                              "do computador que encerre esse programa (ss -ltnp mostra qual é) e inicie o servidor Firebird "
                              "(/etc/init.d/firebird3.0 start, ou systemctl start firebird3.0).")
            .arg(port)
            .arg(location, userName(owner));
    }
    return {};
}

}  // namespace fb
