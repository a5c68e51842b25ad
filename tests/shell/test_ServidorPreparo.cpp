// The administrator's set-up of the Firebird server (scripts/servidor), run against this
// computer's own server as the administrator runs it, with folders, a password file and a server
// login of each test's own, removed at the end: a run stopped anywhere keeps the users' work and
// never leaves them on a stale copy; no password is ever in a process's arguments; an account the
// set-up did not make is never taken; a link the server's user puts in a year folder is not
// followed; nothing is made in /tmp.
#include "DadosDemo.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "OuvinteFalso.h"
#include "ProgramaTeste.h"
#include "ServidorDaMaquina.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <string>
#include <functional>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kScript = QStringLiteral(PRALM_SOURCE_DIR "/scripts/servidor");
const QString kPrefixoBases = QStringLiteral("pralm-teste-preparo-");
constexpr uid_t kSemDireitos = 61190;

QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(conteudo);
}

// A Python program run as a user with no rights on anything of the test's.
void PythonDeOutroUsuario(QProcess &p, const QString &codigo, const QStringList &argumentos = {})
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    ComoUsuario(p, kSemDireitos, 0);
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), codigo} + argumentos);
}

// The demo year's database, made once for all the tests of this program.
QString Modelo()
{
    static QTemporaryDir pasta;
    static bool feito = false;
    if (!feito) {
        const ResultadoPrograma r =
            ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"}, QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
        // The test's own login works on it as the suite's does on the owner's database.
        AbreATodosOsLogins(pasta.filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB")));
        feito = true;
    }
    return pasta.filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
}

class PreparoDoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "scripts/servidor is the administrator's step, run as root: so is this test";
        if (!QFileInfo(QStringLiteral("/usr/sbin/fbguard")).isExecutable() || !QFileInfo::exists(QStringLiteral("/etc/init.d/firebird3.0")))
            GTEST_SKIP() << "the Firebird server (package firebird3.0-server) is not installed";
        sysdba_ = SenhaDoSysdba();
        ASSERT_FALSE(sysdba_.isEmpty()) << "no SYSDBA password in the package's /etc/firebird/3.0/SYSDBA.password";
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(raiz_.path()).constData(), 0755), 0);
        dados_ = raiz_.filePath(QStringLiteral("dados"));
        exe_ = raiz_.filePath(QStringLiteral("exe"));
        arquivos_ = raiz_.filePath(QStringLiteral("arquivos"));
        segredos_ = raiz_.filePath(QStringLiteral("segredos"));
        ASSERT_TRUE(QDir().mkpath(exe_));
        servidor_ = std::make_unique<BasesNoServidor>(kPrefixoBases);
        bases_ = servidor_->caminho;
        login_ = servidor_->login;
        NovaOriginal();
    }

    // The data folder with the demo's original, and Kelvro.ini in local mode on it.
    void NovaOriginal(const QString &usuario = {})
    {
        QDir(dados_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QDir(dados_).filePath(QStringLiteral("ARQ2026"))));
        ASSERT_TRUE(QFile::copy(Modelo(), Original()));
        QString ini = QStringLiteral("[KELVRO]\r\nano=2026\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%1/\r\n"
                                     "Diretorio_Servidor=%1/\r\nTERMINAL_SERVICES=N\r\nUser_Name=%2\r\n")
                          .arg(dados_, usuario.isEmpty() ? login_ : usuario);
        QFile::remove(Ini());
        Grava(Ini(), ini.toUtf8());
    }

    QString Original() const { return QDir(dados_).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB")); }
    QString Aposentada() const { return Original() + QStringLiteral(".copiada-para-o-servidor"); }
    QString NoServidor() const { return QDir(bases_).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB")); }
    QString Ini() const { return QDir(exe_).filePath(QStringLiteral("Kelvro.ini")); }
    QString Servidor() const { return TIniFile(Ini()).ReadString(QStringLiteral("KELVRO"), QStringLiteral("Servidor"), {}); }
    QString SenhaDaSuite() const { return QString::fromLatin1(Le(QDir(segredos_).filePath(QStringLiteral("servidor.senha")))); }

    ResultadoPrograma Prepara(const QString &interrompe = {})
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        if (!interrompe.isEmpty())
            a.insert(QStringLiteral("PRALM_SERVIDOR_INTERROMPE"), interrompe);
        return ExecutaPrograma(kScript, Argumentos(), a);
    }

    QStringList Argumentos() const
    {
        return {"--ini", exe_, "--bases", bases_, "--arquivos", arquivos_, "--segredos", segredos_};
    }

    // A user's work: a row of the managers register, in the database the programs use now.
    void Trabalha(int codigo)
    {
        fb::ConnectionParams p;
        if (Servidor().isEmpty()) {
            p.location = Original();
            p.user = QStringLiteral("JORCMAANQI1");
            p.password = QStringLiteral("kvot");
        } else {
            p.location = QStringLiteral("localhost:") + NoServidor();
            p.user = login_;
            p.password = SenhaDaSuite();
        }
        fb::Connection c(p);
        c.open();
        {
            fb::Transaction t(c);
            fb::Statement st(t, QStringLiteral("INSERT INTO PRALM_RESP (CODIGO, GESTOR_NOME) VALUES (:C, 'TRABALHO DO USUARIO')"));
            st.setParam(QStringLiteral("C"), codigo);
            st.execute();
            t.commit();
        }
        c.close();
    }

    // Whether the server's copy holds that work, as the suite's login sees it.
    bool NoServidorHa(int codigo)
    {
        const ResultadoPrograma r = IsqlNoServidor(login_, SenhaDaSuite(), QStringLiteral("localhost:") + NoServidor(),
                                         QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM PRALM_RESP WHERE CODIGO = %1;\n").arg(codigo));
        EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
        return r.saida.contains(QRegularExpression(QStringLiteral("N +1")));
    }

    QTemporaryDir raiz_;
    std::unique_ptr<BasesNoServidor> servidor_;  // the test's folder and login on the server, removed after
    QString dados_, exe_, arquivos_, segredos_, bases_, login_, sysdba_;
};

// Stopped before each step, or where a crash could stop the last one, then run again: the users
// keep working on the original until the switch, and the re-run never switches them to a copy
// older than what they worked on; when it refuses, doing what it says brings everything over.
TEST_F(PreparoDoServidor, AStopAnywhereKeepsTheUsersWorkAndNeverSwitchesToAnOlderCopy)
{
    enum Depois { NaOriginal, CopiaFeita, OriginalGuardada, Pronto };
    const struct {
        const char *passo;
        Depois depois;
        bool trabalho;  // the users work between the stop and the re-run
    } casos[] = {
        {"pacotes", NaOriginal, true},  {"ini", NaOriginal, true},          {"servidor", NaOriginal, true},
        {"bases", NaOriginal, true},    {"usuario", NaOriginal, true},      {"arquivos", NaOriginal, true},
        {"final", NaOriginal, true},    {"copia", CopiaFeita, true},        {"copia", CopiaFeita, false},
        {"verifica", CopiaFeita, true}, {"aposenta", OriginalGuardada, false}, {"troca", Pronto, true},
        {"verificacao", Pronto, true},
    };
    int codigo = 990000;
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string("stopped at ") + caso.passo + (caso.trabalho ? ", then the users worked" : ""));
        NovaOriginal();
        QDir(bases_).removeRecursively();
        const ResultadoPrograma parado = Prepara(QString::fromLatin1(caso.passo));
        EXPECT_NE(parado.codigo, 0) << parado.saida.toStdString();
        EXPECT_TRUE(parado.saida.contains(QStringLiteral("interrompido"))) << parado.saida.toStdString();
        EXPECT_EQ(QFileInfo::exists(NoServidor()), caso.depois != NaOriginal);
        EXPECT_EQ(Servidor().isEmpty(), caso.depois != Pronto) << Le(Ini()).toStdString();
        // The users are on the original until it is retired; then they find no database to
        // write until Kelvro.ini points at the server's copy.
        EXPECT_EQ(QFileInfo::exists(Original()), caso.depois == NaOriginal || caso.depois == CopiaFeita);

        ++codigo;
        if (caso.trabalho)
            Trabalha(codigo);

        ResultadoPrograma denovo = Prepara();
        if (caso.depois == CopiaFeita && caso.trabalho) {
            // The original is newer than the server's copy: nothing is switched, and the
            // refusal says which is which and what to do.
            EXPECT_EQ(denovo.codigo, 1) << denovo.saida.toStdString();
            EXPECT_TRUE(denovo.saida.contains(QStringLiteral("é mais nova que a cópia do servidor"))) << denovo.saida.toStdString();
            EXPECT_TRUE(denovo.saida.contains(QStringLiteral("rm ") + NoServidor())) << denovo.saida.toStdString();
            EXPECT_TRUE(Servidor().isEmpty());
            EXPECT_TRUE(QFileInfo::exists(Original()));
            ASSERT_TRUE(QFile::remove(NoServidor()));
            denovo = Prepara();
        }
        ASSERT_EQ(denovo.codigo, 0) << denovo.saida.toStdString();
        EXPECT_EQ(Servidor(), QStringLiteral("localhost"));
        if (caso.trabalho) {
            EXPECT_TRUE(NoServidorHa(codigo)) << denovo.saida.toStdString();
        }
        // The original is retired, read-only, and the set-up says where it is.
        EXPECT_FALSE(QFileInfo::exists(Original()));
        ASSERT_TRUE(QFileInfo::exists(Aposentada()));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(Aposentada()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0222, 0u);
        if (caso.depois != Pronto) {
            EXPECT_TRUE(denovo.saida.contains(Aposentada())) << denovo.saida.toStdString();
        }
        // A run that changes nothing leaves nothing behind in Kelvro.ini's folder either (a
        // half-made Kelvro.ini holds the suite's password).
        auto pastaDoIni = [&] { return QDir(exe_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u' ').toStdString(); };
        const std::string antes = pastaDoIni();
        const ResultadoPrograma terceira = Prepara();
        EXPECT_EQ(terceira.codigo, 0) << terceira.saida.toStdString();
        EXPECT_TRUE(terceira.saida.contains(QStringLiteral("Nada mudou"))) << terceira.saida.toStdString();
        EXPECT_EQ(pastaDoIni(), antes);
    }
}

