// bench_mes [escala] [mes] [grupos] [pares]: a month of the demo municipality with the groups
// ticked (a comma list such as "DCD"; every group when absent or "TODOS"), as the screen runs
// it, against the bare fetch of every query of that run through the Firebird layer (each value
// read as text, nothing written, all in one read-only transaction). Builds the demo database of that scale in a temporary folder,
// then measures each side in a process of its own, so that each peak of memory is its own, in
// interleaved pairs (run, fetch, run, fetch...; two pairs unless told): the run also gives the
// queries, from its SQL page. Prints the least, median and greatest time of each side, the
// ratio of the medians and of the least times, the processor time of each side (on a machine
// that others load, the part of the time that is this program's own work), the peaks of
// memory, the time per written line, and the five layouts that took longest in the fastest run
// (each from its gate to the closing of its file) with their fetch time. BENCH_PASTA names a
// folder that demodb filled at that scale, to be used instead of building one.
//
//   bench_mes --execucao PASTA MES GRUPOS  (internal) one run; prints "T seconds", "C seconds",
//                                    "M kb" and
//                                    per layout "L code seconds"; writes PASTA/consultas.sql
//   bench_mes --busca PASTA          (internal) fetches PASTA/consultas.sql; same output
#include "Abort.h"
#include "BenchComum.h"
#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "LayoutsSIM.h"
#include "Messenger.h"
#include "TelaSemJanela.h"
#include "uDM_GerarArquivos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double segundos(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Processor time of the process so far (user and system), in seconds: on a machine that others
// load, it tells the work done apart from the waiting.
double segundosCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void abreBase(const QString &pasta)
{
    DefineDiretorioExe(pasta);
    TIniFile ini(QDir(pasta).filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2026"));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), pasta + QLatin1Char('/'));
}

// One layout's queries in a run: "-- ############ CODE - ..." headers on the SQL page, each
// followed by a blank line, the SQL, and a blank line.
QList<QPair<QString, QString>> consultasDaPagina(const QString &texto)
{
    QList<QPair<QString, QString>> consultas;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    const QString cabecalho = QStringLiteral("-- ############ ");
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].startsWith(cabecalho))
            continue;
        const QString codigo = linhas[i].mid(cabecalho.size()).section(QLatin1Char(' '), 0, 0);
        QStringList sql;
        int j = i + 2;
        for (; j < linhas.size() && !linhas[j].startsWith(cabecalho); ++j)
            sql << linhas[j];
        while (!sql.isEmpty() && sql.last().trimmed().isEmpty())
            sql.removeLast();
        consultas.append({codigo, sql.join(QLatin1Char('\n'))});
        i = j - 1;
    }
    return consultas;
}

int execucao(const QString &pasta, const QString &mes, const QString &grupos)
{
    abreBase(pasta);
    Tdm modulo;
    dm = &modulo;
    dm->CdsCliente.Open();
    TDM_GerarArquivos motor;
    TelaSemJanela tela(motor);
    bench::EscolheExecucaoDemo(tela, pasta, mes);
    const QStringList escolhidos = grupos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char *g : GruposSIM())
        tela.Caixa(QString::fromLatin1(g))
            ->setChecked(escolhidos.isEmpty() || escolhidos.contains(QStringLiteral("TODOS")) ||
                         escolhidos.contains(QString::fromLatin1(g).mid(5)));
    tela.SincronizaArquivos();

    // The time of a layout runs from its gate, where its file enters the list in state 2, to
    // the closing of its file, where it enters the list again in its final state: the time of
    // the layout itself, whatever the pace of the repaints.
    QMap<QString, double> porLayout;
    QHash<QString, qint64> inicio;  // by file name: nanoseconds since the run started
    QElapsedTimer relogio;
    motor.CdsLista.AfterPost = [&](ClientDataSet &lista) {
        const QString nome = lista.FieldByName(QStringLiteral("NOME")).AsString();
        if (lista.FieldByName(QStringLiteral("STATUS")).AsInteger() == 2) {
            inicio.insert(nome, relogio.nsecsElapsed());
            return;
        }
        const auto it = inicio.constFind(nome);
        if (it == inicio.constEnd())
            return;
        const QString codigo = lista.FieldByName(QStringLiteral("DESCRICAO")).AsString().section(QLatin1Char('-'), 0, 0);
        porLayout[codigo] += double(relogio.nsecsElapsed() - *it) / 1e9;
        inicio.erase(it);
    };

    const double cpu0 = segundosCpu();
    QElapsedTimer t;
    t.start();
    relogio.start();
    try {
        tela.Gerar();
    } catch (const EAbort &) {
    }
    const double total = segundos(t);
    const double cpu = segundosCpu() - cpu0;
    motor.CdsLista.AfterPost = nullptr;

    long long linhas = 0;
    for (motor.CdsLista.First(); !motor.CdsLista.Eof(); motor.CdsLista.Next())
        linhas += motor.CdsLista.FieldByName(QStringLiteral("LINHAS")).AsInteger();
    std::printf("T %.4f\nC %.4f\nM %ld\nN %lld %d\n", total, cpu, picoMemoriaKb(), linhas, motor.CdsLista.RecordCount());
    for (auto it = porLayout.cbegin(); it != porLayout.cend(); ++it)
        std::printf("L %s %.4f\n", qPrintable(it.key()), it.value());

    QFile f(QDir(pasta).filePath(QStringLiteral("consultas.sql")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&f);
        for (const auto &[codigo, sql] : consultasDaPagina(motor.PaginaSQL().join(QLatin1Char('\n'))))
            out << codigo << '\t' << QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
    dm->Conexao.close();
    return 0;
}

