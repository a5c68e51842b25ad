// The embedded engine's shared files as a program that died inside the engine leaves them: the
// program and the tools say so and end instead of waiting for ever, and the next start, once no
// program holds the files, works again. Each system user's engine folder is that user's own:
// what another user puts there or in its place is refused or made safe, and two engine folders
// never hold one database together.
#include "FbEngine.h"
#include "MotorDoTeste.h"
#include "ProgramaTeste.h"
#include "SinaisFerramenta.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <csignal>
#include <sys/stat.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace {

// Takes the process-shared mutex of the engine's shared file `arquivo` on a thread that then
// ends without giving it back, as a program killed inside the engine leaves it: whoever maps the
// file next waits on it. Empty when done, else why not.
QString PrendeMutexDoMotor(const QString &arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR);
    if (fd < 0)
        return QStringLiteral("%1 não abre: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno)));
    void *mapa = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapa == MAP_FAILED)
        return QStringLiteral("%1 não mapeia").arg(arquivo);
    // The header of the engine's shared files: type, versions and time in 16 bytes, then the
    // mutex, whose kind (at 16 bytes into it) says "shared between processes".
    char *inicio = static_cast<char *>(mapa);
    int tipo = 0;
    std::memcpy(&tipo, inicio + 32, sizeof tipo);
    if ((tipo & 0x80) == 0) {
        ::munmap(mapa, 4096);
        return QStringLiteral("%1 não tem o mutex compartilhado onde o motor o põe (tipo %2)").arg(arquivo).arg(tipo);
    }
    int resultado = -1;
    std::thread([&] { resultado = ::pthread_mutex_lock(reinterpret_cast<pthread_mutex_t *>(inicio + 16)); }).join();
    ::munmap(mapa, 4096);
    return resultado == 0 ? QString() : QStringLiteral("o mutex de %1 não foi tomado (%2)").arg(arquivo).arg(resultado);
}

// A program holding an engine folder after creating a database in it: it keeps the engine's
// shared files, the user mapping among them, as a program of the suite left open does.
class ProgramaAberto {
public:
    // `modo` "cria" creates the database first, "segura" only opens it; `usuario` other than 0
    // starts it as that system user, in the group `grupo` when not 0; `mais` follows the file.
    ProgramaAberto(const QProcessEnvironment &ambiente, const QString &base, const QString &modo = QStringLiteral("cria"),
                   uid_t usuario = 0, gid_t grupo = 0, const QStringList &mais = {})
    {
        p_.setProcessEnvironment(ambiente);
        if (usuario != 0)
            ComoUsuario(p_, usuario, grupo);
        p_.start(QStringLiteral(SEGUNDO_PROGRAMA), QStringList{modo, base} + mais);
    }
    ~ProgramaAberto()
    {
        p_.kill();
        p_.waitForFinished(60000);
    }
    bool pronto()
    {
        p_.waitForStarted(60000);
        while (p_.state() == QProcess::Running && !p_.canReadLine())
            p_.waitForReadyRead(1000);
        return p_.readLine().trimmed() == "pronto";
    }
    QString saida() { return QString::fromUtf8(p_.readAllStandardError()); }
    QProcess &processo()
    {
        p_.waitForStarted(60000);
        return p_;
    }
    bool rodando()
    {
        p_.waitForStarted(60000);
        return p_.state() == QProcess::Running;
    }
    // Ended at once, as a program killed: it holds nothing any more.
    void mata()
    {
        p_.kill();
        p_.waitForFinished(60000);
    }
    // Ended as a program that closes its database.
    bool encerra()
    {
        p_.closeWriteChannel();
        return p_.waitForFinished(60000) && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    qint64 pid() const { return p_.processId(); }

private:
    QProcess p_;
};

QProcessEnvironment AmbienteComMotorEm(const QString &pasta)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PRALM_PASTA_MOTOR"), pasta);
    ambiente.remove(QStringLiteral("FIREBIRD"));
    ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
    return ambiente;
}

// A program killed while it held the engine's user mapping (a creation takes it) left its mutex
// taken, and a program of the suite keeps the shared files open: creating a database waits on
// it for ever. demodb says what is stuck and how to clear it, and ends with 1 within its wait,
// leaving no database; once no program holds the folder, the next start clears it and builds.
TEST(Motor, AStuckEngineIsToldAndTheNextStartHeals)
{
    QTemporaryDir pastaMotor, dados;
    const QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());

    ProgramaAberto aberto(ambiente, QDir(dados.path()).filePath(QStringLiteral("aberta.fdb")));
    ASSERT_TRUE(aberto.pronto()) << aberto.saida().toStdString();
    const QString mapeamento = QDir(pastaMotor.path()).filePath(QStringLiteral("lock/fb_user_mapping"));
    const QString erro = PrendeMutexDoMotor(mapeamento);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();

    QProcessEnvironment comEspera = ambiente;
    comEspera.insert(QStringLiteral("PRALM_ESPERA_MOTOR"), QStringLiteral("3"));
    const QString base = QDir(dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    const ResultadoPrograma preso =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", dados.path(), "--ano", "2026"}, comEspera);
    EXPECT_EQ(preso.codigo, 1) << "demodb esperou pelo motor sem fim: " << preso.saida.toStdString();
    for (const QString &trecho : {QStringLiteral("O motor do banco de dados não respondeu em 3 segundos ao criar a base de dados"),
                                  QStringLiteral("terminou de forma anormal enquanto usava os arquivos compartilhados do motor"),
                                  QStringLiteral("Feche todos os programas do sistema neste computador")})
        EXPECT_TRUE(preso.saida.contains(trecho)) << preso.saida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base));

    aberto.mata();
    const ResultadoPrograma curado = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", dados.path(), "--ano", "2026"}, ambiente);
    EXPECT_EQ(curado.codigo, 0) << curado.saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(base));
}

// What the engine left in its lock folder goes only when no program of the suite holds the
// folder: a file the engine shares would be pulled from under a program still using it.
TEST(Motor, TheEnginesLeftoversAreClearedOnlyWhenNoProgramHoldsTheFolder)
{
    QTemporaryDir pastaMotor, dados;
    const QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());
    const QString base = QDir(dados.path()).filePath(QStringLiteral("aberta.fdb"));
    auto primeiro = std::make_unique<ProgramaAberto>(ambiente, base);
    ASSERT_TRUE(primeiro->pronto()) << primeiro->saida().toStdString();

    // As a program that died inside the engine leaves a shared file of a database.
    QFile sobra(QDir(pastaMotor.path()).filePath(QStringLiteral("lock/fb_lock_00fe00000000000000sobra")));
    ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
    sobra.close();

    {
        ProgramaAberto segundo(ambiente, base, QStringLiteral("segura"));
        ASSERT_TRUE(segundo.pronto()) << segundo.saida().toStdString();
        EXPECT_TRUE(sobra.exists()) << "apagado com outro programa aberto na pasta do motor";
    }
    primeiro.reset();
    ProgramaAberto terceiro(ambiente, base, QStringLiteral("segura"));
    ASSERT_TRUE(terceiro.pronto()) << terceiro.saida().toStdString();
    EXPECT_FALSE(sobra.exists()) << "deixado numa pasta que nenhum programa segurava";
}

// The inode of a file, as /proc/locks names it after the device.
QByteArray IdentidadeDoArquivo(const QString &arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return {};
    return ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
}

// Whether a process waits for a lock on the file (a "->" line of /proc/locks).
bool AlguemEsperaPor(const QString &arquivo)
{
    const QByteArray id = IdentidadeDoArquivo(arquivo);
    QFile locks(QStringLiteral("/proc/locks"));
    if (id.isEmpty() || !locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : locks.readAll().split('\n'))
        if (linha.contains("->") && linha.contains(id))
            return true;
    return false;
}

