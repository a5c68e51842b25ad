// What the tests that take pictures of screens share: they run their own executable again under
// xvfb-run (a real X server at 1366x768), where the capture tests show the screens and save
// them into a folder named by an environment variable; the outer test checks the run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace capturatela {

// Events processed for that long.
inline void esperaEventos(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Until the window is exposed by the X server (shown where a window manager, when one runs,
// has placed it).
inline void esperaExposta(const QWidget &w)
{
    QDeadlineTimer prazo(30000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w.windowHandle() && w.windowHandle()->isExposed()) << "janela não exposta";
}

// Shown, exposed by the X server and active.
inline void mostraEEspera(QWidget &w)
{
    w.show();
    esperaExposta(w);
    w.activateWindow();
    QDeadlineTimer prazo(10000);
    while (QGuiApplication::focusWindow() != w.windowHandle() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

namespace detalhe {

template <class T>
using RespostaX = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
RespostaX<T> resposta(T *r)
{
    return RespostaX<T>(r, &std::free);
}

inline xcb_atom_t atomo(xcb_connection_t *c, const char *nome)
{
    const auto r = resposta(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(nome)), nome), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, empty where the window has none.
inline std::vector<uint32_t> propriedade(xcb_connection_t *c, xcb_window_t janela, const char *nome, xcb_atom_t tipo)
{
    const xcb_atom_t a = atomo(c, nome);
    if (a == XCB_ATOM_NONE)
        return {};
    const auto r = resposta(xcb_get_property_reply(c, xcb_get_property(c, 0, janela, a, tipo, 0, 16), nullptr));
    if (!r || r->format != 32 || r->type != tipo)
        return {};
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

// The title the window manager is given for the window (_NET_WM_NAME), empty where it has none.
inline QString titulo(xcb_connection_t *c, xcb_window_t janela)
{
    const xcb_atom_t utf8 = atomo(c, "UTF8_STRING");
    const auto r = resposta(xcb_get_property_reply(c, xcb_get_property(c, 0, janela, atomo(c, "_NET_WM_NAME"), utf8, 0, 1024), nullptr));
    if (!r || r->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

}  // namespace detalhe

// The close box of a window, as the window manager asks the program to close it.
inline void fechaPelaCaixa(xcb_connection_t *c, xcb_window_t w)
{
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = detalhe::atomo(c, "WM_PROTOCOLS");
    e.data.data32[0] = detalhe::atomo(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    xcb_flush(c);
}

// Where the X server has a shown window with the frame its window manager draws around it,
// as the user sees it. The toolkit keeps the frame it measured first for a window, and a
// manager still at work on the window then (a busy machine) leaves that measure wrong for good.
// Empty until the window is on the screen and, where a manager runs, framed by it (the manager
// publishes the frame's extents on the window when it takes it).
inline std::optional<QRect> molduraNoServidor(const QWidget &w)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w.windowHandle() || !w.isVisible())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const auto janela = xcb_window_t(w.windowHandle()->winId());
    const auto atributos = detalhe::resposta(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, janela), nullptr));
    const auto geometria = detalhe::resposta(xcb_get_geometry_reply(c, xcb_get_geometry(c, janela), nullptr));
    if (!atributos || atributos->map_state != XCB_MAP_STATE_VIEWABLE || !geometria)
        return std::nullopt;
    const auto posicao = detalhe::resposta(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, janela, geometria->root, 0, 0), nullptr));
    if (!posicao)
        return std::nullopt;
    QRect r(posicao->dst_x, posicao->dst_y, geometria->width, geometria->height);
    const bool comGerenciador = !detalhe::propriedade(c, geometria->root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
    if (!comGerenciador || w.windowType() == Qt::Popup || w.windowType() == Qt::ToolTip)
        return r;  // nothing frames it
    // left, right, top, bottom
    const std::vector<uint32_t> m = detalhe::propriedade(c, janela, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (m.size() != 4)
        return std::nullopt;
    return r.adjusted(-int(m[0]), -int(m[2]), int(m[1]), int(m[3]));
}

// The widths of the frame a window manager draws around a shown window (its title bar is in the
// top one), as the manager publishes them on the window; empty until it has framed it.
inline std::optional<QMargins> bordasDaMoldura(const QWidget &w)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w.windowHandle() || !w.isVisible())
        return std::nullopt;
    // left, right, top, bottom
    const std::vector<uint32_t> m =
        detalhe::propriedade(x11->connection(), xcb_window_t(w.windowHandle()->winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (m.size() != 4)
        return std::nullopt;
    return QMargins(int(m[0]), int(m[2]), int(m[1]), int(m[3]));
}

// The frame of a shown window as the user sees it, once the window manager has framed it.
inline QRect moldura(const QWidget &w)
{
    QDeadlineTimer prazo(30000);
    std::optional<QRect> r;
    while (!(r = molduraNoServidor(w)) && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(r) << qPrintable(w.windowTitle()) << ": a janela não chegou à tela com a moldura do gerenciador";
    return r.value_or(w.frameGeometry());
}

// The frame of a window once the window manager has framed it and the window has been set in its
// place for that frame: the placing has ended and the X server shows the window where the program
// put it. A loaded machine may take a while; what is measured before then is a window on its way.
inline QRect molduraFinal(const QWidget &w)
{
    auto ajustando = [&w] {
        const QObject *c = w.findChild<QObject *>(QStringLiteral("CentraAoMostrar"), Qt::FindDirectChildrenOnly);
        const auto *t = c ? c->findChild<QTimer *>(QStringLiteral("AjusteDaMoldura")) : nullptr;
        return t && t->isActive();
    };
    QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired()) {
        esperaEventos(20);
        if (ajustando())
            continue;
        if (const std::optional<QRect> r = molduraNoServidor(w); r && *r == w.frameGeometry())
            return *r;
    }
    return moldura(w);
}

// Runs `abre`, which shows a modal window and waits in its loop, and once that window is on the
// screen runs `dentro` on it (which may open more windows over it), then closes it as Esc does.
// False when no modal window came up. A window `passa` tells (the dimmed backdrop shown under
// the screens) is not the one looked for.
inline bool comJanelaModal(const std::function<void()> &abre, const std::function<void(QWidget &)> &dentro,
                           const std::function<bool(const QWidget &)> &passa = {})
{
    QPointer<QWidget> antes = QApplication::activeModalWidget();
    bool vista = false;
    QTimer vigia;
    vigia.setInterval(50);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m == antes || (passa && passa(*m)) || !m->windowHandle() || !m->windowHandle()->isExposed())
            return;
        vigia.stop();
        vista = true;
        QPointer<QWidget> janela = m;
        if (dentro)
            dentro(*m);
        if (janela && janela->isVisible()) {
            if (auto *d = qobject_cast<QDialog *>(janela.data()))
                d->done(QDialog::Rejected);
            else
                janela->close();
        }
    });
    vigia.start();
    abre();
    vigia.stop();
    esperaEventos(100);
    return vista;
}

namespace detalhe {

// The title bar of a framed window as the screen shows it, once it stays the same a moment (the
// window manager draws a window made active again a little later). Null when it never does.
inline QImage barraDeTitulo(const QWidget &w)
{
    QImage anterior;
    QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired()) {
        esperaEventos(150);
        const std::optional<QRect> moldura = molduraNoServidor(w);
        const std::optional<QMargins> bordas = bordasDaMoldura(w);
        if (!moldura || !bordas || bordas->top() < 4)
            continue;
        const QImage atual = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, moldura->x(), moldura->y(), moldura->width(), bordas->top())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (!atual.isNull() && atual == anterior)
            return atual;
        anterior = atual;
    }
    return QImage();
}

