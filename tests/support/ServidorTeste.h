// A Firebird server of the test's own: started on a free local port under a temporary folder
// (its root with its firebird.conf, security database and lock folder), never the machine's
// service, and stopped when the object goes (or with the test process, whatever ends it).
// The database user of the system (JORCMAANQI1/kvot) is its user and may create databases.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ServidorTeste {
public:
    // `ajustes`: lines of its firebird.conf beside those above ("WireCrypt = Disabled"). With
    // `senhaAntiga` the user is also one of the old way of proving the password (Legacy_Auth),
    // for a server whose settings accept it.
    explicit ServidorTeste(const QStringList &ajustes = {}, bool senhaAntiga = false);
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste &) = delete;
    ServidorTeste &operator=(const ServidorTeste &) = delete;

    // False when the server could not be started; motivo() says why.
    bool iniciado() const { return motivo_.isEmpty(); }
    const QString &motivo() const { return motivo_; }

    // "localhost/<port>": the server part of a location ("localhost/<port>:<path>").
    QString local() const { return QStringLiteral("localhost/%1").arg(porta_); }
    // Stops the server, as its administrator would in the middle of the work.
    void Para();
    // A folder the server writes its databases in.
    QString pasta() const { return pasta_.filePath(QStringLiteral("dados")); }

private:
    bool prepara(const QStringList &ajustes, bool senhaAntiga);
    QTemporaryDir pasta_;
    QProcess processo_;
    int porta_ = 0;
    QString motivo_;
};
