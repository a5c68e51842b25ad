#include "PastaSegura.h"

#include "ArquivoInteiro.h"
#include "FbEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool doUsuarioOuDoRoot(uid_t uid)
{
    return uid == ::geteuid() || uid == 0;
}

// The mode a folder is made with inside `pai`, before the umask: for the user alone, or as the
// suite makes its files (nobody but the owner writes it, and the group too inside a folder the
// group shares, whose setgid the new folder takes from it).
mode_t modoDaNova(RegraDaPasta regra, int pai)
{
    if (regra == RegraDaPasta::SoDoUsuario)
        return 0700;
    struct stat st {};
    const bool compartilhada = ::fstat(pai, &st) == 0 && (st.st_mode & S_ISGID);
    return compartilhada ? 0775 : 0755;
}

// The registry of the folders held in this process: the path a program spells, and the
// descriptor that reaches the folder found there.
struct Presa {
    QString chave;
    int fd;
};

std::mutex &travaDasPresas()
{
    static std::mutex trava;
    return trava;
}

std::vector<Presa> &presas()
{
    static std::vector<Presa> lista;
    return lista;
}

QString chaveDe(const QString &caminho)
{
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

// The cause of a link refusal says what to do, since a report's message gives the cause alone.
ErroArquivo erroDaPasta(const RecusaDaPasta &recusa)
{
    const QString pasta = QDir::toNativeSeparators(recusa.pasta);
    if (recusa.link) {
        const QString causa = QStringLiteral("a pasta %1 é um link (atalho) do usuário %2, e um link de outro usuário nunca é seguido "
                                             "onde se gravam arquivos: apague o link (ou peça ao usuário %2 ou ao administrador que o "
                                             "apague) e crie ali a própria pasta, ou escolha outra pasta")
                                  .arg(pasta, recusa.dono);
        return ErroArquivo(QStringLiteral("Não foi possível gravar arquivos: %1.").arg(causa), recusa.pasta, causa);
    }
    return ErroArquivo(
        QStringLiteral("Não foi possível usar a pasta %1 para gravar arquivos: %2. Confira a pasta ou escolha outra.").arg(pasta, recusa.causa),
        recusa.pasta, recusa.causa);
}

}  // namespace

QString CausaNaPasta(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de gravação");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("um arquivo tem esse nome");
    default:
        return CausaErroArquivo(std::error_code(erro, std::generic_category()));
    }
}

