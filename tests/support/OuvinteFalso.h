// A program of another system user listening where the suite's programs look for the server of
// this computer (on a free port, unless a test names the port it squats): it keeps every byte a
// connection sends it, and ends each connection after the first bytes, so that a client never
// waits on it.
#pragma once

#include <QByteArray>

#include <sys/types.h>

class OuvinteFalso {
public:
    // Listens on `endereco` ("127.0.0.1", or "::" for every address of both kinds) as the system
    // user `uid`, in a child process that goes with the test process, however that ends; on
    // `porta`, or on one the system chooses when 0.
    OuvinteFalso(uid_t uid, const char *endereco, int porta = 0);
    ~OuvinteFalso();
    OuvinteFalso(const OuvinteFalso &) = delete;
    OuvinteFalso &operator=(const OuvinteFalso &) = delete;

    // 0 when it could not listen.
    int Porta() const { return porta_; }
    // Ends the listener and gives all it received, every connection's bytes one after another.
    QByteArray Recebido();

private:
    pid_t filho_ = -1;
    int dados_ = -1;
    int porta_ = 0;
};
