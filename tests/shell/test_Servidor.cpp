// Several system users at once on one year's database, through this computer's Firebird server
// as scripts/servidor sets it up: root's gerasim, a second user's generation screen under a
// real X server with its window manager, and a third user's gerasim, all attached at the same
// time, each writing the files an embedded run writes on the same database, byte for byte.
// The screen's run is this executable again, under xvfb-run as the second user, with the
// program's main window opening the generation screen and starting the run as the user does.
// The machine's own server (port 3050) is used, and started when it is not running; the
// databases go to a folder of this run's own under the server's data folder, removed at the end.
#include "BaseDados.h"
#include "CapturaTela.h"
#include "DadosDemo.h"
#include "EscolhasDaGeracao.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PrincipalPRALM.h"
#include "ProgramaTeste.h"
#include "ServidorDaMaquina.h"
#include "TelasPrograma.h"
#include "UGerarArquivoTXT.h"
#include "uDM_GerarArquivos.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set (to the screen user's folder) only in the screen's run under xvfb-run; the folder of the
// Kelvro.ini it reads comes with it.
const char *const kPastaTela = "PRALM_TELA_NO_SERVIDOR";
const char *const kConfigTela = "PRALM_TELA_NO_SERVIDOR_CONFIG";

// Numbers no other test gives its users.
constexpr uid_t kUsuarioTela = 61011;
constexpr uid_t kUsuarioGerasim = 61012;
constexpr uid_t kUsuarioDeFora = 61013;

const QString kDadosDoServidor = QStringLiteral("/var/lib/firebird/3.0/data");
const QString kPrefixoBases = QStringLiteral("pralm-teste-servidor-");

// What gerasim is told, the screen's choices alike.
QStringList escolhas()
{
    return {QStringLiteral("--mes"),        QStringLiteral("01"), QStringLiteral("--responsavel"), QStringLiteral("PR"),
            QStringLiteral("--envio"),      QStringLiteral("X"),  QStringLiteral("--entidade"),    QStringLiteral("1"),
            QStringLiteral("--municipio"), QString::number(demo::CodigoMunicipioTce())};
}

// A folder of `uid`'s own (mode 0700), as a user's home is.
QString PastaDoUsuario(const QString &pai, const QString &nome, uid_t uid)
{
    const QString pasta = QDir(pai).filePath(nome);
    QDir().mkpath(pasta);
    const QByteArray c = QFile::encodeName(pasta);
    EXPECT_EQ(::chown(c.constData(), uid, gid_t(uid)), 0);
    EXPECT_EQ(::chmod(c.constData(), 0700), 0);
    return pasta;
}

// The environment of a user's program: a home and runtime folder of its own; the engine folder is
// each program's own (the screen's test program makes one, gerasim is given one).
QProcessEnvironment AmbienteDoUsuario(const QString &pasta)
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QStringLiteral("HOME"), pasta);
    a.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta);
    a.insert(QStringLiteral("PRALM_PASTA_MOTOR"), QDir(pasta).filePath(QStringLiteral("motor")));
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    a.remove(QStringLiteral("FIREBIRD"));
    a.remove(QStringLiteral("FIREBIRD_LOCK"));
    a.remove(QStringLiteral("ISC_USER"));
    a.remove(QStringLiteral("ISC_PASSWORD"));
    return a;
}

// The files of a run's PAAAA folder, by name.
std::map<QString, QByteArray> Arquivos(const QString &saida)
{
    std::map<QString, QByteArray> r;
    const QDir pasta(QDir(saida).filePath(QStringLiteral("PAAAA")));
    for (const QString &nome : pasta.entryList(QDir::Files)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            r[nome] = f.readAll();
    }
    return r;
}

