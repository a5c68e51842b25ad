// The folders the tools write into, against other system users of the computer: `a` and `b` in
// the group that shares the year's folder (2770), `c` in no group, root among the victims. A link
// another user puts in place of a folder never leads a run's files away, a folder swapped while
// a program holds it gets none of them, and the folders the tools make are never writable by
// every user, whatever the umask. Each user is a real system user: a child that drops root's
// identity.
#include "ArquivoInteiro.h"
#include "PastaSegura.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kA = 61101;
constexpr uid_t kB = 61102;
constexpr uid_t kC = 61103;
// The group of the year's shared folder: `a` and `b` are in it, `c` is not.
constexpr gid_t kGrupo = 61100;

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

gid_t grupoDe(uid_t usuario)
{
    return usuario == kA || usuario == kB ? kGrupo : 0;
}

// `programa` with `argumentos` as the system user `usuario` (root when 0), with the umask given.
ResultadoPrograma Como(uid_t usuario, const QString &mascara, const QString &programa, const QStringList &argumentos,
                       const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (usuario != 0)
        ComoUsuario(p, usuario, grupoDe(usuario));
    p.start(QStringLiteral("sh"), QStringList{"-c", QStringLiteral("umask %1 && exec \"$0\" \"$@\"").arg(mascara), programa} + argumentos);
    return FimDoPrograma(p);
}

ResultadoPrograma Shell(uid_t usuario, const QString &script)
{
    return Como(usuario, QStringLiteral("022"), QStringLiteral("sh"), {"-c", script});
}

// Every entry of a folder as it stands: name, mode, owner and a digest of its content, a line each.
std::string Retrato(const QString &pasta)
{
    QStringList r;
    for (const QFileInfo &i : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        ::lstat(nativo(i.filePath()), &st);
        QFile f(i.filePath());
        const QByteArray conteudo = i.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        r << QStringLiteral("%1 %2 %3 %4").arg(i.fileName()).arg(st.st_mode, 0, 8).arg(st.st_uid).arg(QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha1).toHex().left(12)));
    }
    return r.join(u'\n').toStdString();
}

QString Modo(const QString &caminho)
{
    struct stat st {};
    return ::lstat(nativo(caminho), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QStringLiteral("ausente");
}

// A computer's folders as the suite's users share them: the year's database, which every user
// here may use, its settings, an engine folder and a home for each user, the group's shared
// folder, and a victim's private folder of root's and of `a`'s with files a run would write.
class Pastas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0)
            return;
        base_ = new QTemporaryDir;
        ::chmod(nativo(base_->path()), 0755);
        const QString dados = QDir(base_->path()).filePath(QStringLiteral("dados"));
        QDir().mkpath(dados);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        const ResultadoPrograma feita = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", dados, "--ano", "2026"}, ambiente);
        ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
        // The database is the group's to use here (root's and `a`'s runs use it; `c`, of no
        // group, only plants): the folders are what is tried.
        for (const char *p : {"", "/ARQ2026"}) {
            ASSERT_EQ(::chown(nativo(dados + QLatin1String(p)), 0, kGrupo), 0);
            ASSERT_EQ(::chmod(nativo(dados + QLatin1String(p)), 02770), 0);
        }
        const QString base = dados + QStringLiteral("/ARQ2026/KELVRO2026.FDB");
        ASSERT_EQ(::chown(nativo(base), 0, kGrupo), 0);
        ASSERT_EQ(::chmod(nativo(base), 0660), 0);
        const QString cfg = QDir(base_->path()).filePath(QStringLiteral("cfg"));
        QDir().mkpath(cfg);
        ::chmod(nativo(cfg), 0755);
        EscreveKelvroLocal(cfg, QStringLiteral("2026"), dados + u'/');
        const QString motores = QDir(base_->path()).filePath(QStringLiteral("motores"));
        QDir().mkpath(motores);
        ::chmod(nativo(motores), 01777);
    }
    static void TearDownTestSuite()
    {
        delete base_;
        base_ = nullptr;
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "só o root inicia programas como outros usuários";
        ASSERT_TRUE(base_ && raiz_.isValid());
        ::chmod(nativo(raiz_.path()), 0755);
        compartilhada_ = CriaPasta(QStringLiteral("compartilhada"), 0, kGrupo, 02770);
        aberta_ = CriaPasta(QStringLiteral("aberta"), 0, 0, 0777);
        for (const uid_t u : {uid_t(0), kA}) {
            CriaPasta(QStringLiteral("casa-%1").arg(u), u, u, 0755);
            const QString privada = CriaPasta(QStringLiteral("casa-%1/privada").arg(u), u, u, 0700);
            for (const char *nome : {"GE202601.BAS", "Oficio.pdf"})
                ASSERT_TRUE(CriaArquivoDe(QDir(privada).filePath(QString::fromLatin1(nome)), QByteArray("arquivo da vitima ") + nome, u, u, 0600))
                    << nome;
        }
    }

    QString CriaPasta(const QString &nome, uid_t dono, gid_t grupo, mode_t modo)
    {
        const QString p = CriaPastaDe(raiz_.path(), nome, dono, grupo, modo);
        EXPECT_FALSE(p.isEmpty()) << nome.toStdString();
        return p;
    }

    QString Casa(uid_t u) const { return QDir(raiz_.path()).filePath(QStringLiteral("casa-%1").arg(u)); }
    QString Privada(uid_t u) const { return QDir(Casa(u)).filePath(QStringLiteral("privada")); }

    // gerasim as `usuario`, its working files in its home and its engine in a folder of its own.
    ResultadoPrograma Gerasim(uid_t usuario, const QStringList &pastas, const QString &mascara = QStringLiteral("022"))
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PRALM_PASTA_MOTOR"),
                        QDir(base_->path()).filePath(QStringLiteral("motores/motor-%1").arg(usuario)));
        ambiente.remove(QStringLiteral("FIREBIRD"));
        ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
        ambiente.insert(QStringLiteral("HOME"), Casa(usuario));
        ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
        return Como(usuario, mascara, QStringLiteral(GERASIM_EXE),
                    QStringList{"--config", QDir(base_->path()).filePath(QStringLiteral("cfg")), "--mes", "01", "--entidade", "1",
                                "--municipio", "141"} +
                        pastas,
                    ambiente);
    }

    static QTemporaryDir *base_;
    QTemporaryDir raiz_;
    QString compartilhada_, aberta_;
};

