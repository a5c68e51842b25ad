/*
 * Turns exceptions that escape Qt event delivery, or a body run through ExecutaProtegido, into
 * message boxes in Portuguese. TAplicacao::notify and ExecutaProtegido catch everything and call
 * TrataExcecao, which rethrows the stored exception, ignores EAbort and passes std::exception to
 * Entrega. Entrega calls the handler kept in the static Tratador(), or shows the bare text when
 * none is set. InstalaTratamentoExcecao creates the single frmAppException and installs a handler
 * that forwards to its AppException method. AppException checks for a lost connection first, then
 * conversion errors, then database and dataset errors, which go through the ordered rule table
 * RegrasBanco; any other error goes to TrataOutroErro.
 */
#include "uAppException.h"

#include "Abort.h"
#include "Aplicacao.h"
#include "BaseDados.h"
#include "ClientDataSet.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <stdexcept>
#include <vector>

// The single handler object: InstalaTratamentoExcecao creates it at most once, and the destructor
// clears this pointer so the installed handler falls back to MostraExcecao.
TfrmAppException *frmAppException = nullptr;

namespace {

// ---------------------------------------------------------------------------------------------
// The boxes

PedidoMensagem Caixa(const QString &texto, TipoMensagem tipo = TipoMensagem::Informacao,
                     const QString &titulo = QStringLiteral("Atenção"))
{
    // Defaults give an information box titled "Atenção"; the texts use "\r" for line breaks.
    PedidoMensagem pedido;
    pedido.titulo = titulo;
    pedido.texto = texto;
    pedido.tipo = tipo;
    return pedido;
}

PedidoMensagem ErroDeEstrutura(const QString &texto)
{
    // Same as Caixa, with the structure-error title used by every missing-table, missing-column
    // and changed-type message.
    return Caixa(texto, TipoMensagem::Informacao, QStringLiteral("ERRO DE ESTRUTURA"));
}

const QString &AtualizeEstrutura()
{
    // Static texts shared by several structure messages, built once on first use.
    static const QString texto = QStringLiteral("\rAtualize a estrutura dos arquivos!!!\r");
    return texto;
}

const QString &ComoAtualizar()
{
    static const QString texto = QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base "
                                                "de Dados\" !!!\r\r");
    return texto;
}

PedidoMensagem TabelaDesconhecida(const QString &tabela)
{
    // The name arrives already cut from the server text, so it is set off in double quotes.
    return ErroDeEstrutura(QStringLiteral("A Tabela \"") + tabela
                           + QStringLiteral("\" não foi encontrada no banco de dados !! ") + AtualizeEstrutura()
                           + ComoAtualizar()
                           + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                            "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no "
                                            "site. "));
}

PedidoMensagem ColunaDesconhecida(const QString &coluna)
{
    return ErroDeEstrutura(QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ")
                           + AtualizeEstrutura() + ComoAtualizar()
                           + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                            "tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via "
                                            "internet\" ou pelo site."));
}

// An empty engine text yields only the fixed header, with no trailing carriage return.
QString FalhaDeConexao(const QString &mensagem)
{
    // The engine's text on a line of its own: run into the exclamation marks it read as one word.
    return QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + (mensagem.isEmpty() ? QString() : QStringLiteral("\r") + mensagem);
}

// A lost connection is closed and opened again, so that the user's next try can work.
void Reconecta()
{
    // With no data module nothing is done. Closing first makes open start a fresh attachment; an
    // exception from open leaves here and is caught by Entrega's try.
    if (dm) {
        dm->Conexao.close();
        dm->Conexao.open();
    }
}

// ---------------------------------------------------------------------------------------------
// Reading names out of the messages

// Positions as the suite's messages are cut: a missing mark counts as found before the text.
QString Trecho(const QString &texto, qsizetype inicio, qsizetype quantidade = -1)
{
    // A negative start becomes 0, so Trecho("abcdef", -3, 2) gives "ab".
    inicio = std::max<qsizetype>(inicio, 0);
    // A negative count means "to the end": Trecho("abc", 1) gives "bc". CampoObrigatorio relies on
    // this when neither marker is found.
    return quantidade < 0 ? texto.mid(inicio) : texto.mid(inicio, std::max<qsizetype>(quantidade, 0));
}