void ComparaComReferencia(const std::map<QString, QByteArray> &referencia, const QString &saida, const char *quem)
{
    SCOPED_TRACE(quem);
    const std::map<QString, QByteArray> arquivos = Arquivos(saida);
    QStringList nomesReferencia, nomes;
    for (const auto &[nome, _] : referencia)
        nomesReferencia << nome;
    for (const auto &[nome, _] : arquivos)
        nomes << nome;
    EXPECT_EQ(nomes.join(u' ').toStdString(), nomesReferencia.join(u' ').toStdString());
    for (const auto &[nome, conteudo] : referencia) {
        const auto achado = arquivos.find(nome);
        if (achado != arquivos.end()) {
            EXPECT_TRUE(achado->second == conteudo) << nome.toStdString() << " differs from the embedded run's";
        }
    }
}

// Waits for a file the screen's run writes when it reaches a point; empty when the run ended
// first (or never came there).
QString EsperaMarca(const QString &arquivo, QProcess &tela)
{
    QDeadlineTimer guarda(600000);
    while (!guarda.hasExpired()) {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll()).trimmed();
        if (tela.state() == QProcess::NotRunning)
            return {};
        tela.waitForFinished(50);
    }
    return {};
}

void EscreveMarca(const QString &arquivo, const QString &texto)
{
    // Written beside and renamed: the other side never reads half of it.
    QFile f(arquivo + QStringLiteral(".parcial"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    f.close();
    ASSERT_TRUE(QFile::rename(f.fileName(), arquivo));
}

// Nothing under the folder may be written by every user, nor be a link.
void NadaAbertoATodos(const QString &pasta)
{
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_FALSE(S_ISLNK(st.st_mode)) << f.toStdString();
        EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << f.toStdString() << " is writable by every user";
    }
}

struct stat Estado(const QString &f)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
    return st;
}