// The folder the set-up checks as the server's lock folder is the one where the running server
// has its lock table open.
TEST_F(PreparoDoServidor, TheLockFolderCheckedIsTheOneTheServerUses)
{
    const ResultadoPrograma r = Prepara();
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    QString usada;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (Le(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() != "firebird")
            continue;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::System | QDir::Files)) {
            const QString alvo = fd.symLinkTarget();
            if (QFileInfo(alvo).fileName().startsWith(QStringLiteral("fb_lock_")))
                usada = QFileInfo(alvo).path();
        }
    }
    ASSERT_FALSE(usada.isEmpty()) << "no lock table open in the server's process";
    EXPECT_TRUE(r.saida.contains(QStringLiteral("a pasta de travas do servidor é %1 ").arg(usada))) << r.saida.toStdString();
}

// Every argument of every program the set-up and scripts/isql start, as the system records them
// (strace), and as a user with no rights reads them in /proc meanwhile: neither the suite's
// password nor SYSDBA's is ever there.
TEST_F(PreparoDoServidor, NoPasswordIsEverInAProcesssArguments)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString vistos = raiz_.filePath(QStringLiteral("vistos"));
    const QString para = raiz_.filePath(QStringLiteral("para"));
    QDir().mkpath(vistos);
    ASSERT_EQ(::chown(QFile::encodeName(vistos).constData(), kSemDireitos, kSemDireitos), 0);

    // The poller: every command line it can read, with its process and parent, as long as the
    // set-up runs. Only those of the set-up's and scripts/isql's processes count: the computer
    // may run anything else meanwhile.
    QProcess leitor;
    PythonDeOutroUsuario(leitor, QStringLiteral("import os, sys\n"
                                                       "vistos = set()\n"
                                                       "while not os.path.exists(sys.argv[2]):\n"
                                                       "    for p in os.listdir('/proc'):\n"
                                                       "        if p.isdigit():\n"
                                                       "            try:\n"
                                                       "                pai = open('/proc/%s/stat' % p, 'rb').read().rsplit(b')', 1)[1].split()[1]\n"
                                                       "                linha = open('/proc/%s/cmdline' % p, 'rb').read()\n"
                                                       "                vistos.add(b'%s %s %s' % (p.encode(), pai, linha.hex().encode()))\n"
                                                       "            except (OSError, IndexError):\n"
                                                       "                pass\n"
                                                       "open(sys.argv[1] + '/linhas', 'wb').write(b'\\n'.join(sorted(vistos)))\n"),
                         {vistos, para});
    ASSERT_TRUE(leitor.waitForStarted());

    QList<qint64> raizes;
    const QString rastro = raiz_.filePath(QStringLiteral("rastro"));
    QProcess preparo;
    preparo.setProcessChannelMode(QProcess::MergedChannels);
    preparo.start(strace, QStringList{"-f", "-qq", "-s", "65535", "-e", "trace=execve", "-o", rastro, kScript} + Argumentos());
    ASSERT_TRUE(preparo.waitForStarted());
    raizes << preparo.processId();
    const ResultadoPrograma r = FimDoPrograma(preparo);
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();

    // scripts/isql on a database of the embedded engine, with the login in the environment.
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("SenhaDoAmbiente123"));
    const QString rastroIsql = raiz_.filePath(QStringLiteral("rastro-isql"));
    QProcess isql;
    isql.setProcessEnvironment(a);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    const QString copia = raiz_.filePath(QStringLiteral("isql.fdb"));
    ASSERT_TRUE(QFile::copy(Modelo(), copia));
    isql.start(strace, {"-f", "-qq", "-s", "65535", "-e", "trace=execve", "-o", rastroIsql, QStringLiteral(PRALM_SOURCE_DIR "/scripts/isql"),
                        copia, "-q"});
    ASSERT_TRUE(isql.waitForStarted());
    raizes << isql.processId();
    isql.write("SELECT COUNT(*) FROM RDB$RELATIONS;\n");
    isql.closeWriteChannel();
    const ResultadoPrograma rIsql = FimDoPrograma(isql);
    EXPECT_EQ(rIsql.codigo, 0) << rIsql.saida.toStdString();

    Grava(para, "1");
    const ResultadoPrograma fimLeitor = FimDoPrograma(leitor);
    ASSERT_EQ(fimLeitor.codigo, 0) << fimLeitor.saida.toStdString();
    // The command lines of the two runs' processes and of their descendants.
    QMultiHash<qint64, qint64> filhos;
    QMultiHash<qint64, QByteArray> linhasDe;
    for (const QByteArray &registro : Le(QDir(vistos).filePath(QStringLiteral("linhas"))).split('\n')) {
        const QList<QByteArray> campos = registro.split(' ');
        if (campos.size() != 3)
            continue;
        filhos.insert(campos[1].toLongLong(), campos[0].toLongLong());
        linhasDe.insert(campos[0].toLongLong(), QByteArray::fromHex(campos[2]));
    }
    QByteArray linhas;
    QSet<qint64> vistosNaArvore;
    for (QList<qint64> fila = raizes; !fila.isEmpty();) {
        const qint64 pid = fila.takeFirst();
        if (vistosNaArvore.contains(pid))
            continue;
        vistosNaArvore.insert(pid);
        for (const QByteArray &linha : linhasDe.values(pid))
            linhas += linha + '\n';
        fila += filhos.values(pid);
    }
    EXPECT_TRUE(linhas.contains("isql-fb")) << "the poller saw none of the set-up's isql-fb";

    const QByteArray senha = SenhaDaSuite().toLatin1();
    ASSERT_GE(senha.size(), 8);
    const QByteArray execucoes = Le(rastro);
    EXPECT_TRUE(execucoes.contains("isql-fb")) << "strace saw no isql-fb";
    const struct {
        const char *onde;
        QByteArray texto;
    } lidos[] = {{"the poller", linhas}, {"strace of scripts/servidor", execucoes}, {"strace of scripts/isql", Le(rastroIsql)}};
    const struct {
        const char *qual;
        QByteArray senha;
    } segredos[] = {{"the suite's server password", senha},
                    {"SYSDBA's password", SenhaDoSysdba().toUtf8()},
                    {"the password scripts/isql was given", "SenhaDoAmbiente123"},
                    {"the suite's embedded password", "kvot"}};
    for (const auto &lido : lidos) {
        for (const auto &segredo : segredos)
            EXPECT_FALSE(lido.texto.contains(segredo.senha)) << lido.onde << " saw " << segredo.qual;
    }
}

