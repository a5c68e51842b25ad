// gerasim: one generation run without a display. It fills the engine's screen record with
// controls that are never shown, ticks what the arguments say and presses "Gerar Arquivos" as
// the screen does; message boxes are printed and answered with their default button.
//
//   gerasim --config DIR --pasta DIR --mes MM --responsavel PR|CA|UG --entidade N --municipio NNN
//           [--envio X|O|M|E|A] [--balancete C|P|G] [--sem-consolidar] [--grupos BAS,ORC,...]
//           [--pdf DIR]
//
// The exit code tells a script how the run ended (see kCodigos). Ctrl+C, SIGTERM and SIGHUP,
// whenever they come, end the run as interrupted (exit code 1): before the run nothing is
// written; during it the file being written is finished and the run stops as "Cancelar" stops
// it; the reports are printed under temporary names and put in place together at the end, so
// the report folder keeps its earlier reports unless this run's whole set took their place. No
// lock is left.
#include "Abort.h"
#include "ArgumentosFerramenta.h"
#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "FbEngine.h"
#include "Messenger.h"
#include "PastaSegura.h"
#include "SinaisFerramenta.h"
#include "SqlQuery.h"
#include "TelaGeracao.h"
#include "TelaSemJanela.h"
#include "TravaPasta.h"
#include "funcoes.h"
#include "uDM_GerarArquivos.h"
#include "uAppException.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

enum Saida {
    kConcluida = 0,     // the run ended without findings
    kInterrompida = 1,  // the run did not end: refused, cancelled, interrupted or failed
    kArgumentos = kArgumentosInvalidos,  // wrong arguments
    kComAchados = 3,    // the run ended and logged findings
};

const char *kCodigos = "Código de saída: 0 geração concluída sem erros; 3 geração concluída com erros "
                       "registrados no log; 1 geração não concluída (recusada, cancelada, com falha, "
                       "interrompida por Ctrl+C, SIGTERM ou SIGHUP em qualquer momento, ou com a pasta de saída, "
                       "os arquivos de trabalho ou a pasta dos relatórios em uso por outra geração; o motivo vem "
                       "impresso; uma geração recusada ou interrompida antes de gravar os relatórios deixa os da "
                       "pasta como estavam) ou relatório PDF não gravado; 2 argumentos inválidos (opção que "
                       "falta, desconhecida, repetida ou sem valor, argumento a mais, mês, responsável, tipo de "
                       "envio, tipo de balancete, município ou grupo inválido, entidade que não está na base).";

// The last message box, printed before anything else is: a box whose words turn out to be why
// the run stopped is not printed, since the reason is (once).
QString caixaPendente;

void escreve(const QString &texto);

void imprimeCaixa()
{
    if (caixaPendente.isEmpty())
        return;
    const QString caixa = std::exchange(caixaPendente, QString());
    escreve(caixa);
}

