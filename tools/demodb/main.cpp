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
// the other; the code lists are written under temporary names and take theirs with it. One
// build at a time in a folder: a second build of the same database while one is going is
// refused, naming the computer, process, program and user of the first (the lock
// KELVRO<ano>.FDB.LCK beside the database, the lock of the system's runs with their rules).
// Ctrl+C, SIGTERM and SIGHUP stop the build at the engine's next safe point (the statement
// running is cancelled and undone): nothing is left under either name, the code lists are as
// they were, and the next build starts as if there had been none. A signal that comes once the
// database is put in place finds the build done, which is said.
// Exit codes: 0 done, 1 not built because the database exists (and --substituir was not given),
// another build of it is going, its lock could not be taken (the cause is said: "disco cheio")
// or the engine did not answer in its wait (stuck on its shared files), 2 wrong arguments (a
// missing, unknown, repeated or empty option, an argument more, a year that is not four digits
// from 1900 to 2099, a scale outside 1 to 10000, a number with anything but digits) or a build
// that failed or was interrupted.
#include "ArgumentosFerramenta.h"
#include "ArquivoInteiro.h"
#include "PastaSegura.h"
#include "ClientDataSet.h"
#include "DadosDemo.h"
#include "FbEngine.h"
#include "ListasTCE.h"
#include "SinaisFerramenta.h"
#include "TravaPasta.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <stdio.h>

namespace {

// Beyond it the demo's amounts and counts no longer fit their types (and the build would take
// days); the largest scale measured is 1000.
constexpr int kEscalaMaxima = 10000;

// A code list file written under a temporary name, to take its own with the database.
struct ArquivoPronto {
    QString temporario, arquivo;
};

// The demo's code lists, written whole beside their places; removed when not put in place.
class ListasDemo {
public:
    ListasDemo(const QString &pasta, int ano)
    {
        const QDir raiz(pasta);
        const QString tabdef = raiz.absoluteFilePath(QStringLiteral("TABDEF"));
        const QString dados = raiz.absoluteFilePath(QStringLiteral("ARQ%1").arg(ano));
        const auto extra = demo::ListaExtraOrcamentaria(ano);
        Grava(QDir(tabdef).filePath(NomeArquivoLista(kListaExtraOrc)), extra, true);
        Grava(QDir(tabdef).filePath(NomeArquivoLista(kListaFonteRecurso)), demo::ListaFonteRecurso(), true);
        Grava(QDir(dados).filePath(NomeArquivoLista(kListaExtraOrc)), extra, false);
    }
    ~ListasDemo()
    {
        for (const ArquivoPronto &a : arquivos_)
            QFile::remove(a.temporario);
    }
    ListasDemo(const ListasDemo &) = delete;
    ListasDemo &operator=(const ListasDemo &) = delete;

    QStringList Temporarios() const
    {
        QStringList nomes;
        for (const ArquivoPronto &a : arquivos_)
            nomes << a.temporario;
        return nomes;
    }

    // Each takes its name, in place of the one there.
    void PoeNoLugar()
    {
        for (const ArquivoPronto &a : arquivos_)
            if (::rename(QFile::encodeName(a.temporario).constData(), QFile::encodeName(a.arquivo).constData()) != 0)
                throw std::runtime_error(QStringLiteral("não foi possível mover %1 para %2: %3")
                                             .arg(a.temporario, a.arquivo, CausaErroArquivo(std::error_code(errno, std::generic_category())))
                                             .toStdString());
        arquivos_.clear();
    }

private:
    void Grava(const QString &arquivo, const QList<QPair<QString, QString>> &linhas, bool comTexto)
    {
        ClientDataSet cds;
        const QString temporario = arquivo + QStringLiteral(".parcial");
        arquivos_.push_back({temporario, arquivo});
        GravaListaDeLinhas(cds, temporario, {linhas.begin(), linhas.end()});
        if (comTexto) {
            const QString texto = ArquivoTextoLista(arquivo);
            arquivos_.push_back({texto + QStringLiteral(".parcial"), texto});
            GravaTextoLista(cds, arquivos_.back().temporario);
        }
    }

    std::vector<ArquivoPronto> arquivos_;
};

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