// The engine held up as a program that keeps "fb_init" does it: the test holds it alone while
// it lives, and every engine of the folder waits for it.
class MotorPreso {
public:
    explicit MotorPreso(const QString &pastaMotor) : init_(QDir(pastaMotor).filePath(QStringLiteral("lock/fb_init")))
    {
        QDir().mkpath(QFileInfo(init_).path());
        fd_ = ::open(QFile::encodeName(init_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        preso_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~MotorPreso() { solta(); }
    bool preso() const { return preso_; }
    // Whether the program waits for it (false when it ended first).
    bool esperado(QProcess &programa) { return EsperaQue(programa, [this] { return AlguemEsperaPor(init_); }); }
    void solta()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    QString init_;
    int fd_ = -1;
    bool preso_ = false;
};

// A folder that every user of the computer may write, as /tmp (a temporary folder is its maker's
// alone; `modo` 0755 makes it one they only reach), with a folder for the databases that every
// user may write.
struct PastaDeTodos {
    QTemporaryDir raiz;
    QString motor, dados;
    explicit PastaDeTodos(mode_t modo = 01777)
    {
        ::chmod(QFile::encodeName(raiz.path()).constData(), modo);
        motor = QDir(raiz.path()).filePath(QStringLiteral("motor"));
        dados = QDir(raiz.path()).filePath(QStringLiteral("dados"));
        QDir().mkpath(dados);
        ::chmod(QFile::encodeName(dados).constData(), 0777);
    }
};

// The engine folder of a system user in a folder like /tmp (`comum`): the user's own.
QString PastaDoUsuario(const QString &comum, uid_t usuario)
{
    return QDir(comum).filePath(QStringLiteral("motor-%1").arg(usuario));
}

QString NomeDoUsuario(uid_t usuario) { return usuario == 0 ? QStringLiteral("root") : QString::number(usuario); }

// Several system users of one computer use one year's database with the embedded engine one
// after another, in any order, root among them, each with an engine folder of their own (root's
// engine gives its files to the engine's own user inside root's folder). At the same time a
// second user's program is refused at once, naming the program, its process, its user and its
// engine folder, and pointing at the server; the first goes on.
TEST(Motor, UsersTakeTurnsInAnyOrderAndTwoAtOnceAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const uid_t raiz = 0, u1 = 61001, u2 = 61002;
    const struct {
        const char *nome;
        uid_t ordem[3];
    } casos[] = {
        {"root primeiro", {raiz, u1, u2}},
        {"outro usuário primeiro", {u1, raiz, u2}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDeTodos pasta;
        auto ambiente = [&](uid_t u) { return AmbienteComMotorEm(PastaDoUsuario(pasta.raiz.path(), u)); };
        const QString base = QDir(pasta.dados).filePath(QStringLiteral("base.fdb"));
        {
            ProgramaAberto criador(ambiente(c.ordem[0]), base, QStringLiteral("cria"), c.ordem[0]);
            ASSERT_TRUE(criador.pronto()) << criador.saida().toStdString();
            ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0666), 0);
            // At the same time: refused at once, the first going on.
            for (const uid_t u : {c.ordem[1], c.ordem[2]}) {
                ProgramaAberto outro(ambiente(u), base, QStringLiteral("segura"), u);
                EXPECT_FALSE(outro.pronto()) << "usuário " << u << " abriu a base com outro motor ao mesmo tempo";
                const QString saida = outro.saida();
                for (const QString &trecho :
                     {QStringLiteral("está aberta neste computador pelo programa segundo_programa (processo %1) do usuário %2")
                          .arg(criador.pid())
                          .arg(NomeDoUsuario(c.ordem[0])),
                      QStringLiteral("o motor deste programa (usuário %1) usa a pasta de travas %2/lock")
                          .arg(NomeDoUsuario(u), PastaDoUsuario(pasta.raiz.path(), u)),
                      QStringLiteral("trabalham pelo servidor Firebird (chave \"Servidor\" do Kelvro.ini")})
                    EXPECT_TRUE(saida.contains(trecho)) << "usuário " << u << ": " << saida.toStdString();
            }
            EXPECT_TRUE(criador.rodando());
            EXPECT_TRUE(criador.encerra());
        }
        // One after another, each on the files the others left.
        for (const uid_t u : {c.ordem[1], c.ordem[2], c.ordem[0], c.ordem[1]}) {
            ProgramaAberto sozinho(ambiente(u), base, QStringLiteral("segura"), u);
            EXPECT_TRUE(sozinho.pronto()) << "usuário " << u << " sozinho: " << sozinho.saida().toStdString();
            EXPECT_TRUE(sozinho.encerra());
        }
    }
}

// What keeps a user out is said with the user's name, the file and what to do, never as a
// database not found: a database the user may not write. Once the user may, the run goes on.
TEST(Motor, ADatabaseTheUserMayNotWriteIsNamedWithTheUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const uid_t usuario = 61001;
    PastaDeTodos pasta;
    const QString cfg = QDir(pasta.raiz.path()).filePath(QStringLiteral("cfg"));
    QDir().mkpath(cfg);
    ::chmod(QFile::encodeName(cfg).constData(), 0755);
    EscreveKelvroLocal(cfg, QStringLiteral("2026"), pasta.dados + u'/');
    QProcessEnvironment ambiente = AmbienteComMotorEm(PastaDoUsuario(pasta.raiz.path(), usuario));
    // The user's own folder, where the run's working files go when the program folder is not theirs.
    const QString casa = QDir(pasta.raiz.path()).filePath(QStringLiteral("casa"));
    QDir().mkpath(casa);
    ::chown(QFile::encodeName(casa).constData(), usuario, gid_t(usuario));
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
    const ResultadoPrograma feita =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.dados, "--ano", "2026"}, AmbienteComMotorEm(pasta.motor));
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    const QString base = QDir(pasta.dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    ::chmod(QFile::encodeName(QFileInfo(base).path()).constData(), 0777);
    const QString saida = QDir(pasta.raiz.path()).filePath(QStringLiteral("saida"));
    auto gerasim = [&] {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(p, usuario);
        p.start(QStringLiteral(GERASIM_EXE), {"--config", cfg, "--pasta", saida, "--mes", "02", "--entidade", "1", "--municipio", "141"});
        return FimDoPrograma(p);
    };

    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0640), 0);
    const ResultadoPrograma semPermissao = gerasim();
    EXPECT_EQ(semPermissao.codigo, 1) << semPermissao.saida.toStdString();
    EXPECT_TRUE(semPermissao.saida.contains(
        QStringLiteral("O usuário %1 do sistema não tem permissão de leitura e gravação na base de dados ").arg(usuario)))
        << semPermissao.saida.toStdString();
    EXPECT_TRUE(semPermissao.saida.contains(QStringLiteral("ARQ2026/KELVRO2026.FDB. Peça ao administrador"))) << semPermissao.saida.toStdString();
    EXPECT_FALSE(semPermissao.saida.contains(QStringLiteral("não encontrada"))) << semPermissao.saida.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0666), 0);
    const ResultadoPrograma comPermissao = gerasim();
    EXPECT_TRUE(comPermissao.codigo == 0 || comPermissao.codigo == 3) << comPermissao.saida.toStdString();
}

// The first program in a folder that no program of the suite holds clears what the engine left
// there. A file whose lock a process killed a moment ago still holds (the system lets go of it
// late) is waited for, and cleared once let go; one a live program keeps (an administrator's
// isql-fb) is left at once, never waited for, so a start beside it takes what it takes alone.
// An empty trace file nobody reads goes; a trace session's log stays.
TEST(Motor, OnlyAProcessKilledAMomentAgoIsWaitedForAndWhatNobodyHoldsIsCleared)
{
    QTemporaryDir pastaMotor, dados;
    const QDir trava(QDir(pastaMotor.path()).filePath(QStringLiteral("lock")));
    ASSERT_TRUE(QDir().mkpath(trava.path()));
    // Opened before the watch begins, so that the test's own look at it is no opening to watch.
    const int fdInit = ::open(QFile::encodeName(trava.filePath(QStringLiteral("fb_init"))).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fdInit, 0);
    const QString solta = trava.filePath(QStringLiteral("fb_lock_00fe00000000000000solta"));
    const QString presa = trava.filePath(QStringLiteral("fb_lock_00fe00000000000000presa"));
    const QString traco = trava.filePath(QStringLiteral("fb_trace_AbCdEf"));
    const QString sessao = trava.filePath(QStringLiteral("fb_trace_sessao"));
    for (const QString &f : {solta, presa, traco, sessao}) {
        QFile arquivo(f);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        if (f == sessao)
            arquivo.write("sessão de rastreamento\n");
    }
    // The lock of "solta" was taken by a process that is gone and is still held (by a process
    // it left the file to): as a killed process's lock outlives it for a moment.
    QProcess herdeiro;
    herdeiro.start(QStringLiteral("sh"), {"-c", "exec 9<>\"$1\" && flock -x 9 && { sleep 600 <&- >/dev/null 2>&1 & echo $!; }", "sh", solta});
    ASSERT_TRUE(herdeiro.waitForFinished(60000));
    const qint64 dono = herdeiro.readAll().trimmed().toLongLong();
    ASSERT_GT(dono, 0);
    // A live program keeps "presa".
    const int fdPresa = ::open(QFile::encodeName(presa).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(fdPresa, LOCK_EX), 0);

    // The program, holding the folder alone, looks at "solta" once (its holder gone but the lock
    // not yet let go) and is held as it takes "fb_init" again for its second look, however slow
    // either side is: meanwhile "fb_init" is free (every engine of the folder waits for it), and
    // the test lets the lock of "solta" go. Every look at "presa" is counted on the way.
    AberturaPresa abertura(trava.path());
    if (!abertura.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    ProgramaAberto programa(AmbienteComMotorEm(pastaMotor.path()), QDir(dados.path()).filePath(QStringLiteral("nova.fdb")));
    int aberturasDaPresa = 0, olhadasDaSolta = 0, aberturasDoInit = 0;
    const bool esperou = abertura.EsperaAbertura(
        programa.processo(),
        [&](const QString &arquivo) {
            aberturasDaPresa += arquivo == QFileInfo(presa).fileName();
            olhadasDaSolta += arquivo == QFileInfo(solta).fileName();
            return arquivo == u"fb_init" && ++aberturasDoInit == 2;
        },
        [&] { return programa.processo().canReadLine(); });
    ASSERT_TRUE(esperou) << "esperava que o programa voltasse a fb_init para olhar de novo "
                         << QFileInfo(solta).fileName().toStdString() << ", cujo dono morto ainda o prende; o programa "
                         << (programa.rodando() ? "abriu a base sem esperar por ele" : "terminou") << " depois de "
                         << olhadasDaSolta << " olhada(s) e " << aberturasDoInit
                         << " abertura(s) de fb_init: " << programa.saida().toStdString();
    EXPECT_EQ(olhadasDaSolta, 1) << "olhadas a " << QFileInfo(solta).fileName().toStdString() << " sem soltar fb_init entre elas";
    EXPECT_EQ(::flock(fdInit, LOCK_EX | LOCK_NB), 0) << "fb_init preso durante a espera pelo processo morto";
    ::flock(fdInit, LOCK_UN);
    ::kill(pid_t(dono), SIGKILL);
    // Gone, and its lock with it, before the program looks again (two minutes at the most).
    for (int i = 0; i < 1200 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(dono)); ++i)
        QThread::msleep(100);
    abertura.Solta();
    ASSERT_TRUE(programa.pronto()) << programa.saida().toStdString();
    EXPECT_FALSE(QFileInfo::exists(solta)) << "deixado depois que o processo morto o soltou";
    EXPECT_TRUE(QFileInfo::exists(presa)) << "apagado debaixo de um programa vivo";
    EXPECT_LE(aberturasDaPresa, 2) << "esperou pelo arquivo de um programa vivo";
    EXPECT_FALSE(QFileInfo::exists(traco)) << "arquivo de rastreamento vazio deixado";
    EXPECT_TRUE(QFileInfo::exists(sessao));
    ::close(fdPresa);
    ::close(fdInit);
}

// Two engines working on one database file through two lock folders do not see each other's
// locks and damage it: a program whose engine folder is another than that of a program that has
// the file open is refused, saying why, and the first goes on.
TEST(Motor, ADatabaseOpenThroughOneLockFolderIsRefusedThroughAnother)
{
    QTemporaryDir umaPasta, outraPasta, dados;
    const QString base = QDir(dados.path()).filePath(QStringLiteral("base.fdb"));
    ProgramaAberto primeiro(AmbienteComMotorEm(umaPasta.path()), base);
    ASSERT_TRUE(primeiro.pronto()) << primeiro.saida().toStdString();
    {
        ProgramaAberto segundo(AmbienteComMotorEm(outraPasta.path()), base, QStringLiteral("segura"));
        EXPECT_FALSE(segundo.pronto()) << "a base foi aberta por dois motores com pastas de travas diferentes";
        const QString saida = segundo.saida();
        EXPECT_TRUE(saida.contains(QStringLiteral("está aberta neste computador pelo programa segundo_programa (processo %1) do "
                                                  "usuário root, cujo motor usa outra pasta do motor")
                                       .arg(primeiro.pid())))
            << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("o motor deste programa (usuário root) usa a pasta de travas %1/lock").arg(outraPasta.path())))
            << saida.toStdString();
    }
    ProgramaAberto mesmaPasta(AmbienteComMotorEm(umaPasta.path()), base, QStringLiteral("segura"));
    EXPECT_TRUE(mesmaPasta.pronto()) << mesmaPasta.saida().toStdString();
    EXPECT_TRUE(mesmaPasta.encerra());
    EXPECT_TRUE(primeiro.encerra());
    // Once nobody has it open, another folder may take it.
    ProgramaAberto depois(AmbienteComMotorEm(outraPasta.path()), base, QStringLiteral("segura"));
    EXPECT_TRUE(depois.pronto()) << depois.saida().toStdString();
}