// An account the set-up did not make is never given the suite's password: SYSDBA, named in any
// letter case, and an account made beforehand are refused, named, with what to do; each keeps
// its password and Kelvro.ini is left as it was. The set-up's own account, whose password file
// was lost, gets a new password.
TEST_F(PreparoDoServidor, AnAccountTheSetUpDidNotMakeIsNeverTaken)
{
    const QString outro = login_ + QStringLiteral("_OUTRO");
    const QString base = QStringLiteral("localhost:%1/.contas.fdb").arg(bases_);
    auto entra = [&](const QString &usuario, const QString &senha) {
        return IsqlNoServidor(usuario, senha, base, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n")).codigo == 0;
    };
    // The account of another application, and a database to log in to.
    const passwd *fb = ::getpwnam("firebird");
    ASSERT_NE(fb, nullptr);
    ASSERT_TRUE(QDir().mkpath(bases_));
    ASSERT_EQ(::chown(QFile::encodeName(bases_).constData(), fb->pw_uid, fb->pw_gid), 0);
    const ResultadoPrograma feita = IsqlNoServidor(QStringLiteral("SYSDBA"), sysdba_, {},
                                         QStringLiteral("CREATE DATABASE '%1';\nCREATE USER %2 PASSWORD 'DeOutroApp9' USING PLUGIN Srp;\nCOMMIT;\n")
                                             .arg(base, outro));
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    struct Limpa {
        std::function<void()> f;
        ~Limpa() { f(); }
    } limpa{[&] { IsqlNoServidor(QStringLiteral("SYSDBA"), sysdba_, base, QStringLiteral("DROP USER %1 USING PLUGIN Srp;\nCOMMIT;\n").arg(outro)); }};

    for (const QString &nome : {QStringLiteral("SYSDBA"), QStringLiteral("sysdba"), outro}) {
        SCOPED_TRACE(nome.toStdString());
        NovaOriginal(nome);
        const QByteArray antes = Le(Ini());
        const ResultadoPrograma r = Prepara();
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(nome.toUpper())) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("User_Name"))) << r.saida.toStdString();
        EXPECT_EQ(Le(Ini()), antes);
        EXPECT_TRUE(QFileInfo::exists(Original()));
    }
    EXPECT_TRUE(entra(outro, QStringLiteral("DeOutroApp9"))) << "the other application's account lost its password";
    EXPECT_TRUE(entra(QStringLiteral("SYSDBA"), sysdba_)) << "SYSDBA lost the package's password";

    // The set-up's own account: made, then its password file lost and made anew.
    NovaOriginal();
    ResultadoPrograma r = Prepara();
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    const QString primeira = SenhaDaSuite();
    ASSERT_TRUE(QFile::remove(QDir(segredos_).filePath(QStringLiteral("servidor.senha"))));
    r = Prepara();
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_NE(SenhaDaSuite(), primeira);
    EXPECT_TRUE(entra(login_, SenhaDaSuite()));
    EXPECT_EQ(TIniFile(Ini()).ReadString(QStringLiteral("KELVRO"), QStringLiteral("Password"), {}), SenhaDaSuite());
    // The password file of a first run is root's alone.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(segredos_).filePath(QStringLiteral("servidor.senha"))).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// The server's user may write the year folders: a link it puts there in place of a database never