    if (!parser.isSet(pasta) || !parser.isSet(ano))
        return UsoInvalido(QStringLiteral("Faltam opções: --pasta e --ano são obrigatórias."), uso);
    int valorAno = 0;
    int valorEscala = 0;
    if (!LeNumeroDaOpcao(parser.value(ano), demo::kPrimeiroAnoDemo, demo::kUltimoAnoDemo, &valorAno))
        return UsoInvalido(QStringLiteral("Ano inválido: \"%1\" (quatro algarismos, de %2 a %3).")
                               .arg(parser.value(ano))
                               .arg(demo::kPrimeiroAnoDemo)
                               .arg(demo::kUltimoAnoDemo),
                           uso);
    if (!LeNumeroDaOpcao(parser.value(escala), 1, kEscalaMaxima, &valorEscala))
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
        // Whatever the umask, the year's folder is nobody else's to write (but its group's, in a
        // folder a group shares), and it is not made through another user's link.
        CriaPastas(pastaAno);
        // Two builds of one database at once would each take the other's file under
        // construction for one an interrupted build left: the second would delete the first's,
        // and the first put the second's, half-built, in place. The lock is held until the
        // database is in place or its file under construction is gone.
        // The lock of the system's runs, with their rules: a lock of a program gone from this
        // computer, or one that names nobody and nobody holds, is taken over; one of another
        // computer holds however old it is, and its refusal names the file to delete.
        const QString nomeBase = QFileInfo(params.location).fileName();
        PastaReservada reserva = ReservaPastaDaGeracao(
            pastaAno, nomeBase + QStringLiteral(".LCK"),
            {QStringLiteral("está em andamento na pasta"), QStringLiteral(" ou use outra pasta."), false,
             QStringLiteral("criação da base de dados %1").arg(nomeBase), QStringLiteral("criação")});
        if (!reserva.trava) {
            err << reserva.recusa << "\n";
            return 1;
        }
        const std::unique_ptr<TravaPasta> trava = std::move(reserva.trava);
        if (!reserva.aviso.isEmpty())
            err << reserva.aviso << "\n";
        // An end inside the engine (a signal while it is waited for, an engine that does not
        // answer) leaves neither the database under construction nor the lock.
        const QStringList deixadosPelaCriacao{emConstrucao.location, QDir(pastaAno).filePath(nomeBase + QStringLiteral(".LCK"))};
        auto apagaNoFimDentroDoMotor = [](const QStringList &arquivos) {
            fb::setEngineEndCleanup([arquivos] {
                for (const QString &a : arquivos)
                    QFile::remove(a);
            });
        };
        apagaNoFimDentroDoMotor(deixadosPelaCriacao);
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
            // A signal from here on cancels the statement running, the schema's included; the
            // build then stops. The connection is told once the database exists, and forgotten
            // before it goes.
            struct Alvo {
                std::mutex mutex;
                fb::Connection *conexao = nullptr;
                void define(fb::Connection *c)
                {
                    const std::lock_guard<std::mutex> trava(mutex);
                    conexao = c;
                }
            } alvo;
            CancelamentoPorSinal cancela([&alvo] {
                const std::lock_guard<std::mutex> trava(alvo.mutex);
                if (alvo.conexao)
                    alvo.conexao->cancelOperation();
            });
            if (SinalRecebido())
                return interrompida();
            auto conn = demo::CriaBaseDeScripts(emConstrucao, parser.value(schema), parser.value(acrescimos),
                                                [&alvo](fb::Connection *c) { alvo.define(c); });
            const auto esquecida = qScopeGuard([&alvo] { alvo.define(nullptr); });
            esquema = relogio.elapsed();
            if (SinalRecebido())
                return interrompida();
            demo::GeraBaseDemo(*conn, valorAno, valorEscala);
            contagem = demo::ContaLinhas(*conn);
            alvo.define(nullptr);
            if (SinalRecebido())
                return interrompida();
            conn->close();
        }
        // The code lists, whole, to be put in place with the database: a build stopped before
        // leaves the lists that were there.
        ListasDemo listas(parser.value(pasta), valorAno);
        // Dropping the database this one replaces waits on the engine as well.
        apagaNoFimDentroDoMotor(deixadosPelaCriacao + listas.Temporarios());
        // The last moment a signal stops the build: once the database has its name, it is made.
        if (SinalRecebido())
            return interrompida();
        if (QFileInfo::exists(params.location))
            fb::Connection::dropDatabase(params);
        if (!QFile::rename(emConstrucao.location, params.location))
            throw std::runtime_error(QStringLiteral("não foi possível mover %1 para %2").arg(emConstrucao.location, params.location).toStdString());
        incompleta.inteira = true;
        listas.PoeNoLugar();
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
        // A signal from the moment the database is put in place finds the build done.
        if (SinalRecebido())
            err << "Um sinal de término chegou com a base de dados já no lugar: a criação foi concluída.\n";
        return 0;
    } catch (const std::exception &e) {
        // The engine's own words for the statement a signal cancelled are not the reason.
        if (SinalRecebido())
            return interrompida();
        const auto *banco = dynamic_cast<const fb::DatabaseError *>(&e);
        if (banco && banco->diskFull())
            err << "Erro ao criar a base de dados: disco cheio (a base não coube na pasta "
                << QDir::toNativeSeparators(pastaAno) << ").\n";
        else
            err << "Erro ao criar a base de dados: " << (banco ? banco->message() : QString::fromStdString(e.what())) << "\n";
    }
    return 2;
}
