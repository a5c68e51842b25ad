// The embedded engine's shared files as a program that died inside the engine leaves them: the
// program and the tools say so and end instead of waiting for ever, and the next start, once no
// program holds the files, works again.
#include "FbEngine.h"
#include "ProgramaTeste.h"
#include "SinaisFerramenta.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// Starts the program as the system user `uid` (of the group of the same number), as another user
// of the computer starts the suite: the tests run as root.
void ComoUsuario(QProcess &p, uid_t uid)
{
    p.setChildProcessModifier([uid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)
            ::_exit(97);
    });
}

// A program holding an engine folder after creating a database in it: it keeps the engine's
// shared files, the user mapping among them, as a program of the suite left open does.
class ProgramaAberto {
public:
    // `modo` "cria" creates the database first, "segura" only opens it; `usuario` other than 0
    // starts it as that system user.
    ProgramaAberto(const QProcessEnvironment &ambiente, const QString &base, const QString &modo = QStringLiteral("cria"),
                   uid_t usuario = 0)
    {
        p_.setProcessEnvironment(ambiente);
        if (usuario != 0)
            ComoUsuario(p_, usuario);
        p_.start(QStringLiteral(SEGUNDO_PROGRAMA), {modo, base});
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

// Several system users of one computer use one year's database with the embedded engine at the
// same time and one after another, in any order, root among them: each one's engine opens the
// shared files the others' made, whoever made them first (root's engine would give them to the
// engine's own user and group). All an administrator gives them is a database every one of
// them may write.
TEST(Motor, EveryUserOfTheComputerSharesTheEngineInAnyOrder)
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
        const QProcessEnvironment ambiente = AmbienteComMotorEm(pasta.motor);
        const QString base = QDir(pasta.dados).filePath(QStringLiteral("base.fdb"));
        std::vector<std::unique_ptr<ProgramaAberto>> abertos;
        abertos.push_back(std::make_unique<ProgramaAberto>(ambiente, base, QStringLiteral("cria"), c.ordem[0]));
        ASSERT_TRUE(abertos.back()->pronto()) << abertos.back()->saida().toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0666), 0);
        // At the same time: each attaches while the ones before keep it.
        for (const uid_t u : {c.ordem[1], c.ordem[2]}) {
            abertos.push_back(std::make_unique<ProgramaAberto>(ambiente, base, QStringLiteral("segura"), u));
            EXPECT_TRUE(abertos.back()->pronto()) << "usuário " << u << ": " << abertos.back()->saida().toStdString();
        }
        // One after another: the first user's program ends and comes back while the others go on.
        EXPECT_TRUE(abertos.front()->encerra());
        {
            ProgramaAberto deNovo(ambiente, base, QStringLiteral("segura"), c.ordem[0]);
            EXPECT_TRUE(deNovo.pronto()) << deNovo.saida().toStdString();
            EXPECT_TRUE(deNovo.encerra());
        }
        for (auto &a : abertos)
            a->encerra();
        // Alone at last, on the files every one of them left.
        for (const uid_t u : c.ordem) {
            ProgramaAberto sozinho(ambiente, base, QStringLiteral("segura"), u);
            EXPECT_TRUE(sozinho.pronto()) << "usuário " << u << " sozinho: " << sozinho.saida().toStdString();
            EXPECT_TRUE(sozinho.encerra());
        }
    }
}

// What keeps a user out is said with the user's name, the file and what to do, never as a
// database not found: a database the user may not write, and a shared file of the engine a
// program made for its own user alone (an isql-fb started without scripts/isql) while it keeps
// it. Once no program keeps such a file, the next start makes it anew for every user.
TEST(Motor, WhatKeepsAUserOutIsNamedAndAFileNobodyKeepsIsMadeAnew)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const uid_t usuario = 61001;
    PastaDeTodos pasta;
    const QString cfg = QDir(pasta.raiz.path()).filePath(QStringLiteral("cfg"));
    QDir().mkpath(cfg);
    ::chmod(QFile::encodeName(cfg).constData(), 0755);
    EscreveKelvroLocal(cfg, QStringLiteral("2026"), pasta.dados + u'/');
    QProcessEnvironment ambiente = AmbienteComMotorEm(pasta.motor);
    // The user's own folder, where the run's working files go when the program folder is not theirs.
    const QString casa = QDir(pasta.raiz.path()).filePath(QStringLiteral("casa"));
    QDir().mkpath(casa);
    ::chown(QFile::encodeName(casa).constData(), usuario, gid_t(usuario));
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
    const ResultadoPrograma feita = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.dados, "--ano", "2026"}, ambiente);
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

    // Shared files made for root alone, as an engine that keeps them from the others leaves them.
    const QString init = QDir(pasta.motor).filePath(QStringLiteral("lock/fb_init"));
    const QString mapeamento = QDir(pasta.motor).filePath(QStringLiteral("lock/fb_user_mapping"));
    for (const QString &f : {init, mapeamento}) {
        QFile arquivo(f);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    {
        const int mantido = ::open(QFile::encodeName(mapeamento).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(::flock(mantido, LOCK_SH), 0);
        const ResultadoPrograma preso = gerasim();
        ::close(mantido);
        EXPECT_EQ(preso.codigo, 1) << preso.saida.toStdString();
        EXPECT_TRUE(preso.saida.contains(QStringLiteral("O usuário %1 do sistema não pode abrir o arquivo").arg(usuario)))
            << preso.saida.toStdString();
        EXPECT_FALSE(preso.saida.contains(QStringLiteral("não encontrada"))) << preso.saida.toStdString();
    }
    const ResultadoPrograma refeito = gerasim();
    EXPECT_TRUE(refeito.codigo == 0 || refeito.codigo == 3) << refeito.saida.toStdString();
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
    ::close(::open(QFile::encodeName(trava.filePath(QStringLiteral("fb_init"))).constData(), O_RDWR | O_CREAT, 0666));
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

    // The program, holding the folder alone, is held at its second look at "solta" (the first
    // found its holder gone but the lock not yet let go) while the test lets it go, however slow
    // either side is; every look at "presa" is counted on the way.
    AberturaPresa abertura(trava.path());
    if (!abertura.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    ProgramaAberto programa(AmbienteComMotorEm(pastaMotor.path()), QDir(dados.path()).filePath(QStringLiteral("nova.fdb")));
    int aberturasDaPresa = 0, olhadasDaSolta = 0;
    ASSERT_TRUE(abertura.EsperaAbertura(programa.processo(), [&](const QString &arquivo) {
        aberturasDaPresa += arquivo == QFileInfo(presa).fileName();
        return arquivo == QFileInfo(solta).fileName() && ++olhadasDaSolta == 2;
    })) << programa.saida().toStdString();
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
        EXPECT_TRUE(segundo.saida().contains(QStringLiteral("cujo motor usa outra pasta de travas (a deste programa é %1/lock)")
                                                 .arg(outraPasta.path())))
            << segundo.saida().toStdString();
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
        {"debaixo de um arquivo", "arquivo/motor", 0, "um arquivo tem esse nome"},
        {"sem permissão", "motor", 61001, "sem permissão de gravação"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.usuario != 0 && ::geteuid() != 0)
            continue;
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
                                         .arg(motor, c.usuario == 0 ? QStringLiteral("root") : QString::number(c.usuario),
                                              QString::fromUtf8(c.causa))))
            << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta.dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta.dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB.LCK"))));
    }
}

}  // namespace