// The drawn letters of a title bar (and its buttons' marks): the pixels that stand out from
// their row's background. The rows at its edges are the frame's border.
inline int tinta(const QImage &barra)
{
    int total = 0;
    for (int y = 2; y < barra.height() - 2; ++y) {
        std::map<int, int> vezes;
        for (int x = 0; x < barra.width(); ++x)
            ++vezes[qGray(barra.pixel(x, y))];
        int fundo = 0, maisVisto = 0;
        for (const auto &[cinza, n] : vezes)
            if (n > maisVisto) {
                maisVisto = n;
                fundo = cinza;
            }
        for (int x = 0; x < barra.width(); ++x)
            total += std::abs(qGray(barra.pixel(x, y)) - fundo) > 60;
    }
    return total;
}

}  // namespace detalhe

// The object name of the window tituloCortado shows for a moment over the one it looks at.
inline const QString kJanelaDeReferencia = QStringLiteral("ReferenciaDoTitulo");

// Whether the window manager cut the title of `w`, an active modal window framed by it: its title
// bar is compared with that of a dialog of the same kind, parent and title as wide as the screen
// lets it, shown over it for a moment, whose title is surely whole. A title the manager cut lost
// letters for a "…". Empty when the title is whole, else what was measured.
inline std::optional<QString> tituloCortado(QWidget &w)
{
    const QString titulo = QStringLiteral("título \"%1\"").arg(w.windowTitle());
    const QImage daJanela = detalhe::barraDeTitulo(w);
    QImage larga;
    {
        QDialog referencia(w.parentWidget(), w.windowFlags());
        referencia.setObjectName(kJanelaDeReferencia);
        referencia.setWindowTitle(w.windowTitle());
        referencia.setWindowModality(Qt::ApplicationModal);
        const int largura = w.screen()->availableGeometry().width() - 120;
        if (w.minimumSize() == w.maximumSize())
            referencia.setFixedSize(largura, w.height());
        else
            referencia.resize(largura, w.height());
        mostraEEspera(referencia);
        larga = detalhe::barraDeTitulo(referencia);
        referencia.hide();
    }
    // Active again, as it was when it was first looked at.
    w.activateWindow();
    QDeadlineTimer prazo(10000);
    while (QGuiApplication::focusWindow() != w.windowHandle() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage deNovo = detalhe::barraDeTitulo(w);
    if (daJanela.isNull() || larga.isNull() || deNovo.isNull())
        return titulo + QStringLiteral(": a barra de título não parou de mudar na tela");
    const int tintaDaJanela = qMax(detalhe::tinta(daJanela), detalhe::tinta(deNovo));
    const int tintaLarga = detalhe::tinta(larga);
    // A whole title draws as many points in both bars (the manager draws its letters on whole
    // pixels); a little room is left for an edge drawn otherwise. A cut takes a letter or more
    // away for the few points of a "…".
    if (tintaDaJanela * 100 >= tintaLarga * 99)
        return std::nullopt;
    return titulo + QStringLiteral(" cortado pelo gerenciador de janelas: %1 pontos de texto na barra da janela de %2 px, %3 na "
                                    "de uma janela de %4 px")
                        .arg(tintaDaJanela)
                        .arg(daJanela.width())
                        .arg(tintaLarga)
                        .arg(larga.width());
}

inline bool temXvfb()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
}

