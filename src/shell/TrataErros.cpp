#include "TrataErros.h"

#include "Aplicacao.h"
#include "BaseDados.h"
#include "FbDatabase.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QCoreApplication>

#include <initializer_list>
#include <memory>

namespace {

void Mostra(const QString &texto, const QString &titulo, TipoMensagem tipo)
{
    // Whatever the failed save left on screen is painted before the box covers it.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    PedidoMensagem pedido;
    pedido.titulo = titulo;
    pedido.texto = texto;
    pedido.tipo = tipo;
    Messenger::mostra(pedido);
}

void MostraErro(const QString &texto)
{
    Mostra(texto, QStringLiteral("Erro"), TipoMensagem::Erro);
}

void MostraAtencao(const QString &texto)
{
    Mostra(texto, QStringLiteral("Atenção"), TipoMensagem::Advertencia);
}

bool ContemAlgum(const QString &texto, std::initializer_list<const char *> padroes)
{
    for (const char *p : padroes) {
        if (texto.contains(QLatin1String(p)))
            return true;
    }
    return false;
}

// A connection of its own to the year's database, built as the start-up check builds it, so
// that the look-ups below do not run inside the transaction that has just failed.
std::unique_ptr<fb::Connection> ConexaoPrivada()
{
    const QString nome = QStringLiteral("kelvro.ini");
    const TIniFile ini(LocalizaArquivo(LocalizaIni(nome), nome));
    const QString ano = ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Ano"), QString());
    // "DLL" names the client library on the suite's workstations; this build links one.
    fb::ConnectionParams parametros = Tdm::ParametrosConexao();
    parametros.location = RetornaCaminho(QStringLiteral("B")) + QStringLiteral("KELVRO") + ano + QStringLiteral(".FDB");
    auto conexao = std::make_unique<fb::Connection>(parametros);
    conexao->open();
    return conexao;
}

QString ParametroContas(fb::Connection &conexao, const char *parametro)
{
    fb::Statement consulta(conexao, QStringLiteral("SELECT A.* FROM CONFIG_KELVRO A WHERE A.modulo = 'CONTAS' AND "
                                                   "A.parametro = :PARAMETRO "));
    consulta.setParam(QStringLiteral("PARAMETRO"), QString::fromLatin1(parametro));
    consulta.execute();
    const QString valor = consulta.next() ? consulta.asString(QStringLiteral("VALOR")).trimmed() : QString();
    consulta.close();
    return valor;
}

// The key of a payment's discount must exist in the revenue's detail when the suite controls the
// discounts' balance by that detail.
bool DetalheDoDesconto(const QString &mensagem)
{
    auto conexao = ConexaoPrivada();
    const QString receita = ParametroContas(*conexao, "RECEITA_DETALHE");
    const QString desconto = ParametroContas(*conexao, "CTA_PAG_DESCO");
    conexao->close();
    if (receita != u"N" && desconto != u"N")
        return false;
    MostraAtencao(QStringLiteral(
                      "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
                      "parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento "
                      "da Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o "
                      "Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente do "
                      "Detalhamento da Conta Corrente possuir data de encerramento. \r\rDescrição do problema: \r")
                  + mensagem);
    return true;
}

void BancoBloqueado(const QString &mensagem)
{
    auto conexao = ConexaoPrivada();
    fb::Statement consulta(*conexao, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
    consulta.execute();
    QString bloqueio, nome, texto;
    if (consulta.next()) {
        bloqueio = consulta.asString(QStringLiteral("BLOQBANCO"));
        nome = consulta.asString(QStringLiteral("BLOQNOME"));
        texto = consulta.asString(QStringLiteral("BLOQMSG"));
    }
    consulta.close();
    conexao->close();
    if (bloqueio == u"S")
        MostraErro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!"
                                  "\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ")
                   + nome + u'\r' + QStringLiteral("Mensagem do usuário: ") + texto + QStringLiteral("\r\r")
                   + QStringLiteral("Erro:") + mensagem);
    else
        MostraErro(mensagem);
}

}  // namespace

QString CopiaAteAspas(const QString &mensagem, qsizetype posicao)
{
    const qsizetype aspas = mensagem.indexOf(u'"', posicao);
    return u'\n' + (aspas < 0 ? mensagem.mid(posicao) : mensagem.mid(posicao, aspas - posicao + 1));
}