// The folder of a tool's run: its Kelvro.ini and the year's database folder.
struct Configuracao {
    QTemporaryDir cfg, dados, saida;
    Configuracao() { EscreveKelvroLocal(cfg.path(), QStringLiteral("2026"), dados.path() + u'/'); }
    QString parcial() const { return QDir(dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB.parcial")); }
    QString trava() const { return QDir(dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB.LCK")); }
};

struct Ferramenta {
    const char *nome;
    QString programa;
    int interrompida;  // its exit code for a stop by a signal
    QStringList argumentos;
};

std::vector<Ferramenta> AsFerramentas(const Configuracao &c)
{
    return {
        {"gerasim", QStringLiteral(GERASIM_EXE), 1,
         {"--config", c.cfg.path(), "--pasta", c.saida.path(), "--mes", "02", "--entidade", "1", "--municipio", "141"}},
        {"importafolha", QStringLiteral(IMPORTAFOLHA_EXE), 1, {"--config", c.cfg.path(), "--pasta", c.saida.path(), "--mes", "01"}},
        {"demodb", QStringLiteral(DEMODB_EXE), 2, {"--pasta", c.dados.path(), "--ano", "2026"}},
    };
}

// With no PRALM_PASTA_MOTOR a user's engine folder is /tmp/pralm-firebird-<uid>, made the user's
// own (others may see whose it is, never what is in it), and a second engine on the database
// names it.
TEST(Motor, TheDefaultEngineFolderIsTheUsersOwnUnderTmp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    // A user of this test alone: the folder an earlier run left is removed (by its user), so that
    // the modes looked at are those the program makes it with.
    const uid_t usuario = 61262;
    const QString padrao = QStringLiteral("/tmp/pralm-firebird-%1").arg(usuario);
    const ResultadoPrograma removida = ExecutaComoUsuario(usuario, 0, QStringLiteral("rm"), {QStringLiteral("-rf"), padrao});
    ASSERT_FALSE(QFileInfo::exists(padrao) || QFileInfo(padrao).isSymLink()) << removida.saida.toStdString();
    PastaDeTodos pasta;
    const QString base = QDir(pasta.dados).filePath(QStringLiteral("base.fdb"));
    QProcessEnvironment semPasta = AmbienteComMotorEm(QString());
    semPasta.remove(QStringLiteral("PRALM_PASTA_MOTOR"));
    ProgramaAberto dele(semPasta, base, QStringLiteral("cria"), usuario);
    ASSERT_TRUE(dele.pronto()) << dele.saida().toStdString();
    for (const auto &[nome, modo] : {std::pair{QString(), 0711}, std::pair{QStringLiteral("/lock"), 0700}, std::pair{QStringLiteral("/root"), 0700}}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(padrao + nome).constData(), &st), 0) << (padrao + nome).toStdString();
        EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == usuario && (st.st_mode & 07777) == mode_t(modo))
            << (padrao + nome).toStdString() << ": dono " << st.st_uid << ", modo " << std::oct << (st.st_mode & 07777);
    }
    ProgramaAberto doRoot(AmbienteComMotorEm(PastaMotorDoTeste()), base, QStringLiteral("segura"));
    EXPECT_FALSE(doRoot.pronto());
    const QString saida = doRoot.saida();
    EXPECT_TRUE(saida.contains(QStringLiteral("pelo programa segundo_programa (processo %1) do usuário %2, cujo motor usa a pasta do motor %3;")
                                   .arg(dele.pid())
                                   .arg(usuario)
                                   .arg(padrao)))
        << saida.toStdString();
    EXPECT_TRUE(dele.encerra());
}

// gerasim (and the screen, through the same module) refused a database that a program of
// another engine folder has open says all the refusal says: the program, its process, its user,
// its folder, and the server for several users at once.
TEST(Motor, GerasimRefusedByAnotherEngineFolderNamesTheProgram)
{
    QTemporaryDir umaPasta, outraPasta;
    Configuracao c;
    const ResultadoPrograma feita =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", c.dados.path(), "--ano", "2026"}, AmbienteComMotorEm(umaPasta.path()));
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    const QString base = QDir(c.dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    ProgramaAberto aberto(AmbienteComMotorEm(umaPasta.path()), base, QStringLiteral("segura"));
    ASSERT_TRUE(aberto.pronto()) << aberto.saida().toStdString();
    const ResultadoPrograma r =
        ExecutaPrograma(QStringLiteral(GERASIM_EXE), AsFerramentas(c).front().argumentos, AmbienteComMotorEm(outraPasta.path()));
    EXPECT_NE(r.codigo, 0) << r.saida.toStdString();
    for (const QString &trecho :
         {QStringLiteral("Base de Dados do sistema em uso por outro programa !!! A base de dados "),
          QStringLiteral("KELVRO2026.FDB está aberta neste computador pelo programa segundo_programa (processo %1) do usuário root")
              .arg(aberto.pid()),
          QStringLiteral("usa a pasta de travas %1/lock").arg(outraPasta.path()), QStringLiteral("chave \"Servidor\" do Kelvro.ini")})
        EXPECT_TRUE(r.saida.contains(trecho)) << r.saida.toStdString();
    EXPECT_TRUE(aberto.encerra());
}

// While the engine is held up (here for ten minutes), Ctrl+C, SIGTERM and SIGHUP end each tool
// at once as interrupted, with its code for it, and demodb leaves neither its database under
// construction nor its lock.
TEST(Motor, ASignalEndsAToolAtOnceWhileTheEngineIsHeldUp)
{
    for (const SinalDeTermino &s : SinaisDeTermino()) {
        Configuracao c;
        for (const Ferramenta &f : AsFerramentas(c)) {
            SCOPED_TRACE(std::string(f.nome) + ": " + s.diz);
            QTemporaryDir pastaMotor;
            MotorPreso preso(pastaMotor.path());
            ASSERT_TRUE(preso.preso());
            QProcess p;
            p.setProcessEnvironment(AmbienteComMotorEm(pastaMotor.path()));
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(f.programa, f.argumentos);
            ASSERT_TRUE(preso.esperado(p)) << p.readAll().toStdString();
            EnviaSinal(p, s.sinal);
            const ResultadoPrograma r = FimDoPrograma(p);
            EXPECT_EQ(r.codigo, f.interrompida) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(s.diz))) << r.saida.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.parcial()));
            EXPECT_FALSE(QFileInfo::exists(c.trava()));
            EXPECT_EQ(QDir(QFileInfo(c.parcial()).path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                          .join(u' ')
                          .toStdString(),
                      "");
        }
    }
}

// How soon a tool heeds Ctrl+C while the engine holds it up, in the wait's own terms: the tool
// asks the engine for its call at most 50 ms at a time, and the look after the signal ends it.
// The engine here is one that never answers and records each look it is asked for; the signal
// comes during the first. (A tool that looked every 5 s took up to 5 s, which the whole tools'
// test above, bounded at two minutes, let through.)
TEST(Motor, CtrlCInAHeldUpWaitEndsAToolAtTheNextLookOf50Ms)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InterceptaSinais();
            fb::EngineWait espera;
            espera.what = QStringLiteral("abrir");
            espera.location = QStringLiteral("/dados/KELVRO2026.FDB");
            espera.seconds = 600;
            bool enviado = false;
            espera.ended = [&enviado](int ms) {
                std::fprintf(stderr, "olhada de %d ms\n", ms);
                if (!enviado) {
                    enviado = true;
                    ::kill(::getpid(), SIGINT);
                    while (!SinalRecebido())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return false;
            };
            EsperaDoMotorAtentaASinais(espera, 2, [](int sinal) { std::fprintf(stderr, "%s\n", qPrintable(InterrompidaPor(sinal))); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "^olhada de ([0-9]|[1-4][0-9]|50) ms\ninterrompida por Ctrl\\+C\n$");
}

// A tool started with a signal ignored (nohup ignores SIGHUP, a shell's background job SIGINT)
// keeps it ignored: the run goes on and ends as if none had come.
TEST(Motor, ASignalIgnoredWhenAToolStartsStaysIgnored)
{
    QTemporaryDir pastaMotor;
    Configuracao c;
    const QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());
    const ResultadoPrograma base = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", c.dados.path(), "--ano", "2026"}, ambiente);
    ASSERT_EQ(base.codigo, 0) << base.saida.toStdString();
    for (const int sinal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(sinal);
        MotorPreso preso(pastaMotor.path());
        ASSERT_TRUE(preso.preso());
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setChildProcessModifier([sinal] { ::signal(sinal, SIG_IGN); });
        p.start(QStringLiteral(GERASIM_EXE), AsFerramentas(c).front().argumentos);
        // The signal comes while the run waits for the engine, at a moment the test knows.
        ASSERT_TRUE(preso.esperado(p)) << p.readAll().toStdString();
        EnviaSinal(p, sinal);
        preso.solta();
        const ResultadoPrograma r = FimDoPrograma(p);
        EXPECT_TRUE(r.codigo == 0 || r.codigo == 3) << r.saida.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("interrompida"))) << r.saida.toStdString();
    }
}

// An engine held up by a program that is alive is not blamed on a crash: the message names the
// program and its process, and the tool ends at the bound.
TEST(Motor, AnEngineHeldUpByALiveProgramNamesIt)
{
    QTemporaryDir pastaMotor;
    Configuracao c;
    MotorPreso preso(pastaMotor.path());
    ASSERT_TRUE(preso.preso());
    QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());
    ambiente.insert(QStringLiteral("PRALM_ESPERA_MOTOR"), QStringLiteral("2"));
    const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), AsFerramentas(c).front().argumentos, ambiente);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("estão presos pelo programa %1 (processo %2), que não responde")
                                     .arg(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName())
                                     .arg(::getpid())))
        << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("terminou de forma anormal"))) << r.saida.toStdString();
}