void escreve(const QString &texto)
{
    imprimeCaixa();
    // The boxes break their lines with a carriage return, which a terminal or a log would
    // take for no break at all ("ocorreu...Erro:").
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fputs(linhas.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

const char *const kGrupos[] = {"CheckBAS", "CheckORC", "CheckBAL", "CheckDCR", "CheckLCO", "CheckOSC", "CheckDCD",
                               "CheckCRD", "CheckOUT", "CheckOSE", "CheckCPF", "CheckRPP", "CheckPAT", "CheckCTR"};

// The group names --grupos takes: BAS, ORC, ...
QStringList nomesGrupos()
{
    QStringList nomes;
    for (const char *g : kGrupos)
        nomes << QString::fromLatin1(g).mid(5);
    return nomes;
}

const char *const kUso = "Uso: gerasim --config DIR --pasta DIR --mes MM --entidade N --municipio NNN [opções]";

int argumentoInvalido(const QString &mensagem)
{
    std::fputs((mensagem + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return kArgumentos;
}

// Reports of two runs in one folder would mix (one run's cover letter beside the other's
// label): the folder is held from before the run until its reports are written.
const QString kTravaRelatorios = QStringLiteral("PRALM_RELATORIOS.LCK");

// The entity is one of the database's, as the screen's entity lookup offers them.
bool EntidadeCadastrada(qint64 codigo)
{
    SqlQuery q(dm->Conexao);
    q.SetSQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.Params().ParamByName(QStringLiteral("EMPRESA")).setValue(codigo);
    q.Open();
    return !q.IsEmpty();
}

// A report of the run, and how it is printed into a file.
struct Relatorio {
    QString arquivo;
    std::function<void(const QString &)> imprime;
};

// A report printed under a temporary name that is not to take its own, removed in the folder held.
void apagaParcial(const QString &temporario)
{
    ::unlink(PastaPresa::NoSistema(temporario).constData());
}

// The run's reports, printed under temporary names beside their own and put in place together
// at the end: a run stopped half-way (a signal) leaves the folder's earlier reports as they
// were, never some of this run's beside some of an earlier one's. A report that could not be
// printed is named with its cause, and an earlier report of its name goes, so that the folder
// never shows an earlier report as this run's. False when a report was not written.
bool gravaRelatorios(const QString &pasta, const std::vector<Relatorio> &relatorios)
{
    struct Impressao {
        const Relatorio *relatorio;
        QString temporario;  // empty when the report was not printed
    };
    std::vector<Impressao> impressos;
    QStringList gravados, falhas;
    for (const Relatorio &r : relatorios) {
        const QString temporario = QStringLiteral("%1.%2.parcial").arg(r.arquivo).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        try {
            r.imprime(temporario);
            impressos.push_back({&r, QFileInfo::exists(temporario) ? temporario : QString()});
        } catch (const ErroArquivo &e) {
            apagaParcial(temporario);
            impressos.push_back({&r, QString()});
            // A file the report reads (the cover letter's saved texts) may be the one refused:
            // its own message names it and what is in its place.
            falhas << (e.Caminho() == temporario
                           ? QStringLiteral("  O relatório %1 não foi gravado: %2.").arg(QDir::toNativeSeparators(r.arquivo), e.Causa())
                           : QStringLiteral("  O relatório %1 não foi gravado. %2").arg(QDir::toNativeSeparators(r.arquivo), QString::fromUtf8(e.what())));
        } catch (const std::exception &e) {
            apagaParcial(temporario);
            impressos.push_back({&r, QString()});
            falhas << QStringLiteral("  ") + MotivoExcecao(e);
        }
    }
    if (SinalRecebido()) {
        for (const Impressao &i : impressos)
            if (!i.temporario.isEmpty())
                apagaParcial(i.temporario);
        escreve(QStringLiteral("\nRelatórios não gravados: a geração foi %1; os relatórios da pasta %2 ficaram como estavam.")
                    .arg(InterrompidaPor(SinalRecebido()), QDir::toNativeSeparators(pasta)));
        return false;
    }
    for (const Impressao &i : impressos) {
        const QString &arquivo = i.relatorio->arquivo;
        try {
            if (i.temporario.isEmpty()) {
                ArquivoInteiro::Apaga(arquivo);
                continue;
            }
            std::error_code erro;
            std::filesystem::rename(std::filesystem::path(PastaPresa::NoSistema(i.temporario).toStdString()),
                                    std::filesystem::path(PastaPresa::NoSistema(arquivo).toStdString()), erro);
            if (erro) {
                apagaParcial(i.temporario);
                ArquivoInteiro::Apaga(arquivo);
                falhas << QStringLiteral("  O relatório %1 não foi gravado: %2.").arg(QDir::toNativeSeparators(arquivo), CausaErroArquivo(erro));
                continue;
            }
            gravados << QStringLiteral("  ") + QDir::toNativeSeparators(arquivo);
        } catch (const std::exception &e) {
            falhas << QStringLiteral("  ") + MotivoExcecao(e);
        }
    }
    if (!gravados.isEmpty()) {
        escreve(QStringLiteral("\nRelatórios:"));
        for (const QString &g : gravados)
            escreve(g);
    }
    if (!falhas.isEmpty()) {
        escreve(QStringLiteral("\nRelatórios não gravados:"));
        for (const QString &f : falhas)
            escreve(f);
    }
    return falhas.isEmpty();
}

const char *kEstados[] = {"Dados incorretos", "Com Sucesso", "Sendo Preenchido", "Nenhuma Informação",
                          "Advertência ou Não Gerado por este Módulo"};

// The files the run dealt with, then the number of those this module does not write yet.
void listaArquivos(ClientDataSet &lista)
{
    if (!lista.Active())
        return;
    escreve(QStringLiteral("\nArquivos:"));
    escreve(QStringLiteral("  %1 %2 %3 %4").arg(QStringLiteral("Nome"), -14).arg(QStringLiteral("Linhas"), 7)
                .arg(QStringLiteral("Tamanho"), -10).arg(QStringLiteral("Situação")));
    int naoGerados = 0;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const int estado = lista.FieldByName(QStringLiteral("STATUS")).AsInteger();
        if (estado == 4) {
            ++naoGerados;
            continue;
        }
        escreve(QStringLiteral("  %1 %2 %3 %4 - %5")
                    .arg(lista.FieldByName(QStringLiteral("NOME")).AsString(), -14)
                    .arg(lista.FieldByName(QStringLiteral("LINHAS")).AsInteger(), 7)
                    .arg(lista.FieldByName(QStringLiteral("TAMANHO")).AsString(), -10)
                    .arg(estado)
                    .arg(QString::fromUtf8(estado >= 0 && estado <= 4 ? kEstados[estado] : "?")));
    }
    if (naoGerados > 0)
        escreve(QStringLiteral("  e mais %1 %2 na situação 4 - %3").arg(naoGerados)
                    .arg(naoGerados > 1 ? QStringLiteral("arquivos") : QStringLiteral("arquivo"),
                         QString::fromUtf8(kEstados[4])));
}

void listaAchados(ClientDataSet &log)
{
    if (!log.Active())
        return;
    escreve(QStringLiteral("\nAchados: %1").arg(log.RecordCount()));
    for (log.First(); !log.Eof(); log.Next()) {
        auto c = [&](const char *n) { return log.FieldByName(QLatin1String(n)).AsString(); };
        escreve(QStringLiteral("  [%1] %2 | campo %3 %4: %5").arg(c("STATUS"), c("TIPO"), c("SEQ"), c("ID"), c("ERRO")));
        escreve(QStringLiteral("      valor: %1").arg(c("CORRIGIR")));
        escreve(QStringLiteral("      solução: %1").arg(c("SOLUCAO")));
    }
}

// --pdf among the arguments, before they are read.
bool PedeRelatorios(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    InterceptaSinais();
    AtendeSinaisNaEsperaDoMotor(kInterrompida, [](int sinal) {
        escreve(QStringLiteral("A geração não foi concluída: %1 enquanto esperava o motor do banco de dados.").arg(InterrompidaPor(sinal)));
    });
    // Nothing is shown. A run that prints no PDF draws no text either, so it takes the platform
    // that sets up no fonts (their set-up would cost more than a small month's files); the
    // reports need the real ones.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", PedeRelatorios(argc, argv) ? "offscreen" : "minimal");
    TAplicacao app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gera os arquivos do SIM sem tela.\n") + QString::fromUtf8(kCodigos));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Pasta com o Kelvro.ini."), QStringLiteral("pasta"));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta de saída."), QStringLiteral("pasta"));
    const QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês de referência (00 a 12)."), QStringLiteral("mm"));
    const QCommandLineOption resp(QStringLiteral("responsavel"), QStringLiteral("PR, CA ou UG."), QStringLiteral("rr"), QStringLiteral("PR"));
    const QCommandLineOption envio(QStringLiteral("envio"), QStringLiteral("X, O, M, E ou A."), QStringLiteral("t"), QStringLiteral("X"));
    const QCommandLineOption bal(QStringLiteral("balancete"), QStringLiteral("C, P ou G."), QStringLiteral("t"), QStringLiteral("C"));
    const QCommandLineOption ent(QStringLiteral("entidade"), QStringLiteral("Código da entidade."), QStringLiteral("n"));
    const QCommandLineOption mun(QStringLiteral("municipio"), QStringLiteral("Código do município."), QStringLiteral("nnn"));
    const QCommandLineOption semCons(QStringLiteral("sem-consolidar"), QStringLiteral("Não consolidar."));
    const QCommandLineOption grupos(QStringLiteral("grupos"), QStringLiteral("Grupos a gerar (BAS,ORC,...); todos os do mês se omitido."),
                                    QStringLiteral("lista"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Pasta onde gravar os relatórios em PDF."), QStringLiteral("pasta"));
    // An empty --grupos has its own message, which lists the groups.
    if (const QString erro = LeArgumentos(p, {config, pasta, mes, resp, envio, bal, ent, mun, semCons, grupos, pdf},
                                          app.arguments(), {QStringLiteral("grupos")});
        !erro.isEmpty())
        return UsoInvalido(erro, kUso);
    if (!p.isSet(pasta) || !p.isSet(mes) || !p.isSet(ent) || !p.isSet(mun))
        return UsoInvalido(QStringLiteral("Faltam opções: --pasta, --mes, --entidade e --municipio são obrigatórias."), kUso);
    // Values the run would refuse are wrong arguments, told before anything is opened or made.
    // Numbers are read as every tool reads them (digits only), then given to the screen as
    // it shows them.
    int valorMes = 0;
    int entidade = 0;
    int municipio = 0;
    if (!LeNumeroDaOpcao(p.value(mes), 0, 12, &valorMes))
        return argumentoInvalido(QStringLiteral("Mês inválido: \"%1\" (--mes: 00 a 12).").arg(p.value(mes)));
    {
        struct Escolha {
            const QCommandLineOption &opcao;
            const QStringList &itens;
            QString inicio;  // what the item chosen begins with
            const char *nome;
            const char *valores;
        };
        const Escolha escolhas[] = {
            {mes, ItensMesSIM(), InicioDoItemMes(QString::number(valorMes)), "Mês", "00 a 12"},
            {resp, ItensResponsavel(), p.value(resp), "Responsável", "PR, CA ou UG"},
            {envio, ItensTipoEnvio(), p.value(envio), "Tipo de envio", "X, O, M, E ou A"},
            {bal, ItensTipoBalancete(), p.value(bal), "Tipo de balancete", "C, P ou G"},
        };
        for (const Escolha &e : escolhas)
            if (IndiceDoItem(e.itens, e.inicio) < 0)
                return argumentoInvalido(QStringLiteral("%1 inválido: \"%2\" (--%3: %4).")
                                             .arg(QString::fromUtf8(e.nome), p.value(e.opcao), e.opcao.names().constFirst(),
                                                  QString::fromUtf8(e.valores)));
    }
    if (!LeNumeroDaOpcao(p.value(mun), 1, 999, &municipio))
        return argumentoInvalido(QStringLiteral("Município inválido: \"%1\" (um código de um a três algarismos, diferente de zero).")
                                     .arg(p.value(mun)));
    // The database's entity codes are integers.
    if (!LeNumeroDaOpcao(p.value(ent), 1, std::numeric_limits<qint32>::max(), &entidade))
        return argumentoInvalido(QStringLiteral("Entidade inválida: \"%1\" (o código da entidade, um número inteiro maior que zero).")
                                     .arg(p.value(ent)));
    QStringList gruposPedidos;
    if (p.isSet(grupos)) {
        const QStringList validos = nomesGrupos();
        QStringList desconhecidos;
        for (const QString &g : p.value(grupos).toUpper().split(QLatin1Char(','))) {
            const QString nome = g.trimmed();
            if (validos.contains(nome))
                gruposPedidos << nome;
            else if (!nome.isEmpty())
                desconhecidos << g.trimmed();
        }
        if (!desconhecidos.isEmpty() || gruposPedidos.isEmpty())
            return argumentoInvalido(
                (desconhecidos.isEmpty() ? QStringLiteral("Nenhum grupo informado em --grupos.")
                                         : QStringLiteral("Grupo desconhecido: %1.").arg(desconhecidos.join(QStringLiteral(", "))))
                + QStringLiteral(" Os grupos são: %1.").arg(validos.join(QLatin1Char(','))));
    }
    if (p.isSet(config))
        DefineDiretorioExe(QDir(p.value(config)).absolutePath());

    // Boxes are printed, as a user would read them, and answered with their default button.
    // The last one tells why a run stopped.
    QString ultimaMensagem;
    const TDM_GerarArquivos *executando = nullptr;
    Messenger::defineApresentador([&](const PedidoMensagem &m) {
        imprimeCaixa();
        caixaPendente = QStringLiteral("[%1] %2").arg(m.titulo, m.texto);
        // The warning about an earlier run's files follows the reason; it is not the reason.
        if (!executando || m.texto != executando->AvisoArquivosAnteriores)
            ultimaMensagem = m.texto;
        return m.botoes.empty() ? int(mrOk) : m.botoes[size_t(qBound(0, m.botaoPadrao, int(m.botoes.size()) - 1))];
    });

    // A box shown last, with nothing printed after it, is printed before the program ends:
    // here, or where the engine ends the program at once (it did not answer, a signal came
    // while it was waited for), which says why in that box.
    const std::unique_ptr<void, void (*)(void *)> imprimeUltimaCaixa(&caixaPendente, [](void *) { imprimeCaixa(); });
    fb::setEngineEndCleanup(imprimeCaixa);
    return ExecutaProtegido([&]() -> int {
        // A signal before the run: nothing written, the report folder as it was.
        auto interrompidaAntes = [&] {
            if (dm)
                dm->Conexao.close();
            escreve(QStringLiteral("A geração não foi concluída: %1 antes de começar; nenhum arquivo foi gravado.").arg(InterrompidaPor(SinalRecebido())));
            return int(kInterrompida);
        };
        Tdm modulo;
        dm = &modulo;
        if (SinalRecebido())
            return interrompidaAntes();
        // What the run reads, from the year's register to its last query, is read in one
        // read-only transaction (the run's own nests in it): each transaction begun writes the
        // database's header to disk at once, which on a small month costs more than its reading.
        std::optional<fb::ReadingScope> leitura;
        leitura.emplace(dm->Conexao);
        dm->CdsCliente.Open();  // opens the year's database as the program does at start-up
        if (SinalRecebido())
            return interrompidaAntes();
        if (!EntidadeCadastrada(entidade))
            return argumentoInvalido(QStringLiteral("Entidade não encontrada: %1 não está cadastrada na base de dados (TABEMPRESA) "
                                                    "do exercício.")
                                         .arg(entidade));

        std::unique_ptr<TravaPasta> travaRelatorios;
        // The report folder is reached once, never through a link another user could have put
        // there, and held: the reports go into the folder reached.
        std::optional<PastaPresa> pastaDosRelatorios;
        if (p.isSet(pdf)) {
            pastaDosRelatorios.emplace(p.value(pdf));
            PastaReservada r = ReservaPastaDaGeracao(
                QDir(p.value(pdf)).absolutePath(), kTravaRelatorios,
                {QStringLiteral("está gravando relatórios na pasta"),
                 QStringLiteral(" ou escolha outra pasta para os relatórios: duas gerações na mesma pasta misturariam os "
                                "relatórios de uma com os da outra.")});
            if (!r.aviso.isEmpty())
                escreve(r.aviso);
            // Without the lock this run's reports could land among another's: whatever kept
            // it from the folder (another run, a full disk), the run does not go on.
            if (!r.trava) {
                escreve(QStringLiteral("A geração não foi concluída: ") + r.recusa);
                dm->Conexao.close();
                return int(kInterrompida);
            }
            travaRelatorios = std::move(r.trava);
        }

        if (SinalRecebido())
            return interrompidaAntes();
        CriaPastas(p.value(pasta));
        TDM_GerarArquivos motor;
        executando = &motor;
        // The screen's saved choices (folder, entity, groups) are the screen's: a run from a
        // script leaves them as the user left them.
        motor.GuardaEscolhas = false;
        // Nothing is drawn: the events go through at every file's start and close, so that a
        // signal stops the run at the file being written, not a screen's pace later (by then a
        // small month is written whole).
        motor.RitmoRepintura = 0;
        TelaSemJanela tela(motor);
        tela.Edit(QStringLiteral("EdCaminho"))->setText(QDir(p.value(pasta)).absolutePath() + QLatin1Char('/'));
        // As the screen reads a code typed by hand ("57" is "057").
        tela.Edit(QStringLiteral("EdMunicipio"))->setText(CodigoMunicipio(QString::number(municipio)));
        tela.Edit(QStringLiteral("EdEmpresa"))->setText(QString::number(entidade));
        tela.Caixa(QStringLiteral("CheckConsolidar"))->setChecked(!p.isSet(semCons));
        // Each was checked against these items above.
        tela.EscolheItem(QStringLiteral("ComboResponsavel"), p.value(resp));
        tela.EscolheItem(QStringLiteral("ComboTipoEnvio"), p.value(envio));
        tela.EscolheItem(QStringLiteral("ComboTipoBalancete"), p.value(bal));
        tela.EscolheMes(QString::number(valorMes));
        if (p.isSet(grupos)) {
            for (const char *g : kGrupos)
                tela.Caixa(QString::fromLatin1(g))->setChecked(gruposPedidos.contains(QString::fromLatin1(g).mid(5)));
            tela.SincronizaArquivos();
        }

        QString motivo;  // why the run did not end; empty when it did
        {
            // A signal presses "Cancelar": the run stops once the file being written is whole.
            AvisoDeSinal aviso([&motor] { motor._Parar = true; });
            try {
                tela.Gerar();
            } catch (const EAbort &) {
                motivo = ultimaMensagem.isEmpty() ? QStringLiteral("geração cancelada") : ultimaMensagem;
                // The box that said why (another run holds the folder) is not printed twice.
                if (!ultimaMensagem.isEmpty() && caixaPendente.endsWith(QStringLiteral("] ") + ultimaMensagem))
                    caixaPendente.clear();
                if (SinalRecebido())
                    motivo = InterrompidaPor(SinalRecebido()) + QStringLiteral(". ") + motivo;
            } catch (const std::exception &e) {
                // Shown as the program shows it, then named as the reason.
                TAplicacao::TrataExcecao(nullptr);
                motivo = MotivoExcecao(e);
            }
        }
        leitura.reset();
        listaArquivos(motor.CdsLista);
        listaAchados(motor.CdsLOG);
        if (motivo.isEmpty())
            escreve(QStringLiteral("\nArquivos gravados em %1").arg(QDir::toNativeSeparators(motor._PathMES)));
        else
            escreve(QStringLiteral("\nA geração não foi concluída: %1").arg(motivo));
        if (!motor.AvisoArquivosAnteriores.isEmpty())
            escreve(QStringLiteral("Atenção: ") + motor.AvisoArquivosAnteriores);

        bool relatoriosGravados = true;
        const QString pastaRelatorios = QDir::toNativeSeparators(QDir(p.value(pdf)).absolutePath());
        // A run refused before it wrote anything has no reports: the working files hold an
        // earlier run's, or another's, and the folder keeps the reports it had.
        if (p.isSet(pdf) && !motor.ExecucaoIniciada()) {
            escreve(QStringLiteral("\nRelatórios não gravados: a geração foi recusada antes de gravar; os relatórios da pasta %1 "
                                   "ficaram como estavam.")
                        .arg(pastaRelatorios));
        } else if (p.isSet(pdf) && SinalRecebido()) {
            relatoriosGravados = false;
            escreve(QStringLiteral("\nRelatórios não gravados: a geração foi %1; os relatórios da pasta %2 ficaram como estavam.")
                        .arg(InterrompidaPor(SinalRecebido()), pastaRelatorios));
        } else if (p.isSet(pdf)) {
            const QDir destino(p.value(pdf));
            // What a run killed while it printed left; the folder is this run's while it holds the lock.
            if (travaRelatorios)
                ArquivoInteiro::ApagaTemporariosAbandonados(destino.absolutePath());
            relatoriosGravados = gravaRelatorios(pastaRelatorios, {
                {destino.absoluteFilePath(QStringLiteral("Relatorio_Erros.pdf")), [&](const QString &f) { motor._ImprimirErros(f); }},
                {destino.absoluteFilePath(QStringLiteral("Oficio.pdf")), [&](const QString &f) { motor._ImprimirOficio(f); }},
                {destino.absoluteFilePath(QStringLiteral("Etiqueta.pdf")), [&](const QString &f) { motor._ImprimirEtiqueta(f); }},
            });
        }
        dm->Conexao.close();
        // A signal after the files were written still ends the run as interrupted.
        if (SinalRecebido() && motivo.isEmpty())
            escreve(QStringLiteral("\nA geração não foi concluída: %1.").arg(InterrompidaPor(SinalRecebido())));
        if (!motivo.isEmpty() || !relatoriosGravados || SinalRecebido())
            return int(kInterrompida);
        return int(motor.ErrosGeral > 0 ? kComAchados : kConcluida);
    });
}
