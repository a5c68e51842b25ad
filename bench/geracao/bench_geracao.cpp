// bench_geracao [escala] [pares] [partes]: builds a demo database of that scale in a temporary folder and
// measures, as interleaved pairs (one of each side per round, so that the machine's load falls on
// both alike), printing min/median/max of each side and of the ratio of each pair:
//  (a) a generation run without a screen (the BAS month, then the whole month) against the bare
//      fetch of the queries the run opened (taken from its SQL page), target <= 1.5x;
//  (b) the writer machinery on DESLIQ_ITEM (gate, query in the client dataset, formatted fields,
//      the lines, the file closed and listed) against the bare fetch of the same rows, <= 1.5x;
//  (c) the whole month on the generation screen, shown, against the same month without a
//      screen, <= 1.05x;
//  (d) the peak memory of a process that only fetches DESLIQ_ITEM and of one that writes it
//      through the machinery, each in a process of its own, and the memory per line.
// partes: the letters of the parts to run ("abcd", the default). BENCH_PASTA: as for bench_mes.
// bench_geracao --memoria busca|esqueleto <pasta> is the child of (d).
#include "Abort.h"
#include "BaseDados.h"
#include "DadosDemo.h"
#include "GerarArquivosTeste.h"
#include "IniFile.h"
#include "LayoutsSIM.h"
#include "Messenger.h"
#include "TelaSemJanela.h"
#include "UGerarArquivoTXT.h"
#include "funcoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kSql = QStringLiteral(
    "SELECT PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL FROM DESLIQ_ITEM ORDER BY PKEMP, NUMLIQ, ITEM");