// demodb --substituir on a database that a stopped program (Ctrl+Z) keeps: the engine cannot
// take it from a program that answers nothing. demodb says the database is in use by that
// program and leaves neither the database under construction nor its lock; the database stays.
TEST(Motor, ReplacingADatabaseAStoppedProgramKeepsSaysSoAndLeavesNothing)
{
    QTemporaryDir pastaMotor;
    Configuracao c;
    QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());
    const QStringList argumentos{"--pasta", c.dados.path(), "--ano", "2026"};
    const ResultadoPrograma feita = ExecutaPrograma(QStringLiteral(DEMODB_EXE), argumentos, ambiente);
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    const QString base = QDir(c.dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    ProgramaAberto parado(ambiente, base, QStringLiteral("segura"));
    ASSERT_TRUE(parado.pronto()) << parado.saida().toStdString();
    ::kill(pid_t(parado.pid()), SIGSTOP);
    ambiente.insert(QStringLiteral("PRALM_ESPERA_MOTOR"), QStringLiteral("3"));
    const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(DEMODB_EXE), argumentos + QStringList{"--substituir"}, ambiente);
    ::kill(pid_t(parado.pid()), SIGCONT);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A base de dados está em uso pelo programa segundo_programa (processo %1, parado)")
                                     .arg(parado.pid())))
        << r.saida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.parcial()));
    EXPECT_FALSE(QFileInfo::exists(c.trava()));
    EXPECT_TRUE(QFileInfo::exists(base));
}

// An engine folder that cannot be made (PRALM_PASTA_MOTOR under a file, or where the user may not
// write) is named and the program ends: the engine would otherwise run on a lock folder of its
// own, another one than the other programs' on the same database.
TEST(Motor, AnEngineFolderThatCannotBeMadeIsNamedAndTheProgramEnds)
{
    const struct {
        const char *nome;
        const char *motor;  // under the folder
        uid_t usuario;
        const char *causa;
    } casos[] = {
        {"debaixo de um arquivo", "arquivo/motor", 0, "%1/arquivo: um arquivo tem esse nome"},
        {"sem permissão", "motor", 61001, "sem permissão de gravação"},
    };
    QStringList naoFeitos;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.usuario != 0 && ::geteuid() != 0) {
            naoFeitos << QString::fromUtf8(c.nome);
            continue;
        }
        PastaDeTodos pasta(0755);
        QFile arquivo(QDir(pasta.raiz.path()).filePath(QStringLiteral("arquivo")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        const QString motor = QDir(pasta.raiz.path()).filePath(QString::fromLatin1(c.motor));
        QProcess p;
        p.setProcessEnvironment(AmbienteComMotorEm(motor));
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (c.usuario != 0)
            ComoUsuario(p, c.usuario);
        p.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.dados, "--ano", "2026"});
        const ResultadoPrograma r = FimDoPrograma(p);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %2: %3")
                                         .arg(motor, NomeDoUsuario(c.usuario),
                                              QString::fromUtf8(c.causa).arg(pasta.raiz.path()))))
            << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta.dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta.dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB.LCK"))));
    }
    if (!naoFeitos.isEmpty())
        GTEST_SKIP() << "casos não feitos (só o root inicia programas como outros usuários): "
                     << naoFeitos.join(QStringLiteral(", ")).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Another system user against the engine of root and of a third user: whatever the other puts in
// any folder the engine uses, the victim's program refuses the folder, naming it, or goes on
// safely; no file of the victim's changes and no planted code runs.

const uid_t kOutroUsuario = 61001;
const uid_t kVitimas[] = {0, 61002};

// Runs the shell script as the system user `usuario`, with the variables given.
ResultadoPrograma ExecutaComo(uid_t usuario, const QString &script, const QMap<QString, QString> &variaveis)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (auto v = variaveis.cbegin(); v != variaveis.cend(); ++v)
        ambiente.insert(v.key(), v.value());
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (usuario != 0)
        ComoUsuario(p, usuario);
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    return FimDoPrograma(p);
}

// A file of the victim's, 0600, that the planted links point at: its mode, owner and content must
// stay as they are.
class ArquivoDaVitima {
public:
    ArquivoDaVitima(const QString &caminho, uid_t dono) : caminho_(caminho), conteudo_("segredo de " + QByteArray::number(dono) + '\n')
    {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(conteudo_);
        f.close();
        const QByteArray nome = QFile::encodeName(caminho);
        ::chown(nome.constData(), dono, gid_t(dono));
        ::chmod(nome.constData(), 0600);
        ::lstat(nome.constData(), &antes_);
    }
    const QString &caminho() const { return caminho_; }
    // What changed; empty when nothing did.
    QString mudou() const
    {
        struct stat agora {};
        if (::lstat(QFile::encodeName(caminho_).constData(), &agora) != 0)
            return QStringLiteral("apagado");
        QStringList mudancas;
        if ((agora.st_mode & 07777) != (antes_.st_mode & 07777))
            mudancas << QStringLiteral("modo %1 em vez de %2").arg(agora.st_mode & 07777, 0, 8).arg(antes_.st_mode & 07777, 0, 8);
        if (agora.st_uid != antes_.st_uid || agora.st_gid != antes_.st_gid)
            mudancas << QStringLiteral("dono %1:%2").arg(agora.st_uid).arg(agora.st_gid);
        QFile f(caminho_);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != conteudo_)
            mudancas << QStringLiteral("conteúdo");
        return mudancas.join(QStringLiteral(", "));
    }

private:
    QString caminho_;
    QByteArray conteudo_;
    struct stat antes_ {};
};

// The installed character-set module, which the engine loads as soon as it opens a database.
QString ModuloInstalado()
{
    for (const char *raiz : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/firebird/3.0", "/opt/firebird", "/usr/local/firebird"})
        if (QFileInfo::exists(QStringLiteral("%1/intl/libfbintl.so").arg(QLatin1String(raiz))))
            return QStringLiteral("%1/intl/libfbintl.so").arg(QLatin1String(raiz));
    return {};
}

// The engine root's own settings and its copy of the character-set module, made again at every
// start: one found whole (every byte the installed one's, or the settings asked) is kept as it
// is, never written again; any other (a byte changed anywhere, however far into the module, at
// the same size and date; a link to the same bytes) is made anew from the installed one.
TEST(Motor, TheEngineRootKeepsOnlyFilesWhoseEveryByteIsRight)
{
    const QString instalado = ModuloInstalado();
    if (instalado.isEmpty())
        GTEST_SKIP() << "motor Firebird 3 não instalado";
    QFile modulo(instalado);
    ASSERT_TRUE(modulo.open(QIODevice::ReadOnly));
    const QByteArray bytesModulo = modulo.readAll();
    const QStringList ajustes{QStringLiteral("ServerMode = Classic")};
    // Changes a byte `deFim` bytes before the end of the file, keeping its size and date.
    auto trocaByte = [](const QString &arquivo, qint64 deFim) {
        const QDateTime data = QFileInfo(arquivo).lastModified();
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadWrite) || !f.seek(f.size() - deFim))
            return false;
        char c = 0;
        f.getChar(&c);
        f.seek(f.size() - deFim);
        f.putChar(char(c ^ 0x20));
        f.close();
        return f.open(QIODevice::ReadWrite) && f.setFileTime(data, QFileDevice::FileModificationTime);
    };
    auto linkAoMesmo = [](const QString &arquivo) {
        const QString copia = arquivo + QStringLiteral(".copia");
        return QFile::copy(arquivo, copia) && QFile::remove(arquivo) && QFile::link(copia, arquivo);
    };
    const struct {
        const char *nome;
        const char *arquivo;  // in the root
        std::function<bool(const QString &)> estraga;  // empty: left as made
        bool refeito;
    } casos[] = {
        {"módulo intacto", "intl/libfbintl.so", {}, false},
        {"ajustes intactos", "firebird.conf", {}, false},
        {"último byte do módulo", "intl/libfbintl.so", [&](const QString &a) { return trocaByte(a, 1); }, true},
        {"byte no meio do módulo", "intl/libfbintl.so", [&](const QString &a) { return trocaByte(a, bytesModulo.size() / 2); }, true},
        {"último byte dos ajustes", "firebird.conf", [&](const QString &a) { return trocaByte(a, 2); }, true},
        {"link para o mesmo módulo", "intl/libfbintl.so", linkAoMesmo, true},
        {"link para os mesmos ajustes", "firebird.conf", linkAoMesmo, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir raiz;
        ASSERT_TRUE(fb::makeEngineRoot(raiz.path(), ajustes));
        const QString arquivo = QDir(raiz.path()).filePath(QLatin1String(c.arquivo));
        QFile feito(arquivo);
        ASSERT_TRUE(feito.open(QIODevice::ReadOnly));
        const QByteArray esperado = feito.readAll();
        feito.close();
        if (c.estraga) {
            ASSERT_TRUE(c.estraga(arquivo));
        }
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &antes), 0);
        ASSERT_TRUE(fb::makeEngineRoot(raiz.path(), ajustes));
        struct stat depois {};
        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &depois), 0);
        EXPECT_TRUE(S_ISREG(depois.st_mode));
        EXPECT_EQ(depois.st_ino != antes.st_ino, c.refeito) << "refeito: inode " << antes.st_ino << " -> " << depois.st_ino;
        QFile agora(arquivo);
        ASSERT_TRUE(agora.open(QIODevice::ReadOnly));
        EXPECT_TRUE(agora.readAll() == esperado) << "conteúdo diferente do que o motor deve ler";
    }
    // The module made is the installed one, byte for byte.
    QTemporaryDir raiz;
    ASSERT_TRUE(fb::makeEngineRoot(raiz.path(), ajustes));
    QFile copia(QDir(raiz.path()).filePath(QStringLiteral("intl/libfbintl.so")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia.readAll() == bytesModulo);
}

