// demodb: builds the demonstration database of one exercise year, where the system looks
// for it in local mode (<pasta>/ARQ<ano>/KELVRO<ano>.FDB), from the schema scripts (what a
// municipality's database has, then the demo's additions: the suite's own keys), and fills it
// with the demo municipality. It also installs the court's code lists where the
// program looks for them in local mode: the table-definition folder <pasta>/TABDEF (each list
// with its text twin) and the extra-budget relation's own copy in <pasta>/ARQ<ano>.
//
//   demodb --pasta DIR --ano 2026 [--escala N] [--schema DIR] [--acrescimos DIR] [--substituir]
//
// The database is built as KELVRO<ano>.FDB.parcial and takes its name when whole, so an
// interrupted or failed build leaves none under the name the program opens, and nothing under
// the other. One build at a time in a folder: a second build of the same database while one
// is going is refused, naming the computer and process of the first (the lock
// KELVRO<ano>.FDB.LCK beside the database).
// Ctrl+C, SIGTERM and SIGHUP stop the build at the engine's next safe point (the statement
// running is cancelled and undone): nothing is left under either name, and the next build
// starts as if there had been none.
// Exit codes: 0 done, 1 not built because the database exists (and --substituir was not given),
// another build of it is going or the engine did not answer in its wait (stuck on its shared
// files), 2 wrong arguments (a missing, unknown, repeated or empty
// option, an argument more, a year that is not four digits from 1900 to 2099, a scale outside 1
// to 10000) or a build that failed or was interrupted.
#include "ArgumentosFerramenta.h"
#include "ClientDataSet.h"
#include "DadosDemo.h"
#include "FbEngine.h"
#include "ListasTCE.h"
#include "SinaisFerramenta.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// Beyond it the demo's amounts and counts no longer fit their types (and the build would take
// days); the largest scale measured is 1000.
constexpr int kEscalaMaxima = 10000;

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
    InterceptaSinais();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demodb"));
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria a base de dados de demonstração KELVRO<ano>.FDB a partir dos scripts do esquema."));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta dos dados; a base fica em <pasta>/ARQ<ano>/."),
                                   QStringLiteral("pasta"));
    const QCommandLineOption ano(QStringLiteral("ano"),
                                 QStringLiteral("Ano do exercício (quatro algarismos, de %1 a %2).").arg(demo::kPrimeiroAnoDemo).arg(demo::kUltimoAnoDemo),
                                 QStringLiteral("ano"));
    const QCommandLineOption escala(QStringLiteral("escala"),
                                    QStringLiteral("Fator de escala de 1 a %1: 1 pequeno, 200 para medições (padrão 1).").arg(kEscalaMaxima),
                                    QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Pasta dos scripts *.sql do esquema."), QStringLiteral("pasta"),
                                    QStringLiteral(PRALM_SCHEMA_DIR));
    const QCommandLineOption acrescimos(QStringLiteral("acrescimos"),
                                        QStringLiteral("Pasta dos scripts *.sql dos acréscimos da demonstração, rodados depois do esquema."),
                                        QStringLiteral("pasta"), QStringLiteral(PRALM_SCHEMA_DEMO_DIR));
    const QCommandLineOption substituir(QStringLiteral("substituir"), QStringLiteral("Apaga a base existente antes de criar a nova."));
    const char *uso = "Uso: demodb --pasta DIR --ano AAAA [--escala N] [--schema DIR] [--acrescimos DIR] [--substituir]";
    if (const QString erro = LeArgumentos(parser, {pasta, ano, escala, schema, acrescimos, substituir}, app.arguments());
        !erro.isEmpty())
        return UsoInvalido(erro, uso);

    bool escalaOk = false;
    const int valorAno = parser.value(ano).toInt();
    const int valorEscala = parser.value(escala).toInt(&escalaOk);
    if (!parser.isSet(pasta) || !parser.isSet(ano))
        return UsoInvalido(QStringLiteral("Faltam opções: --pasta e --ano são obrigatórias."), uso);
    // Digits only: the number reader would also take "+999", " 999" or "-999".
    static const QRegularExpression quatroAlgarismos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroAlgarismos.match(parser.value(ano)).hasMatch() || valorAno < demo::kPrimeiroAnoDemo || valorAno > demo::kUltimoAnoDemo)
        return UsoInvalido(QStringLiteral("Ano inválido: \"%1\" (quatro algarismos, de %2 a %3).")
                               .arg(parser.value(ano))
                               .arg(demo::kPrimeiroAnoDemo)
                               .arg(demo::kUltimoAnoDemo),
                           uso);
    if (!escalaOk || valorEscala < 1 || valorEscala > kEscalaMaxima)
        return UsoInvalido(QStringLiteral("Escala inválida: \"%1\" (um número inteiro de 1 a %2).").arg(parser.value(escala)).arg(kEscalaMaxima),
                           uso);

    // The database belongs to the system's own user, as the suite's databases do, so that
    // the program's connection has every right on it.
    fb::ConnectionParams params;
    params.user = QStringLiteral("JORCMAANQI1");
    params.password = QStringLiteral("kvot");
    const QString pastaAno = QDir(parser.value(pasta)).absoluteFilePath(QStringLiteral("ARQ%1").arg(valorAno));
    params.location = QDir::toNativeSeparators(QDir(pastaAno).filePath(QStringLiteral("KELVRO%1.FDB").arg(valorAno)));
    // Built under another name and moved in place when whole: an interrupted build leaves no
    // database under the name the program opens (nor one that the next build takes for made).
    fb::ConnectionParams emConstrucao = params;
    emConstrucao.location = params.location + QStringLiteral(".parcial");

    AtendeSinaisNaEsperaDoMotor(2, [&](int sinal) {
        err << "A criação da base de dados não foi concluída: " << InterrompidaPor(sinal) << ". Nenhuma base foi gravada em "
            << params.location << ".\n" << Qt::flush;
    });
    auto interrompida = [&] {
        err << "A criação da base de dados não foi concluída: " << InterrompidaPor(SinalRecebido()) << ". Nenhuma base foi gravada em "
            << params.location << ".\n";
        return 2;
    };
    try {
        if (SinalRecebido())
            return interrompida();
        if (!QDir().mkpath(pastaAno))
            throw std::runtime_error(QStringLiteral("não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(pastaAno)).toStdString());
        // Two builds of one database at once would each take the other's file under
        // construction for one an interrupted build left: the second would delete the first's,
        // and the first put the second's, half-built, in place. The lock is held until the
        // database is in place or its file under construction is gone.
        const QString arquivoTrava = params.location + QStringLiteral(".LCK");
        QLockFile trava(arquivoTrava);
        // However long the first build takes; a lock of a program gone from this computer does
        // not hold the folder.
        trava.setStaleLockTime(0);
        if (!trava.tryLock(0)) {
            qint64 processo = 0;
            QString computador, programa;
            if (trava.error() == QLockFile::LockFailedError && trava.getLockInfo(&processo, &computador, &programa))
                err << QStringLiteral("Outra criação da base de dados %1 está em andamento (computador %2, processo %3). Aguarde o fim dela "
                                      "ou use outra pasta.\n")
                           .arg(params.location, computador.isEmpty() ? QStringLiteral("?") : computador)
                           .arg(processo);
            else
                err << QStringLiteral("Não foi possível reservar a base de dados %1 para a criação: %2.\n")
                           .arg(params.location,
                                trava.error() == QLockFile::PermissionError
                                    ? QStringLiteral("sem permissão de gravação na pasta")
                                    : QStringLiteral("o arquivo %1 existe e não pôde ser lido; se nenhuma criação estiver em andamento, "
                                                     "apague-o")
                                          .arg(QDir::toNativeSeparators(arquivoTrava)));
            return 1;
        }
        // An end inside the engine (a signal while it is waited for, an engine that does not
        // answer) leaves neither the database under construction nor the lock.
        fb::setEngineEndCleanup([arquivos = QStringList{emConstrucao.location, arquivoTrava}] {
            for (const QString &a : arquivos)
                QFile::remove(a);
        });
        if (QFileInfo::exists(params.location) && !parser.isSet(substituir)) {
            err << "A base de dados " << params.location << " já existe. Use --substituir para recriá-la.\n";
            return 1;
        }
        // What an interrupted build left.
        if (QFileInfo::exists(emConstrucao.location) && !QFile::remove(emConstrucao.location))
            throw std::runtime_error(QStringLiteral("não foi possível apagar a base incompleta %1 de uma criação interrompida")
                                         .arg(emConstrucao.location)
                                         .toStdString());

        QElapsedTimer relogio;
        relogio.start();
        // A build that fails or is interrupted leaves nothing behind; the connection goes first.
        struct ApagaIncompleta {
            QString arquivo;
            bool inteira = false;
            ~ApagaIncompleta()
            {
                if (!inteira)
                    QFile::remove(arquivo);
            }
        } incompleta{emConstrucao.location};
        qint64 esquema = 0;
        QList<QPair<QString, qlonglong>> contagem;
        {
            auto conn = demo::CriaBaseDeScripts(emConstrucao, parser.value(schema), parser.value(acrescimos));
            esquema = relogio.elapsed();
            {
                // A signal from here on cancels the statement running; the build then stops.
                CancelamentoPorSinal cancela([&conn] { conn->cancelOperation(); });
                if (SinalRecebido())
                    return interrompida();
                demo::GeraBaseDemo(*conn, valorAno, valorEscala);
                GravaListasDemo(parser.value(pasta), valorAno);
                contagem = demo::ContaLinhas(*conn);
            }
            if (SinalRecebido())
                return interrompida();
            conn->close();
        }
        // The last moment a signal stops the build: once the database has its name, it is made.
        if (SinalRecebido())
            return interrompida();
        if (QFileInfo::exists(params.location))
            fb::Connection::dropDatabase(params);
        if (!QFile::rename(emConstrucao.location, params.location))
            throw std::runtime_error(QStringLiteral("não foi possível mover %1 para %2").arg(emConstrucao.location, params.location).toStdString());
        incompleta.inteira = true;
        const qint64 total = relogio.elapsed();

        out << "Base de dados criada: " << params.location << "\n";
        out << "Município de " << demo::NomeMunicipio() << ", exercício " << valorAno << ", escala " << valorEscala << "\n\n";
        qlonglong linhas = 0;
        for (const auto &[tabela, n] : contagem) {
            out << QStringLiteral("  %1 %2\n").arg(tabela, -24).arg(n, 8);
            linhas += n;
        }
        out << QStringLiteral("  %1 %2\n").arg(QStringLiteral("Total"), -24).arg(linhas, 8);
        out << QStringLiteral("\nTempo: esquema %1 s, dados %2 s\n").arg(esquema / 1000.0, 0, 'f', 1).arg((total - esquema) / 1000.0, 0, 'f', 1);
        return 0;
    } catch (const std::exception &e) {
        // The engine's own words for the statement a signal cancelled are not the reason.
        if (SinalRecebido())
            return interrompida();
        const auto *banco = dynamic_cast<const fb::DatabaseError *>(&e);
        err << "Erro ao criar a base de dados: " << (banco ? banco->message() : QString::fromStdString(e.what())) << "\n";
    }
    return 2;
}