// makes root give another file to it, nor change that file's mode.
TEST_F(PreparoDoServidor, ALinkInAYearFolderIsNotFollowed)
{
    const ResultadoPrograma primeira = Prepara();
    ASSERT_EQ(primeira.codigo, 0) << primeira.saida.toStdString();
    const passwd *fb = ::getpwnam("firebird");
    ASSERT_NE(fb, nullptr);
    const QString vitima = raiz_.filePath(QStringLiteral("de-root"));
    Grava(vitima, "de root\n");
    ASSERT_EQ(::chmod(QFile::encodeName(vitima).constData(), 0600), 0);

    const struct {
        const char *como;
        QString alvo;  // the link, planted by the server's user
    } plantios[] = {
        {"in a year folder of its own", QDir(bases_).filePath(QStringLiteral("ARQ2099/KELVRO2099.FDB"))},
        {"in place of the year's database", NoServidor()},
    };
    for (const auto &plantio : plantios) {
        SCOPED_TRACE(plantio.como);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(p, fb->pw_uid, fb->pw_gid);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("mkdir -p \"$(dirname \"$1\")\" && rm -f \"$1\" && ln -s \"$0\" \"$1\""), vitima,
                                       plantio.alvo});
        const ResultadoPrograma planta = FimDoPrograma(p);
        ASSERT_EQ(planta.codigo, 0) << planta.saida.toStdString();

        const ResultadoPrograma r = Prepara();
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(plantio.alvo + QStringLiteral(" é um link"))) << r.saida.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(vitima).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(Le(vitima), QByteArray("de root\n"));
        QFile::remove(plantio.alvo);
    }
}

