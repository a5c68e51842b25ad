// demodb: builds the demonstration database of one exercise year, where the system looks
// for it in local mode (<pasta>/ARQ<ano>/KELVRO<ano>.FDB), from the schema scripts (what a
// municipality's database has, then the demo's additions: the suite's own keys), and fills it
// with the demo municipality. It also installs the court's code lists where the
// program looks for them in local mode: the table-definition folder <pasta>/TABDEF (each list
// with its text twin) and the extra-budget relation's own copy in <pasta>/ARQ<ano>.
//
//   demodb --pasta DIR --ano 2026 [--escala N] [--schema DIR] [--acrescimos DIR] [--substituir]
//
// Exit codes: 0 done, 1 the database exists (and --substituir was not given), 2 wrong
// arguments or a failure while building.
#include "ClientDataSet.h"
#include "DadosDemo.h"
#include "ListasTCE.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

void GravaListaDemo(const QString &arquivo, const QList<QPair<QString, QString>> &linhas, bool comTexto)
{
    ClientDataSet cds;
    GravaListaDeLinhas(cds, arquivo, {linhas.begin(), linhas.end()});
    if (comTexto)
        GravaTextoLista(cds, ArquivoTextoLista(arquivo));
}

void GravaListasDemo(const QString &pasta, int ano)
{
    const QDir raiz(pasta);
    const QString tabdef = raiz.absoluteFilePath(QStringLiteral("TABDEF"));
    const QString dados = raiz.absoluteFilePath(QStringLiteral("ARQ%1").arg(ano));
    const auto extra = demo::ListaExtraOrcamentaria(ano);
    GravaListaDemo(QDir(tabdef).filePath(NomeArquivoLista(kListaExtraOrc)), extra, true);
    GravaListaDemo(QDir(tabdef).filePath(NomeArquivoLista(kListaFonteRecurso)), demo::ListaFonteRecurso(), true);
    GravaListaDemo(QDir(dados).filePath(NomeArquivoLista(kListaExtraOrc)), extra, false);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demodb"));
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria a base de dados de demonstração KELVRO<ano>.FDB a partir dos scripts do esquema."));
    parser.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta dos dados; a base fica em <pasta>/ARQ<ano>/."),
                                   QStringLiteral("pasta"));
    const QCommandLineOption ano(QStringLiteral("ano"), QStringLiteral("Ano do exercício (quatro dígitos)."), QStringLiteral("ano"));
    const QCommandLineOption escala(QStringLiteral("escala"), QStringLiteral("Fator de escala: 1 pequeno, 200 para medições (padrão 1)."),
                                    QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Pasta dos scripts *.sql do esquema."), QStringLiteral("pasta"),
                                    QStringLiteral(PRALM_SCHEMA_DIR));
    const QCommandLineOption acrescimos(QStringLiteral("acrescimos"),
                                        QStringLiteral("Pasta dos scripts *.sql dos acréscimos da demonstração, rodados depois do esquema."),
                                        QStringLiteral("pasta"), QStringLiteral(PRALM_SCHEMA_DEMO_DIR));
    const QCommandLineOption substituir(QStringLiteral("substituir"), QStringLiteral("Apaga a base existente antes de criar a nova."));
    parser.addOptions({pasta, ano, escala, schema, acrescimos, substituir});
    parser.process(app);

    bool anoOk = false, escalaOk = false;
    const int valorAno = parser.value(ano).toInt(&anoOk);
    const int valorEscala = parser.value(escala).toInt(&escalaOk);
    if (!parser.isSet(pasta) || !anoOk || parser.value(ano).size() != 4 || !escalaOk || valorEscala < 1) {
        err << "Uso: demodb --pasta DIR --ano AAAA [--escala N] [--schema DIR] [--acrescimos DIR] [--substituir]\n";
        return 2;
    }

    // The database belongs to the system's own user, as the suite's databases do, so that
    // the program's connection has every right on it.
    fb::ConnectionParams params;
    params.user = QStringLiteral("JORCMAANQI1");
    params.password = QStringLiteral("kvot");
    params.location = QDir(parser.value(pasta)).absoluteFilePath(QStringLiteral("ARQ%1/KELVRO%1.FDB").arg(valorAno));
    params.location = QDir::toNativeSeparators(params.location);

    try {
        if (QFileInfo::exists(params.location)) {
            if (!parser.isSet(substituir)) {
                err << "A base de dados " << params.location << " já existe. Use --substituir para recriá-la.\n";
                return 1;
            }
            fb::Connection::dropDatabase(params);
        }

        QElapsedTimer relogio;
        relogio.start();
        auto conn = demo::CriaBaseDeScripts(params, parser.value(schema), parser.value(acrescimos));
        const qint64 esquema = relogio.elapsed();
        demo::GeraBaseDemo(*conn, valorAno, valorEscala);
        GravaListasDemo(parser.value(pasta), valorAno);
        const qint64 total = relogio.elapsed();

        out << "Base de dados criada: " << params.location << "\n";
        out << "Município de " << demo::NomeMunicipio() << ", exercício " << valorAno << ", escala " << valorEscala << "\n\n";
        qlonglong linhas = 0;
        for (const auto &[tabela, n] : demo::ContaLinhas(*conn)) {
            out << QStringLiteral("  %1 %2\n").arg(tabela, -24).arg(n, 8);
            linhas += n;
        }
        out << QStringLiteral("  %1 %2\n").arg(QStringLiteral("Total"), -24).arg(linhas, 8);
        out << QStringLiteral("\nTempo: esquema %1 s, dados %2 s\n").arg(esquema / 1000.0, 0, 'f', 1).arg((total - esquema) / 1000.0, 0, 'f', 1);
        return 0;
    } catch (const fb::DatabaseError &e) {
        err << "Erro ao criar a base de dados: " << e.message() << "\n";
    } catch (const std::exception &e) {
        err << "Erro ao criar a base de dados: " << e.what() << "\n";
    }
    return 2;
}
