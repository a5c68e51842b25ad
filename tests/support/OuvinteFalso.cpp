#include "OuvinteFalso.h"

#include "ProgramaTeste.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// In the child: a listening socket on `endereco` and `porta` (chosen by the system when 0), which
// `porta` then holds; -1 when refused.
int Escuta(const char *endereco, int &porta)
{
    const bool v6 = std::strchr(endereco, ':') != nullptr;
    const int s = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    sockaddr_storage a{};
    socklen_t n = 0;
    if (v6) {
        const int nao = 0;
        ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &nao, sizeof nao);
        auto *a6 = reinterpret_cast<sockaddr_in6 *>(&a);
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(uint16_t(porta));
        ::inet_pton(AF_INET6, endereco, &a6->sin6_addr);
        n = sizeof *a6;
    } else {
        auto *a4 = reinterpret_cast<sockaddr_in *>(&a);
        a4->sin_family = AF_INET;
        a4->sin_port = htons(uint16_t(porta));
        ::inet_pton(AF_INET, endereco, &a4->sin_addr);
        n = sizeof *a4;
    }
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(s, 16) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) != 0)
        return -1;
    porta = ntohs(v6 ? reinterpret_cast<sockaddr_in6 *>(&a)->sin6_port : reinterpret_cast<sockaddr_in *>(&a)->sin_port);
    return s;
}

}  // namespace

OuvinteFalso::OuvinteFalso(uid_t uid, const char *endereco, int pedida)
{
    int avisoPorta[2], dados[2];
    if (::pipe2(avisoPorta, O_CLOEXEC) != 0)
        return;
    if (::pipe2(dados, O_CLOEXEC) != 0) {
        ::close(avisoPorta[0]);
        ::close(avisoPorta[1]);
        return;
    }
    filho_ = ::fork();
    if (filho_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(avisoPorta[0]);
        ::close(dados[0]);
        int porta = pedida;
        const int s = uid != 0 && !TornaSeUsuario(uid) ? -1 : Escuta(endereco, porta);
        if (s < 0)
            porta = 0;
        (void)!::write(avisoPorta[1], &porta, sizeof porta);
        ::close(avisoPorta[1]);
        if (s < 0)
            ::_exit(1);
        for (;;) {
            const int c = ::accept(s, nullptr, nullptr);
            if (c < 0)
                continue;
            // What a client says first comes in one piece; then the connection is ended, so that
            // the client goes on.
            char area[65536];
            const ssize_t lido = ::read(c, area, sizeof area);
            if (lido > 0)
                (void)!::write(dados[1], area, size_t(lido));
            ::close(c);
        }
    }
    ::close(avisoPorta[1]);
    ::close(dados[1]);
    dados_ = dados[0];
    if (filho_ > 0 && ::read(avisoPorta[0], &porta_, sizeof porta_) != ssize_t(sizeof porta_))
        porta_ = 0;
    ::close(avisoPorta[0]);
}

OuvinteFalso::~OuvinteFalso()
{
    Recebido();
}

QByteArray OuvinteFalso::Recebido()
{
    if (filho_ > 0) {
        ::kill(filho_, SIGKILL);
        ::waitpid(filho_, nullptr, 0);
        filho_ = -1;
    }
    QByteArray tudo;
    if (dados_ >= 0) {
        char area[4096];
        for (ssize_t n; (n = ::read(dados_, area, sizeof area)) > 0;)
            tudo.append(area, n);
        ::close(dados_);
        dados_ = -1;
    }
    return tudo;
}