QTemporaryDir *Pastas::base_ = nullptr;

// A link planted in place of the output folder, of its PAAAA or of the report folder, by a member
// of the group in the shared folder or by a user of no group in a folder every user may write,
// towards the victim's private folder: the run refuses the folder, naming it and the link's
// owner, and the victim's files stay as they were.
TEST_F(Pastas, ALinkAnotherUserPutsInPlaceOfAFolderNeverLeadsTheRunsFilesThere)
{
    struct Caso {
        const char *nome;
        uid_t planta;
        uid_t vitima;
        QString link;     // put in place of a folder, towards the victim's private folder
        QString pasta;    // the run's output folder
        QString relatorios;  // its report folder
    };
    const QString saida = QDir(compartilhada_).filePath(QStringLiteral("saida"));
    const QString relatorios = QDir(compartilhada_).filePath(QStringLiteral("rel"));
    const QString daVitima = QDir(raiz_.path()).filePath(QStringLiteral("casa-0/saida"));
    const Caso casos[] = {
        {"PAAAA no compartilhado, contra o root", kB, 0, saida + QStringLiteral("/PAAAA"), saida, QDir(Casa(0)).filePath("rel")},
        {"pasta dos relatórios no compartilhado, contra o root", kB, 0, relatorios, daVitima, relatorios},
        {"PAAAA no compartilhado, contra outro membro do grupo", kB, kA, saida + QStringLiteral("/PAAAA"), saida,
         QDir(Casa(kA)).filePath("rel")},
        {"pasta de saída numa pasta de todos, contra o root", kC, 0, QDir(aberta_).filePath(QStringLiteral("saida")),
         QDir(aberta_).filePath(QStringLiteral("saida")), QDir(Casa(0)).filePath("rel")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string antes = Retrato(Privada(c.vitima));
        const ResultadoPrograma planta = Shell(c.planta, QStringLiteral("mkdir -p \"$(dirname '%1')\" && ln -s '%2' '%1'").arg(c.link, Privada(c.vitima)));
        ASSERT_EQ(planta.codigo, 0) << planta.saida.toStdString();

        const ResultadoPrograma r = Gerasim(c.vitima, {"--pasta", c.pasta, "--pdf", c.relatorios});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("a pasta %1 é um link (atalho) do usuário %2").arg(c.link, NomeDoUsuarioDoSistema(c.planta))))
            << r.saida.toStdString();
        EXPECT_EQ(Retrato(Privada(c.vitima)), antes) << "arquivos gravados pelo link na pasta da vítima";
        Shell(0, QStringLiteral("rm -rf '%1' '%2' '%3'").arg(c.link, saida, relatorios));
    }
}