// The shared files are root's and the group's alone, folders 2770 and files 0660, and what is a
// link in the data folder (which the group may write) is not copied: a member cannot have root
// copy a file only root reads into the group's folder.
TEST_F(PreparoDoServidor, TheSharedFilesAreTheGroupsAloneAndNoLinkIsCopied)
{
    const QString segredo = raiz_.filePath(QStringLiteral("so-de-root"));
    Grava(segredo, "segredo de root\n");
    ASSERT_EQ(::chmod(QFile::encodeName(segredo).constData(), 0600), 0);
    const QString tabdef = QDir(dados_).filePath(QStringLiteral("TABDEF"));
    ASSERT_TRUE(QDir().mkpath(tabdef));
    Grava(QDir(tabdef).filePath(QStringLiteral("TABELA.TXT")), "0001 UMA LINHA\n");
    ASSERT_TRUE(QFile::link(segredo, QDir(tabdef).filePath(QStringLiteral("LINK.TXT"))));
    ASSERT_TRUE(QFile::link(segredo, QDir(dados_).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini"))));

    const ResultadoPrograma r = Prepara();
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    const group *pralm = ::getgrnam("pralm");
    ASSERT_NE(pralm, nullptr);
    EXPECT_EQ(Le(QDir(arquivos_).filePath(QStringLiteral("TABDEF/TABELA.TXT"))), QByteArray("0001 UMA LINHA\n"));
    for (const char *nome : {"TABDEF/LINK.TXT", "ARQ2026/PRALMPARAM.ini"})
        EXPECT_FALSE(QFileInfo::exists(QDir(arquivos_).filePath(QString::fromLatin1(nome)))) << nome << " was copied through its link";

    // A link in place of a whole folder is passed over as one in place of a file is: nothing is
    // copied through it, and the run does not call it an error it went on past.
    const QString pastaDeRoot = raiz_.filePath(QStringLiteral("pasta-so-de-root"));
    ASSERT_TRUE(QDir().mkpath(pastaDeRoot));
    ASSERT_EQ(::chmod(QFile::encodeName(pastaDeRoot).constData(), 0700), 0);
    Grava(QDir(pastaDeRoot).filePath(QStringLiteral("NOVA.TXT")), "segredo de root\n");
    ASSERT_TRUE(QDir(tabdef).removeRecursively());
    ASSERT_TRUE(QFile::link(pastaDeRoot, tabdef));
    // Kelvro.ini points at the server now: the data folder is named again.
    const ResultadoPrograma comLinkDePasta =
        ExecutaPrograma(kScript, Argumentos() + QStringList{"--dados", dados_}, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(comLinkDePasta.codigo, 0) << comLinkDePasta.saida.toStdString();
    EXPECT_FALSE(comLinkDePasta.saida.contains(QStringLiteral("não é uma pasta"))) << comLinkDePasta.saida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(arquivos_).filePath(QStringLiteral("TABDEF/NOVA.TXT"))));
    QDirIterator it(arquivos_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList vistos{arquivos_};
    while (it.hasNext())
        vistos << it.next();
    for (const QString &f : vistos) {
        SCOPED_TRACE(f.toStdString());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, pralm->gr_gid);
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 02770u : 0660u);
        if (S_ISREG(st.st_mode)) {
            EXPECT_FALSE(Le(f).contains("segredo de root"));
        }
    }
}