int busca(const QString &pasta)
{
    abreBase(pasta);
    Tdm modulo;
    dm = &modulo;
    QFile f(QDir(pasta).filePath(QStringLiteral("consultas.sql")));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QMap<QString, double> porLayout;
    double total = 0;
    const double cpu0 = segundosCpu();
    // All in one read-only transaction, as the run reads: the floor, not a transaction per query.
    QElapsedTimer abertura;
    abertura.start();
    fb::Transaction leitura(dm->Conexao, fb::Isolation::ReadCommitted, fb::Access::ReadOnly);
    total += segundos(abertura);
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        const QString codigo = linha.section(QLatin1Char('\t'), 0, 0);
        const QString sql = linha.section(QLatin1Char('\t'), 1);
        if (sql.isEmpty())
            continue;
        QElapsedTimer t;
        t.start();
        fb::Statement st(leitura, sql);
        st.execute();
        long long chars = 0;
        while (st.next())
            for (int i = 0; i < st.columnCount(); ++i)
                chars += st.value(i).toString().size();
        const double s = chars >= 0 ? segundos(t) : 0;
        porLayout[codigo] += s;
        total += s;
    }
    abertura.restart();
    leitura.commit();
    total += segundos(abertura);
    std::printf("T %.4f\nC %.4f\nM %ld\n", total, segundosCpu() - cpu0, picoMemoriaKb());
    for (auto it = porLayout.cbegin(); it != porLayout.cend(); ++it)
        std::printf("L %s %.4f\n", qPrintable(it.key()), it.value());
    dm->Conexao.close();
    return 0;
}

struct Medida {
    double total = 1e18;
    double cpu = 0;
    long memoriaKb = 0;
    long long linhas = 0;
    int arquivos = 0;
    QMap<QString, double> porLayout;
    std::vector<double> tempos;  // every measure, in order
    std::vector<double> cpus;    // the processor time of each, in the same order
};

using bench::Resumo;
using bench::resumo;

