// The embedded engine's shared files as a program that died inside the engine leaves them: the
// program and the tools say so and end instead of waiting for ever, and the next start, once no
// program holds the files, works again.
#include "ProgramaTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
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
    // `modo` "cria" creates the database first, "segura" only opens it.
    ProgramaAberto(const QProcessEnvironment &ambiente, const QString &base, const QString &modo = QStringLiteral("cria"))
    {
        p_.setProcessEnvironment(ambiente);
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

// A process killed a moment ago still holds its engine files' locks for a while after it is
// gone, and a program started at once would take them for another program's and map a file the
// dead one left its mutex taken in. A file let go within a few seconds is cleared; one that a
// live program (an administrator's isql-fb) keeps is left. The file is let go while the program
// is held at a look at it, so the test does not race the program's wait.
TEST(Motor, AFileLetGoAMomentAfterItsHolderIsGoneIsClearedAndALiveOnesIsKept)
{
    QTemporaryDir pastaMotor, dados;
    const QDir trava(QDir(pastaMotor.path()).filePath(QStringLiteral("lock")));
    ASSERT_TRUE(QDir().mkpath(trava.path()));
    auto travado = [&](const QString &nome) {
        const int fd = ::open(QFile::encodeName(trava.filePath(nome)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0) << nome.toStdString();
        return fd;
    };
    ::close(::open(QFile::encodeName(trava.filePath(QStringLiteral("fb_init"))).constData(), O_RDWR | O_CREAT, 0666));
    const int solta = travado(QStringLiteral("fb_lock_00fe00000000000000solta"));
    const int presa = travado(QStringLiteral("fb_lock_00fe00000000000000presa"));

    // Let go while the program, holding the folder alone, waits for it: the program is held at
    // its second look at the file (the first found it held), however slow either side is.
    AberturaPresa abertura(trava.path());
    if (!abertura.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    ProgramaAberto programa(AmbienteComMotorEm(pastaMotor.path()), QDir(dados.path()).filePath(QStringLiteral("nova.fdb")));
    int olhadas = 0;
    ASSERT_TRUE(abertura.EsperaAbertura(programa.processo(), [&](const QString &arquivo) {
        return arquivo == u"fb_lock_00fe00000000000000solta" && ++olhadas == 2;
    })) << programa.saida().toStdString();
    ::close(solta);
    abertura.Solta();
    ASSERT_TRUE(programa.pronto()) << programa.saida().toStdString();
    EXPECT_FALSE(QFileInfo::exists(trava.filePath(QStringLiteral("fb_lock_00fe00000000000000solta"))));
    EXPECT_TRUE(QFileInfo::exists(trava.filePath(QStringLiteral("fb_lock_00fe00000000000000presa"))));
    ::close(presa);
}

}  // namespace