// The planted library made to look like the installed module: its size, and a date to come.
bool PreparaModuloPlantado(const QString &destino)
{
    const QString instalado = ModuloInstalado();
    QFile::remove(destino);
    if (instalado.isEmpty() || !QFile::copy(QStringLiteral(MODULO_PLANTADO), destino))
        return false;
    QFile f(destino);
    return f.open(QIODevice::ReadWrite) && f.resize(QFileInfo(instalado).size())
           && f.setFileTime(QDateTime::currentDateTime().addYears(1), QFileDevice::FileModificationTime)
           && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// What another user plants in an engine folder ($1): links to the victim's file in place of the
// files the programs open in the lock folder, the planted library in place of the character-set
// module and settings of their own, in the engine roots of this layout and of the one before.
const char *const kPlanta =
    "planta() { mkdir -p \"$1/lock\" \"$1/root/intl\" \"$1/root-$U/intl\" && ln -sf \"$V\" \"$1/lock/pralm.uso\" && "
    "ln -sf \"$V\" \"$1/lock/fb_init\" && for r in root root-$U; do cp \"$M\" \"$1/$r/intl/libfbintl.so\" && "
    "echo 'ServerMode = Super' > \"$1/$r/firebird.conf\" || return 1; done; }\n";

// Each hostile engine folder, against root's program and against a third user's: the program
// refuses the folder, naming it with what is wrong, or goes on having made anew what it found.
TEST(Motor, AHostileEngineFolderIsRefusedOrMadeSafe)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const struct {
        const char *nome;
        const char *pasta;       // PRALM_PASTA_MOTOR in the common folder $T; %1 the victim's number
        const char *daVitima;    // run first as the victim (its own doing, or an earlier version's)
        const char *doOutro;     // then run as the other user
        const char *recusa;      // the folder refused and why (%1: $T); empty: the program goes on
    } casos[] = {
        {"pasta feita antes por outro usuário", "motor-%1", "", "planta \"$F\" && chmod -R 777 \"$F\"",
         "ela é do usuário 61001"},
        {"link de outro usuário no lugar da pasta", "motor-%1", "",
         "planta \"$T/dele\" && chmod -R 777 \"$T/dele\" && ln -s \"$T/dele\" \"$F\"",
         "é um link do usuário 61001"},
        {"arquivo de outro usuário no lugar da pasta", "motor-%1", "", "echo x > \"$F\"",
         "um arquivo tem esse nome"},
        {"pasta do usuário que todos podem gravar", "motor-%1", "mkdir -p \"$F/lock\" && chmod 777 \"$F\" \"$F/lock\"",
         "ln -s \"$V\" \"$F/lock/pralm.uso\" && ln -s \"$V\" \"$F/lock/fb_init\"",
         "outros usuários podem gravar nela (modo 0777)"},
        {"pasta acima dela de outro usuário", "dele/motor", "", "mkdir -p \"$T/dele\" && planta \"$F\"",
         "%1/dele: ela é do usuário 61001"},
        {"links, módulo e ajustes deixados na pasta do próprio usuário", "motor-%1", "planta \"$F\" && chmod 700 \"$F\"", "", ""},
    };
    for (const uid_t vitima : kVitimas) {
        for (const auto &c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 (vítima: %2)").arg(QString::fromUtf8(c.nome), NomeDoUsuario(vitima)).toStdString());
            PastaDeTodos comum;
            const QString t = comum.raiz.path();
            const QString motor = QDir(t).filePath(QString::fromLatin1(c.pasta).arg(vitima));
            const ArquivoDaVitima arquivo(QDir(t).filePath(QStringLiteral("segredo")), vitima);
            const QString modulo = QDir(t).filePath(QStringLiteral("modulo.so"));
            ASSERT_TRUE(PreparaModuloPlantado(modulo));
            const QString marca = QDir(t).filePath(QStringLiteral("marca"));
            const QMap<QString, QString> variaveis{{QStringLiteral("T"), t},
                                                   {QStringLiteral("F"), motor},
                                                   {QStringLiteral("V"), arquivo.caminho()},
                                                   {QStringLiteral("M"), modulo},
                                                   {QStringLiteral("U"), QString::number(vitima)}};
            for (const auto &[usuario, script] : {std::pair{vitima, c.daVitima}, std::pair{kOutroUsuario, c.doOutro}}) {
                if (*script) {
                    const ResultadoPrograma feito = ExecutaComo(usuario, QLatin1String(kPlanta) + QLatin1String(script), variaveis);
                    ASSERT_EQ(feito.codigo, 0) << "usuário " << usuario << ": " << feito.saida.toStdString();
                }
            }
            QProcessEnvironment ambiente = AmbienteComMotorEm(motor);
            ambiente.insert(QStringLiteral("PRALM_TESTE_MARCA"), marca);
            const QString base = QDir(comum.dados).filePath(QStringLiteral("base.fdb"));
            {
                ProgramaAberto programa(ambiente, base, QStringLiteral("cria"), vitima);
                const bool pronto = programa.pronto();
                const QString saida = programa.saida();
                if (*c.recusa) {
                    EXPECT_FALSE(pronto) << "usou a pasta " << motor.toStdString();
                    const QString recusa = QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %2: %3")
                                               .arg(motor, NomeDoUsuario(vitima), QString::fromUtf8(c.recusa).arg(t));
                    EXPECT_TRUE(saida.contains(recusa)) << "esperado: " << recusa.toStdString() << "\nveio: " << saida.toStdString();
                    EXPECT_FALSE(QFileInfo::exists(base));
                } else {
                    EXPECT_TRUE(pronto) << saida.toStdString();
                    EXPECT_TRUE(programa.encerra());
                    QFile ajustes(QDir(motor).filePath(QStringLiteral("root/firebird.conf")));
                    const QByteArray lidos = ajustes.open(QIODevice::ReadOnly) ? ajustes.readAll() : QByteArray();
                    EXPECT_FALSE(lidos.startsWith("ServerMode = Super")) << "ajustes plantados mantidos";
                    EXPECT_TRUE(lidos.contains("\nServerMode = Classic\n")) << lidos.right(200).toStdString();
                    // The links found in place of the suite's and the engine's files are gone, not followed.
                    for (const char *nome : {"lock/pralm.uso", "lock/fb_init"}) {
                        const QFileInfo feito(QDir(motor).filePath(QLatin1String(nome)));
                        EXPECT_TRUE(feito.isFile() && !feito.isSymLink()) << nome << " -> " << feito.symLinkTarget().toStdString();
                    }
                }
            }
            EXPECT_EQ(arquivo.mudou().toStdString(), "") << arquivo.caminho().toStdString();
            QFile plantado(marca);
            EXPECT_FALSE(plantado.exists()) << "código plantado rodou: "
                                            << (plantado.open(QIODevice::ReadOnly) ? plantado.readAll().toStdString() : std::string());
        }
    }
}

// An engine folder that passes every check but one is refused all the same, naming that one:
// the user's own folder that the group may write, the user's own sticky folder above it (others
// may put a folder of theirs in it), a folder of root's with the user's own lock and root
// folders in it, and a link of root's that leads to another user's folder.
TEST(Motor, AnEngineFolderFailingOneCheckAloneIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const uid_t vitima = 61260, outro = 61261;
    const struct {
        const char *nome;
        const char *pasta;   // PRALM_PASTA_MOTOR in the common folder $T
        const char *root;    // run first as root ($U: the victim's number, $O: the other user's)
        const char *vitima;  // then as the victim
        const char *recusa;  // the folder refused and why (%1: $T)
    } casos[] = {
        {"pasta do usuário que o grupo pode gravar", "motor", "", "mkdir -p \"$F/lock\" \"$F/root\" && chmod 770 \"$F\"",
         "outros usuários podem gravar nela (modo 0770)"},
        {"pasta acima dela do usuário, com sticky", "dele/motor", "",
         "mkdir -p \"$T/dele\" && chmod 1777 \"$T/dele\" && mkdir -m 700 \"$F\"", "%1/dele: outros usuários podem gravar nela (modo 1777)"},
        {"pasta do root com as pastas do usuário dentro", "motor",
         "mkdir -m 755 \"$F\" && mkdir -m 700 \"$F/lock\" \"$F/root\" && chown $U:$U \"$F/lock\" \"$F/root\"", "",
         "ela é do usuário root"},
        {"link do root para a pasta de outro usuário", "motor",
         "mkdir -m 777 \"$T/dele\" && chown $O:$O \"$T/dele\" && ln -s \"$T/dele\" \"$F\"", "", "%1/dele: ela é do usuário 61261"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDeTodos comum;
        const QString t = comum.raiz.path();
        const QString motor = QDir(t).filePath(QLatin1String(c.pasta));
        const QMap<QString, QString> variaveis{{QStringLiteral("T"), t},
                                               {QStringLiteral("F"), motor},
                                               {QStringLiteral("U"), QString::number(vitima)},
                                               {QStringLiteral("O"), QString::number(outro)}};
        for (const auto &[usuario, script] : {std::pair{uid_t(0), c.root}, std::pair{vitima, c.vitima}}) {
            if (*script) {
                const ResultadoPrograma feito = ExecutaComo(usuario, QLatin1String(script), variaveis);
                ASSERT_EQ(feito.codigo, 0) << "usuário " << usuario << ": " << feito.saida.toStdString();
            }
        }
        const QString base = QDir(comum.dados).filePath(QStringLiteral("base.fdb"));
        ProgramaAberto programa(AmbienteComMotorEm(motor), base, QStringLiteral("cria"), vitima);
        EXPECT_FALSE(programa.pronto()) << "usou a pasta " << motor.toStdString();
        const QString saida = programa.saida();
        const QString causa = QString::fromUtf8(c.recusa).replace(QStringLiteral("%1"), t);
        const QString recusa = QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %2: %3")
                                   .arg(motor, NomeDoUsuario(vitima), causa);
        EXPECT_TRUE(saida.contains(recusa)) << "esperado: " << recusa.toStdString() << "\nveio: " << saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(base));
    }
}

// isql-fb through scripts/isql, writing batches of 300 rows into a table, each committed.
class Escritor {
public:
    Escritor(const QString &pastaMotor, uid_t usuario, const QString &base)
    {
        QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor);
        ambiente.insert(QStringLiteral("PRALM_ISQLMOTOR"), QStringLiteral(ISQLMOTOR_EXE));
        p_.setProcessEnvironment(ambiente);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        if (usuario != 0)
            ComoUsuario(p_, usuario);
        // Each line as it is written, so that the test sees each batch done.
        p_.start(QStringLiteral("stdbuf"), {"-oL", "-eL", QStringLiteral(PRALM_SOURCE_DIR "/scripts/isql"), base, "-q"});
    }
    ~Escritor()
    {
        p_.kill();
        p_.waitForFinished(60000);
    }
    // Runs `sql`, then prints `marca` (made of two halves, so that only its output has it whole);
    // false when isql-fb ended first.
    bool executa(const QString &sql, const QString &marca)
    {
        const qsizetype meio = marca.size() / 2;
        p_.write((sql + QStringLiteral("\nSELECT '%1' || '%2' FROM RDB$DATABASE;\n").arg(marca.left(meio), marca.mid(meio))).toUtf8());
        return EsperaQue(p_, [&] {
            saida_ += QString::fromUtf8(p_.readAll());
            return saida_.contains(marca);
        });
    }
    bool lote(int n)
    {
        return executa(QStringLiteral("INSERT INTO LINHAS (N) SELECT FIRST 300 %1 FROM RDB$TYPES A CROSS JOIN RDB$TYPES B;\nCOMMIT;").arg(n),
                       QStringLiteral("LOTE%1.").arg(n));
    }
    qint64 linhas()
    {
        // In a transaction begun now, which sees every batch committed.
        if (!executa(QStringLiteral("COMMIT;\nSELECT 'LINHAS=' || COUNT(*) || '.' FROM LINHAS;"), QStringLiteral("CONTADAS")))
            return -1;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("LINHAS=(\\d+)\\.")).match(saida_);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    ResultadoPrograma fim()
    {
        p_.closeWriteChannel();
        ResultadoPrograma r = FimDoPrograma(p_);
        r.saida = saida_ + r.saida;
        return r;
    }
    qint64 pid() const { return p_.processId(); }
    const QString &saida() const { return saida_; }

