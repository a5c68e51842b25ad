// What another user of the computer may have put where a file is read or written: each plant
// passes one of the checks and must be stopped by another.
#include "ArquivoInteiro.h"
#include "ProgramaTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kUsuario = 61241;
constexpr uid_t kOutro = 61242;
constexpr gid_t kGrupo = 61240;  // both users are in it
const QByteArray kConteudo = "[KELVRO]\r\nServidor=maquina\r\n";

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

// Runs `acao` in a child as kUsuario, with kGrupo; what it gives back, or "recusa: " and the
// message of what it raised.
QString ComoUsuarioDoTeste(const std::function<QString()> &acao)
{
    const ResultadoNoFilho r = ComoUsuarioNoFilho(kUsuario, kGrupo, 022, acao);
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) > 1)
        return QStringLiteral("<o filho terminou com %1>").arg(r.status);
    return r.texto;
}

class ArquivoDeOutroUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can run a child as another system user";
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_EQ(::chmod(nativo(raiz_.path()), 0755), 0);
    }
    QString pasta(const QString &nome, uid_t dono, gid_t grupo, mode_t modo)
    {
        return CriaPastaDe(raiz_.path(), nome, dono, grupo, modo);
    }

    QTemporaryDir raiz_;
};

TEST_F(ArquivoDeOutroUsuario, ASettingsFileIsTrustedOnlyWhenNoOtherUserCanHaveMadeIt)
{
    struct Caso {
        const char *nome;
        // Makes the folder's content; the file to read is "lido.ini" in the folder given.
        std::function<bool(const QString &pasta, const QString &lido)> poe;
        uid_t donoDaPasta;
        mode_t modoDaPasta;
        const char *recusa;  // empty: read as kConteudo
    };
    const Caso casos[] = {
        {"the user's own file", [](const QString &, const QString &l) { return CriaArquivoDe(l, kConteudo, kUsuario, kUsuario, 0644); },
         kUsuario, 0755, ""},
        {"a link of root's to the user's own file",
         [](const QString &p, const QString &l) {
             return CriaArquivoDe(p + QStringLiteral("/alvo"), kConteudo, kUsuario, kUsuario, 0644) &&
                    ::symlink("alvo", nativo(l)) == 0;
         },
         0, 0755, "no lugar dele há um link"},
        {"a fifo of the user's own",
         [](const QString &, const QString &l) { return ::mkfifo(nativo(l), 0644) == 0 && ::lchown(nativo(l), kUsuario, kUsuario) == 0; },
         kUsuario, 0755, "no lugar dele há um fifo"},
        {"the user's own file writable by every user",
         [](const QString &, const QString &l) { return CriaArquivoDe(l, kConteudo, kUsuario, kUsuario, 0666); }, kUsuario, 0755,
         "qualquer usuário do computador pode alterá-lo"},
        {"a group member's file in a folder of the group that is not shared (setgid)",
         [](const QString &, const QString &l) { return CriaArquivoDe(l, kConteudo, kOutro, kGrupo, 0644); }, 0, 0770,
         "ele é do usuário"},
        {"a group member's file in the group's shared folder (setgid)",
         [](const QString &, const QString &l) { return CriaArquivoDe(l, kConteudo, kOutro, kGrupo, 0644); }, 0, 02770, ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString p = pasta(QStringLiteral("p%1").arg(n++), c.donoDaPasta, kGrupo, c.modoDaPasta);
        ASSERT_FALSE(p.isEmpty());
        const QString lido = p + QStringLiteral("/lido.ini");
        ASSERT_TRUE(c.poe(p, lido));
        const QString visto = ComoUsuarioDoTeste([&] {
            const std::optional<QByteArray> bytes = ArquivoInteiro::LeConfiavel(lido);
            return bytes ? QString::fromUtf8(*bytes) : QStringLiteral("<nada>");
        });
        if (*c.recusa == '\0')
            EXPECT_EQ(visto, QString::fromUtf8(kConteudo));
        else
            EXPECT_TRUE(visto.startsWith(QStringLiteral("recusa: O arquivo %1 não foi lido: %2").arg(lido, QString::fromUtf8(c.recusa))))
                << visto.toStdString();
    }
}

TEST_F(ArquivoDeOutroUsuario, AFileIsNeverRewrittenInPlaceWhereItsFolderIsClosed)
{
    // A folder of root's the user may not write, with a file there the user may write: the
    // user's own, and another user's the group may write. Neither is rewritten in place: a
    // power cut would leave it half-written, and the other user's is not the user's to change.
    const QString p = pasta(QStringLiteral("fechada"), 0, kGrupo, 0755);
    ASSERT_FALSE(p.isEmpty());
    for (const uid_t dono : {kUsuario, kOutro}) {
        SCOPED_TRACE(dono);
        const QString arquivo = p + QStringLiteral("/Kelvro%1.ini").arg(dono);
        ASSERT_TRUE(CriaArquivoDe(arquivo, kConteudo, dono, kGrupo, 0664));
        const QString visto = ComoUsuarioDoTeste([&] {
            ArquivoInteiro::Substitui(arquivo, "outro conteudo");
            return QStringLiteral("gravado");
        });
        EXPECT_EQ(visto, QStringLiteral("recusa: Não foi possível criar o arquivo %1: sem permissão de gravação.").arg(arquivo));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kConteudo);
    }
}

TEST_F(ArquivoDeOutroUsuario, WorkingFilesAreLeftOnlyInAFolderNoOtherUserMayWrite)
{
    struct Caso {
        const char *nome;
        uid_t dono;
        mode_t modo;
        bool doUsuario;
    };
    const Caso casos[] = {
        {"the user's own, closed to the others", kUsuario, 0755, true},
        {"the user's own, writable by its group", kUsuario, 0775, false},
        {"the user's own, writable by every user", kUsuario, 0757, false},
        {"root's, writable by the user's group", 0, 0775, false},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString p = pasta(QStringLiteral("programa%1").arg(n++), c.dono, kGrupo, c.modo);
        ASSERT_FALSE(p.isEmpty());
        const QString visto = ComoUsuarioDoTeste([&] { return ArquivoInteiro::PastaSoDoUsuario(p) ? QStringLiteral("sim") : QStringLiteral("não"); });
        EXPECT_EQ(visto, c.doUsuario ? QStringLiteral("sim") : QStringLiteral("não"));
    }
}

}  // namespace