// The text from `inicio` up to the next line feed, or to the end.
QString AteFimDaLinha(const QString &texto, qsizetype inicio, qsizetype maximo = -1)
{
    const qsizetype fim = texto.indexOf(u'\n', inicio);
    qsizetype quantidade = fim < 0 ? texto.size() - inicio : fim - inicio;
    // A non-negative maximo caps the length even when the line runs longer.
    if (maximo >= 0)
        quantidade = std::min(quantidade, maximo);
    return Trecho(texto, inicio, quantidade);
}

QString EntreApostrofos(const QString &texto)
{
    const qsizetype a = texto.indexOf(u'\'');
    const qsizetype b = a < 0 ? -1 : texto.indexOf(u'\'', a + 1);
    // Fewer than two apostrophes gives an empty name; "Campo 'X' não encontrado" gives "X".
    return b < 0 ? QString() : texto.mid(a + 1, b - a - 1);
}

// Our dataset's "Campo 'X' não encontrado" and its sibling for a field the structure dropped.
bool CampoDoDatasetAusente(const QString &m)
{
    // The static pattern is compiled once. It is anchored at both ends, so only a whole message of
    // this form matches.
    static const QRegularExpression padrao(
        QStringLiteral("^Campo '.*' (não encontrado|não pertence à estrutura atual do dataset)$"));
    return padrao.match(m).hasMatch();
}

// "qrX: Field 'CODTCE' not found": the field, and the dataset before "Field" less its ": ".
struct CampoEDataset {
    QString campo;
    QString dataset;
};

CampoEDataset CampoDaMensagem(const QString &m)
{
    // Without "Field" the message is the dataset's own form: the name in apostrophes and no
    // dataset name.
    if (!m.contains(QLatin1String("Field")))
        return {EntreApostrofos(m), QString()};
    // Trace "qrX: Field 'CODTCE' not found": "Field" is at 5, left(5) is "qrX: " and chop(2)
    // leaves "qrX".
    QString dataset = m.left(m.indexOf(QLatin1String("Field")));
    dataset.chop(2);
    // "Field " at 5 plus 6 lands on the apostrophe at 11; starting one past it, the name runs up
    // to the next apostrophe, giving "CODTCE".
    const qsizetype depois = m.indexOf(QLatin1String("Field ")) + 6;
    const QString resto = Trecho(m, depois + 1);
    return {resto.left(resto.indexOf(u'\'') < 0 ? resto.size() : resto.indexOf(u'\'')), dataset};
}

// The field named by a required-field message, in apostrophes: "Field 'X' must have a value",
// our dataset's "Campo 'X' deve ter um valor" and the server's NOT NULL validation.
QString CampoObrigatorio(const QString &m)
{
    // The server's form, e.g. validation error for column "CLIENTES"."NOME", yields 'NOME'. It is
    // wrapped in apostrophes so it reads like the other two forms.
    static const QRegularExpression coluna(QStringLiteral("validation error for column (?:\"[^\"]*\"\\.)?\"([^\"]*)\""));
    if (const auto achado = coluna.match(m); achado.hasMatch())
        return u'\'' + achado.captured(1) + u'\'';
    // Both other forms start with six characters ("Field " or "Campo "), so the name starts at 6.
    // For "Field 'X' must have a value", fim is 9, the space before "must", and the cut is "'X'".
    qsizetype fim = m.indexOf(QLatin1String("must have a value"));
    fim = fim >= 0 ? fim - 1 : m.indexOf(QLatin1String(" deve ter um valor"));
    return Trecho(m, 6, fim - 6);
}

bool ValorNuloRecusado(const QString &m)
{
    // Both markers are needed, so validation errors for non-null values are not reported as empty
    // required fields.
    return m.contains(QLatin1String("validation error for column")) && m.contains(QLatin1String("*** null ***"));
}