private:
    QProcess p_;
    QString saida_;
};

// scripts/isql prepares and checks the user's own engine folder as the programs do: in a folder
// another user made first, with an engine root of that user's (its settings, a planted module), it
// refuses the folder, naming it, and runs nothing of theirs.
TEST(Motor, ScriptsIsqlNeverUsesAnotherUsersEngine)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    for (const uid_t vitima : kVitimas) {
        SCOPED_TRACE(NomeDoUsuario(vitima).toStdString());
        PastaDeTodos comum;
        const QString t = comum.raiz.path();
        const QString motor = QDir(t).filePath(QStringLiteral("motor"));
        const QString modulo = QDir(t).filePath(QStringLiteral("modulo.so"));
        ASSERT_TRUE(PreparaModuloPlantado(modulo));
        const QString base = QDir(comum.dados).filePath(QStringLiteral("base.fdb"));
        {
            ProgramaAberto criador(AmbienteComMotorEm(PastaDoUsuario(t, vitima)), base, QStringLiteral("cria"), vitima);
            ASSERT_TRUE(criador.pronto()) << criador.saida().toStdString();
            ASSERT_TRUE(criador.encerra());
        }
        // The other user's engine root in the folder, as their first program would leave it.
        const ResultadoPrograma plantado = ExecutaComo(
            kOutroUsuario,
            QStringLiteral("mkdir -p \"$F/lock\" \"$F/root-61001/intl\" && cp \"$M\" \"$F/root-61001/intl/libfbintl.so\" && "
                           "cp -P /usr/lib/*/firebird/3.0/intl/fbintl.conf \"$F/root-61001/intl/\" 2>/dev/null; "
                           "for f in /usr/lib/*/firebird/3.0/*; do case $f in */intl|*/firebird.conf) ;; *) ln -s \"$f\" \"$F/root-61001/\";; esac; done; "
                           "echo 'ServerMode = Classic' > \"$F/root-61001/firebird.conf\" && chmod -R 777 \"$F\""),
            {{QStringLiteral("F"), motor}, {QStringLiteral("M"), modulo}});
        ASSERT_EQ(plantado.codigo, 0) << plantado.saida.toStdString();
        QProcess isql;
        QProcessEnvironment ambiente = AmbienteComMotorEm(motor);
        ambiente.insert(QStringLiteral("PRALM_ISQLMOTOR"), QStringLiteral(ISQLMOTOR_EXE));
        ambiente.insert(QStringLiteral("PRALM_TESTE_MARCA"), QDir(t).filePath(QStringLiteral("marca")));
        isql.setProcessEnvironment(ambiente);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        if (vitima != 0)
            ComoUsuario(isql, vitima);
        isql.start(QStringLiteral(PRALM_SOURCE_DIR "/scripts/isql"), {base, "-q"});
        isql.write("SELECT COUNT(*) FROM RDB$RELATIONS;\n");
        isql.closeWriteChannel();
        const ResultadoPrograma r = FimDoPrograma(isql);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %2: ela é do usuário 61001")
                                         .arg(motor, NomeDoUsuario(vitima))))
            << r.saida.toStdString();
        QFile marca(QDir(t).filePath(QStringLiteral("marca")));
        EXPECT_FALSE(marca.exists()) << "código plantado rodou: " << (marca.open(QIODevice::ReadOnly) ? marca.readAll().toStdString() : std::string());
    }
}

// isql-fb, which isqlmotor becomes, holds the engine folder as long as it runs: the user's other
// programs find it held (none clears the engine's files under it), and free once it ends.
TEST(Motor, IsqlFbHoldsTheEngineFolderWhileItRuns)
{
    QTemporaryDir pastaMotor, dados;
    const QString base = QDir(dados.path()).filePath(QStringLiteral("base.fdb"));
    {
        ProgramaAberto criador(AmbienteComMotorEm(pastaMotor.path()), base);
        ASSERT_TRUE(criador.pronto()) << criador.saida().toStdString();
        ASSERT_TRUE(criador.encerra());
    }
    const QByteArray uso = QFile::encodeName(QDir(pastaMotor.path()).filePath(QStringLiteral("lock/pralm.uso")));
    // As a program of the user starting looks whether the folder is free.
    auto livre = [&] {
        const int fd = ::open(uso.constData(), O_RDONLY | O_CLOEXEC);
        const bool sozinho = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        return sozinho;
    };
    Escritor isql(pastaMotor.path(), 0, base);
    ASSERT_TRUE(isql.executa(QStringLiteral("SELECT 1 FROM RDB$DATABASE;"), QStringLiteral("ABERTA"))) << isql.saida().toStdString();
    EXPECT_FALSE(livre()) << "a pasta do motor parece livre enquanto o isql-fb roda";
    const ResultadoPrograma fim = isql.fim();
    EXPECT_EQ(fim.codigo, 0) << fim.saida.toStdString();
    EXPECT_TRUE(livre());
}

// The files of a lock folder as root sees them.
QStringList ArquivosDaTrava(const QString &pastaMotor)
{
    return QDir(QDir(pastaMotor).filePath(QStringLiteral("lock"))).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Real writers of one user (root, a third user) on one database: another user who may not write
// it can neither remove, hold nor replace the engine's lock files, and a second engine folder on
// the database is refused, naming the writer that has it; no committed row is lost.
TEST(Motor, NoRowIsLostToAnotherUserOrASecondEngineFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const struct {
        const char *nome;
        bool outraPasta;  // the second writer on an engine folder of its own
        bool ataque;      // the other user goes at the lock files between the writers
    } casos[] = {
        {"outro usuário apaga, prende e troca os arquivos do motor", false, true},
        {"dois escritores com pastas do motor diferentes", true, false},
    };
    for (const uid_t vitima : kVitimas) {
        for (const auto &c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 (usuário: %2)").arg(QString::fromUtf8(c.nome), NomeDoUsuario(vitima)).toStdString());
            PastaDeTodos comum;
            const QString t = comum.raiz.path();
            const QString pasta = PastaDoUsuario(t, vitima);
            const QString outraPasta = QDir(t).filePath(QStringLiteral("outro-motor-%1").arg(vitima));
            const ArquivoDaVitima arquivo(QDir(t).filePath(QStringLiteral("segredo")), vitima);
            const QString base = QDir(comum.dados).filePath(QStringLiteral("base.fdb"));
            {
                ProgramaAberto criador(AmbienteComMotorEm(pasta), base, QStringLiteral("cria"), vitima);
                ASSERT_TRUE(criador.pronto()) << criador.saida().toStdString();
                ASSERT_TRUE(criador.encerra());
            }
            Escritor primeiro(pasta, vitima, base);
            ASSERT_TRUE(primeiro.executa(QStringLiteral("CREATE TABLE LINHAS (N INTEGER);\nCOMMIT;"), QStringLiteral("TABELA")))
                << primeiro.saida().toStdString();
            ASSERT_TRUE(primeiro.lote(1)) << primeiro.saida().toStdString();
            int esperadas = 300;
            if (c.ataque) {
                const QStringList antes = ArquivosDaTrava(pasta);
                const ResultadoPrograma ataque = ExecutaComo(
                    kOutroUsuario,
                    QStringLiteral("rm -f \"$F\"/lock/fb_* \"$F/lock/fb_init\" 2>/dev/null\n"
                                   "flock -n -x \"$F/lock/fb_init\" true 2>/dev/null && echo prendeu fb_init\n"
                                   "flock -n -x \"$F/lock/pralm.uso\" true 2>/dev/null && echo prendeu pralm.uso\n"
                                   "ln -s \"$V\" \"$F/lock/fb_lock_plantado\" 2>/dev/null && echo plantou\n"
                                   "exit 0"),
                    {{QStringLiteral("F"), pasta}, {QStringLiteral("V"), arquivo.caminho()}});
                EXPECT_EQ(ataque.saida.trimmed().toStdString(), "");
                EXPECT_EQ(ArquivosDaTrava(pasta).join(u' ').toStdString(), antes.join(u' ').toStdString())
                    << "o outro usuário mexeu na pasta de travas";
            }
            Escritor segundo(c.outraPasta ? outraPasta : pasta, vitima, base);
            if (c.outraPasta) {
                EXPECT_FALSE(segundo.lote(1)) << "dois motores com pastas diferentes escreveram na mesma base";
                const ResultadoPrograma recusado = segundo.fim();
                EXPECT_EQ(recusado.codigo, 1) << recusado.saida.toStdString();
                EXPECT_TRUE(recusado.saida.contains(QStringLiteral("está aberta neste computador pelo programa isql-fb (processo %1) do usuário %2")
                                                        .arg(primeiro.pid())
                                                        .arg(NomeDoUsuario(vitima))))
                    << recusado.saida.toStdString();
            }
            // A writer that fails ends the batches, and the case goes on to be told whole.
            bool escrevem = true;
            for (int n = 2; n <= 4 && escrevem; ++n) {
                for (Escritor *e : {&primeiro, c.outraPasta ? nullptr : &segundo}) {
                    if (e && escrevem) {
                        escrevem = e->lote(n);
                        EXPECT_TRUE(escrevem) << "lote " << n << ": " << e->saida().toStdString();
                        esperadas += escrevem ? 300 : 0;
                    }
                }
            }
            EXPECT_EQ(primeiro.linhas(), esperadas) << primeiro.saida().toStdString();
            EXPECT_EQ(primeiro.fim().codigo, 0);
            if (!c.outraPasta)
                EXPECT_EQ(segundo.fim().codigo, 0) << segundo.saida().toStdString();
            EXPECT_EQ(arquivo.mudou().toStdString(), "") << arquivo.caminho().toStdString();
        }
    }
}

// A program of the user that keeps the engine folder alone (here the test, as `flock -x
// pralm.uso` would) holds a start up within the bound only: the tool then ends naming it, and
// never runs without holding its folder.
TEST(Motor, AFolderKeptAloneIsWaitedForWithinTheBoundThenNamed)
{
    QTemporaryDir pastaMotor;
    Configuracao c;
    QProcessEnvironment ambiente = AmbienteComMotorEm(pastaMotor.path());
    const ResultadoPrograma feita = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", c.dados.path(), "--ano", "2026"}, ambiente);
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    const QString uso = QDir(pastaMotor.path()).filePath(QStringLiteral("lock/pralm.uso"));
    const int fd = ::open(QFile::encodeName(uso).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0) << uso.toStdString();
    ambiente.insert(QStringLiteral("PRALM_ESPERA_MOTOR"), QStringLiteral("2"));
    const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), AsFerramentas(c).front().argumentos, ambiente);
    ::close(fd);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A pasta de travas do motor %1/lock está presa pelo programa %2 (processo %3), que não a solta")
                                     .arg(pastaMotor.path(), QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName())
                                     .arg(::getpid())))
        << r.saida.toStdString();
}

