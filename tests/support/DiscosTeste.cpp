#include "DiscosTeste.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#ifdef __linux__
#include <sys/mount.h>
#endif

DiscoPequeno::DiscoPequeno(int kilobytes)
{
#ifdef __linux__
    const QByteArray pasta = QFile::encodeName(dir_.path());
    // A folder of the test's alone, as the temporary folder it covers (tmpfs would make it one
    // every user may write).
    const QByteArray opcoes = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("tmpfs", pasta.constData(), "tmpfs", 0, opcoes.constData()) == 0)
        montado_ = true;
    else
        motivo_ = QStringLiteral("não foi possível montar um tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
    Q_UNUSED(kilobytes);
    motivo_ = QStringLiteral("tmpfs só existe no Linux");
#endif
}

DiscoPequeno::~DiscoPequeno()
{
#ifdef __linux__
    if (montado_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
}

std::error_code DiscoQueFalha::GravaNoDisco(const char *dados, qint64 tamanho)
{
    const qint64 cabe = std::min(tamanho, limite_ - gravados_);
    if (cabe > 0) {
        if (const std::error_code e = ArquivoInteiro::GravaNoDisco(dados, cabe))
            return e;
        gravados_ += cabe;
    }
    return cabe < tamanho ? std::error_code(erro_, std::generic_category()) : std::error_code();
}

std::error_code DiscoQueNaoConfirma::SincronizaNoDisco(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return {erro_, std::generic_category()};
    return ArquivoInteiro::SincronizaNoDisco(fd);
}