// Anything of another user listening on the server's port, on any address, is refused by name
// before anything changes.
TEST_F(PreparoDoServidor, AnotherUsersListenerOnTheServersPortIsRefused)
{
    OuvinteFalso ouvinte(kSemDireitos, "127.0.0.2", 3050);
    ASSERT_EQ(ouvinte.Porta(), 3050) << "the other user could not listen on 127.0.0.2:3050";
    const QByteArray antes = Le(Ini());
    const ResultadoPrograma r = Prepara();
    ouvinte.Recebido();
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("a porta 3050 está ocupada por um programa do usuário %1").arg(kSemDireitos)))
        << r.saida.toStdString();
    EXPECT_EQ(Le(Ini()), antes);
    EXPECT_TRUE(QFileInfo::exists(Original()));
    EXPECT_FALSE(QFileInfo::exists(NoServidor()));
}

// An original found swapped while the last step retires them (two years: the first already
// retired when the second is found swapped) stops the step with every original back under its
// own name and mode, and no copy on the server: the programs go on with the originals, and a
// run afterwards brings both over.
TEST_F(PreparoDoServidor, AnOriginalSwappedDuringTheLastStepPutsBackTheOnesRetired)
{
    const QString anterior = QDir(dados_).filePath(QStringLiteral("ARQ2025/KELVRO2025.FDB"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(anterior).path()));
    ASSERT_TRUE(QFile::copy(Modelo(), anterior));
    ASSERT_EQ(::chmod(QFile::encodeName(anterior).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Original()).constData(), 0664), 0);
    // The year folder the check of the first copy is seen in, the server's as the set-up makes it.
    const passwd *fb = ::getpwnam("firebird");
    ASSERT_NE(fb, nullptr);
    const QString pastaNoServidor = QDir(bases_).filePath(QStringLiteral("ARQ2025"));
    for (const QString &pasta : {bases_, pastaNoServidor}) {
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_EQ(::chown(QFile::encodeName(pasta).constData(), fb->pw_uid, fb->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0770), 0);
    }
    const QByteArray iniAntes = Le(Ini());

    AberturaPresa abertura(pastaNoServidor);
    if (!abertura.Vigiando())
        GTEST_SKIP() << "no fanotify: " << std::strerror(errno);
    QProcess preparo;
    preparo.setProcessChannelMode(QProcess::MergedChannels);
    preparo.start(kScript, Argumentos());
    // The server opening the first copy for its check: every original is held and open by then.
    ASSERT_TRUE(abertura.EsperaAbertura(preparo, [](const QString &arquivo) { return arquivo == u"KELVRO2025.FDB"; }))
        << preparo.readAll().toStdString();
    const QString trocada = Original() + QStringLiteral(".trocada");
    ASSERT_TRUE(QFile::copy(Original(), trocada));
    ASSERT_EQ(::chmod(QFile::encodeName(trocada).constData(), 0664), 0);
    ASSERT_EQ(::rename(QFile::encodeName(trocada).constData(), QFile::encodeName(Original()).constData()), 0);
    abertura.Solta();
    const ResultadoPrograma r = FimDoPrograma(preparo);

    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("foi trocada durante a preparação"))) << r.saida.toStdString();
    EXPECT_EQ(Le(Ini()), iniAntes);
    const struct {
        QString original;
        mode_t modo;
    } anos[] = {{anterior, 0640}, {Original(), 0664}};
    for (const auto &ano : anos) {
        SCOPED_TRACE(ano.original.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(ano.original).constData(), &st), 0) << "the original has no live database under its name";
        EXPECT_EQ(st.st_mode & 07777, ano.modo);
        EXPECT_FALSE(QFileInfo::exists(ano.original + QStringLiteral(".copiada-para-o-servidor")));
        const QString copia = QDir(bases_).filePath(QFileInfo(ano.original).dir().dirName() + u'/' + QFileInfo(ano.original).fileName());
        EXPECT_FALSE(QFileInfo::exists(copia)) << copia.toStdString();
    }

    const ResultadoPrograma denovo = Prepara();
    ASSERT_EQ(denovo.codigo, 0) << denovo.saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(pastaNoServidor).filePath(QStringLiteral("KELVRO2025.FDB"))));
    EXPECT_TRUE(QFileInfo::exists(NoServidor()));
    EXPECT_EQ(Servidor(), QStringLiteral("localhost"));
}

