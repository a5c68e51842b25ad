// The pralm program itself under a window manager, as a user's desktop runs it: while the
// database engine is held up at start-up, a window says so at once and lets the user give up;
// a system shutdown or a closed session (SIGTERM, SIGHUP) and Ctrl+C close the idle program as
// closing its main window does. The test runs its own executable again under xvfb-run and the
// wrapper that starts the window manager; that run starts the real program, finds its windows
// through the X server and sends it what the desktop would.
#include "test_Principal.h"

#include "CapturaTela.h"
#include "Messenger.h"
#include "PrincipalPRALM.h"
#include "SqlQuery.h"
#include "TelasPrograma.h"
#include "UFundo.h"
#include "UResponsaveis.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Set (to the folder of the pictures) only in the run under xvfb-run.
const char *const kPastaPrograma = "PRALM_PROGRAMA_SOB_X";

namespace X = capturatela::detalhe;

xcb_connection_t *conexaoX()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t raiz(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::vector<uint32_t> valores(xcb_connection_t *c, xcb_window_t w, const char *nome, xcb_atom_t tipo)
{
    const xcb_atom_t a = X::atomo(c, nome);
    const auto r = X::resposta(xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, tipo, 0, 4096), nullptr));
    if (!r || r->format != 32 || r->type != tipo)
        return {};
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

QString titulo(xcb_connection_t *c, xcb_window_t w)
{
    const xcb_atom_t utf8 = X::atomo(c, "UTF8_STRING");
    const auto r = X::resposta(xcb_get_property_reply(c, xcb_get_property(c, 0, w, X::atomo(c, "_NET_WM_NAME"), utf8, 0, 1024), nullptr));
    if (!r || r->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

// A window of the process that the window manager shows, with its title.
struct JanelaX {
    xcb_window_t id = 0;
    QString titulo;
};

std::vector<JanelaX> janelasDoProcesso(qint64 pid)
{
    std::vector<JanelaX> r;
    xcb_connection_t *c = conexaoX();
    if (!c)
        return r;
    for (uint32_t w : valores(c, raiz(c), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> dono = valores(c, w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (dono.size() == 1 && qint64(dono[0]) == pid)
            r.push_back({w, titulo(c, w)});
    }
    return r;
}

// The frame of a window as the user sees it: its place on the screen with the frame the window
// manager put around it.
QRect molduraX(xcb_window_t w)
{
    xcb_connection_t *c = conexaoX();
    const auto g = X::resposta(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!g)
        return {};
    const auto p = X::resposta(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, g->root, 0, 0), nullptr));
    const std::vector<uint32_t> m = valores(c, w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (!p || m.size() != 4)
        return {};
    return QRect(p->dst_x, p->dst_y, g->width, g->height).adjusted(-int(m[0]), -int(m[2]), int(m[1]), int(m[3]));
}

// The first window of the process whose title holds `texto` (is `texto`, when `exato`), once the
// window manager shows it; nothing when none comes within `ms` or the process ends first.
std::optional<JanelaX> esperaJanela(const QProcess &p, const QString &texto, int ms, bool exato = false)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired() && p.state() != QProcess::NotRunning) {
        for (const JanelaX &j : janelasDoProcesso(p.processId()))
            if ((exato ? j.titulo == texto : j.titulo.contains(texto)) && molduraX(j.id).isValid())
                return j;
        capturatela::esperaEventos(50);
    }
    return std::nullopt;
}

// The program beside a Kelvro.ini of the test's own, with an engine folder of its own.
class ProgramaComJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kPastaPrograma))
            GTEST_SKIP() << "runs inside TheProgramUnderAWindowManager, under xvfb-run";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(QFileInfo(QStringLiteral(PRALM_EXE)).isExecutable());
        programa = QDir(ambiente.exe.path()).filePath(QStringLiteral("pralm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRALM_EXE), programa));
        ASSERT_TRUE(motor.isValid());
        ASSERT_TRUE(QDir().mkpath(motor.filePath(QStringLiteral("lock"))));
    }

    void inicia(QProcess &p, const QStringList &variaveis = {})
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The engine set up by the program itself in a folder of its own, not in this test's.
        a.remove(QStringLiteral("FIREBIRD"));
        a.remove(QStringLiteral("FIREBIRD_LOCK"));
        a.insert(QStringLiteral("PRALM_PASTA_MOTOR"), motor.path());
        a.remove(QStringLiteral("PRALM_CAPTURA"));
        a.remove(QString::fromLatin1(kPastaPrograma));
        for (const QString &v : variaveis)
            a.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        p.setProcessEnvironment(a);
        p.start(programa, {QStringLiteral("ok"), QStringLiteral("DEMO")});
        ASSERT_TRUE(p.waitForStarted());
    }

    // Holds the engine up as a program stuck inside it does: its start-up file taken for good.
    int prendeMotor()
    {
        const QByteArray inicio = QFile::encodeName(motor.filePath(QStringLiteral("lock/fb_init")));
        const int fd = ::open(inicio.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    }

    // Ended within the bound (a generous one: the old program took the engine's whole wait, or
    // never ended), with its exit code.
    static int terminaEm(QProcess &p, int ms)
    {
        if (!p.waitForFinished(ms)) {
            ADD_FAILURE() << "the program did not end within " << ms / 1000 << " s";
            p.kill();
            p.waitForFinished();
            return -1;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "killed by signal " << p.exitCode();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000 - p.exitCode();
    }

    void fotografa(const QString &nome)
    {
        const QPixmap tela = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(tela.save(QDir(qEnvironmentVariable(kPastaPrograma)).filePath(nome + QStringLiteral(".png"))));
    }

    AmbientePrincipal ambiente{true};
    QTemporaryDir motor;
    QString programa;
};

const QString kTituloEspera = QStringLiteral("Aguardando o motor do banco de dados");

TEST_F(ProgramaComJanelas, WhileTheEngineIsHeldUpAWindowSaysSoAtOnceAndTheUserOrASignalMayGiveUp)
{
    const int preso = prendeMotor();
    struct Caso {
        const char *nome;
        bool pelaCaixa;  // the close box, else SIGTERM
        const char *motivo;
    };
    const Caso casos[] = {
        {"close box", true, "o usuário desistiu de aguardar o motor do banco de dados"},
        {"SIGTERM", false, "interrompido por um sinal enquanto aguardava o motor do banco de dados"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QProcess p;
        // The old program showed nothing for the whole wait, then only the message.
        inicia(p, {QStringLiteral("PRALM_ESPERA_MOTOR=300")});
        const std::optional<JanelaX> janela = esperaJanela(p, kTituloEspera, 30000);
        ASSERT_TRUE(janela) << "no window while the engine is waited for\n" << p.readAllStandardError().toStdString();
        capturatela::esperaEventos(300);
        fotografa(QStringLiteral("espera_do_motor"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(molduraX(janela->id)));
        if (c.pelaCaixa)
            capturatela::fechaPelaCaixa(conexaoX(), janela->id);
        else
            ::kill(pid_t(p.processId()), SIGTERM);
        EXPECT_EQ(terminaEm(p, 20000), 1);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QString::fromUtf8(c.motivo)));
    }

    // Past the bound the window goes and the engine's message follows (to standard error here).
    QProcess p;
    inicia(p, {QStringLiteral("PRALM_ESPERA_MOTOR=12"), QStringLiteral("PRALM_CAPTURA=") + motor.filePath(QStringLiteral("x.png"))});
    ASSERT_TRUE(esperaJanela(p, kTituloEspera, 30000)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(terminaEm(p, 60000), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("não respondeu em 12 segundos")));

    // The engine answers while the window is up: the window goes and the program starts.
    QProcess tarde;
    inicia(tarde, {QStringLiteral("PRALM_ESPERA_MOTOR=300")});
    ASSERT_TRUE(esperaJanela(tarde, kTituloEspera, 30000)) << tarde.readAllStandardError().toStdString();
    ::close(preso);
    ASSERT_TRUE(esperaJanela(tarde, QStringLiteral("PRALM [2012]"), 60000, true)) << "the main window did not come";
    for (const JanelaX &j : janelasDoProcesso(tarde.processId()))
        EXPECT_FALSE(j.titulo.contains(kTituloEspera) && molduraX(j.id).isValid()) << "the wait window stayed";
    ::kill(pid_t(tarde.processId()), SIGTERM);
    EXPECT_EQ(terminaEm(tarde, 20000), 0) << tarde.readAllStandardError().toStdString();
}

// Ctrl+C, a system shutdown and a closed session end the idle program at once, as closing its
// main window does (exit code 0); the old one ignored the first two and died of the third.
TEST_F(ProgramaComJanelas, ASignalClosesTheIdleProgramAsItsMainWindowDoes)
{
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QProcess p;
        inicia(p);
        ASSERT_TRUE(esperaJanela(p, QStringLiteral("PRALM"), 60000)) << p.readAllStandardError().toStdString();
        ::kill(pid_t(p.processId()), sinal);
        EXPECT_EQ(terminaEm(p, 20000), 0) << p.readAllStandardError().toStdString();
    }
}