// "5 is not a valid value for field 'X'. The allowed range is 0 to 10"
QString ForaDaFaixa(const QString &m)
{
    // Trace "5 is not a valid value for field 'X'. The allowed range is 0 to 10": a is 2 and b is
    // 38.
    const qsizetype a = m.indexOf(QLatin1String("is not a valid value for field"));
    const qsizetype b = m.indexOf(QLatin1String("The allowed range is"));
    // The "to" of the range, not one that a value or field name before it may hold.
    const qsizetype t = m.indexOf(QLatin1String("to"), std::max<qsizetype>(b, 0));
    // Everything before the phrase is the value: "5".
    const QString valor = m.left(a).trimmed();
    // a+32 skips the 30-character phrase, a space and the apostrophe to reach 34. The length ends
    // 3 before b, dropping "'. ", and gives "X".
    QString campo = Trecho(m, a + 32, b - 3 - (a + 32)).trimmed();
    // b+20 skips "The allowed range is" and stops at the "to" found at 61, giving "0"; the maximum
    // after "to" is "10".
    const QString minimo = Trecho(m, b + 20, t - (b + 20)).trimmed();
    const QString maximo = Trecho(m, t + 2).trimmed();
    // Two field names get Portuguese labels; any other name is shown as written.
    if (campo == u"PercConsumo")
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == u"PercPerda")
        campo = QStringLiteral("Percentual da Perda");
    // Both the value and the maximum get a "%" appended: "<5%> ... <X> ... <0> e <10%>".
    return QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <")
        + campo + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo
        + QStringLiteral("%>");
}

// ---------------------------------------------------------------------------------------------
// Errors of the database layers: the first row that fits decides. Beside the texts the rows
// were written for, they know those of our Firebird layer and client dataset.

struct RegraBanco {
    // Each rule sees the original text and its uppercase copy. Tests on the copy ignore case;
    // those on the original compare exactly.
    std::function<bool(const QString &m, const QString &maiusculas)> casa;
    std::function<PedidoMensagem(const QString &m, const QString &maiusculas)> caixa;
    // When set, the connection is reopened after the box is shown.
    bool reconecta = false;
};

bool Contem(const QString &m, const char *padrao)
{
    // A case-sensitive substring test on the original text.
    return m.contains(QLatin1String(padrao));
}