// What a run that switches says done is on disk (a power cut after it loses none of it): each
// original's retirement and the new Kelvro.ini, its content before it takes the name and the
// name before the run ends. And each copy is opened through the server once, by the last step.
TEST_F(PreparoDoServidor, TheSwitchIsOnDiskBeforeTheRunEndsAndEachCopyOpensOnce)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString rastro = raiz_.filePath(QStringLiteral("rastro"));
    const ResultadoPrograma r = ExecutaPrograma(
        strace, QStringList{"-f", "-qq", "-y", "-s", "4096", "-e", "trace=execve,fsync,rename,renameat,renameat2", "-o", rastro, kScript} + Argumentos());
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    ASSERT_EQ(Servidor(), QStringLiteral("localhost"));
    const QString chamadas = QString::fromUtf8(Le(rastro));
    auto onde = [&](const QString &padrao, qsizetype depois = 0) {
        return chamadas.indexOf(QRegularExpression(padrao), depois);
    };
    const QString pastaDoAno = QRegularExpression::escape(QDir(dados_).filePath(QStringLiteral("ARQ2026")));
    const QString pastaDoIni = QRegularExpression::escape(exe_);
    const qsizetype aposenta = onde(QStringLiteral("rename\\w*\\(.*\"KELVRO2026\\.FDB\\.copiada-para-o-servidor\""));
    const qsizetype troca = onde(QStringLiteral("rename\\w*\\(.*\"%1/\\.Kelvro\\.ini\\.\\w+\", .*\"%1/Kelvro\\.ini\"").arg(pastaDoIni));
    ASSERT_GE(aposenta, 0) << chamadas.toStdString();
    ASSERT_GT(troca, aposenta) << chamadas.toStdString();
    const qsizetype pastaDoAnoGravada = onde(QStringLiteral("fsync\\(\\d+<%1>\\)").arg(pastaDoAno), aposenta);
    EXPECT_TRUE(pastaDoAnoGravada >= 0 && pastaDoAnoGravada < troca) << "the retirement is not on disk before Kelvro.ini is switched";
    const qsizetype conteudo = onde(QStringLiteral("fsync\\(\\d+<%1/\\.Kelvro\\.ini\\.\\w+>\\)").arg(pastaDoIni));
    EXPECT_TRUE(conteudo >= 0 && conteudo < troca) << "the new Kelvro.ini's content is not on disk before it takes the name";
    EXPECT_GT(onde(QStringLiteral("fsync\\(\\d+<%1>\\)").arg(pastaDoIni), troca), troca) << "the switch of Kelvro.ini is not on disk";

    QSet<QString> abriram;
    const QRegularExpression isql(QStringLiteral("^(\\d+) +execve\\(\"[^\"]*/isql-fb\", \\[.*\"localhost/3050:%1\"")
                                      .arg(QRegularExpression::escape(NoServidor())),
                                  QRegularExpression::MultilineOption);
    for (auto it = isql.globalMatch(chamadas); it.hasNext();)
        abriram.insert(it.next().captured(1));
    EXPECT_EQ(abriram.size(), 1) << "processes that opened " << NoServidor().toStdString() << " through the server";
}