// The colours of a picture, sampled every third pixel: a drawn screen has many, an empty
// surface one or two.
inline size_t coresDaImagem(const QImage &imagem)
{
    std::set<QRgb> cores;
    for (int y = 0; y < imagem.height(); y += 3)
        for (int x = 0; x < imagem.width(); x += 3)
            cores.insert(imagem.pixel(x, y));
    return cores.size();
}

// How a run under xvfb-run is made: the folder of its pictures under "artefatos" beside the
// executable (emptied first when `limpa`), whether the screen has a window manager (openbox,
// through tests/support/comjanelas.sh, as a user's desktop has one) and how long the run may
// take before it is taken for a window waiting on a click.
struct ExecucaoXvfb {
    QString subpasta;
    bool limpa = false;
    bool comGerenciador = false;
    int prazoMs = 300000;
};

// Runs this executable again under xvfb-run with the tests of `filtro`, `variavel` naming the
// folder of the pictures (those in `imagens` removed first), and prints what the run printed.
// Returns the folder; the run must pass `testes` tests. Needs xvfb-run (see temXvfb).
inline QDir rodaSobXvfb(const char *variavel, const QString &filtro, const QStringList &imagens, int testes,
                        const ExecucaoXvfb &execucao = {})
{
    QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos")));
    if (!execucao.subpasta.isEmpty())
        pasta.setPath(pasta.filePath(execucao.subpasta));
    if (execucao.limpa)
        EXPECT_TRUE(QDir(pasta.path()).removeRecursively() || !pasta.exists());
    EXPECT_TRUE(QDir().mkpath(pasta.path()));
    for (const QString &imagem : imagens)
        QFile::remove(pasta.filePath(imagem));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(variavel), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QStringList argumentos{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24")};
    if (execucao.comGerenciador)
        argumentos << QStringLiteral("sh") << QStringLiteral(PRALM_SOURCE_DIR "/tests/support/comjanelas.sh");
    argumentos << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + filtro;
    QProcess captura;
    captura.setProcessEnvironment(ambiente);
    captura.setProcessChannelMode(QProcess::MergedChannels);
    captura.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")), argumentos);
    // A guard against a window that waits for a click, not a measure of speed.
    const bool terminou = captura.waitForFinished(execucao.prazoMs);
    if (!terminou)
        captura.kill();
    const QString saida = QString::fromLocal8Bit(captura.readAll());
    std::printf("%s\n", qPrintable(saida));
    EXPECT_TRUE(terminou) << "the run under xvfb-run did not end";
    EXPECT_EQ(captura.exitCode(), 0);
    const QString passaram = testes == 1 ? QStringLiteral("[  PASSED  ] 1 test.")
                                         : QStringLiteral("[  PASSED  ] %1 tests").arg(testes);
    EXPECT_TRUE(saida.contains(passaram));
    return pasta;
}

// Whether openbox, the window manager of the screen runs, is installed.
inline bool temGerenciador()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

}  // namespace capturatela