TEST(ServidorDaSuite, RootAndTwoUsersAtOnceThroughTheServerWriteWhatAnEmbeddedRunWrites)
{
    if (qEnvironmentVariableIsSet(kPastaTela))
        GTEST_SKIP() << "this is the screen's run under xvfb-run";
    if (::geteuid() != 0)
        GTEST_SKIP() << "scripts/servidor is the administrator's step, run as root: so is this test";
    if (!QFileInfo(QStringLiteral("/usr/sbin/fbguard")).isExecutable() || !QFileInfo::exists(QStringLiteral("/etc/init.d/firebird3.0")))
        GTEST_SKIP() << "the Firebird server (package firebird3.0-server) is not installed";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    ASSERT_TRUE(QDir(kDadosDoServidor).exists()) << "the server's data folder is missing";

    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
    const QString dados = raiz.filePath(QStringLiteral("dados"));
    const QString exe = raiz.filePath(QStringLiteral("exe"));
    const QString arquivos = raiz.filePath(QStringLiteral("arquivos"));
    ASSERT_TRUE(QDir().mkpath(exe));
    BasesNoServidor bases(kPrefixoBases);
    const QProcessEnvironment ambienteRoot = QProcessEnvironment::systemEnvironment();

    // The demo year's database with its Kelvro.ini in local mode, as scripts/demo makes them.
    const ResultadoPrograma demodb = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", dados, "--ano", "2026"}, ambienteRoot);
    ASSERT_EQ(demodb.codigo, 0) << demodb.saida.toStdString();
    // The test's own server login works on it as the suite's does on the owner's database.
    AbreATodosOsLogins(QDir(dados).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB")));
    {
        QFile ini(QDir(exe).filePath(QStringLiteral("Kelvro.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[KELVRO]\r\nano=2026\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%1/\r\n"
                                 "Diretorio_Servidor=%1/\r\nTERMINAL_SERVICES=N\r\nUser_Name=%2\r\n")
                      .arg(dados, bases.login)
                      .toUtf8());
    }

    // The embedded run the server's runs must match, on the database that goes to the server.
    const QString referencia = raiz.filePath(QStringLiteral("referencia"));
    const ResultadoPrograma embutido =
        ExecutaPrograma(QStringLiteral(GERASIM_EXE), QStringList{"--config", exe, "--pasta", referencia} + escolhas(), ambienteRoot);
    ASSERT_TRUE(embutido.codigo == 0 || embutido.codigo == 3) << embutido.saida.toStdString();
    const std::map<QString, QByteArray> esperados = Arquivos(referencia);
    ASSERT_GT(esperados.size(), 10u) << embutido.saida.toStdString();

    // The administrator's step, then again: the second run changes nothing and says so.
    const QStringList argumentos{"--ini", exe, "--bases", bases.caminho, "--arquivos", arquivos, "--segredos", raiz.filePath(QStringLiteral("segredos"))};
    const ResultadoPrograma instalacao = ExecutaPrograma(QStringLiteral(PRALM_SOURCE_DIR "/scripts/servidor"), argumentos, ambienteRoot);
    ASSERT_EQ(instalacao.codigo, 0) << instalacao.saida.toStdString();
    EXPECT_TRUE(instalacao.saida.contains(QStringLiteral("feito: copiada"))) << instalacao.saida.toStdString();
    const ResultadoPrograma denovo = ExecutaPrograma(QStringLiteral(PRALM_SOURCE_DIR "/scripts/servidor"), argumentos, ambienteRoot);
    ASSERT_EQ(denovo.codigo, 0) << denovo.saida.toStdString();
    EXPECT_TRUE(denovo.saida.contains(QStringLiteral("Nada mudou"))) << denovo.saida.toStdString();
    EXPECT_FALSE(denovo.saida.contains(QStringLiteral("feito:"))) << denovo.saida.toStdString();

    // The database is the server's alone; the shared files and Kelvro.ini are root's and the
    // suite's group's; nothing is open to every user.
    const group *grupo = ::getgrnam("pralm");
    ASSERT_NE(grupo, nullptr) << "scripts/servidor made no group pralm";
    const gid_t pralm = grupo->gr_gid;
    const passwd *servidor = ::getpwnam("firebird");
    ASSERT_NE(servidor, nullptr);
    const QString base = QDir(bases.caminho).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    const struct stat daBase = Estado(base);
    EXPECT_EQ(daBase.st_uid, servidor->pw_uid);
    EXPECT_EQ(daBase.st_mode & 07777, 0660u);
    const QString kelvro = QDir(exe).filePath(QStringLiteral("Kelvro.ini"));
    const struct stat doIni = Estado(kelvro);
    EXPECT_EQ(doIni.st_uid, 0u);
    EXPECT_EQ(doIni.st_gid, pralm);
    EXPECT_EQ(doIni.st_mode & 07777, 0640u);
    const TIniFile ini(kelvro);
    EXPECT_EQ(ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Servidor"), {}), QStringLiteral("localhost"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), {}), bases.caminho + u'/');
    NadaAbertoATodos(arquivos);
    NadaAbertoATodos(bases.caminho);

    // Each user's folders: output, home, engine.
    const QString pastaTela = PastaDoUsuario(raiz.path(), QStringLiteral("tela"), kUsuarioTela);
    const QString pastaGerasim = PastaDoUsuario(raiz.path(), QStringLiteral("gerasim"), kUsuarioGerasim);
    const QString pastaDeFora = PastaDoUsuario(raiz.path(), QStringLiteral("defora"), kUsuarioDeFora);
    for (const auto &[pasta, uid] : {std::pair{pastaTela, kUsuarioTela}, {pastaGerasim, kUsuarioGerasim}, {pastaDeFora, kUsuarioDeFora}})
        for (const char *sub : {"motor", "saida"})
            PastaDoUsuario(pasta, QString::fromLatin1(sub), uid);

    // A user outside the suite's group reads no Kelvro.ini and reaches no database file: refused,
    // saying why, the database the server's as it was.
    {
        QProcess p;
        p.setProcessEnvironment(AmbienteDoUsuario(pastaDeFora));
        p.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(p, kUsuarioDeFora, 0);
        p.start(QStringLiteral(GERASIM_EXE),
                QStringList{"--config", exe, "--pasta", QDir(pastaDeFora).filePath(QStringLiteral("saida"))} + escolhas());
        const ResultadoPrograma deFora = FimDoPrograma(p);
        EXPECT_EQ(deFora.codigo, 1) << deFora.saida.toStdString();
        EXPECT_TRUE(deFora.saida.contains(QStringLiteral("não pode ler este arquivo"))) << deFora.saida.toStdString();
        EXPECT_TRUE(deFora.saida.contains(QStringLiteral("grupo pralm"))) << deFora.saida.toStdString();
        const struct stat depois = Estado(base);
        EXPECT_EQ(depois.st_uid, daBase.st_uid);
        EXPECT_EQ(depois.st_mode, daBase.st_mode);
        EXPECT_TRUE(Arquivos(QDir(pastaDeFora).filePath(QStringLiteral("saida"))).empty());
    }

    // No system user but the server's reaches the file, in the suite's group or not.
    for (const uid_t uid : {kUsuarioTela, kUsuarioDeFora}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(p, uid, uid == kUsuarioTela ? pralm : 0);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec cat \"$0\" > /dev/null"), base});
        const ResultadoPrograma leitura = FimDoPrograma(p);
        EXPECT_EQ(leitura.codigo, 1) << "user " << uid << " read the database file " << leitura.saida.toStdString();
    }

    // The screen, as the second user, under its X server and window manager. The X servers'
    // socket folder is root's, as the system makes it: one made first by a user's X server would
    // be that user's.
    if (::mkdir("/tmp/.X11-unix", 01777) == 0)
        ::chmod("/tmp/.X11-unix", 01777);
    QProcess tela;
    {
        QProcessEnvironment a = AmbienteDoUsuario(pastaTela);
        a.remove(QStringLiteral("PRALM_PASTA_MOTOR"));  // the test program makes its own
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        a.insert(QString::fromLatin1(kPastaTela), pastaTela);
        a.insert(QString::fromLatin1(kConfigTela), exe);
        tela.setProcessEnvironment(a);
        tela.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(tela, kUsuarioTela, pralm);
        tela.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
                   {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"), QStringLiteral("sh"),
                    QStringLiteral(PRALM_SOURCE_DIR "/tests/support/comjanelas.sh"), QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=TelaNoServidor.*")});
    }
    auto relatoTela = [&] { return QString::fromUtf8(tela.readAll()).toStdString(); };
    const QString conectada = EsperaMarca(QDir(pastaTela).filePath(QStringLiteral("conectada")), tela);
    ASSERT_FALSE(conectada.isEmpty()) << "the screen did not open on the database\n" << relatoTela();

    // The screen is attached through the server, as its process: seen by the server itself.
    {
        fb::ConnectionParams p;
        p.location = QStringLiteral("localhost:") + base;
        p.user = bases.login;
        p.password = ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Password"), {});
        p.charset = QStringLiteral("WIN1252");
        fb::Connection c(p);
        c.open();
        fb::Statement st(c, QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = :PID"));
        st.setParam(QStringLiteral("PID"), conectada.toLongLong());
        st.execute();
        ASSERT_TRUE(st.next());
        EXPECT_GE(st.asInt(QStringLiteral("N")), 1) << "the screen's process " << conectada.toStdString() << " is not attached to the server";
        st.close();
        c.close();
    }

    // Root's and the third user's gerasim start, and the screen's run with them; the screen
    // stays attached until all three have ended.
    QProcess deRoot, doUsuario;
    const QString saidaRoot = raiz.filePath(QStringLiteral("saida-root"));
    const QString saidaGerasim = QDir(pastaGerasim).filePath(QStringLiteral("saida"));
    deRoot.setProcessEnvironment(ambienteRoot);
    deRoot.setProcessChannelMode(QProcess::MergedChannels);
    doUsuario.setProcessEnvironment(AmbienteDoUsuario(pastaGerasim));
    doUsuario.setProcessChannelMode(QProcess::MergedChannels);
    ComoUsuario(doUsuario, kUsuarioGerasim, pralm);
    deRoot.start(QStringLiteral(GERASIM_EXE), QStringList{"--config", exe, "--pasta", saidaRoot} + escolhas());
    doUsuario.start(QStringLiteral(GERASIM_EXE), QStringList{"--config", exe, "--pasta", saidaGerasim} + escolhas());
    EscreveMarca(QDir(pastaTela).filePath(QStringLiteral("gera")), QStringLiteral("1"));
    const ResultadoPrograma rRoot = FimDoPrograma(deRoot);
    const ResultadoPrograma rUsuario = FimDoPrograma(doUsuario);
    EscreveMarca(QDir(pastaTela).filePath(QStringLiteral("fecha")), QStringLiteral("1"));
    const ResultadoPrograma rTela = FimDoPrograma(tela);

    EXPECT_TRUE(rRoot.codigo == 0 || rRoot.codigo == 3) << rRoot.saida.toStdString();
    EXPECT_TRUE(rUsuario.codigo == 0 || rUsuario.codigo == 3) << rUsuario.saida.toStdString();
    EXPECT_EQ(rTela.codigo, 0) << rTela.saida.toStdString();
    EXPECT_TRUE(rTela.saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << rTela.saida.toStdString();

    ComparaComReferencia(esperados, saidaRoot, "root's gerasim");
    ComparaComReferencia(esperados, saidaGerasim, "the third user's gerasim");
    ComparaComReferencia(esperados, QDir(pastaTela).filePath(QStringLiteral("saida")), "the second user's screen");

    // The screen kept its choices where every user of the suite finds them.
    const QString escolhasSalvas = QDir(arquivos).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini"));
    ASSERT_TRUE(QFileInfo::exists(escolhasSalvas));
    EXPECT_EQ(Estado(escolhasSalvas).st_uid, kUsuarioTela);
    NadaAbertoATodos(arquivos);
}

// The parent's word, a file it makes, waited for with the screen live; a guard against a parent
// gone, not a measure of speed.
bool esperaPalavra(const QString &arquivo)
{
    const QDeadlineTimer guarda(600000);
    while (!QFileInfo::exists(arquivo)) {
        if (guarda.hasExpired())
            return false;
        capturatela::esperaEventos(50);
    }
    return true;
}

// The screen's side, as the second user under xvfb-run: the program's main window on the
// Kelvro.ini scripts/servidor wrote, "Gerar Arquivos", the demo month chosen and the run started
// as the user does, at the parent's word; the window closed at its word too.
TEST(TelaNoServidor, AGenerationRunFromTheScreen)
{
    if (!qEnvironmentVariableIsSet(kPastaTela))
        GTEST_SKIP() << "runs inside RootAndTwoUsersAtOnceThroughTheServerWriteWhatAnEmbeddedRunWrites, under xvfb-run";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDir pasta(qEnvironmentVariable(kPastaTela));
    DefineDiretorioExe(qEnvironmentVariable(kConfigTela));
    MessengerRoteiro caixas;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        DefineTelas(janela);
        janela.showMaximized();
        capturatela::esperaExposta(janela);
        ASSERT_TRUE(dm->Conexao.connected());
        ASSERT_TRUE(dm->Conexao.params().location.startsWith(QStringLiteral("localhost:"))) << dm->Conexao.params().location.toStdString();
        EscreveMarca(pasta.filePath(QStringLiteral("conectada")), QString::number(QCoreApplication::applicationPid()));

        janela.AcGerar->trigger();
        ASSERT_TRUE(janela.AreaMdi->currentSubWindow());
        auto *g = qobject_cast<TfrmGeraArquivoTXT *>(janela.AreaMdi->currentSubWindow()->widget());
        ASSERT_TRUE(g);
        capturatela::esperaEventos(200);
        ASSERT_TRUE(EscolheDemo(*g, pasta.filePath(QStringLiteral("saida"))));
        g->CheckConsolidar->setChecked(true);

        ASSERT_TRUE(esperaPalavra(pasta.filePath(QStringLiteral("gera"))));
        g->btnGeraArq->click();
        EXPECT_FALSE(g->EmExecucao());
        for (const PedidoMensagem &m : caixas.mostradas())
            std::printf("caixa: %s\n", qPrintable(m.texto));
        EXPECT_GT(g->Motor().CdsLista.RecordCount(), 0);

        EXPECT_TRUE(esperaPalavra(pasta.filePath(QStringLiteral("fecha"))));
        janela.AreaMdi->closeAllSubWindows();
        capturatela::esperaEventos(100);
    }
    DefineDiretorioExe(QString());
}

}  // namespace