const std::vector<RegraBanco> &RegrasBanco()
{
    using M = const QString &;
    // Built once on first use. The order decides: an exact "Key violation" gets a warning box with
    // no server text, while a longer text that only contains it falls through to the later
    // duplicate-key rule, which appends the raw message.
    static const std::vector<RegraBanco> regras = {
        {[](M m, M u) { return (Contem(m, "Field") && Contem(u, "NOT FOUND")) || CampoDoDatasetAusente(m); },
         [](M m, M) {
             // For the dataset's own form the dataset name is empty, and the box reads "na tabela
             // !! ".
             const CampoEDataset c = CampoDaMensagem(m);
             return ErroDeEstrutura(QStringLiteral("O Campo \"") + c.campo + QStringLiteral("\" não foi encontrado na tabela ")
                                    + c.dataset + QStringLiteral("!! ") + AtualizeEstrutura() + ComoAtualizar()
                                    + QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                                     "\"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
                                                     "AUTOMÁTICO\" ou pela internet no site."));
         }},
        {[](M m, M u) { return Contem(m, "Field") && Contem(u, "IS NOT OF THE EXPECTED TYPE"); },
         [](M m, M) {
             return ErroDeEstrutura(QStringLiteral("O Tipo do Campo \"") + CampoDaMensagem(m).campo
                                    + QStringLiteral("\" foi modificado !!  ") + AtualizeEstrutura()
                                    + QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção "
                                                     "da Base de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a "
                                                     "atualização não resolver o problema, atualize a \"Definição "
                                                     "das tabelas\" pela internet no site."));
         }},
        {[](M m, M) { return m == u"Key violation"; },
         [](M, M) {
             return Caixa(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                          TipoMensagem::Advertencia);
         }},
        // The server's text when a deletion leaves detail rows behind.
        {[](M m, M) {
             return m == u"Master has detail records. Cannot delete or modify."
                 || Contem(m, "Foreign key references are present for the record");
         },
         [](M, M) {
             return Caixa(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                         "cadastro(s).\r\rVerifique e tente novamente..."));
         }},
        {[](M m, M) { return Contem(m, "a valid date"); },
         [](M, M) { return Caixa(QStringLiteral("Data inválida, favor redigitá-la.")); }},
        {[](M m, M) {
             // Covers the required-field texts of the layers and the server's NOT NULL refusal;
             // CampoObrigatorio extracts the name from any of the three.
             return Contem(m, "must have a value") || (m.startsWith(QLatin1String("Campo '")) && Contem(m, "' deve ter um valor"))
                 || ValorNuloRecusado(m);
         },
         [](M m, M) { return Caixa(QStringLiteral("O Campo ") + CampoObrigatorio(m) + QStringLiteral(" deve ser preenchido!!")); }},
        // Firebird's update conflict between two users reads as a deadlock.
        {[](M m, M) {
             return Contem(m, "Record locked by another user") || Contem(m, "update conflicts with concurrent update")
                 || Contem(m, "lock conflict on no wait transaction") || Contem(m, "deadlock");
         },
         [](M, M) {
             return Caixa(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                         "Verifique, ou tente mais tarde."));
         }},
        {[](M m, M) { return m == u"Record/Key deleted" || m == u"Registro não encontrado ou alterado por outro usuário"; },
         [](M, M) { return Caixa(QStringLiteral("Este registro foi excluído por outro usuário!!")); }},
        {[](M m, M) { return Contem(m, "Field value required"); },
         [](M m, M) {
             // The field name starts after the seven characters of "Field: ".
             const qsizetype p = m.indexOf(QLatin1String("Field:"));
             return Caixa(QStringLiteral("O Campo ") + Trecho(m, p + 7, p + 28) + QStringLiteral(" deve ser preenchido!!"));
         }},
        {[](M m, M) {
             return m == u"Cannot perform this operation on a closed dataset"
                 || m == u"Operação não permitida em um dataset fechado";
         },
         [](M, M) { return Caixa(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")); }},
        {[](M m, M) { return Contem(m, "There is no default printer currently selected"); },
         [](M, M) { return Caixa(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão.")); }},
        {[](M m, M) { return Contem(m, "Table does not exist"); },
         [](M m, M) {
             // The six skipped characters are "File:" and the space that follows it.
             return Caixa(QStringLiteral("O Arquivo não existe. -> ") + Trecho(m, m.indexOf(QLatin1String("File:")) + 6));
         }},
        {[](M m, M) {
             return Contem(m, "Dataset not in edit or insert mode")
                 || m == u"Dataset não está em modo de edição ou inserção";
         },
         [](M, M) { return Caixa(QStringLiteral("O Arquivo não está em modo edição ou inserção!!")); }},
        {[](M m, M) { return Contem(m, "Cannot focus a disable"); },
         [](M, M) { return Caixa(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!")); }},
        {[](M m, M) { return Contem(m, "empty dataset") || m == u"Não é possível executar esta operação em um dataset vazio"; },
         [](M, M) { return Caixa(QStringLiteral("Operação inválida em uma tabela vazia!!")); }},
        {[](M m, M) { return Contem(m, "Circular datalinks are not"); },
         [](M, M) { return Caixa(QStringLiteral("Ocorreu um Circular Datalink!!")); }},
        {[](M m, M) { return Contem(m, "is not a valid floating point"); },
         [](M, M) { return Caixa(QStringLiteral("Número inválido favor redigitá-lo!")); }},
        // The server's texts of a duplicate primary or unique key.
        {[](M m, M) {
             return Contem(m, "Key violation") || Contem(m, "violation of PRIMARY or UNIQUE KEY constraint")
                 || Contem(m, "attempt to store duplicate value");
         },
         [](M m, M) { return Caixa(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m); }},
        {[](M m, M) { return Contem(m, "Invalid input value."); },
         [](M, M) {
             return Caixa(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                                         "retornar o conteúdo anterior"));
         }},
        {[](M m, M) { return Contem(m, "is not a valid value for field"); },
         [](M m, M) { return Caixa(ForaDaFaixa(m)); }},
        // The server names unknown tables and columns in the errors of a statement.
        {[](M, M u) { return Contem(u, "TABLE UNKNOWN"); },
         [](M m, M u) { return TabelaDesconhecida(AteFimDaLinha(m, u.indexOf(QLatin1String("TABLE UNKNOWN")) + 14)); }},
        {[](M, M u) { return Contem(u, "COLUMN UNKNOWN"); },
         [](M m, M u) { return ColunaDesconhecida(AteFimDaLinha(m, u.indexOf(QLatin1String("UNKNOWN")) + 8, 19999)); }},
        {[](M, M u) { return Contem(u, "UNABLE TO COMPLETE"); },
         [](M m, M) { return Caixa(FalhaDeConexao(m)); }, true},
    };
    // Any message no row matches is left to TrataErroBaseDados.
    return regras;
}

void TrataErroBaseDados(const QString &m)
{
    // Uppercased once here rather than in each rule. Positions found in the copy are applied to
    // the original text, so the two must line up character for character.
    const QString maiusculas = MaiusculasAscii(m);
    // The first matching row shows its box, reconnects if flagged, and stops the search.
    for (const RegraBanco &regra : RegrasBanco()) {
        if (!regra.casa(m, maiusculas))
            continue;
        Messenger::mostra(regra.caixa(m, maiusculas));
        if (regra.reconecta)
            Reconecta();
        return;
    }
    // An unmatched message is shown raw. An empty one shows nothing at all.
    if (!m.isEmpty())
        Messenger::mostra(Caixa(m));
}

// For errors outside the database layers: the same unknown-table, unknown-column and connection
// texts are still recognised, and anything else gets a generic "Erro:" prefix.
void TrataOutroErro(const QString &m)
{
    const QString u = MaiusculasAscii(m);
    // Example: for "...\nTable unknown\nCLIENTES\n...", p+14 skips the 13 letters and the line
    // feed, and the name read is "CLIENTES".
    if (const qsizetype p = u.indexOf(QLatin1String("TABLE UNKNOWN")); p >= 0) {
        Messenger::mostra(TabelaDesconhecida(AteFimDaLinha(m, p + 14)));
    } else if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        // The first "UNKNOWN" is used; 8 skips it and the line feed, and the name is capped at
        // 19999 characters.
        Messenger::mostra(ColunaDesconhecida(AteFimDaLinha(m, u.indexOf(QLatin1String("UNKNOWN")) + 8, 19999)));
    } else if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        Messenger::mostra(Caixa(FalhaDeConexao(m)));
        Reconecta();
    } else {
        Messenger::mostra(Caixa(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m));
    }
}

TAplicacao::TratadorExcecao &Tratador()
{
    // One process-wide handler slot, empty until DefineTratadorExcecao fills it.
    static TAplicacao::TratadorExcecao tratador;
    return tratador;
}

void Entrega(QObject *sender, const std::exception &E)
{
    // A copy: the handler may install another one while it runs (a reconnection looks up the
    // configuration file, which installs the handler again).
    const TAplicacao::TratadorExcecao tratador = Tratador();
    // With no handler installed, the bare message is shown in an error box.
    if (!tratador) {
        TAplicacao::MostraExcecao(E);
        return;
    }
    // Nothing thrown by the handler escapes: EAbort and unknown throws are dropped, and any other
    // std::exception is shown as plain text.
    try {
        tratador(sender, E);
    } catch (const EAbort &) {
    } catch (const std::exception &outra) {
        TAplicacao::MostraExcecao(outra);
    } catch (...) {
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

QString MensagemExcecao(const std::exception &E)
{
    // Database and dataset errors carry their text in message(); any other exception's what() is
    // read as UTF-8.
    if (const auto *banco = dynamic_cast<const fb::DatabaseError *>(&E))
        return banco->message();
    if (const auto *dataset = dynamic_cast<const DataSetError *>(&E))
        return dataset->message();
    return QString::fromUtf8(E.what());
}

QString MotivoExcecao(const std::exception &E)
{
    const QString texto = MensagemExcecao(E);
    const auto *banco = dynamic_cast<const fb::DatabaseError *>(&E);
    // Only database errors get an explanation; every other exception returns its text unchanged.
    if (!banco)
        return texto;
    // The engine speaks English ("connection shutdown", "Error writing data to the
    // connection"): its text comes after what it means.
    const QString significado = banco->connectionLost()
        ? QStringLiteral("a conexão com o banco de dados foi perdida (o servidor parou, a rede caiu ou a conexão foi encerrada)")
        : QStringLiteral("o banco de dados recusou a operação");
    // The engine's line feeds become spaces, so the reason reads as a single line.
    return significado + QStringLiteral(". Mensagem do banco de dados: ") + QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

TfrmAppException::TfrmAppException(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmAppException"));
}

TfrmAppException::~TfrmAppException()
{
    // Clears the global only when it still points at this object.
    if (frmAppException == this)
        frmAppException = nullptr;
}

bool TrataConexaoPerdida(const std::exception &E)
{
    const auto *banco = dynamic_cast<const fb::DatabaseError *>(&E);
    // Anything that is not a database error flagged as a lost connection returns false, and the
    // caller continues its own checks.
    if (!banco || !banco->connectionLost())
        return false;
    Messenger::mostra(Caixa(FalhaDeConexao(banco->message())));
    Reconecta();
    return true;
}

void TfrmAppException::AppException(QObject *sender, const std::exception &E)
{
    Q_UNUSED(sender);
    // EAbort is silent by design, here as in TrataExcecao and Entrega.
    if (dynamic_cast<const EAbort *>(&E))
        return;
    // A lost connection, whatever the engine calls it ("connection shutdown" of a killed
    // attachment, a network error...), is said and re-established as "unable to complete" is.
    if (TrataConexaoPerdida(E))
        return;
    const QString mensagem = MensagemExcecao(E);
    // Conversion errors first: the dataset's own is also one of its errors.
    if (dynamic_cast<const DataSetConvertError *>(&E) || dynamic_cast<const EConversaoInteiro *>(&E)) {
        // The message follows "Ocorreu:" directly, with no space between them.
        Messenger::mostra(Caixa(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro "
                                               "da faixa permitida! O seguinte Erro Ocorreu:")
                                + mensagem));
    } else if (dynamic_cast<const fb::DatabaseError *>(&E) || dynamic_cast<const DataSetError *>(&E)) {
        TrataErroBaseDados(mensagem);
    } else {
        TrataOutroErro(mensagem);
    }
}

void InstalaTratamentoExcecao()
{
    // The object is parented to the application, so Qt deletes it with the application; later
    // calls reuse it.
    if (!frmAppException)
        frmAppException = new TfrmAppException(QCoreApplication::instance());
    // Replaces any earlier handler. The lambda reads the global at call time, so it still works
    // after the object is gone.
    TAplicacao::DefineTratadorExcecao([](QObject *sender, const std::exception &E) {
        if (frmAppException)
            frmAppException->AppException(sender, E);
        else
            TAplicacao::MostraExcecao(E);
    });
}

// ---------------------------------------------------------------------------------------------

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    // Registers the installer only; this constructor does not call it.
    DefineInstaladorTratamentoExcecao(InstalaTratamentoExcecao);
    // A failed load is ignored here, and Qt's texts stay in their default language.
    CarregaTraducoesQt(this);
}

bool CarregaTraducoesQt(QCoreApplication *app)
{
    // Qt's own dialogs (print, page set-up, files, folders) and buttons in Portuguese.
    auto *traducao = new QTranslator(app);
    // Looks for the Brazilian Portuguese "qtbase" file, such as qtbase_pt_BR, in Qt's translations
    // folder.
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted rather than installed.
        delete traducao;
        return false;
    }
    QCoreApplication::installTranslator(traducao);
    return true;
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        // Any throw from event delivery stops here instead of unwinding through Qt's event loop.
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Called inside the catch block. The event is then reported as not handled.
        TrataExcecao(receiver);
        return false;
    }
}

void TAplicacao::DefineTratadorExcecao(TratadorExcecao tratador)
{
    // Entrega works on a copy, so replacing the handler while it runs leaves the running one
    // intact.
    Tratador() = std::move(tratador);
}

bool TAplicacao::TemTratadorExcecao()
{
    // True once any handler has been set, even one that only shows the text.
    return bool(Tratador());
}

void TAplicacao::TrataExcecao(QObject *sender, std::exception_ptr excecao)
{
    // A null exception pointer is a no-op.
    if (!excecao)
        return;
    try {
        // Rethrows the exception to sort it by type. A throw that is not a std::exception is
        // wrapped in a runtime_error with a generic text.
        std::rethrow_exception(excecao);
    } catch (const EAbort &) {
    } catch (const std::exception &E) {
        Entrega(sender, E);
    } catch (...) {
        Entrega(sender, std::runtime_error("Erro interno desconhecido"));
    }
}

void TAplicacao::MostraExcecao(const std::exception &E)
{
    try {
        // The application name titles the box, or "Erro" when no name is set.
        const QString titulo = QCoreApplication::applicationName();
        Messenger::mostra(Caixa(MensagemExcecao(E), TipoMensagem::Erro, titulo.isEmpty() ? QStringLiteral("Erro") : titulo));
    } catch (...) {
        // nothing is left to show it with
    }
}

int ExecutaProtegido(const std::function<int()> &corpo)
{
    try {
        // Returns the body's result. EAbort yields the application's termination code, and any
        // other throw is handled and returns 1.
        return corpo();
    } catch (const EAbort &) {
        return Aplicacao::codigoTermino();
    } catch (...) {
        TAplicacao::TrataExcecao(nullptr);
        return 1;
    }
}