// What a signal does in the program, where the user is in the middle of an edit: the register
// screen closes as its close box closes it (the change is dropped, not saved), the backdrop goes
// with it, then the main window closes.
TEST(FechamentoComoAJanela, AnEditInProgressIsCancelledAndTheMainWindowCloses)
{
    AmbientePrincipal ambiente(true);
    MessengerRoteiro caixas;
    TFrmPrincipalPRALM janela;
    janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    DefineTelas(janela);
    janela.show();
    capturatela::esperaEventos(100);
    auto gravado = [&] {
        janela.Qr->Close();
        janela.Qr->SetSQL(QStringLiteral("SELECT CONT_NOME FROM PRALM_RESP"));
        janela.Qr->Open();
        return janela.Qr->FieldByName(QStringLiteral("CONT_NOME")).AsString();
    };
    const QString antes = gravado();

    QPointer<TfrmResponsaveis> tela;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *r = qobject_cast<TfrmResponsaveis *>(QApplication::activeModalWidget());
        if (!r || !r->isVisible())
            return;
        vigia.stop();
        tela = r;
        r->BitAlterar->click();
        ASSERT_TRUE(r->BitCancelar->isEnabled()) << "not in edit mode";
        r->Modulo()->cdsResp.FieldByName(QStringLiteral("CONT_NOME")).SetAsString(QStringLiteral("NOME NUNCA GRAVADO"));
        FechaComoAJanelaPrincipal(janela);
    });
    vigia.start();
    QTimer::singleShot(0, &janela, [&] { janela.AcCadResponsavel->trigger(); });
    QDeadlineTimer prazo(60000);
    while (janela.isVisible() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(janela.isVisible()) << "the main window did not close";
    EXPECT_TRUE(tela.isNull()) << "the register screen is still there";
    EXPECT_EQ(FrmFundo, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(gravado().toStdString(), antes.toStdString());
    EXPECT_TRUE(caixas.mostradas().empty());
}

TEST(ProgramaSobGerenciador, TheProgramUnderAWindowManager)
{
    if (qEnvironmentVariableIsSet(kPastaPrograma))
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    capturatela::rodaSobXvfb(kPastaPrograma, QStringLiteral("ProgramaComJanelas.*"), {}, 2,
                             {QStringLiteral("programa"), true, true, 300000});
}

}  // namespace
