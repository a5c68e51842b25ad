// The pralm program itself under a window manager, as a user's desktop runs it: while the
// database engine is held up at start-up, a window says so at once and lets the user give up;
// a system shutdown or a closed session (SIGTERM, SIGHUP) and Ctrl+C close the program as
// closing its main window does, idle, with a screen open over the main window, or in the middle
// of a run (which stops as "Cancelar" stops it). The test runs its own executable again under
// xvfb-run and the wrapper that starts the window manager; that run starts the real program,
// finds its windows through the X server and sends it what the desktop would (the user's clicks
// as well, where the same screens built by the test have their buttons).
#include "test_Principal.h"

#include "ArquivoInteiro.h"
#include "CapturaTela.h"
#include "DadosDemo.h"
#include "EscolhasDaGeracao.h"
#include "Messenger.h"
#include "funcoes.h"
#include "PrincipalPRALM.h"
#include "RelatorioModelo.h"
#include "ProgramaTeste.h"
#include "SqlQuery.h"
#include "TelasPrograma.h"
#include "UFundo.h"
#include "UOpenDiretorio.h"
#include "UGerarArquivoTXT.h"
#include "uDM_GerarArquivos.h"
#include "UResponsaveis.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <functional>
#include <set>
#include <tuple>
#include <cstdio>
#include <cstring>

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
            r.push_back({w, X::titulo(c, w)});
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

// The window's size on the X server.
QSize tamanhoX(xcb_window_t w)
{
    const auto g = X::resposta(xcb_get_geometry_reply(conexaoX(), xcb_get_geometry(conexaoX(), w), nullptr));
    return g ? QSize(g->width, g->height) : QSize();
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
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(ms)) {
            ADD_FAILURE() << "the program did not end within " << ms / 1000 << " s";
            p.kill();
            p.waitForFinished();
            return -1;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "killed by signal " << p.exitCode();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000 - p.exitCode();
    }

    // Ended within the bound, with its exit code, and no window came up meanwhile besides those
    // it had: a box that comes up waits for a click nobody gives (the failure says so at once).
    // With `principal` and `sobre` (a window over it): the main window must not go before the
    // window over it, which would then wait alone.
    int terminaSemNovaJanela(QProcess &p, int ms, xcb_window_t principal = 0, xcb_window_t sobre = 0)
    {
        std::set<xcb_window_t> tinha;
        for (const JanelaX &j : janelasDoProcesso(p.processId()))
            tinha.insert(j.id);
        auto falha = [&](const std::string &motivo) {
            ADD_FAILURE() << motivo;
            p.kill();
            p.waitForFinished();
            return -1;
        };
        QDeadlineTimer prazo(ms);
        while (!p.waitForFinished(20)) {
            std::set<xcb_window_t> agora;
            std::string titulos;
            for (const JanelaX &j : janelasDoProcesso(p.processId())) {
                agora.insert(j.id);
                titulos += " \"" + j.titulo.toStdString() + "\"";
                if (!tinha.count(j.id) && molduraX(j.id).isValid())
                    return falha("a window came up and waits: \"" + j.titulo.toStdString() + "\"");
            }
            if (p.state() != QProcess::Running)
                break;
            if (principal && sobre && !agora.count(principal) && agora.count(sobre))
                return falha("the main window closed before the window over it, which waits alone");
            if (prazo.hasExpired())
                return falha("the program did not end within " + std::to_string(ms / 1000) + " s; its windows:" + titulos);
        }
        return terminaEm(p, 0);
    }

    // The main window of the program, once shown at `tamanho` (the window manager has set it in its
    // place): what is clicked in it is then where the test found it.
    std::optional<JanelaX> esperaPrincipal(QProcess &p, const QSize &tamanho)
    {
        const std::optional<JanelaX> janela = esperaJanela(p, QStringLiteral("PRALM [2012]"), 60000, true);
        EXPECT_TRUE(janela) << p.readAllStandardError().toStdString();
        if (!janela)
            return janela;
        QDeadlineTimer prazo(60000);
        while (tamanhoX(janela->id) != tamanho && !prazo.hasExpired() && p.state() == QProcess::Running)
            capturatela::esperaEventos(50);
        EXPECT_EQ(tamanhoX(janela->id), tamanho) << "the main window is not where it was measured";
        capturatela::esperaEventos(300);
        return janela;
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

// The program's thread that takes the signals has taken the one sent and told the event loop (it
// waits for the next one again): the loop heeds it at its next pass.
bool SinalPassadoAJanela(const QProcess &p)
{
    if (!SinalTomado(p))
        return false;
    const QDir tarefas(QStringLiteral("/proc/%1/task").arg(p.processId()));
    for (const QString &t : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile onde(tarefas.filePath(t + QStringLiteral("/wchan")));
        if (onde.open(QIODevice::ReadOnly) && onde.readAll().startsWith("do_sigtimedwait"))
            return true;
    }
    return false;
}

// The test's clicks come as the X server's core events.
const QString kCliquesDoTeste = QStringLiteral("QT_XCB_NO_XI2=1");

// A click of the left button at `ponto` of the window `w` (in its own coordinates), sent as the X
// server sends the user's clicks.
void clica(xcb_window_t w, const QPoint &ponto)
{
    xcb_connection_t *c = conexaoX();
    const auto p = X::resposta(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, raiz(c), ponto.x(), ponto.y()), nullptr));
    for (const uint8_t tipo : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = tipo;
        e.detail = 1;
        e.time = XCB_CURRENT_TIME;
        e.root = raiz(c);
        e.event = w;
        e.child = XCB_NONE;
        e.event_x = int16_t(ponto.x());
        e.event_y = int16_t(ponto.y());
        e.root_x = p ? p->dst_x : int16_t(ponto.x());
        e.root_y = p ? p->dst_y : int16_t(ponto.y());
        e.state = tipo == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        e.same_screen = 1;
        xcb_send_event(c, 0, w, tipo == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char *>(&e));
    }
    xcb_flush(c);
}

