// bench_geracao [escala]: builds a demo database of that scale in a temporary folder and prints
//  - fetch: every row of DESLIQ_ITEM read through the Firebird layer alone;
//  - skeleton: the same rows written as a SIM file through the writer machinery (gate, query in
//    the client dataset, formatted fields, one flushed line per record, progress), without and
//    with a screen that is shown and repainted;
//  - the BAS group of January generated as the screen would;
//  - time per 100,000 lines, the ratios, and the peak memory of the process.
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
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

const QString kSql = QStringLiteral(
    "SELECT PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL FROM DESLIQ_ITEM ORDER BY PKEMP, NUMLIQ, ITEM");

double segundos(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// Reads every value of the query, as a writer would, and returns the seconds it took.
double soBusca(long long &linhas)
{
    QElapsedTimer t;
    t.start();
    fb::Statement st(dm->Conexao, kSql);
    st.execute();
    linhas = 0;
    long long chars = 0;
    while (st.next()) {
        for (int i = 0; i < st.columnCount(); ++i)
            chars += st.value(i).toString().size();
        ++linhas;
    }
    return chars >= 0 ? segundos(t) : 0;
}

double escreveEsqueleto(TDM_GerarArquivos &motor, const QString &pasta, long long &linhas)
{
    MotorTeste m(motor);
    m.Prepara(pasta, QStringLiteral("202601"));
    motor._ComboResponsavel = QStringLiteral("PR - Prefeitura");
    motor._ComboTipoEnvio = QStringLiteral("X - Padrão");
    QElapsedTimer t;
    t.start();
    if (!m.VerificaArquivo(QStringLiteral("603"), QStringLiteral("IF.DCD"), {"PR", "CA", "UG"}, {"O", "M", "E", "A"},
                           QStringLiteral("ITENS DAS NOTAS FISCAIS")))
        return -1;
    linhas = 0;
    m.EscreveArquivo(kSql, [&] {
        m.GravaCampos({CampoTexto(QStringLiteral("603"), 3), CampoTexto(QStringLiteral("141"), 3), QStringLiteral("202600"),
                       m.Campo("PKEMP"), m.Campo("NUMLIQ"), m.Campo("ITEM"), CampoTexto(m.Campo("DESCR"), 255),
                       CampoTexto(m.Campo("UND"), 6), ValorComPonto(m.Valor("QTD"), 4),
                       CampoTexto(m.Campo("CADPRO"), 20), ValorComPonto(m.Valor("VLUNIT"), 4),
                       ValorComPonto(m.Valor("VLTOTAL"), 2)});
        ++linhas;
    });
    return segundos(t);
}

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int escala = argc > 1 ? std::atoi(argv[1]) : 1000;
    Messenger::defineApresentador([](const PedidoMensagem &) { return int(mrOk); });

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    {
        fb::ConnectionParams p;
        p.location = arquivo;
        p.user = QStringLiteral("JORCMAANQI1");
        p.password = QStringLiteral("kvot");
        auto conn = demo::CriaBaseDeScripts(p, QStringLiteral(PRALM_SOURCE_DIR "/db/schema"));
        demo::GeraBaseDemo(*conn, 2026, escala);
    }
    DefineDiretorioExe(dir.path());
    TIniFile ini(dir.filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2026"));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), dir.path() + QLatin1Char('/'));
    Tdm modulo;
    dm = &modulo;
    dm->CdsCliente.Open();

    long long linhasBusca = 0, linhasSemTela = 0, linhasComTela = 0;
    double busca = 1e9, semTela = 1e9, comTela = 1e9;
    for (int i = 0; i < 3; ++i)
        busca = std::min(busca, soBusca(linhasBusca));
    double abre = 1e9, percorre = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        dm->cdsAux.Close();
        dm->cdsAux.SetCommandText(kSql);
        dm->cdsAux.Open();
        abre = std::min(abre, segundos(t));
        t.restart();
        long long n = 0;
        for (dm->cdsAux.First(); !dm->cdsAux.Eof(); dm->cdsAux.Next())
            for (const char *c : {"PKEMP", "NUMLIQ", "ITEM", "DESCR", "UND", "QTD", "CADPRO", "VLUNIT", "VLTOTAL"})
                n += dm->cdsAux.FieldByName(QLatin1String(c)).AsString().size();
        percorre = std::min(percorre, segundos(t));
    }
    std::printf("conjunto de dados: abrir %.3f s, percorrer lendo os campos %.3f s\n", abre, percorre);
    {
        TDM_GerarArquivos motor;
        TelaSemJanela tela(motor);
        for (int i = 0; i < 5; ++i)
            semTela = std::min(semTela, escreveEsqueleto(motor, dir.path() + QStringLiteral("/"), linhasSemTela));
    }
    {
        // The same on the generation screen itself, shown, repainting as it does during a run.
        TfrmGeraArquivoTXT form;
        form.resize(1366, 768);
        form.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 5; ++i)
            comTela = std::min(comTela, escreveEsqueleto(form.Motor(), dir.path() + QStringLiteral("/"), linhasComTela));
    }

    // The BAS group of January, as the screen runs it.
    TDM_GerarArquivos motor;
    TelaSemJanela tela(motor);
    tela.Edit(QStringLiteral("EdCaminho"))->setText(dir.path() + QStringLiteral("/saida/"));
    QDir().mkpath(dir.path() + QStringLiteral("/saida"));
    tela.Edit(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("141"));
    tela.Edit(QStringLiteral("EdEmpresa"))->setText(QStringLiteral("1"));
    tela.EscolheItem(QStringLiteral("ComboResponsavel"), QStringLiteral("PR"));
    tela.EscolheMes(QStringLiteral("01"));
    for (const char *g : GruposSIM())
        tela.Caixa(QString::fromLatin1(g))->setChecked(qstrcmp(g, "CheckBAS") == 0);
    tela.SincronizaArquivos();
    QElapsedTimer t;
    t.start();
    try {
        tela.Gerar();
    } catch (const EAbort &) {
    }
    const double bas = segundos(t);
    long long linhasBas = 0;
    for (motor.CdsLista.First(); !motor.CdsLista.Eof(); motor.CdsLista.Next())
        linhasBas += motor.CdsLista.FieldByName(QStringLiteral("LINHAS")).AsInteger();

    auto por100k = [](double s, long long n) { return n > 0 ? s * 100000.0 / double(n) : 0.0; };
    std::printf("escala %d, DESLIQ_ITEM %lld linhas\n", escala, linhasBusca);
    std::printf("busca pela camada Firebird:        %.3f s  (%.3f s por 100.000 linhas)\n", busca, por100k(busca, linhasBusca));
    std::printf("esqueleto de escrita, sem tela:    %.3f s  (%.3f s por 100.000 linhas), razão %.2f\n", semTela,
                por100k(semTela, linhasSemTela), semTela / busca);
    std::printf("esqueleto de escrita, com tela:    %.3f s  (%.3f s por 100.000 linhas), custo da tela %.1f%%\n", comTela,
                por100k(comTela, linhasComTela), (comTela / semTela - 1.0) * 100.0);
    std::printf("grupo BAS de janeiro:              %.3f s, %lld linhas em %d arquivos\n", bas, linhasBas,
                motor.CdsLista.RecordCount());
    std::printf("pico de memória:                   %ld MB\n", picoMemoriaKb() / 1024);
    dm->Conexao.close();
    return 0;
}