double segundos(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// The process's own peak (VmHWM): getrusage would also count the parent it was forked from.
long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Reads every value of the query, as a writer would; returns the rows read.
long long busca(const QString &sql)
{
    fb::Statement st(dm->Conexao, sql);
    st.execute();
    long long linhas = 0;
    long long chars = 0;
    while (st.next()) {
        for (int i = 0; i < st.columnCount(); ++i)
            chars += st.value(i).toString().size();
        ++linhas;
    }
    return chars >= 0 ? linhas : 0;
}

long long escreveEsqueleto(TDM_GerarArquivos &motor, const QString &pasta)
{
    MotorTeste m(motor);
    m.Prepara(pasta, QStringLiteral("202601"));
    motor._ComboResponsavel = QStringLiteral("PR - Prefeitura");
    motor._ComboTipoEnvio = QStringLiteral("X - Padrão");
    if (!m.VerificaArquivo(QStringLiteral("603"), QStringLiteral("IF.DCD"), {"PR", "CA", "UG"}, {"O", "M", "E", "A"},
                           QStringLiteral("ITENS DAS NOTAS FISCAIS")))
        return -1;
    long long linhas = 0;
    m.EscreveArquivo(kSql, [&] {
        m.GravaCampos({CampoTexto(QStringLiteral("603"), 3), CampoTexto(QStringLiteral("141"), 3), QStringLiteral("202600"),
                       m.Campo("PKEMP"), m.Campo("NUMLIQ"), m.Campo("ITEM"), CampoTexto(m.Campo("DESCR"), 255),
                       CampoTexto(m.Campo("UND"), 6), ValorComPonto(m.Valor("QTD"), 4),
                       CampoTexto(m.Campo("CADPRO"), 20), ValorComPonto(m.Valor("VLUNIT"), 4),
                       ValorComPonto(m.Valor("VLTOTAL"), 2)});
        ++linhas;
    });
    return linhas;
}

// The choices of a month on any screen whose controls carry the engine's names.
void escolheMes(QWidget *raiz, const QString &saida, bool soBAS)
{
    raiz->findChild<QLineEdit *>(QStringLiteral("EdCaminho"))->setText(saida);
    raiz->findChild<QLineEdit *>(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("141"));
    raiz->findChild<QLineEdit *>(QStringLiteral("EdEmpresa"))->setText(QStringLiteral("1"));
    auto *resp = raiz->findChild<QComboBox *>(QStringLiteral("ComboResponsavel"));
    resp->setCurrentIndex(resp->findText(QStringLiteral("PR"), Qt::MatchStartsWith));
    auto *mes = raiz->findChild<QComboBox *>(QStringLiteral("CboMesSIM"));
    mes->setCurrentIndex(mes->findText(QStringLiteral("01 -"), Qt::MatchStartsWith));
    if (soBAS)
        for (const char *g : GruposSIM())
            raiz->findChild<QCheckBox *>(QString::fromLatin1(g))->setChecked(qstrcmp(g, "CheckBAS") == 0);
}

// A run without a screen, as the headless program makes it.
class MesSemTela {
public:
    MesSemTela(const QString &saida, bool soBAS) : tela_(motor_)
    {
        escolheMes(tela_.Raiz(), saida, soBAS);
        tela_.EscolheMes(QStringLiteral("01"));
        if (soBAS)
            escolheMes(tela_.Raiz(), saida, soBAS);
        tela_.SincronizaArquivos();
    }
    void Gera()
    {
        try {
            tela_.Gerar();
        } catch (const EAbort &) {
        }
    }
    // The queries the writers opened, from the SQL page (each after its "-- ####" heading).
    QStringList Consultas() const
    {
        QStringList consultas;
        QString atual;
        const QStringList linhas = motor_.PaginaSQL().join(QLatin1Char('\n')).split(u'\n');
        auto fecha = [&] {
            if (!atual.trimmed().isEmpty())
                consultas << atual.trimmed();
            atual.clear();
        };
        for (const QString &l : linhas) {
            if (l.startsWith(QLatin1String("-- ####")))
                fecha();
            else
                atual += l + QLatin1Char('\n');
        }
        fecha();
        return consultas;
    }
    TDM_GerarArquivos &Motor() { return motor_; }

private:
    TDM_GerarArquivos motor_;
    TelaSemJanela tela_;
};

// The same month on the generation screen, shown.
class MesComTela {
public:
    explicit MesComTela(const QString &saida)
    {
        form_.resize(1366, 768);
        form_.show();
        // A user clicks "Gerar Arquivos" on a window already on the screen. Under a window
        // manager the X server exposes a new window some milliseconds after it is shown, and
        // a run started before that drew the whole window at its first pass through the events.
        QDeadlineTimer prazo(10000);
        while (!(form_.windowHandle() && form_.windowHandle()->isExposed()) && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        escolheMes(&form_, saida, false);
        form_.CboMesSIMChange();
        form_.CheckBoxXMLClick();
        QCoreApplication::processEvents();
    }
    void Gera()
    {
        form_.btnGeraArq1Click();
        QCoreApplication::processEvents();
    }

private:
    TfrmGeraArquivoTXT form_;
};

struct Serie {
    std::vector<double> v;
    double min() const { return *std::min_element(v.begin(), v.end()); }
    double max() const { return *std::max_element(v.begin(), v.end()); }
    double mediana() const
    {
        std::vector<double> o = v;
        std::sort(o.begin(), o.end());
        const size_t n = o.size();
        return n % 2 ? o[n / 2] : (o[n / 2 - 1] + o[n / 2]) / 2;
    }
};

void imprime(const char *nome, const Serie &s, const char *unidade)
{
    std::printf("  %-34s min %8.4f  mediana %8.4f  max %8.4f %s\n", nome, s.min(), s.mediana(), s.max(), unidade);
}

// Runs the two sides alternately, the order switching every round; prints both and the ratio.
// Each side gives the seconds it measured itself (what it sets up around the part timed is not).
void paresMedidos(const char *titulo, const char *nomeBase, const std::function<double()> &base, const char *nomeMedido,
                  const std::function<double()> &medido, int n, double alvo)
{
    base();  // one of each first, to warm caches and the engine
    medido();
    Serie a, b, r;
    for (int i = 0; i < n; ++i) {
        double ta = 0, tb = 0;
        if (i % 2) {
            tb = medido();
            ta = base();
        } else {
            ta = base();
            tb = medido();
        }
        a.v.push_back(ta);
        b.v.push_back(tb);
        r.v.push_back(tb / ta);
    }
    std::printf("%s (%d pares)\n", titulo, n);
    imprime(nomeBase, a, "s");
    imprime(nomeMedido, b, "s");
    imprime("razão por par", r, "x");
    std::printf("  razão mediana %.2fx, alvo <= %.2fx: %s\n\n", r.mediana(), alvo, r.mediana() <= alvo ? "atingido" : "NÃO atingido");
    std::fflush(stdout);
}

double cronometra(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return segundos(t);
}

void pares(const char *titulo, const char *nomeBase, const std::function<void()> &base, const char *nomeMedido,
           const std::function<void()> &medido, int n, double alvo)
{
    paresMedidos(titulo, nomeBase, [&] { return cronometra(base); }, nomeMedido, [&] { return cronometra(medido); }, n, alvo);
}

void ligaBase(const QString &pasta)
{
    DefineDiretorioExe(pasta);
    static Tdm modulo;
    dm = &modulo;
    dm->CdsCliente.Open();
}

int filhoMemoria(const QString &modo, const QString &pasta)
{
    ligaBase(pasta);
    const long antes = picoMemoriaKb();
    long long linhas = 0;
    if (modo == u"busca") {
        linhas = busca(kSql);
    } else {
        TDM_GerarArquivos motor;
        TelaSemJanela tela(motor);
        linhas = escreveEsqueleto(motor, pasta + QStringLiteral("/"));
    }
    std::printf("%ld %ld %lld\n", antes, picoMemoriaKb(), linhas);
    dm->Conexao.close();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Messenger::defineApresentador([](const PedidoMensagem &) { return int(mrOk); });
    if (argc == 4 && qstrcmp(argv[1], "--memoria") == 0)
        return filhoMemoria(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const int escala = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int n = argc > 2 ? std::atoi(argv[2]) : 7;
    const QString partes = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("abcd");

    QTemporaryDir temporaria;
    // BENCH_PASTA names a folder that demodb filled at the same scale ("--pasta"), used instead
    // of building one.
    const QString pronta = qEnvironmentVariable("BENCH_PASTA");
    const QDir dir(pronta.isEmpty() ? temporaria.path() : pronta);
    const QString arquivo = dir.filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    if (pronta.isEmpty()) {
        fb::ConnectionParams p;
        p.location = arquivo;
        p.user = QStringLiteral("JORCMAANQI1");
        p.password = QStringLiteral("kvot");
        auto conn = demo::CriaBaseDeScripts(p, QStringLiteral(PRALM_SOURCE_DIR "/db/schema"));
        demo::GeraBaseDemo(*conn, 2026, escala);
    }
    TIniFile ini(dir.filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2026"));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), dir.path() + QLatin1Char('/'));
    ligaBase(dir.path());
    const QString saida = dir.path() + QStringLiteral("/saida/");
    QDir().mkpath(saida);

    const long long linhasItens = busca(kSql);
    std::printf("escala %d: DESLIQ_ITEM %lld linhas\n\n", escala, linhasItens);

    // (a) the run against the bare fetch of its own queries.
    for (const bool soBAS : {true, false}) {
        if (!partes.contains(u'a'))
            break;
        MesSemTela mes(saida, soBAS);
        mes.Gera();
        const QStringList consultas = mes.Consultas();
        long long linhas = 0;
        for (const QString &c : consultas)
            linhas += busca(c);
        std::printf("%s: %lld consultas, %lld linhas lidas, %d arquivos na lista\n", soBAS ? "mês BAS" : "mês inteiro",
                    qlonglong(consultas.size()), linhas, mes.Motor().CdsLista.RecordCount());
        pares(soBAS ? "(a) geração do mês BAS, sem tela" : "(a) geração do mês inteiro, sem tela", "busca das mesmas consultas",
              [&] {
                  for (const QString &c : consultas)
                      busca(c);
              },
              "geração", [&] { mes.Gera(); }, n, 1.5);
    }

    // (b) the writer machinery on a large file.
    if (partes.contains(u'b')) {
        TDM_GerarArquivos motor;
        TelaSemJanela tela(motor);
        pares("(b) maquinário de escrita, DESLIQ_ITEM", "busca", [] { busca(kSql); }, "esqueleto de escrita",
              [&] { escreveEsqueleto(motor, saida); }, n, 1.5);
    }

    // (c) the whole month with and without the screen.
    if (partes.contains(u'c')) {
        // Each side made for its run and closed after it: a run's working files stay its own
        // until its screen closes, and the other side's run would be refused meanwhile.
        auto semTela = [&] {
            MesSemTela mes(saida, false);
            return cronometra([&] { mes.Gera(); });
        };
        auto comTela = [&] {
            MesComTela mes(saida);
            return cronometra([&] { mes.Gera(); });
        };
        paresMedidos("(c) mês inteiro com a tela mostrada", "sem tela", semTela, "com tela", comTela, n, 1.05);
    }

    // (d) peak memory, each side in a process of its own.
    dm->Conexao.close();
    if (!partes.contains(u'd'))
        return 0;
    long pico[2] = {0, 0};
    long long linhas = 0;
    const char *modos[2] = {"busca", "esqueleto"};
    for (int i = 0; i < 2; ++i) {
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memoria"), QString::fromLatin1(modos[i]), dir.path()});
        filho.waitForFinished(-1);
        const QStringList r = QString::fromLocal8Bit(filho.readAllStandardOutput()).split(u' ');
        if (r.size() < 3) {
            std::printf("(d) o processo de %s falhou: %s\n", modos[i], filho.readAllStandardError().constData());
            return 1;
        }
        pico[i] = r[1].toLong();
        linhas = r[2].toLongLong();
    }
    std::printf("(d) pico de memória: só a busca %ld MB, esqueleto de escrita %ld MB; %lld linhas, %.0f bytes por linha a mais\n",
                pico[0] / 1024, pico[1] / 1024, linhas, linhas > 0 ? double(pico[1] - pico[0]) * 1024.0 / double(linhas) : 0.0);
    return 0;
}