QPoint centroNaJanela(const QWidget *w)
{
    return w->mapTo(w->window(), w->rect().center());
}

// Where the user clicks to run a month: the title of the launcher's generation group, its "Gerar
// Arquivos" button, and the generation screen's "Gerar" (in the maximised main window). Found on
// the same screens built here, which also keep the run's choices (the month, the entity, the
// output folder) where the program reads them.
struct CliquesDaGeracao {
    QPoint grupo, tela, gerar;
    QSize janela;  // of the main window they were found in
};

// Where the user clicks in the launcher to open a group (its title) and then the button of
// `acao` in it, in the main window shown here.
std::pair<QPoint, QPoint> CliquesDoLancador(TFrmPrincipalPRALM &janela, TGrupoLancador *grupo, QAction *acao)
{
    const QPoint titulo = centroNaJanela(grupo->Titulo);
    grupo->Titulo->click();
    capturatela::esperaEventos(300);
    for (QToolButton *b : grupo->Botoes())
        if (b->defaultAction() == acao)
            return {titulo, centroNaJanela(b)};
    ADD_FAILURE() << "no launcher button for " << acao->text().toStdString();
    return {titulo, {}};
}

// The program's main window as it comes up, shown here the same way (for where things are in it)
// and set in its place by the window manager; its size.
QSize MostraComoOPrograma(TFrmPrincipalPRALM &janela)
{
    janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    DefineTelas(janela);
    janela.setGeometry(janela.screen()->availableGeometry());
    janela.showMaximized();
    capturatela::esperaExposta(janela);
    capturatela::molduraFinal(janela);
    return janela.size();
}


CliquesDaGeracao PreparaGeracao(const QString &saida)
{
    CliquesDaGeracao r;
    MessengerRoteiro caixas;
    TFrmPrincipalPRALM janela;
    r.janela = MostraComoOPrograma(janela);
    std::tie(r.grupo, r.tela) = CliquesDoLancador(janela, janela.GrupoGerar, janela.AcGerar);
    janela.AcGerar->trigger();
    capturatela::esperaEventos(500);
    auto *f = janela.findChild<TfrmGeraArquivoTXT *>();
    EXPECT_NE(f, nullptr);
    if (!f)
        return r;
    EXPECT_TRUE(EscolheDemo(*f, saida));
    capturatela::esperaEventos(300);
    r.gerar = centroNaJanela(f->btnGeraArq);
    f->Motor()._GravaINI();
    return r;
}

