// bench_balancete [escala] [pares] [bd]: the expense balance of March on the demo municipality of
// that scale (escala 70 gives about two thousand budget allocations), in interleaved pairs:
//   1. the builder with its grouped queries against the builder with one query per value and
//      allocation;
//   2. a run that writes BD.BAL only, as the screen runs it, against the bare fetch of the rows
//      it is built from (the allocation query and the grouped movement queries, each value read
//      as text, nothing written).
// Prints the least, median and greatest time of each side and the ratios of the medians and of
// the least times. "bd" makes only the second comparison.
#include "Abort.h"
#include "BenchComum.h"
#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "LayoutsSIM.h"
#include "Messenger.h"
#include "TelaSemJanela.h"
#include "UBalanceteDespesa.h"
#include "uDM_GerarArquivos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double segundos(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

using bench::Resumo;
using bench::resumo;

double mede(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return segundos(t);
}

void imprime(const char *titulo, const char *a, const std::vector<double> &ta, const char *b, const std::vector<double> &tb)
{
    const Resumo ra = resumo(ta), rb = resumo(tb);
    std::printf("%s\n", titulo);
    std::printf("  %-28s min %8.3f s  mediana %8.3f s  max %8.3f s\n", a, ra.minimo, ra.mediana, ra.maximo);
    std::printf("  %-28s min %8.3f s  mediana %8.3f s  max %8.3f s\n", b, rb.minimo, rb.mediana, rb.maximo);
    std::printf("  razão %s / %s: mediana %.3f, mínimo %.3f\n", a, b, ra.mediana / rb.mediana, ra.minimo / rb.minimo);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Messenger::defineApresentador([](const PedidoMensagem &) { return int(mrOk); });
    const QStringList args = app.arguments();
    const int escala = args.size() > 1 ? args.value(1).toInt() : 70;
    const int pares = std::max(1, args.size() > 2 ? args.value(2).toInt() : 3);
    const bool soArquivo = args.value(3) == u"bd";  // only the second comparison

    QTemporaryDir dir;
    const QString pasta = dir.path();
    {
        fb::ConnectionParams p;
        p.location = QDir(pasta).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
        // The suite's own user, which the program connects with.
        p.user = QStringLiteral("JORCMAANQI1");
        p.password = QStringLiteral("kvot");
        auto conn = demo::CriaBaseDeScripts(p, QStringLiteral(PRALM_SOURCE_DIR "/db/schema"));
        demo::GeraBaseDemo(*conn, 2026, escala);
        conn->close();
    }
    DefineDiretorioExe(pasta);
    {
        TIniFile ini(QDir(pasta).filePath(QStringLiteral("Kelvro.ini")));
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2026"));
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), pasta + QLatin1Char('/'));
    }
    Tdm modulo;
    dm = &modulo;
    dm->CdsCliente.Open();

    // 1. The builder, both ways.
    TBalanceteDespesa::VarDtIni = QStringLiteral("'01.03.2026'");
    TBalanceteDespesa::VarDtFim = QStringLiteral("'31.03.2026'");
    const QString empresas = QStringLiteral("1,3");
    ClientDataSet quadro;
    std::vector<double> agrupada, porValor;
    for (int i = 0; i < pares && !soArquivo; ++i) {
        agrupada.push_back(mede([&] { TBalanceteDespesa::GeraQuadro(quadro, empresas); }));
        porValor.push_back(mede([&] { TBalanceteDespesa::GeraQuadro(quadro, empresas, {}, TBalanceteDespesa::Consulta::PorValor); }));
    }
    if (!soArquivo) {
        std::printf("escala %d: %d dotações no balancete de março\n", escala, quadro.RecordCount());
        imprime("Balancete da despesa", "consultas agrupadas", agrupada, "uma consulta por valor", porValor);
    }

    // 2. BD.BAL written by a run against the bare fetch of its rows.
    TDM_GerarArquivos motor;
    TelaSemJanela tela(motor);
    bench::EscolheExecucaoDemo(tela, pasta, QStringLiteral("03"));
    for (const char *g : GruposSIM())
        tela.Caixa(QString::fromLatin1(g))->setChecked(QLatin1String(g) == QLatin1String("CheckBAL"));
    tela.SincronizaArquivos();
    for (QCheckBox *c : tela.Raiz()->findChildren<QCheckBox *>())
        if (c->objectName().startsWith(QLatin1String("ch"), Qt::CaseInsensitive) &&
            !c->objectName().startsWith(QLatin1String("Check"), Qt::CaseInsensitive) &&
            c->objectName().compare(QLatin1String("chBDBAL302"), Qt::CaseInsensitive) != 0)
            c->setChecked(false);
    tela.SincronizaArquivos();

    QStringList consultas = TBalanceteDespesa::SqlMovimentos(motor.FILTRO_EMPRESAS.isEmpty() ? empresas : motor.FILTRO_EMPRESAS);
    std::vector<double> arquivo, busca;
    for (int i = 0; i < pares; ++i) {
        arquivo.push_back(mede([&] {
            try {
                tela.Gerar();
            } catch (const EAbort &) {
            }
        }));
        consultas = TBalanceteDespesa::SqlMovimentos(motor.FILTRO_EMPRESAS);
        consultas.prepend(TBalanceteDespesa::SqlDotacoes(motor.FILTRO_EMPRESAS));
        busca.push_back(mede([&] {
            long long chars = 0;
            for (const QString &sql : consultas) {
                fb::Statement st(dm->Conexao, sql);
                if (sql.contains(QLatin1String(":INI")))
                    st.setParam(QStringLiteral("INI"), QDate(2026, 3, 1));
                if (sql.contains(QLatin1String(":FIM")))
                    st.setParam(QStringLiteral("FIM"), QDate(2026, 3, 31));
                st.execute();
                while (st.next())
                    for (int c = 0; c < st.columnCount(); ++c)
                        chars += st.value(c).toString().size();
            }
            if (chars < 0)
                std::printf("?");
        }));
    }
    int linhas = 0;
    for (motor.CdsLista.First(); !motor.CdsLista.Eof(); motor.CdsLista.Next())
        if (motor.CdsLista.FieldByName(QStringLiteral("NOME")).AsString().startsWith(QLatin1String("BD")))
            linhas = motor.CdsLista.FieldByName(QStringLiteral("LINHAS")).AsInteger();
    std::printf("BD202603.BAL: %d linhas\n", linhas);
    imprime("BD.BAL", "execução (BD.BAL)", arquivo, "busca das linhas", busca);
    dm->Conexao.close();
    return 0;
}