// PRALM_PASTA_MOTOR spelled with a "/" at the end, a "//", relative, with a ".." or through a
// link root owns (its target absolute or relative) names one folder: the engine is given it
// resolved, finds its modules there, and nothing is made anywhere else. A ".." after a link
// goes up from where the link leads, as the system goes (not back over the link's name).
TEST(Motor, TheEngineFolderIsOneHoweverItIsSpelled)
{
    QTemporaryDir raiz, dados;
    const QDir r(raiz.path());
    ASSERT_TRUE(r.mkpath(QStringLiteral("outra/sub")));
    const QString base = QDir(dados.path()).filePath(QStringLiteral("base.fdb"));
    // Each case names a folder of its own, "real-N", made by the program.
    const struct {
        const char *nome;
        QString pasta;   // %1: the case's folder
        QString link;    // "atalho-N", a link to this, made first when not empty
        const char *em;  // the folder of raiz "real-N" is made in
    } casos[] = {
        {"barra no fim", r.filePath(QStringLiteral("%1/")), {}, "."},
        {"barras dobradas", raiz.path() + QStringLiteral("//%1"), {}, "."},
        {"relativa", QStringLiteral("./%1"), {}, "."},
        {"com ..", r.filePath(QStringLiteral("outra/../%1")), {}, "."},
        {"relativa com ..", QStringLiteral("outra/../%1"), {}, "."},
        {"por um link do root com alvo absoluto", r.filePath(QStringLiteral("atalho-%1")), r.filePath(QStringLiteral("%1")), "."},
        {"por um link do root com alvo relativo", r.filePath(QStringLiteral("atalho-%1")), QStringLiteral("outra/../%1"), "."},
        // outra/sub/.. is outra; spelled without the link, atalho-N/.. would be raiz.
        {"por um link do root seguido de ..", r.filePath(QStringLiteral("atalho-%1/../%1")), r.filePath(QStringLiteral("outra/sub")), "outra"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QStringLiteral("real-%1").arg(++n);
        const QString real = QDir(r.filePath(QLatin1String(c.em))).filePath(nome);
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.link.contains(u'%') ? c.link.arg(nome) : c.link, r.filePath(QStringLiteral("atalho-%1").arg(nome))));
        }
        QProcess p;
        p.setProcessEnvironment(AmbienteComMotorEm(c.pasta.arg(nome)));
        p.setWorkingDirectory(raiz.path());
        p.start(QStringLiteral(SEGUNDO_PROGRAMA), {n == 1 ? QStringLiteral("cria") : QStringLiteral("segura"), base});
        ASSERT_TRUE(p.waitForStarted(60000));
        EXPECT_TRUE(EsperaQue(p, [&] { return p.canReadLine(); }) && p.readLine().trimmed() == "pronto")
            << p.readAllStandardError().toStdString();
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo(QDir(real).filePath(QStringLiteral("lock/pralm.uso"))).isFile());
        EXPECT_TRUE(QFileInfo(QDir(real).filePath(QStringLiteral("root/firebird.conf"))).isFile());
        // Nothing but the case's folder (and its link) was made.
        QStringList esperadas{QStringLiteral("outra")}, emOutra{QStringLiteral("sub")};
        for (int k = 1; k <= n; ++k) {
            (qstrcmp(casos[k - 1].em, "outra") == 0 ? emOutra : esperadas) << QStringLiteral("real-%1").arg(k);
            if (!casos[k - 1].link.isEmpty())
                esperadas << QStringLiteral("atalho-real-%1").arg(k);
        }
        esperadas.sort();
        emOutra.sort();
        const auto filhos = [](const QString &pasta) {
            return QDir(pasta).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(u' ').toStdString();
        };
        EXPECT_EQ(filhos(r.path()), esperadas.join(u' ').toStdString());
        EXPECT_EQ(filhos(r.filePath(QStringLiteral("outra"))), emOutra.join(u' ').toStdString());
        EXPECT_EQ(filhos(r.filePath(QStringLiteral("outra/sub"))), "");
        if (!c.link.isEmpty()) {
            EXPECT_TRUE(QFileInfo(r.filePath(QStringLiteral("atalho-%1").arg(nome))).isSymLink());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Users of one computer around one year's database: `a` and `b` of the group that shares the
// year's data folder, `c` of no group, who may at most read the database, and root.

constexpr gid_t kGrupoDoAno = 61140;
constexpr uid_t kUsuarioA = 61141, kUsuarioB = 61142, kUsuarioC = 61143;

// The year's data folder of the group (root's, `modo`) in a folder like /tmp, and its users'
// engine folders beside it.
struct PastaDoAno {
    PastaDeTodos comum;
    QString ano;
    explicit PastaDoAno(mode_t modo)
    {
        ano = QDir(comum.raiz.path()).filePath(QStringLiteral("ARQ2026"));
        QDir().mkpath(ano);
        ::chown(QFile::encodeName(ano).constData(), 0, kGrupoDoAno);
        ::chmod(QFile::encodeName(ano).constData(), modo);
    }
    QString arquivo(const char *nome) const { return QDir(ano).filePath(QLatin1String(nome)); }
    QProcessEnvironment ambiente(uid_t usuario) const { return AmbienteComMotorEm(PastaDoUsuario(comum.raiz.path(), usuario)); }
    static gid_t grupo(uid_t usuario) { return usuario == kUsuarioA || usuario == kUsuarioB ? kGrupoDoAno : 0; }
    // A database made by root, given to the group with `modo`.
    bool criaBase(const QString &base, mode_t modo) const
    {
        ProgramaAberto criador(ambiente(0), base);
        const QByteArray nome = QFile::encodeName(base);
        return criador.pronto() && criador.encerra() && ::chown(nome.constData(), 0, kGrupoDoAno) == 0 && ::chmod(nome.constData(), modo) == 0;
    }
};

// Whoever holds the database is named as the system shows the lock: its process and that
// process's user, never a process that a lock's place claims (here process 1, root's). A lock
// the system shows no process for (an OFD lock) is named where the refused user may look (root
// sees into every process), else said to be a program that cannot be named, with what the
// administrator can do. Once the lock is gone, both refused users open the database.
TEST(Motor, WhoeverHoldsTheDatabaseIsNamedAsTheSystemShowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    PastaDoAno pasta(02775);
    const QString base = pasta.arquivo("KELVRO2026.FDB");
    ASSERT_TRUE(pasta.criaBase(base, 0664));
    const struct {
        const char *como;  // segundo_programa trava
        const char *diz;
        bool mostraProcesso;
    } travas[] = {
        {"flock", "está presa neste computador", true},
        {"inteiro", "está presa neste computador", true},
        {"marca-posix", "está aberta neste computador", true},
        {"marca-ofd", "está aberta neste computador", false},
    };
    for (const uid_t dono : {kUsuarioA, kUsuarioC}) {
        for (const auto &t : travas) {
            ProgramaAberto trava(pasta.ambiente(dono), base, QStringLiteral("trava"), dono, PastaDoAno::grupo(dono),
                                 {QLatin1String(t.como)});
            ASSERT_TRUE(trava.pronto()) << t.como << ": " << trava.saida().toStdString();
            for (const uid_t vitima : {uid_t(0), kUsuarioB}) {
                SCOPED_TRACE(QStringLiteral("%1 de %2, %3 recusado").arg(QLatin1String(t.como)).arg(dono).arg(NomeDoUsuario(vitima)).toStdString());
                ProgramaAberto recusado(pasta.ambiente(vitima), base, QStringLiteral("segura"), vitima, PastaDoAno::grupo(vitima));
                EXPECT_FALSE(recusado.pronto());
                const QString saida = recusado.saida();
                const bool nomeado = t.mostraProcesso || vitima == 0;
                const QString quem = nomeado ? QStringLiteral("%1 pelo programa segundo_programa (processo %2) do usuário %3")
                                                   .arg(QString::fromUtf8(t.diz))
                                                   .arg(trava.pid())
                                                   .arg(dono)
                                             : QStringLiteral("%1 por um programa que não foi possível identificar").arg(QString::fromUtf8(t.diz));
                EXPECT_TRUE(saida.contains(quem)) << "esperado: " << quem.toStdString() << "\nveio: " << saida.toStdString();
                if (!nomeado) {
                    EXPECT_TRUE(saida.contains(QStringLiteral("fuser -v %1").arg(base))) << saida.toStdString();
                }
                EXPECT_FALSE(saida.contains(QStringLiteral("(processo 1)"))) << saida.toStdString();
            }
            EXPECT_TRUE(trava.encerra());
        }
    }
    for (const uid_t u : {uid_t(0), kUsuarioB}) {
        ProgramaAberto livre(pasta.ambiente(u), base, QStringLiteral("segura"), u, PastaDoAno::grupo(u));
        EXPECT_TRUE(livre.pronto()) << NomeDoUsuario(u).toStdString() << ": " << livre.saida().toStdString();
        EXPECT_TRUE(livre.encerra());
    }
}

// The screen and gerasim say a database that another program holds alone is in use in their
// own words, and then who holds it: here a user who may only read it, with flock -x.
TEST(Motor, GerasimNamesWhoHoldsTheDatabaseAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    QTemporaryDir pastaMotor;
    Configuracao c;
    const ResultadoPrograma feita =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", c.dados.path(), "--ano", "2026"}, AmbienteComMotorEm(pastaMotor.path()));
    ASSERT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    const QString base = QDir(c.dados.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    for (const QString &caminho : {c.dados.path(), QFileInfo(base).path()})
        ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0644), 0);
    ProgramaAberto trava(AmbienteComMotorEm(pastaMotor.path()), base, QStringLiteral("trava"), kUsuarioC, 0, {"flock"});
    ASSERT_TRUE(trava.pronto()) << trava.saida().toStdString();
    const ResultadoPrograma r =
        ExecutaPrograma(QStringLiteral(GERASIM_EXE), AsFerramentas(c).front().argumentos, AmbienteComMotorEm(pastaMotor.path()));
    EXPECT_NE(r.codigo, 0) << r.saida.toStdString();
    for (const QString &trecho : {QStringLiteral("Base de Dados do sistema em uso por outro programa !!! A base de dados "),
                                  QStringLiteral("KELVRO2026.FDB está presa neste computador pelo programa segundo_programa (processo %1) "
                                                 "do usuário %2")
                                      .arg(trava.pid())
                                      .arg(kUsuarioC)})
        EXPECT_TRUE(r.saida.contains(trecho)) << r.saida.toStdString();
    EXPECT_TRUE(trava.encerra());
}