// Runs a phase in a process of its own; keeps every time, the greatest peak of memory and the
// details of the fastest.
bool fase(const QStringList &argumentos, Medida &m)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    Medida esta;
    for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> c = l.trimmed().split(' ');
        if (c.value(0) == "T")
            esta.total = c.value(1).toDouble();
        else if (c.value(0) == "C")
            esta.cpu = c.value(1).toDouble();
        else if (c.value(0) == "M")
            esta.memoriaKb = c.value(1).toLong();
        else if (c.value(0) == "N") {
            esta.linhas = c.value(1).toLongLong();
            esta.arquivos = c.value(2).toInt();
        } else if (c.value(0) == "L")
            esta.porLayout[QString::fromLatin1(c.value(1))] = c.value(2).toDouble();
    }
    m.tempos.push_back(esta.total);
    m.cpus.push_back(esta.cpu);
    const long pico = std::max(m.memoriaKb, esta.memoriaKb);
    if (esta.total < m.total) {
        esta.tempos = m.tempos;
        esta.cpus = m.cpus;
        m = esta;
    }
    m.memoriaKb = pico;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Messenger::defineApresentador([](const PedidoMensagem &) { return int(mrOk); });
    const QStringList args = app.arguments();
    if (args.value(1) == u"--execucao")
        return execucao(args.value(2), args.value(3), args.value(4));
    if (args.value(1) == u"--busca")
        return busca(args.value(2));

    const int escala = args.size() > 1 ? args.value(1).toInt() : 200;
    const QString mes = args.size() > 2 ? args.value(2) : QStringLiteral("01");
    const QString grupos = args.size() > 3 ? args.value(3) : QStringLiteral("TODOS");
    const int pares = std::max(1, args.size() > 4 ? args.value(4).toInt() : 2);
    QTemporaryDir temporaria;
    // BENCH_PASTA names a folder that demodb filled at the same scale ("--pasta"): the large
    // scales take longer to build than to measure.
    const QString pronta = qEnvironmentVariable("BENCH_PASTA");
    const QString pasta = pronta.isEmpty() ? temporaria.path() : pronta;
    QElapsedTimer t;
    t.start();
    if (pronta.isEmpty()) {
        fb::ConnectionParams p;
        p.location = QDir(pasta).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
        p.user = QStringLiteral("JORCMAANQI1");
        p.password = QStringLiteral("kvot");
        auto conn = demo::CriaBaseDeScripts(p, QStringLiteral(PRALM_SOURCE_DIR "/db/schema"));
        demo::GeraBaseDemo(*conn, 2026, escala);
    }
    if (pronta.isEmpty())
        std::printf("escala %d, mês %s: base de demonstração criada em %.1f s\n", escala, qPrintable(mes), segundos(t));
    else
        std::printf("escala %d, mês %s: base de demonstração de %s\n", escala, qPrintable(mes), qPrintable(pronta));

    Medida run, fetch;
    for (int i = 0; i < pares; ++i) {
        if (!fase({QStringLiteral("--execucao"), pasta, mes, grupos}, run) || !fase({QStringLiteral("--busca"), pasta}, fetch)) {
            std::fputs("falha numa das fases\n", stderr);
            return 1;
        }
    }
    const Resumo r = resumo(run.tempos), b = resumo(fetch.tempos);
    std::printf("grupos %s, %d pares intercalados (execução, busca)\n", qPrintable(grupos), pares);
    std::printf("execução do mês: mín %.3f s, mediana %.3f s, máx %.3f s; %lld linhas em %d arquivos, pico de memória %ld MB\n",
                r.minimo, r.mediana, r.maximo, run.linhas, run.arquivos, run.memoriaKb / 1024);
    std::printf("busca das mesmas consultas: mín %.3f s, mediana %.3f s, máx %.3f s; pico de memória %ld MB\n", b.minimo, b.mediana,
                b.maximo, fetch.memoriaKb / 1024);
    std::printf("razão execução / busca: medianas %.2f, mínimos %.2f (memória %.2f)\n", r.mediana / b.mediana, r.minimo / b.minimo,
                double(run.memoriaKb) / double(std::max(1L, fetch.memoriaKb)));
    const Resumo rc = resumo(run.cpus), bc = resumo(fetch.cpus);
    std::printf("tempo de processador: execução mín %.3f s, mediana %.3f s, máx %.3f s; busca mín %.3f s, mediana %.3f s, máx %.3f s; "
                "razão das medianas %.2f\n",
                rc.minimo, rc.mediana, rc.maximo, bc.minimo, bc.mediana, bc.maximo, rc.mediana / std::max(1e-9, bc.mediana));
    if (run.linhas > 0)
        std::printf("por linha escrita: %.2f µs (mediana da execução)\n", r.mediana / double(run.linhas) * 1e6);
    QList<QPair<double, QString>> lentos;
    for (auto it = run.porLayout.cbegin(); it != run.porLayout.cend(); ++it)
        lentos.append({it.value(), it.key()});
    std::sort(lentos.begin(), lentos.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("os cinco leiautes mais lentos da execução (busca da mesma consulta):\n");
    for (int i = 0; i < std::min<int>(5, int(lentos.size())); ++i)
        std::printf("  %s  %.3f s  (%.3f s)\n", qPrintable(lentos[i].second), lentos[i].first, fetch.porLayout.value(lentos[i].second));
    return 0;
}