// Whoever may write a folder on the way may put a link or a folder of their own in place of the
// next one, so only the user and root may own them, and nobody else write them: a folder like
// /tmp (root's, sticky) lets nobody replace what another user made in it.
QString MotivoPastaNaoSoDoUsuario(const struct stat &st, bool propria)
{
    const uid_t eu = ::geteuid();
    const QString modo = QStringLiteral("modo %1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (propria ? st.st_uid != eu : !doUsuarioOuDoRoot(st.st_uid))
        return QStringLiteral("ela é do usuário %1").arg(fb::userName(st.st_uid));
    if ((st.st_mode & 022) && (propria || !((st.st_mode & S_ISVTX) && st.st_uid == 0)))
        return QStringLiteral("outros usuários podem gravar nela (%1)").arg(modo);
    return {};
}

PastaAberta AbrePastaSegura(const QString &caminho, RegraDaPasta regra, bool cria)
{
    const bool soDoUsuario = regra == RegraDaPasta::SoDoUsuario;
    QString absoluto = caminho;
    if (!absoluto.startsWith(u'/'))
        absoluto = QDir::currentPath() + u'/' + absoluto;
    QStringList pendentes = absoluto.split(u'/', Qt::SkipEmptyParts);
    std::vector<int> fds;  // the folders reached, "/" first
    QStringList nomes;
    auto fechaTodos = [&fds] {
        for (const int fd : fds)
            ::close(fd);
        fds.clear();
    };
    auto aqui = [&nomes](const QString &nome = {}) {
        return u'/' + (nomes + (nome.isEmpty() ? QStringList() : QStringList{nome})).join(u'/');
    };
    auto recusa = [&](const QString &pasta, const QString &causa, const QString &dono = {}, bool link = false) {
        fechaTodos();
        throw RecusaDaPasta{pasta, causa, dono, link};
    };
    // A folder need only be passed through (O_PATH) to reach what is in it: one the user may
    // enter without listing it serves.
    fds.push_back(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fds.back() < 0)
        recusa(QStringLiteral("/"), CausaNaPasta(errno));
    int links = 0;
    bool criada = false;
    while (!pendentes.isEmpty()) {
        const QString nome = pendentes.takeFirst();
        if (nome == u".")
            continue;
        if (nome == u"..") {
            if (fds.size() > 1) {
                ::close(fds.back());
                fds.pop_back();
                nomes.removeLast();
            }
            continue;
        }
        const QByteArray n = QFile::encodeName(nome);
        struct stat st {};
        criada = false;
        if (::fstatat(fds.back(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !cria)
                recusa(aqui(nome), CausaNaPasta(errno));
            criada = ::mkdirat(fds.back(), n.constData(), modoDaNova(regra, fds.back())) == 0;
            if ((!criada && errno != EEXIST) || ::fstatat(fds.back(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                recusa(aqui(nome), CausaNaPasta(errno));
        }
        if (S_ISLNK(st.st_mode)) {
            if (!doUsuarioOuDoRoot(st.st_uid))
                recusa(aqui(nome), QStringLiteral("é um link do usuário %1").arg(fb::userName(st.st_uid)), fb::userName(st.st_uid), true);
            char alvo[PATH_MAX];
            const ssize_t tamanho = ::readlinkat(fds.back(), n.constData(), alvo, sizeof alvo);
            // What was read is the link looked at: one put in its place meanwhile (in a folder
            // others may write) is another's, and is refused as such.
            struct stat lido {};
            if (::fstatat(fds.back(), n.constData(), &lido, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(lido.st_mode) &&
                !doUsuarioOuDoRoot(lido.st_uid))
                recusa(aqui(nome), QStringLiteral("é um link do usuário %1").arg(fb::userName(lido.st_uid)), fb::userName(lido.st_uid), true);
            if (tamanho <= 0 || tamanho == ssize_t(sizeof alvo) || ++links > 40 || lido.st_ino != st.st_ino || lido.st_dev != st.st_dev)
                recusa(aqui(nome), QStringLiteral("link que não leva a uma pasta"));
            const QString para = QFile::decodeName(QByteArray(alvo, int(tamanho)));
            if (para.startsWith(u'/')) {
                while (fds.size() > 1) {
                    ::close(fds.back());
                    fds.pop_back();
                }
                nomes.clear();
            }
            pendentes = para.split(u'/', Qt::SkipEmptyParts) + pendentes;
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            recusa(aqui(nome), CausaNaPasta(ENOTDIR));
        if (soDoUsuario) {
            if (const QString por = MotivoPastaNaoSoDoUsuario(st, pendentes.isEmpty()); !por.isEmpty())
                recusa(aqui(nome), por, fb::userName(st.st_uid));
        }
        const int fd = ::openat(fds.back(), n.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            const int erro = errno;
            if (fd >= 0)
                ::close(fd);
            recusa(aqui(nome), CausaNaPasta(erro));
        }
        fds.push_back(fd);
        // What was opened is what was looked at: checked again on the descriptor.
        if (soDoUsuario) {
            if (const QString por = MotivoPastaNaoSoDoUsuario(st, pendentes.isEmpty()); !por.isEmpty())
                recusa(aqui(nome), por, fb::userName(st.st_uid));
        }
        nomes << nome;
    }
    if (nomes.isEmpty() && soDoUsuario)
        recusa(QStringLiteral("/"), QStringLiteral("ela é do usuário %1").arg(fb::userName(0)), fb::userName(0));
    PastaAberta aberta;
    aberta.caminho = aqui();
    aberta.criada = criada;
    // The user's own folder is opened to be read and changed (the engine lists and clears it).
    if (soDoUsuario) {
        aberta.fd = ::openat(fds.back(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (aberta.fd < 0)
            recusa(aberta.caminho, CausaNaPasta(errno));
    } else {
        aberta.fd = fds.back();
        fds.pop_back();
    }
    fechaTodos();
    return aberta;
}

PastaPresa::PastaPresa(const QString &caminho, bool cria) : chave_(chaveDe(caminho))
{
    {
        const std::lock_guard<std::mutex> trava(travaDasPresas());
        for (const Presa &p : presas()) {
            if (p.chave == chave_) {
                fd_ = ::fcntl(p.fd, F_DUPFD_CLOEXEC, 0);
                break;
            }
        }
    }
    if (fd_ < 0) {
        try {
            fd_ = AbrePastaSegura(chave_, RegraDaPasta::Gravacao, cria).fd;
        } catch (const RecusaDaPasta &recusa) {
            throw erroDaPasta(recusa);
        }
    }
    const std::lock_guard<std::mutex> trava(travaDasPresas());
    presas().push_back({chave_, fd_});
}

PastaPresa::~PastaPresa()
{
    {
        const std::lock_guard<std::mutex> trava(travaDasPresas());
        auto &lista = presas();
        for (auto p = lista.begin(); p != lista.end(); ++p) {
            if (p->fd == fd_) {
                lista.erase(p);
                break;
            }
        }
    }
    ::close(fd_);
}

QByteArray PastaPresa::NoSistema(const QString &caminho)
{
    const QString chave = chaveDe(caminho);
    const std::lock_guard<std::mutex> trava(travaDasPresas());
    const Presa *perto = nullptr;
    for (const Presa &p : presas()) {
        const bool dentro = chave == p.chave || chave.startsWith(p.chave + u'/') || (p.chave == u"/" && chave.startsWith(u'/'));
        if (dentro && (!perto || p.chave.size() > perto->chave.size()))
            perto = &p;
    }
    if (!perto)
        return QFile::encodeName(caminho);
    // The system reaches the folder through the descriptor itself: whatever now stands under
    // its name elsewhere, the name below it is looked up in the folder held.
    QString resto = chave.mid(perto->chave.size());
    if (!resto.startsWith(u'/') && !resto.isEmpty())
        resto.prepend(u'/');
    // A final separator is the caller's: a folder spelled so stays spelled so.
    if (caminho.endsWith(u'/') && !resto.endsWith(u'/'))
        resto += u'/';
    return "/proc/self/fd/" + QByteArray::number(perto->fd) + QFile::encodeName(resto);
}

void CriaPastas(const QString &caminho)
{
    try {
        ::close(AbrePastaSegura(caminho, RegraDaPasta::Gravacao, true).fd);
    } catch (const RecusaDaPasta &recusa) {
        throw erroDaPasta(recusa);
    }
}

bool CriaPastaSoDoUsuario(const QString &caminho)
{
    try {
        ::close(AbrePastaSegura(caminho, RegraDaPasta::SoDoUsuario, true).fd);
        return true;
    } catch (const RecusaDaPasta &) {
        return false;
    }
}
