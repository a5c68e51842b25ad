// gerasim: one generation run without a display. It fills the engine's screen record with
// controls that are never shown, ticks what the arguments say and presses "Gerar Arquivos" as
// the screen does; message boxes are printed and answered with their default button.
//
//   gerasim --config DIR --pasta DIR --mes MM --responsavel PR|CA|UG --entidade N --municipio NNN
//           [--envio X|O|M|E|A] [--balancete C|P|G] [--sem-consolidar] [--grupos BAS,ORC,...]
//           [--pdf DIR]
//
// The exit code tells a script how the run ended (see kCodigos).
#include "Abort.h"
#include "BaseDados.h"
#include "Messenger.h"
#include "TelaGeracao.h"
#include "TelaSemJanela.h"
#include "funcoes.h"
#include "uDM_GerarArquivos.h"
#include "uAppException.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>

#include <csignal>
#include <cstdio>

namespace {

enum Saida {
    kConcluida = 0,     // the run ended without findings
    kInterrompida = 1,  // the run did not end: refused, cancelled, interrupted or failed
    kArgumentos = 2,    // wrong arguments
    kComAchados = 3,    // the run ended and logged findings
};

const char *kCodigos = "Código de saída: 0 geração concluída sem erros; 3 geração concluída com erros "
                       "registrados no log; 1 geração não concluída (recusada, cancelada, interrompida "
                       "ou com falha, o motivo vem impresso); 2 argumentos inválidos.";

void escreve(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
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

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gera os arquivos do SIM sem tela.\n") + QString::fromUtf8(kCodigos));
    p.addHelpOption();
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
    p.addOptions({config, pasta, mes, resp, envio, bal, ent, mun, semCons, grupos, pdf});
    p.process(app);
    if (!p.isSet(pasta) || !p.isSet(mes) || !p.isSet(ent) || !p.isSet(mun)) {
        std::fputs("Uso: gerasim --config DIR --pasta DIR --mes MM --entidade N --municipio NNN [opções]\n", stderr);
        return kArgumentos;
    }
    if (p.isSet(config))
        DefineDiretorioExe(QDir(p.value(config)).absolutePath());

    // Boxes are printed, as a user would read them, and answered with their default button.
    // The last one tells why a run stopped.
    QString ultimaMensagem;
    Messenger::defineApresentador([&](const PedidoMensagem &m) {
        escreve(QStringLiteral("[%1] %2").arg(m.titulo, m.texto));
        ultimaMensagem = m.texto;
        return m.botoes.empty() ? int(mrOk) : m.botoes[size_t(qBound(0, m.botaoPadrao, int(m.botoes.size()) - 1))];
    });

    return ExecutaProtegido([&]() -> int {
        Tdm modulo;
        dm = &modulo;
        dm->CdsCliente.Open();  // opens the year's database as the program does at start-up

        QDir().mkpath(p.value(pasta));
        TDM_GerarArquivos motor;
        TelaSemJanela tela(motor);
        tela.Edit(QStringLiteral("EdCaminho"))->setText(QDir(p.value(pasta)).absolutePath() + QLatin1Char('/'));
        // As the screen reads a code typed by hand ("57" is "057").
        tela.Edit(QStringLiteral("EdMunicipio"))->setText(CodigoMunicipio(p.value(mun)));
        tela.Edit(QStringLiteral("EdEmpresa"))->setText(p.value(ent));
        tela.Caixa(QStringLiteral("CheckConsolidar"))->setChecked(!p.isSet(semCons));
        if (!tela.EscolheItem(QStringLiteral("ComboResponsavel"), p.value(resp)) ||
            !tela.EscolheItem(QStringLiteral("ComboTipoEnvio"), p.value(envio)) ||
            !tela.EscolheItem(QStringLiteral("ComboTipoBalancete"), p.value(bal)) || !tela.EscolheMes(p.value(mes))) {
            std::fputs("Mês, responsável, tipo de envio ou tipo de balancete inválido.\n", stderr);
            return kArgumentos;
        }
        if (p.isSet(grupos)) {
            const QStringList pedidos = p.value(grupos).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const char *g : {"CheckBAS", "CheckORC", "CheckBAL", "CheckDCR", "CheckLCO", "CheckOSC", "CheckDCD",
                                  "CheckCRD", "CheckOUT", "CheckOSE", "CheckCPF", "CheckRPP", "CheckPAT", "CheckCTR"})
                tela.Caixa(QString::fromLatin1(g))->setChecked(pedidos.contains(QString::fromLatin1(g).mid(5)));
            tela.SincronizaArquivos();
        }

        QString motivo;  // why the run did not end; empty when it did
        {
            InterrupcaoPorSinal interrupcao(motor);
            try {
                tela.Gerar();
            } catch (const EAbort &) {
                motivo = ultimaMensagem.isEmpty() ? QStringLiteral("geração cancelada") : ultimaMensagem;
                if (interrupcao.Sinal() == SIGINT)
                    motivo = QStringLiteral("interrompida por Ctrl+C. ") + motivo;
                else if (interrupcao.Sinal() != 0)
                    motivo = QStringLiteral("interrompida pelo sistema (sinal %1). ").arg(interrupcao.Sinal()) + motivo;
            } catch (const std::exception &e) {
                // Shown as the program shows it, then named as the reason.
                TAplicacao::TrataExcecao(nullptr);
                motivo = MensagemExcecao(e);
            }
        }
        listaArquivos(motor.CdsLista);
        listaAchados(motor.CdsLOG);
        if (motivo.isEmpty())
            escreve(QStringLiteral("\nArquivos gravados em %1").arg(QDir::toNativeSeparators(motor._PathMES)));
        else
            escreve(QStringLiteral("\nA geração não foi concluída: %1").arg(motivo));

        if (p.isSet(pdf)) {
            const QDir destino(p.value(pdf));
            QDir().mkpath(destino.path());
            const QString erros = destino.absoluteFilePath(QStringLiteral("Relatorio_Erros.pdf"));
            const QString oficio = destino.absoluteFilePath(QStringLiteral("Oficio.pdf"));
            const QString etiqueta = destino.absoluteFilePath(QStringLiteral("Etiqueta.pdf"));
            motor._ImprimirErros(erros);
            motor._ImprimirOficio(oficio);
            motor._ImprimirEtiqueta(etiqueta);
            escreve(QStringLiteral("\nRelatórios:"));
            for (const QString &f : {erros, oficio, etiqueta})
                if (QFileInfo::exists(f))
                    escreve(QStringLiteral("  ") + QDir::toNativeSeparators(f));
        }
        dm->Conexao.close();
        if (!motivo.isEmpty())
            return int(kInterrompida);
        return int(motor.ErrosGeral > 0 ? kComAchados : kConcluida);
    });
}