// A run of January started in the program by the user's clicks, held at the opening of its third
// file in the output folder: the run is surely going when the test acts. False (said) when it
// does not start.
bool IniciaGeracao(QProcess &p, xcb_window_t principal, const CliquesDaGeracao &cliques, const QString &exe,
                   AberturaPresa &presa)
{
    clica(principal, cliques.grupo);
    capturatela::esperaEventos(500);
    // The working files are taken as the run starts: the click on "Gerar" was taken.
    const QString trabalho = QDir(exe).filePath(QStringLiteral("PRALM_TRABALHO.LCK"));
    for (int tentativa = 0; tentativa < 20 && !QFileInfo::exists(trabalho); ++tentativa) {
        clica(principal, cliques.tela);
        capturatela::esperaEventos(1000);
        clica(principal, cliques.gerar);
        QDeadlineTimer prazo(3000);
        while (!QFileInfo::exists(trabalho) && !prazo.hasExpired() && p.state() == QProcess::Running)
            capturatela::esperaEventos(50);
    }
    if (!QFileInfo::exists(trabalho)) {
        ADD_FAILURE() << "the run did not start\n" << p.readAllStandardError().toStdString();
        return false;
    }
    int parciais = 0;
    if (!presa.EsperaAbertura(p, [&](const QString &arquivo) { return arquivo.endsWith(QStringLiteral(".parcial")) && ++parciais == 3; })) {
        ADD_FAILURE() << "the run wrote no third file\n" << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// The program running January, started by the user's clicks and held at its third file in the
// output folder.
class ProgramaGerando : public ProgramaComJanelas {
protected:
    void SetUp() override
    {
        ProgramaComJanelas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mes = QDir(saida.path()).filePath(QStringLiteral("PAAAA"));
        ASSERT_TRUE(QDir().mkpath(mes));
        cliques = PreparaGeracao(saida.path());
        ASSERT_FALSE(cliques.gerar.isNull());
        presa = std::make_unique<AberturaPresa>(mes);
        if (!presa->Vigiando())
            GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    }

    bool gera(QProcess &p)
    {
        inicia(p, {kCliquesDoTeste});
        janela = esperaPrincipal(p, cliques.janela);
        return janela && IniciaGeracao(p, janela->id, cliques, ambiente.exe.path(), *presa);
    }

    QTemporaryDir saida;
    QString mes;
    CliquesDaGeracao cliques;
    std::unique_ptr<AberturaPresa> presa;
    std::optional<JanelaX> janela;
};

// A signal (a system shutdown, a closed session, Ctrl+C) in the middle of a run, and a second one
// after it: the run stops as "Cancelar" stops it, what its boxes would have said goes to standard error, the program ends
// as closing its main window does (exit code 0) and frees the run's locks; the folder keeps
// whole files only. (The program once closed its main window and then waited for ever in the
// run's end boxes, holding both locks, whatever signal came next.)
TEST_F(ProgramaGerando, ASignalDuringARunStopsItAsCancelarDoesAndEndsTheProgram)
{
    QProcess p;
    ASSERT_TRUE(gera(p));
    // A second signal (the session closed while the system shuts down) comes while the first is
    // heeded: the end is the same.
    for (const int sinal : {SIGTERM, SIGHUP}) {
        ::kill(pid_t(p.processId()), sinal);
        ASSERT_TRUE(EsperaQue(p, [&] { return SinalPassadoAJanela(p); }));
    }
    // The run lets the events through at the end of the file when the pace it keeps (200 ms)
    // has passed since the last time: it has once this wait is over.
    capturatela::esperaEventos(300);
    presa->Solta();
    EXPECT_EQ(terminaSemNovaJanela(p, 120000), 0);
    const QString erros = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(erros.contains(QStringLiteral("Operação Cancelada. Verifique os Erros ocorridos."))) << erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(mes).filePath(QStringLiteral("PRALM_GERACAO.LCK"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(ambiente.exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"))));
    const QStringList arquivos = QDir(mes).entryList(QDir::Files);
    EXPECT_FALSE(arquivos.isEmpty());
    for (const QString &a : arquivos)
        EXPECT_FALSE(ArquivoInteiro::EhTemporario(a)) << a.toStdString();
    // Stopped at the file it was writing: the third.
    EXPECT_LE(arquivos.size(), 3) << arquivos.join(u' ').toStdString();
}

// The main window's close box in the middle of a run: the run stops as "Cancelar" stops it, at
// the file being written, says so in its box, and the main window closes once the box is
// answered; the program ends with 0 and frees the run's locks. (The window once vanished at
// once and the run went on writing the month.) The close is asked while the run is held at its
// third file, and the run is held there until the program has taken the close in from its X
// server, and at least the pace at which it looks at its events (200 ms): the file it then ends
// is the last, or the next one is, however slow the machine.
TEST_F(ProgramaGerando, ClosingTheMainWindowDuringARunStopsItAsCancelarDoes)
{
    QProcess p;
    ASSERT_TRUE(gera(p));
    capturatela::fechaPelaCaixa(conexaoX(), janela->id);
    // Delivered to the program once the X server answers the next request.
    std::free(xcb_get_input_focus_reply(conexaoX(), xcb_get_input_focus(conexaoX()), nullptr));
    std::optional<JanelaX> caixa;
    auto caixaAberta = [&] {
        for (const JanelaX &j : janelasDoProcesso(p.processId()))
            if (j.id != janela->id && !j.titulo.isEmpty() && molduraX(j.id).isValid())
                caixa = j;
        return caixa.has_value();
    };
    int depois = 0;
    for (;;) {
        capturatela::esperaEventos(300);
        ASSERT_TRUE(XLidoPeloPrograma(p)) << "the program's connection to its X server was not seen";
        presa->SoltaAPresa();
        if (!presa->EsperaAbertura(p, [](const QString &a) { return a.endsWith(QStringLiteral(".parcial")); }, caixaAberta))
            break;
        if (++depois > 2)
            break;
    }
    presa->Solta();
    ASSERT_LE(depois, 2) << "the run went on after the main window was closed";
    ASSERT_TRUE(caixaAberta()) << "the run told nothing\n" << p.readAllStandardError().toStdString();
    capturatela::fechaPelaCaixa(conexaoX(), caixa->id);
    EXPECT_EQ(terminaSemNovaJanela(p, 60000), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(mes).filePath(QStringLiteral("PRALM_GERACAO.LCK"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(ambiente.exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"))));
    for (const QString &a : QDir(mes).entryList(QDir::Files))
        EXPECT_FALSE(ArquivoInteiro::EhTemporario(a)) << a.toStdString();
}

// A signal while a register screen is open over the main window (on its backdrop): the screen
// closes as its close box closes it, then the main window, and the program ends with 0. (A
// signal that only closed the main window left the screen waiting.)
TEST_F(ProgramaComJanelas, ASignalWithAScreenOpenOverTheMainWindowClosesItFirst)
{
    std::pair<QPoint, QPoint> cliques;
    QSize tamanho;
    {
        MessengerRoteiro caixas;
        TFrmPrincipalPRALM janela;
        tamanho = MostraComoOPrograma(janela);
        cliques = CliquesDoLancador(janela, janela.GrupoCadastros, janela.AcCadResponsavel);
    }
    ASSERT_FALSE(cliques.second.isNull());
    QProcess p;
    inicia(p, {kCliquesDoTeste});
    const std::optional<JanelaX> janela = esperaPrincipal(p, tamanho);
    ASSERT_TRUE(janela);
    std::set<xcb_window_t> antes;
    for (const JanelaX &j : janelasDoProcesso(p.processId()))
        antes.insert(j.id);
    xcb_window_t tela = 0;
    auto telaAberta = [&] {
        for (const JanelaX &j : janelasDoProcesso(p.processId()))
            if (!antes.count(j.id) && !j.titulo.isEmpty() && molduraX(j.id).isValid())
                tela = j.id;
        return tela != 0;
    };
    clica(janela->id, cliques.first);
    capturatela::esperaEventos(500);
    for (int tentativa = 0; tentativa < 20 && !telaAberta(); ++tentativa) {
        clica(janela->id, cliques.second);
        QDeadlineTimer prazo(3000);
        while (!telaAberta() && !prazo.hasExpired() && p.state() == QProcess::Running)
            capturatela::esperaEventos(50);
    }
    ASSERT_TRUE(telaAberta()) << "the register screen did not open\n" << p.readAllStandardError().toStdString();
    capturatela::esperaEventos(500);
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_EQ(terminaSemNovaJanela(p, 60000, janela->id, tela), 0) << p.readAllStandardError().toStdString();
}

// The main window in the test's own process, for what closing it as a signal does meets there.
class FechamentoComoAJanela : public ::testing::Test {
protected:
    void SetUp() override
    {
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        DefineTelas(janela);
        janela.show();
        capturatela::esperaEventos(100);
    }

    // The closing went on by itself until the main window closed.
    bool fechou()
    {
        QDeadlineTimer prazo(60000);
        while (janela.isVisible() && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !janela.isVisible();
    }

    // Runs `acao` once, as soon as a modal window is on the screen (looked at every 20 ms).
    static void QuandoModalNaTela(QTimer &vigia, std::function<void()> acao)
    {
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&vigia, acao = std::move(acao)] {
            QWidget *topo = QApplication::activeModalWidget();
            if (!topo || !topo->isVisible())
                return;
            vigia.stop();
            acao();
        });
        vigia.start();
    }

    AmbientePrincipal ambiente{true};
    MessengerRoteiro caixas;
    TFrmPrincipalPRALM janela;
};

// What a signal does in the program, where the user is in the middle of an edit: the register
// screen closes as its close box closes it (the change is dropped, not saved), the backdrop goes
// with it, then the main window closes.
TEST_F(FechamentoComoAJanela, AnEditInProgressIsCancelledAndTheMainWindowCloses)
{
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
    EXPECT_TRUE(fechou()) << "the main window did not close";
    EXPECT_TRUE(tela.isNull()) << "the register screen is still there";
    EXPECT_EQ(FrmFundo, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(gravado().toStdString(), antes.toStdString());
    EXPECT_TRUE(caixas.mostradas().empty());
}

// A question on the screen when the signal comes is answered as Esc answers it, never as "Sim":
// the program then ends as closing its main window does.
TEST_F(FechamentoComoAJanela, AQuestionOpenWhenTheSignalComesIsAnsweredAsEsc)
{
    const Messenger::Apresentador antes = Messenger::defineApresentador({});
    InstalaApresentadorMensagensQt();
    struct Caso {
        const char *nome;
        unsigned botoes;
        int esc;
    };
    const Caso casos[] = {
        {"Sim/Não", mbYes | mbNo, mrNo},
        {"Sim/Não/Cancelar", mbYes | mbNo | mbCancel, mrCancel},
        {"OK/Cancelar", mbOK | mbCancel, mrCancel},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        janela.show();
        bool mostrada = false;
        QTimer vigia;
        QuandoModalNaTela(vigia, [&] {
            mostrada = true;
            FechaComoAJanelaPrincipal(janela);
        });
        const int resposta = MensagemPergunta(QStringLiteral("Gravar as alterações?"), TipoMensagem::Pergunta, c.botoes);
        EXPECT_TRUE(mostrada) << "the question never showed";
        EXPECT_EQ(resposta, c.esc);
        EXPECT_TRUE(fechou()) << "the main window did not close";
    }
    Messenger::defineApresentador(antes);

    // A question that only its buttons answer (its close box does nothing): "Sim" accepts it.
    class Pergunta : public QDialog {
    protected:
        void closeEvent(QCloseEvent *evento) override { evento->ignore(); }
    };
    janela.show();
    Pergunta pergunta;
    pergunta.setModal(true);
    QTimer::singleShot(0, &janela, [&] {
        QTimer::singleShot(100, &janela, [&] { FechaComoAJanelaPrincipal(janela); });
    });
    EXPECT_EQ(pergunta.exec(), QDialog::Rejected) << "answered as \"Sim\"";
    EXPECT_TRUE(fechou()) << "the main window did not close";
}

// Standard error of this process, kept in a file while the object lives.
class ErroPadraoGuardado {
public:
    ErroPadraoGuardado()
    {
        EXPECT_TRUE(arquivo_.open());
        std::fflush(stderr);
        antigo_ = ::dup(STDERR_FILENO);
        ::dup2(arquivo_.handle(), STDERR_FILENO);
    }
    ~ErroPadraoGuardado() { devolve(); }
    ErroPadraoGuardado(const ErroPadraoGuardado &) = delete;
    ErroPadraoGuardado &operator=(const ErroPadraoGuardado &) = delete;

    // What was written, standard error given back.
    QString texto()
    {
        devolve();
        QFile f(arquivo_.fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    void devolve()
    {
        if (antigo_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(antigo_, STDERR_FILENO);
        ::close(antigo_);
        antigo_ = -1;
    }
    QTemporaryFile arquivo_;
    int antigo_ = -1;
};

// A box already on the screen when the signal comes closes with the program, and what it said
// goes to standard error as a box shown after the signal does: the user who ended the program so
// still learns how the run ended. (Such a box once closed unread and said nothing.)
TEST_F(FechamentoComoAJanela, ABoxOnTheScreenWhenTheSignalComesIsWrittenToStandardError)
{
    bool sinal = false;
    const Messenger::Apresentador antes = Messenger::defineApresentador({});
    InstalaApresentadorMensagensQt();
    Messenger::defineApresentador(ApresentadorAtentoASinais(Messenger::defineApresentador({}), [&] { return sinal; }));
    struct Caso {
        const char *nome;
        const char *texto;
        TipoMensagem tipo;
        unsigned botoes;
        int resposta;
        bool naTela;  // on the screen when the signal comes, else shown after it
    };
    const Caso casos[] = {
        {"a run's end on the screen", "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!",
         TipoMensagem::Advertencia, mbOK, mrOk, true},
        {"a question on the screen", "Deseja Realmente Sair?", TipoMensagem::Pergunta, mbYes | mbNo, mrNo, true},
        {"a box after the signal", "Operação Cancelada. Verifique os Erros ocorridos.", TipoMensagem::Advertencia, mbOK,
         mrOk, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        janela.show();
        sinal = !c.naTela;
        bool mostrada = false;
        QTimer vigia;
        QuandoModalNaTela(vigia, [&] {
            mostrada = true;
            sinal = true;
            FechaComoAJanelaPrincipal(janela);
        });
        ErroPadraoGuardado erro;
        const int resposta = MensagemPergunta(QString::fromUtf8(c.texto), c.tipo, c.botoes);
        const QString escrito = erro.texto();
        vigia.stop();
        EXPECT_EQ(mostrada, c.naTela);
        EXPECT_EQ(resposta, c.resposta);
        EXPECT_TRUE(escrito.contains(QString::fromUtf8(c.texto))) << "standard error: " << escrito.toStdString();
        if (!c.naTela)
            FechaComoAJanelaPrincipal(janela);
        EXPECT_TRUE(fechou()) << "the main window did not close";
    }
    Messenger::defineApresentador(antes);
}

// The folder picker's "Nova Pasta" box: the user's cancel creates the default "Nova Pasta", a
// name given is created, and a signal while the box is up creates nothing (it is no answer of
// the user's); the program then ends as closing its main window does. (The signal once made
// "Nova Pasta".)
TEST_F(FechamentoComoAJanela, ASignalWhileTheNewFolderBoxIsUpCreatesNoFolder)
{
    struct Caso {
        const char *nome;
        std::function<void(QInputDialog &)> responde;
        QStringList criadas;
    };
    const Caso casos[] = {
        {"the user's cancel", [](QInputDialog &caixa) { caixa.reject(); }, {QStringLiteral("Nova Pasta")}},
        {"a name given",
         [](QInputDialog &caixa) {
             caixa.setTextValue(QStringLiteral("Remessa"));
             caixa.accept();
         },
         {QStringLiteral("Remessa")}},
        {"a signal", [&](QInputDialog &) { FechaComoAJanelaPrincipal(janela); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        janela.show();
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        TfrmOpenDiretorio seletor(&janela);
        seletor.AbreEm(pasta.path());
        seletor.show();
        bool perguntou = false;
        QTimer vigia;
        QuandoModalNaTela(vigia, [&] {
            auto *caixa = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            perguntou = caixa != nullptr;
            if (caixa)
                c.responde(*caixa);
        });
        seletor.btnNovaPasta->click();
        EXPECT_TRUE(perguntou) << "no box asked for the name";
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u'|').toStdString(),
                  c.criadas.join(u'|').toStdString());
        seletor.close();
    }
    EXPECT_TRUE(fechou()) << "the main window did not close";
}

// A print preview open when the signal comes closes as its close box closes it, then the main
// window.
TEST_F(FechamentoComoAJanela, APrintPreviewOpenWhenTheSignalComesClosesAndSoDoesTheMainWindow)
{
    relatorio::Documento doc;
    doc.titulo = QStringLiteral("Etiqueta");
    doc.layout = relatorio::A4(QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    doc.paginas.resize(1);
    bool mostrada = false;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget()))
            return;
        vigia.stop();
        mostrada = true;
        FechaComoAJanelaPrincipal(janela);
    });
    vigia.start();
    relatorio::Visualiza(doc, &janela);
    EXPECT_TRUE(mostrada) << "the preview never showed";
    EXPECT_TRUE(fechou()) << "the main window did not close";
}

TEST(ProgramaSobGerenciador, TheProgramUnderAWindowManager)
{
    if (qEnvironmentVariableIsSet(kPastaPrograma))
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    capturatela::rodaSobXvfb(kPastaPrograma, QStringLiteral("ProgramaComJanelas.*:ProgramaGerando.*"), {}, 5,
                             {QStringLiteral("programa"), true, true, 300000});
}

}  // namespace