// An engine started by hand with a lock folder of its own (root's isql-fb with settings of its
// own) leaves no mark on the database, only its lock on the file. A program that finds the file
// so held says so, naming it, rather than open it beside that engine (two lock tables on one
// file lose committed rows): a's program, root's, and root's scripts/isql. Once it has ended,
// the database opens.
TEST(Motor, AnEngineStartedByHandOnTheDatabaseIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    PastaDoAno pasta(02770);
    const QString base = pasta.arquivo("KELVRO2026.FDB");
    ASSERT_TRUE(pasta.criaBase(base, 0660));
    QTemporaryDir proprio;
    const QString raiz = QDir(proprio.path()).filePath(QStringLiteral("root"));
    const QString trava = QDir(proprio.path()).filePath(QStringLiteral("lock"));
    ASSERT_TRUE(fb::makeEngineRoot(raiz, {QStringLiteral("ServerMode = Classic")}));
    ASSERT_TRUE(QDir().mkpath(trava));
    QProcess isql;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), trava);
    isql.setProcessEnvironment(ambiente);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {"-q", base, "-user", "SYSDBA", "-password", "x"});
    isql.write("SELECT 'ABER' || 'TA' FROM RDB$DATABASE;\n");
    QByteArray dito;
    ASSERT_TRUE(EsperaQue(isql, [&] {
        dito += isql.readAll();
        return dito.contains("ABERTA");
    })) << dito.toStdString();
    const QString quem = QStringLiteral("está presa neste computador pelo programa isql-fb (processo %1) do usuário root").arg(isql.processId());
    for (const uid_t u : {kUsuarioA, uid_t(0)}) {
        ProgramaAberto recusado(pasta.ambiente(u), base, QStringLiteral("segura"), u, PastaDoAno::grupo(u));
        EXPECT_FALSE(recusado.pronto()) << NomeDoUsuario(u).toStdString() << " abriu a base ao lado de outro motor";
        const QString saida = recusado.saida();
        EXPECT_TRUE(saida.contains(quem)) << NomeDoUsuario(u).toStdString() << ": " << saida.toStdString();
    }
    {
        Escritor escritor(PastaDoUsuario(pasta.comum.raiz.path(), 0), 0, base);
        EXPECT_FALSE(escritor.lote(1)) << "scripts/isql abriu a base ao lado de outro motor";
        const ResultadoPrograma r = escritor.fim();
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(quem)) << r.saida.toStdString();
    }
    isql.closeWriteChannel();
    EXPECT_EQ(FimDoPrograma(isql).codigo, 0);
    ProgramaAberto depois(pasta.ambiente(kUsuarioA), base, QStringLiteral("segura"), kUsuarioA, kGrupoDoAno);
    EXPECT_TRUE(depois.pronto()) << depois.saida().toStdString();
    EXPECT_TRUE(depois.encerra());
}

// What a creation killed on the way leaves beside the database (its folder, with the file
// made or not yet) goes with the next creation of that file by the same user; the folder of a
// creation still going on (its file held by its engine) stays, and so does another user's.
TEST(Motor, WhatAKilledCreationLeftGoesWithTheNextOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root dá uma pasta a outro usuário";
    QTemporaryDir pastaMotor;
    Configuracao c;
    const QString ano = QDir(c.dados.path()).filePath(QStringLiteral("ARQ2026"));
    const struct {
        const char *nome;
        bool comArquivo, preso;
        uid_t dono;
        bool fica;
    } casos[] = {
        {".KELVRO2026.FDB.parcial.aaaaaa", true, false, 0, false},
        {".KELVRO2026.FDB.parcial.bbbbbb", false, false, 0, false},
        {".KELVRO2026.FDB.parcial.cccccc", true, true, 0, true},
        {".KELVRO2026.FDB.parcial.dddddd", true, false, 61144, true},
    };
    std::vector<int> presos;
    for (const auto &k : casos) {
        const QString pasta = QDir(ano).filePath(QLatin1String(k.nome));
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(pasta).constData(), k.dono, k.dono), 0);
        if (k.comArquivo) {
            const QString arquivo = QDir(pasta).filePath(QStringLiteral("KELVRO2026.FDB.parcial"));
            const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            if (k.preso) {
                ASSERT_EQ(::flock(fd, LOCK_SH), 0);
                presos.push_back(fd);
            } else {
                ::close(fd);
            }
        }
    }
    const ResultadoPrograma feita =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", c.dados.path(), "--ano", "2026"}, AmbienteComMotorEm(pastaMotor.path()));
    EXPECT_EQ(feita.codigo, 0) << feita.saida.toStdString();
    for (const int fd : presos)
        ::close(fd);
    for (const auto &k : casos)
        EXPECT_EQ(QFileInfo::exists(QDir(ano).filePath(QLatin1String(k.nome))), k.fica) << k.nome;
}

// A database being made is reached by no program of another engine folder before it is marked.
// The maker's creation is held at its first opening of the file made in the year's folder, if
// there is one before the mark, and another user tries to open the file meanwhile with an engine
// of its own: it is refused, naming the maker's program, and the creation goes on; the folder
// keeps nothing but the database.
TEST(Motor, ADatabaseBeingMadeIsReachedByNoOtherEngineFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const struct {
        uid_t criador, outro;
    } casos[] = {{kUsuarioA, kUsuarioB}, {0, kUsuarioB}, {kUsuarioA, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 cria, %2 tenta abrir").arg(NomeDoUsuario(c.criador), NomeDoUsuario(c.outro)).toStdString());
        PastaDoAno pasta(02770);
        const QString base = pasta.arquivo("KELVRO2026.FDB.parcial");
        AberturaPresa presa(pasta.ano);
        ASSERT_TRUE(presa.Vigiando());
        // The group writes what its members make, as an administrator sets it up.
        const mode_t mascara = ::umask(002);
        ProgramaAberto criador(pasta.ambiente(c.criador), base, QStringLiteral("cria"), c.criador, PastaDoAno::grupo(c.criador));
        ::umask(mascara);
        presa.EsperaAbertura(
            criador.processo(),
            [&](const QString &arquivo) { return arquivo == QFileInfo(base).fileName() && QFileInfo(base).size() > 0; },
            [&] { return criador.processo().canReadLine(); });
        QProcess outro;
        outro.setProcessEnvironment(pasta.ambiente(c.outro));
        outro.setProcessChannelMode(QProcess::MergedChannels);
        if (c.outro != 0)
            ComoUsuario(outro, c.outro, PastaDoAno::grupo(c.outro));
        outro.start(QStringLiteral(SEGUNDO_PROGRAMA), {"segura", base});
        QString dito;
        bool entrou = false;
        EsperaQue(outro, [&] {
            presa.AtendeAsOutras();
            while (outro.canReadLine()) {
                const QString linha = QString::fromUtf8(outro.readLine());
                entrou = entrou || linha.trimmed() == u"pronto";
                dito += linha;
            }
            return entrou;
        });
        outro.closeWriteChannel();
        const QString recusa = dito + FimDoPrograma(outro).saida;
        presa.Solta();
        EXPECT_FALSE(entrou) << "a base em construção foi aberta por outro motor";
        EXPECT_TRUE(recusa.contains(QStringLiteral("está aberta neste computador pelo programa segundo_programa (processo %1) do usuário %2")
                                        .arg(criador.pid())
                                        .arg(NomeDoUsuario(c.criador))))
            << recusa.toStdString();
        EXPECT_TRUE(criador.pronto()) << criador.saida().toStdString();
        EXPECT_TRUE(criador.encerra());
        EXPECT_EQ(QDir(pasta.ano).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u' ').toStdString(),
                  "KELVRO2026.FDB.parcial");
    }
}

// scripts/isql on a database that is not there yet (b's, on the name a's build is about to give
// its file) is refused before isql-fb starts: an isql-fb that came to the file later would have
// it beside a's engine, unmarked. The isql-fb first in b's PATH is the test's, which only says
// it was started.
TEST(Motor, ScriptsIsqlNeverReachesADatabaseMadeAfterItStarts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    PastaDoAno pasta(02770);
    const QString base = pasta.arquivo("KELVRO2026.FDB.parcial");
    QTemporaryDir atalhos;
    ASSERT_EQ(::chmod(QFile::encodeName(atalhos.path()).constData(), 0755), 0);
    QFile atalho(QDir(atalhos.path()).filePath(QStringLiteral("isql-fb")));
    ASSERT_TRUE(atalho.open(QIODevice::WriteOnly));
    atalho.write("#!/bin/sh\necho chegou\nexit 0\n");
    atalho.close();
    ASSERT_EQ(::chmod(QFile::encodeName(atalho.fileName()).constData(), 0755), 0);

    QProcess outro;
    QProcessEnvironment ambiente = pasta.ambiente(kUsuarioB);
    ambiente.insert(QStringLiteral("PATH"), atalhos.path() + u':' + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("PRALM_ISQLMOTOR"), QStringLiteral(ISQLMOTOR_EXE));
    outro.setProcessEnvironment(ambiente);
    outro.setProcessChannelMode(QProcess::MergedChannels);
    ComoUsuario(outro, kUsuarioB, kGrupoDoAno);
    outro.start(QStringLiteral(PRALM_SOURCE_DIR "/scripts/isql"), {base, "-q"});
    outro.closeWriteChannel();
    const ResultadoPrograma r = FimDoPrograma(outro);
    EXPECT_FALSE(r.saida.contains(QLatin1String("chegou"))) << "isql-fb was started on a database that is not there";
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A base de dados %1 não existe").arg(base))) << r.saida.toStdString();
}

}  // namespace