// A folder held by a program is where its files go: another member of the group renames it and
// puts a link to the victim's folder under its name while the program writes, and the program's
// files, its lock and its leftovers' cleaning still go to the folder it reached.
TEST_F(Pastas, AFolderSwappedWhileHeldGetsNoneOfTheFilesWrittenThere)
{
    const QString mes = QDir(CriaPasta(QStringLiteral("compartilhada/saida"), 0, kGrupo, 02770)).filePath(QStringLiteral("PAAAA"));
    const std::string antes = Retrato(Privada(0));
    const PastaPresa presa(mes);
    const ResultadoPrograma troca = Shell(kB, QStringLiteral("mv '%1' '%1.velha' && ln -s '%2' '%1'").arg(mes, Privada(0)));
    ASSERT_EQ(troca.codigo, 0) << troca.saida.toStdString();

    const QString arquivo = QDir(mes).filePath(QStringLiteral("GE202601.BAS"));
    ArquivoInteiro a(arquivo);
    a.Abre();
    a.Grava(QByteArray("linha do root\r\n"));
    a.Fecha();
    ArquivoInteiro::Apaga(QDir(mes).filePath(QStringLiteral("Oficio.pdf")));
    ArquivoInteiro::ApagaTemporariosAbandonados(mes);

    EXPECT_EQ(Retrato(Privada(0)), antes) << "arquivos gravados pelo link na pasta da vítima";
    QFile gravado(mes + QStringLiteral(".velha/GE202601.BAS"));
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), QByteArray("linha do root\r\n"));
}

// With a umask of 0 the folders the tools make (the run's PAAAA and report folder, the year's
// database folder and the code lists') are writable by their owner and, inside a folder a group
// shares, by the group, never by every user: a user of no group can neither replace a court file
// nor move a database away.
TEST_F(Pastas, TheFoldersTheToolsMakeAreNeverWritableByEveryUserWhateverTheUmask)
{
    const QString deA = CriaPasta(QStringLiteral("de-a"), kA, kA, 0755);
    struct Execucao {
        const char *nome;
        QString pasta, relatorios;
        const char *modo;  // of the folders made
    } execucoes[] = {
        {"pasta do usuário", QDir(deA).filePath(QStringLiteral("saida")), QDir(deA).filePath(QStringLiteral("rel")), "755"},
        {"pasta compartilhada", QDir(compartilhada_).filePath(QStringLiteral("saida")), QDir(compartilhada_).filePath(QStringLiteral("rel")),
         "2775"},
    };
    for (const Execucao &e : execucoes) {
        SCOPED_TRACE(e.nome);
        const ResultadoPrograma r = Gerasim(kA, {"--pasta", e.pasta, "--pdf", e.relatorios}, QStringLiteral("000"));
        ASSERT_TRUE(r.codigo == 0 || r.codigo == 3) << r.saida.toStdString();
        for (const QString &feita : {e.pasta, e.pasta + QStringLiteral("/PAAAA"), e.relatorios})
            EXPECT_EQ(Modo(feita).toStdString(), e.modo) << feita.toStdString();
    }
    const QString arquivo = QDir(deA).filePath(QStringLiteral("saida/PAAAA/GE202601.BAS"));
    const std::string saida = Retrato(QFileInfo(arquivo).path());
    ASSERT_NE(saida.find("GE202601.BAS "), std::string::npos) << saida;
    const ResultadoPrograma troca =
        Shell(kC, QStringLiteral("f=$(mktemp) && echo falso > \"$f\"; mv -f \"$f\" '%1'; r=$?; rm -f \"$f\"; [ $r = 0 ] || cp /dev/null '%2/x'")
                      .arg(arquivo, QFileInfo(arquivo).path()));
    EXPECT_NE(troca.codigo, 0) << troca.saida.toStdString();
    EXPECT_EQ(Retrato(QFileInfo(arquivo).path()), saida) << "a court file replaced by a user of no group";

    const QString dados = CriaPasta(QStringLiteral("dados"), 0, 0, 0755);
    const ResultadoPrograma demo = Como(0, QStringLiteral("000"), QStringLiteral(DEMODB_EXE), {"--pasta", dados, "--ano", "2026"});
    ASSERT_EQ(demo.codigo, 0) << demo.saida.toStdString();
    for (const char *feita : {"ARQ2026", "TABDEF"})
        EXPECT_EQ(Modo(QDir(dados).filePath(QLatin1String(feita))).toStdString(), "755") << feita;
    const QString base = QDir(dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    const std::string ano = Retrato(QFileInfo(base).path());
    const ResultadoPrograma leva = Shell(kC, QStringLiteral("mv '%1' '%1.levada'").arg(base));
    EXPECT_NE(leva.codigo, 0) << leva.saida.toStdString();
    EXPECT_EQ(Retrato(QFileInfo(base).path()), ano) << "the year's database moved away by a user of no group";
}

}  // namespace