void TrataErroBanco(const QString &mensagem)
{
    // ASCII upper-casing keeps the positions and leaves accented letters as they are, which
    // the patterns of the database's own messages below count on.
    const QString maiusculas = MaiusculasAscii(mensagem);
    bool mostrou = false;
    bool falhou = false;

    if (maiusculas.contains(QLatin1String("UNQ1_DESCON_DETALHE"))
        && maiusculas.contains(QLatin1String("_RECEIT_DESCON_DETALHE"))
        && maiusculas.contains(QLatin1String("_DESCSUB")) && maiusculas.contains(QLatin1String("_SUBORD"))) {
        try {
            mostrou = DetalheDoDesconto(mensagem) || mostrou;
        } catch (...) {
            falhou = true;
        }
    }

    // Firebird reports an update conflict between two users as a deadlock.
    if (maiusculas.contains(QLatin1String("DEADLOCK"))) {
        MostraAtencao(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir "
                                     "o problema entre em contato com seu representante ou suporte técnico, "
                                     "informando o problema abaixo.\r\rDescrição do problema: \r")
                      + mensagem);
        Aplicacao::solicitaTermino();
        mostrou = true;
    }

    if (const qsizetype p = maiusculas.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        MostraErro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                                  "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:")
                   + CopiaAteAspas(mensagem, p));
        mostrou = true;
    }

    // The schema names its foreign keys FK_...; the server's text names any other one after
    // the words of the violation.
    static const QLatin1String kChaveEstrangeira("FOREIGN KEY CONSTRAINT \"");
    qsizetype fk = maiusculas.indexOf(QLatin1String("FK_"));
    if (fk < 0 && (fk = maiusculas.indexOf(kChaveEstrangeira)) >= 0)
        fk += kChaveEstrangeira.size();
    if (fk >= 0) {
        MostraErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                                  "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:")
                   + CopiaAteAspas(mensagem, fk));
        mostrou = true;
    }

    if (ContemAlgum(maiusculas, {"UNIQUE INDEX", "PK_", "PRIMARY OR UNIQUE KEY"})) {
        MostraErro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                                  "cancelada.\r")
                   + maiusculas);
        mostrou = true;
    }

    // A required field: the dataset's own check, or the server's when the value got that far.
    if (ContemAlgum(maiusculas, {"MUST HAVE A VALUE", "DEVE TER UM VALOR"})
        || (maiusculas.contains(QLatin1String("VALIDATION ERROR FOR COLUMN"))
            && maiusculas.contains(QLatin1String("*** NULL ***")))) {
        MostraErro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        mostrou = true;
    }

    if (maiusculas.contains(QLatin1String("COLUMN UNKNOWN"))) {
        MostraErro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                                  "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                                  "Anterior\r\rErro Campo Não Encontrado:")
                   + maiusculas);
        mostrou = true;
    }

    if (maiusculas.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
        || maiusculas.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        try {
            BancoBloqueado(mensagem);
            mostrou = true;
        } catch (...) {
            falhou = true;
        }
    }

    if (!mostrou || falhou)
        MostraErro(QStringLiteral("Ocorreram Problemas...\r") + mensagem);
}

void TrataErroIB(const fb::DatabaseError &erro)
{
    const QString &m = erro.message();
    QString texto;
    switch (erro.engineCode()) {
    case 335544321: texto = QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte"); break;
    case 335544324:
        texto = QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + m;
        break;
    case 335544346: texto = QStringLiteral("Tabelas de Sistema Corrompidas"); break;
    case 335544363:
        texto = QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
        break;
    case 335544375:
        texto = QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não "
                               "foi instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do "
                               "Interbase Server não está sendo ativado na inicalização do Windows\rdigite "
                               "CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
        break;
    case 335544402:
    case 335544415: texto = QStringLiteral("Internal ERROR. ") + m; break;
    case 335544404:
        texto = QStringLiteral("Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e "
                               "contate ")
            + QStringLiteral("o suporte técnico do sistema.");
        break;
    case 335544451:
        texto = QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
                               "atualizado por outro Usuário");
        break;
    case 335544466:
        texto = QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que "
                               "não foram excluídos");
        break;
    case 335544472:
        texto = QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + m;
        break;
    case 335544517: texto = QStringLiteral("Exceção encontrata no banco de dados. ") + m; break;
    case 335544531: texto = QStringLiteral("Voce não pode entrar com um Registro NULO."); break;
    case 335544665: texto = QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"); break;
    case 335544676: texto = QStringLiteral("Falta de Memória no Servidor Interbase"); break;
    case 335544706: texto = QStringLiteral("O Nome do Servidor não foi Encontrado ") + m; break;
    case 335544721:
        texto = QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + m;
        break;
    case 335544722: texto = QStringLiteral("Erro na Conexão de Rede Local ") + m; break;
    case 335544726: texto = QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"); break;
    case 335544741:
        texto = QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                               "\rlocalidade selecionada ou tente mais tarde.");
        break;
    case 335544751:
        texto = QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
        break;
    case 335544753: texto = QStringLiteral("Usuário Já Existente no Interbase"); break;
    case 335544754: texto = QStringLiteral("Erro Adicionando Usuário"); break;
    case 335544755: texto = QStringLiteral("Erro Modificando dados do Usuário"); break;
    case 335544756: texto = QStringLiteral("Erro deletando Usuário do Servidor Interbase"); break;
    default: return;
    }
    PedidoMensagem pedido;
    pedido.titulo = QStringLiteral("Atenção");
    pedido.texto = texto;
    Messenger::mostra(pedido);
}