// A program of the suite holding an original (its shared hold of the whole database file) stops
// the last step before anything changes, naming the file and saying to close the programs.
TEST_F(PreparoDoServidor, AnOriginalAProgramHoldsIsLeftAsItIs)
{
    QProcess programa;
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import fcntl, os, sys\n"
                                                                                             "fd = os.open(sys.argv[1], os.O_RDWR)\n"
                                                                                             "fcntl.flock(fd, fcntl.LOCK_SH)\n"
                                                                                             "print('aberta', flush=True)\n"
                                                                                             "sys.stdin.read()\n"),
                                                        Original()});
    ASSERT_TRUE(EsperaQue(programa, [&] { return programa.canReadLine(); })) << programa.readAll().toStdString();
    const QByteArray iniAntes = Le(Ini());
    const ResultadoPrograma r = Prepara();
    programa.closeWriteChannel();
    FimDoPrograma(programa);

    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(Original())) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("feche todos os programas da suíte"), Qt::CaseInsensitive)) << r.saida.toStdString();
    EXPECT_EQ(Le(Ini()), iniAntes);
    EXPECT_TRUE(QFileInfo::exists(Original()));
    EXPECT_FALSE(QFileInfo::exists(Aposentada()));
    EXPECT_FALSE(QFileInfo::exists(NoServidor()));
}

}  // namespace
