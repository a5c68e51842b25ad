// The application's exception handler and the post-error translation, by error text; and the
// road of an exception from an event handler to the handler.
#include "Abort.h"
#include "QtImpressao.h"
#include "Aplicacao.h"
#include "BaseDados.h"
#include "ClientDataSet.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "TrataErros.h"
#include "uAppException.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

// kAtualize and kComo are shared tails of the structure-error texts; the \r breaks belong to the
// expected text, so each comparison below is exact down to every carriage return.
const QString kAtualize = QStringLiteral("\rAtualize a estrutura dos arquivos!!!\r");
const QString kComo = QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r");

// Builds the exact text expected for a missing field. An empty dataset name, as in the Portuguese
// dataset messages, still leaves both spaces, giving "não foi encontrado na tabela !! ".
QString CampoNaoEncontrado(const QString &campo, const QString &dataset)
{
    return QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") + dataset
        + QStringLiteral("!! ") + kAtualize + kComo
        + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                         "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
}

// Expected text for an unknown table, named from the SQL error. Its closing sentence is worded
// differently from the field variant and ends in a space, so the two builders cannot share that
// tail.
QString TabelaNaoEncontrada(const QString &tabela)
{
    return QStringLiteral("A Tabela \"") + tabela + QStringLiteral("\" não foi encontrada no banco de dados !! ")
        + kAtualize + kComo
        + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                         "pelo atualizador automático ou pela internet no site. ");
}

// Expected text for an unknown column; unlike CampoNaoEncontrado it has no dataset slot, and its
// closing sentence names another route to the update.
QString ColunaNaoEncontrada(const QString &coluna)
{
    return QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ") + kAtualize
        + kComo
        + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                         "através do módulo \"atualizador automático via internet\" ou pelo site.");
}

// Prefix of every conversion message; the expected text is this prefix followed directly by the
// exception's text, with no separator between them.
const QString kConversao = QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                          "faixa permitida! O seguinte Erro Ocorreu:");

// Selects which exception Lanca throws: Aborto for the silent abort, Outra for a class outside the
// application's own ones, which can be recognised only by its text.
enum class Classe { Banco, Dataset, Conversao, Inteiro, Outra, Aborto };

// Every Classe value throws, so no case returns. Banco uses SQL code -901 and engine code 0, so
// those rows test translation by text, not by engine code; Aborto ignores m.
void Lanca(Classe classe, const QString &m)
{
    switch (classe) {
    case Classe::Banco: throw fb::DatabaseError(m, -901, 0);
    case Classe::Dataset: throw DataSetError(m);
    case Classe::Conversao: throw DataSetConvertError(m);
    case Classe::Inteiro: throw EConversaoInteiro(m);
    case Classe::Outra: throw std::runtime_error(m.toStdString());
    case Classe::Aborto: throw EAbort();
    }
}

// The boxes AppException shows for an exception of that class and text.
std::vector<PedidoMensagem> CaixasDe(Classe classe, const QString &m)
{
    // Created before the throw, so the boxes asked for while AppException runs are the ones read
    // back by mostradas().
    MessengerRoteiro caixas;
    // A new handler for each call.
    TfrmAppException tratador;
    try {
        Lanca(classe, m);
    } catch (const std::exception &e) {
        // The sender is null because only the exception matters here; catching by reference keeps
        // e's dynamic class, which is what picks the translation.
        tratador.AppException(nullptr, e);
    }
    // An empty vector means the handler showed nothing for that exception.
    return caixas.mostradas();
}

class ErrosTest : public ::testing::Test {
protected:
    // Clears any termination request after each test, since the deadlock path sets one and other
    // tests check that none is set.
    void TearDown() override { Aplicacao::limpaSolicitacao(); }
};

// Each row throws one exception of a given class and text and expects exactly one translated box.
TEST_F(ErrosTest, AppExceptionTranslatesByClassAndText)
{
    const QString info = QStringLiteral("Atenção");
    const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
    // Each row holds the class to throw, the raw text, and the expected title, text and kind; tipo
    // defaults to Informacao, so only the plain "Key violation" row spells out Advertencia.
    const struct {
        Classe classe;
        QString mensagem;
        QString titulo;
        QString texto;
        TipoMensagem tipo = TipoMensagem::Informacao;
    } casos[] = {
        {Classe::Dataset, QStringLiteral("qrX: Field 'CODTCE' not found"), estrutura,
         CampoNaoEncontrado(QStringLiteral("CODTCE"), QStringLiteral("qrX"))},
        // our dataset's words for the same, without a dataset name
        {Classe::Dataset, QStringLiteral("Campo 'CODTCE' não encontrado"), estrutura,
         CampoNaoEncontrado(QStringLiteral("CODTCE"), QString())},
        {Classe::Dataset, QStringLiteral("Campo 'CODTCE' não pertence à estrutura atual do dataset"), estrutura,
         CampoNaoEncontrado(QStringLiteral("CODTCE"), QString())},
        {Classe::Dataset, QStringLiteral("qrX: Field 'VALOR' is not of the expected type"), estrutura,
         QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  ") + kAtualize
             + QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                              "\"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                              "\"Definição das tabelas\" pela internet no site.")},
        {Classe::Dataset, QStringLiteral("Key violation"), info,
         QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), TipoMensagem::Advertencia},
        {Classe::Dataset, QStringLiteral("Key violation. Duplicate key"), info,
         QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation. Duplicate key")},
        {Classe::Dataset, QStringLiteral("Master has detail records. Cannot delete or modify."), info,
         QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique "
                        "e tente novamente...")},
        {Classe::Dataset, QStringLiteral("'31/02/2026' is not a valid date"), info,
         QStringLiteral("Data inválida, favor redigitá-la.")},
        {Classe::Dataset, QStringLiteral("Field 'NOME' must have a value"), info,
         QStringLiteral("O Campo 'NOME' deve ser preenchido!!")},
        {Classe::Dataset, QStringLiteral("Campo 'NOME' deve ter um valor"), info,
         QStringLiteral("O Campo 'NOME' deve ser preenchido!!")},
        {Classe::Dataset, QStringLiteral("Record locked by another user. Table: X"), info,
         QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
                        "mais tarde.")},
        {Classe::Dataset, QStringLiteral("Record/Key deleted"), info,
         QStringLiteral("Este registro foi excluído por outro usuário!!")},
        {Classe::Banco, QStringLiteral("Registro não encontrado ou alterado por outro usuário"), info,
         QStringLiteral("Este registro foi excluído por outro usuário!!")},
        {Classe::Dataset, QStringLiteral("Field value required. Field: NOME"), info,
         QStringLiteral("O Campo NOME deve ser preenchido!!")},
        {Classe::Dataset, QStringLiteral("Cannot perform this operation on a closed dataset"), info,
         QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")},
        {Classe::Dataset, QStringLiteral("Operação não permitida em um dataset fechado"), info,
         QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")},
        {Classe::Dataset, QStringLiteral("There is no default printer currently selected"), info,
         QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão.")},
        {Classe::Dataset, QStringLiteral("Table does not exist. File: CLIENTES.DB"), info,
         QStringLiteral("O Arquivo não existe. -> CLIENTES.DB")},
        {Classe::Dataset, QStringLiteral("Dataset não está em modo de edição ou inserção"), info,
         QStringLiteral("O Arquivo não está em modo edição ou inserção!!")},
        {Classe::Dataset, QStringLiteral("Cannot focus a disabled or invisible window"), info,
         QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!")},
        {Classe::Dataset, QStringLiteral("Não é possível executar esta operação em um dataset vazio"), info,
         QStringLiteral("Operação inválida em uma tabela vazia!!")},
        {Classe::Dataset, QStringLiteral("Circular datalinks are not allowed"), info,
         QStringLiteral("Ocorreu um Circular Datalink!!")},
        {Classe::Dataset, QStringLiteral("'1,2,3' is not a valid floating point value"), info,
         QStringLiteral("Número inválido favor redigitá-lo!")},
        {Classe::Dataset, QStringLiteral("Invalid input value.  Use escape key to abandon changes"), info,
         QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
                        "anterior")},
        {Classe::Dataset, QStringLiteral("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"),
         info,
         QStringLiteral("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar "
                        "entre  <0>  e  <100%>")},
        {Classe::Dataset, QStringLiteral("7 is not a valid value for field 'Quantidade'. The allowed range is 1 to 5"),
         info,
         QStringLiteral("O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Quantidade>  deve estar entre  <1>  "
                        "e  <5%>")},
        {Classe::Banco, QStringLiteral("Erro qualquer do servidor"), info, QStringLiteral("Erro qualquer do servidor")},
        // conversions, whether the dataset's or a number's
        {Classe::Conversao, QStringLiteral("'abc' não é um valor inteiro válido para o campo 'QTD'"), info,
         kConversao + QStringLiteral("'abc' não é um valor inteiro válido para o campo 'QTD'")},
        {Classe::Inteiro, QStringLiteral("dois mil"), info,
         kConversao + QStringLiteral("'dois mil' não é um valor inteiro válido")},
        // other classes by their text
        {Classe::Outra, QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNADA\nAt line 1, column 15"),
         estrutura, TabelaNaoEncontrada(QStringLiteral("NADA"))},
        {Classe::Outra, QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nXYZ\nAt line 1, column 8"),
         estrutura, ColunaNaoEncontrada(QStringLiteral("XYZ"))},
        {Classe::Outra, QStringLiteral("Unable to complete network request to host \"srv\""), info,
         QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\rUnable to complete network request to host \"srv\"")},
        {Classe::Outra, QStringLiteral("List index out of bounds (3)"), info,
         QStringLiteral("O seguinte erro ocorreu...\rErro:List index out of bounds (3)")},
    };
    // SCOPED_TRACE prints the raw message on failure, so the failing row can be found without an
    // index.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const auto caixas = CaixasDe(c.classe, c.mensagem);
        // ASSERT because caixas[0] on an empty vector is undefined; a failure ends the whole test,
        // so later rows are not checked.
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].titulo, c.titulo);
        EXPECT_EQ(caixas[0].texto, c.texto);
        EXPECT_EQ(caixas[0].tipo, c.tipo);
        // Every translated box offers a single Ok button.
        EXPECT_EQ(caixas[0].botoes, std::vector<int>{mrOk});
    }
}

// Some exceptions must produce no box at all.
TEST_F(ErrosTest, SilentCases)
{
    // An abort shows nothing, and so does a database error whose text is empty.
    EXPECT_TRUE(CaixasDe(Classe::Aborto, QString()).empty());
    EXPECT_TRUE(CaixasDe(Classe::Banco, QString()).empty());  // a database error without a text
}

TEST_F(ErrosTest, ALostConnectionWithoutTheModuleOnlyShowsTheBox)
{
    // With dm null, the lost-connection path runs without the data module. Only the prefix is
    // compared, since the rest is the original lowercase text.
    ASSERT_EQ(dm, nullptr);
    const auto caixas = CaixasDe(Classe::Banco, QStringLiteral("unable to complete network request to host \"srv\""));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\runable")));
}

// --- TrataErroBanco by text ----------------------------------------------------------------------

std::vector<PedidoMensagem> CaixasDoBanco(const QString &m)
{
    // The same capture pattern as CaixasDe, but it calls TrataErroBanco directly on a text, with
    // no exception class involved.
    MessengerRoteiro caixas;
    TrataErroBanco(m);
    return caixas.mostradas();
}

TEST_F(ErrosTest, TrataErroBancoShowsOneBoxPerPatternThatFits)
{
    // Expected box for a required field, shared by three differently worded inputs below.
    const QString obrigatorio = QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
    // The key text ends with the original message in upper case; for example, unique index "IX"
    // becomes UNIQUE INDEX "IX".
    const auto chave = [](const QString &m) {
        return QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                              "cancelada.\r")
            + m.toUpper();
    };
    // textos lists the boxes in the order they must appear; two entries mean two patterns fit the
    // same text, as in the pk_t row, which gives the key box and then the required-field box.
    const struct {
        QString mensagem;
        QStringList textos;
    } casos[] = {
        {QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" on table \"T\""),
         {QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                         "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_X\"")}},
        // a foreign key named otherwise is still one
        {QStringLiteral("violation of FOREIGN KEY constraint \"INTEG_12\" on table \"T\""),
         {QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                         "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\nINTEG_12\"")}},
        {QStringLiteral("attempt to store duplicate value in unique index \"IX\""),
         {chave(QStringLiteral("attempt to store duplicate value in unique index \"IX\""))}},
        {QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ_CPF\" on table \"T\""),
         {chave(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ_CPF\" on table \"T\""))}},
        {QStringLiteral("pk_t: Field 'X' must have a value"),
         {chave(QStringLiteral("pk_t: Field 'X' must have a value")), obrigatorio}},
        {QStringLiteral("Campo 'NOME' deve ter um valor"), {obrigatorio}},
        {QStringLiteral("validation error for column \"T\".\"NOME\", value \"*** null ***\""), {obrigatorio}},
        {QStringLiteral("exception 3\nVALOR_MENOR_ANULADO\nValor menor que o anulado\" at"),
         {QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
                         "existir uma anulação! \rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO\nValor "
                         "menor que o anulado\"")}},
        {QStringLiteral("Dynamic SQL Error\nColumn unknown\nXYZ"),
         {QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
                         "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
                         "Encontrado:DYNAMIC SQL ERROR\nCOLUMN UNKNOWN\nXYZ")}},
        {QStringLiteral("qualquer outra coisa"), {QStringLiteral("Ocorreram Problemas...\rqualquer outra coisa")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const auto caixas = CaixasDoBanco(c.mensagem);
        // Compare the counts first, so the loop can pair box i with expected text i; size_t is
        // needed because QStringList::size returns qsizetype.
        ASSERT_EQ(caixas.size(), size_t(c.textos.size()));
        for (size_t i = 0; i < caixas.size(); ++i) {
            EXPECT_EQ(caixas[i].texto, c.textos.at(qsizetype(i)));
            // In these rows TrataErroBanco titles every box "Erro" with kind Erro, unlike
            // AppException's "Atenção".
            EXPECT_EQ(caixas[i].titulo, QStringLiteral("Erro"));
            EXPECT_EQ(caixas[i].tipo, TipoMensagem::Erro);
        }
    }
    // None of these texts asks the program to end; only the deadlock test below does.
    EXPECT_FALSE(Aplicacao::terminoSolicitado());
}

TEST_F(ErrosTest, ADeadlockInAnyCaseEndsTheProgram)
{
    // Both spellings end the program, showing that the match on "deadlock" ignores case.
    for (const char *m : {"deadlock\nupdate conflicts with concurrent update", "DeadLock"}) {
        // Cleared before each message, so the terminoSolicitado check proves that this message set
        // the request, not the one before it.
        Aplicacao::limpaSolicitacao();
        const auto caixas = CaixasDoBanco(QString::fromLatin1(m));
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(caixas[0].tipo, TipoMensagem::Advertencia);
        // The original text is appended unchanged here, not upper-cased as in the key message.
        EXPECT_EQ(caixas[0].texto,
                  QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                                 "problema entre em contato com seu representante ou suporte técnico, informando o "
                                 "problema abaixo.\r\rDescrição do problema: \r")
                      + QString::fromLatin1(m));
        EXPECT_TRUE(Aplicacao::terminoSolicitado());
    }
}

// When the look-up connection cannot open, the general box still appears.
TEST_F(ErrosTest, LookUpsWithoutADatabaseEndInTheGeneralMessage)
{
    QTemporaryDir exe;
    DefineDiretorioExe(exe.path());  // no Kelvro.ini: the private connection cannot open
    // With look-ups failing, this blocked-database text yields only the general box: "Ocorreram
    // Problemas...\r" followed by the original text.
    const QString bloqueio = QStringLiteral("exception 1\nOperação não permitida, banco de dados bloqueado!");
    auto caixas = CaixasDoBanco(bloqueio);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Ocorreram Problemas...\r") + bloqueio);

    // A failed look-up adds the general box even after another pattern showed its own.
    const QString detalhe = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" "
                                           "_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD");
    // The key pattern shows its box first; the failed look-up then adds the general box, two in
    // all.
    caixas = CaixasDoBanco(detalhe);
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_TRUE(caixas[0].texto.contains(QStringLiteral("Violação de Chave Primária")));
    EXPECT_EQ(caixas[1].texto, QStringLiteral("Ocorreram Problemas...\r") + detalhe);
    // Resets the executable directory so later tests do not see the temporary one, which is
    // deleted when exe leaves scope.
    DefineDiretorioExe(QString());
}

TEST(CopiaAteAspas, UpToAndIncludingTheNextDoubleQuote)
{
    // CopiaAteAspas returns a newline followed by the text from the given index up to and
    // including the next double quote.
    const QString m = QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"");
    const qsizetype fk = m.indexOf(QStringLiteral("FK_"));
    // Starting at "FK_X", it stops at the quote right after the name, giving "\nFK_X\"".
    EXPECT_EQ(CopiaAteAspas(m, fk), QStringLiteral("\nFK_X\""));
    // With no quote ahead, it copies to the end of the string.
    EXPECT_EQ(CopiaAteAspas(QStringLiteral("abc FK_Y sem aspas"), 4), QStringLiteral("\nFK_Y sem aspas"));
    // Starting on a quote, the result is that quote alone after the newline.
    EXPECT_EQ(CopiaAteAspas(m, m.indexOf(u'"')), QStringLiteral("\n\""));
    // An index equal to size() copies nothing and leaves only the newline.
    EXPECT_EQ(CopiaAteAspas(m, m.size()), QStringLiteral("\n"));
}

// TrataErroIB picks its text by the engine code alone; two of these texts end with the server's
// message after a space.
TEST(TrataErroIB, OneMessagePerEngineCode)
{
    const struct {
        long codigo;
        QString texto;
    } casos[] = {
        {335544665, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")},
        {335544466, QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que "
                                   "não foram excluídos")},
        {335544722, QStringLiteral("Erro na Conexão de Rede Local texto do servidor")},
        {335544415, QStringLiteral("Internal ERROR. texto do servidor")},
        {335544531, QStringLiteral("Voce não pode entrar com um Registro NULO.")},
    };
    // A new MessengerRoteiro for each code keeps each code's boxes apart, so index 0 is always
    // this code's box.
    for (const auto &c : casos) {
        MessengerRoteiro caixas;
        TrataErroIB(fb::DatabaseError(QStringLiteral("texto do servidor"), -901, c.codigo));
        // The code is streamed into the failure message, because this loop has no SCOPED_TRACE.
        ASSERT_EQ(caixas.mostradas().size(), 1u) << c.codigo;
        EXPECT_EQ(caixas.mostradas()[0].texto, c.texto);
        EXPECT_EQ(caixas.mostradas()[0].titulo, QStringLiteral("Atenção"));
    }
    MessengerRoteiro caixas;
    TrataErroIB(fb::DatabaseError(QStringLiteral("x"), -901, 335544336));  // a code without a message
    EXPECT_TRUE(caixas.mostradas().empty());
}

// --- From an event handler to the handler -----------------------------------------------------

// Throws from its event handler whatever the test hands it.
class Receptor : public QObject {
public:
    // Registers the custom event type once; the function-local static makes every call return the
    // same value, so the posted event and the check in event() agree.
    static QEvent::Type tipo()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    // What the next event runs; an empty function throws nothing.
    std::function<void()> acao;
    // Counted before acao runs, so events whose action throws are counted too.
    int recebidos = 0;

protected:
    bool event(QEvent *e) override
    {
        // Other events go to QObject as usual, so the queued call and the timer in later tests are
        // still dispatched by the base class.
        if (e->type() != tipo())
            return QObject::event(e);
        ++recebidos;
        if (acao)
            acao();
        // Marks the event handled. When acao throws, this line is not reached and the exception
        // leaves event(); that is the path the tests route to the handler.
        return true;
    }
};

class RoteamentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler hangs on TAplicacao, so the running application must be one;
        // InstalaTratamentoExcecao then installs the handler before each test.
        ASSERT_TRUE(dynamic_cast<TAplicacao *>(QCoreApplication::instance()));
        InstalaTratamentoExcecao();
    }
    void TearDown() override { Aplicacao::limpaSolicitacao(); }

    // Posts one event and delivers it at once with sendPostedEvents, so acao runs inside this call
    // and its boxes are captured before returning.
    std::vector<PedidoMensagem> entrega(std::function<void()> acao)
    {
        MessengerRoteiro caixas;
        // Replaces the previous action; the receptor is a fixture member, so recebidos adds up
        // across calls within one test.
        receptor.acao = std::move(acao);
        QCoreApplication::postEvent(&receptor, new QEvent(Receptor::tipo()));
        // Only events posted to receptor are dispatched here, so other queued events stay queued.
        QCoreApplication::sendPostedEvents(&receptor);
        return caixas.mostradas();
    }

    // gtest builds a new fixture for each test, so each test starts with recebidos at zero.
    Receptor receptor;
};

TEST_F(RoteamentoTest, AnExceptionFromAnEventHandlerReachesTheHandler)
{
    // A database error is translated by its text here, so "Key violation" gives the same box as in
    // the table, whatever its codes.
    auto caixas = entrega([] { throw fb::DatabaseError(QStringLiteral("Key violation"), -803, 335544665); });
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));

    caixas = entrega([] { throw std::runtime_error("falhou"); });
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));

    // Only the prefix is checked, since the rest of the text for a non-standard exception is not
    // fixed here.
    caixas = entrega([] { throw 42; });  // not even a standard exception
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("O seguinte erro ocorreu...\rErro:")));

    // An abort shows nothing, even from an event handler.
    EXPECT_TRUE(entrega([] { Abort(); }).empty());

    // The loop goes on: the next event arrives as usual.
    EXPECT_TRUE(entrega({}).empty());
    // Five deliveries, four of which threw: the count proves that the exceptions did not stop
    // later events from arriving.
    EXPECT_EQ(receptor.recebidos, 5);
}

TEST_F(RoteamentoTest, QueuedCallsAndTimersAreGuardedToo)
{
    // A single capture spans both parts, so the timer's box is the second entry.
    MessengerRoteiro caixas;
    // A queued call is posted as an event to receptor and delivered by sendPostedEvents; its throw
    // is expected to reach the handler like one from event().
    QMetaObject::invokeMethod(
        &receptor, [] { throw DataSetError(QStringLiteral("Dataset não está em modo de edição ou inserção")); },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&receptor);
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));

    // Set before the throw, so it shows that the timer ran even though the lambda never returns
    // normally.
    bool disparou = false;
    QTimer::singleShot(0, &receptor, [&] {
        disparou = true;
        throw std::runtime_error("no timer");
    });
    // The timer fires only from an event loop; this polls up to 100 times for at most 10 ms each,
    // and stops as soon as the lambda has run.
    for (int i = 0; i < 100 && !disparou; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(disparou);
    ASSERT_EQ(caixas.mostradas().size(), 2u);
    EXPECT_EQ(caixas.mostradas()[1].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:no timer"));
}

TEST_F(RoteamentoTest, WithoutAHandlerTheDefaultDisplayShowsTheMessage)
{
    // An empty handler removes the installed one, so the default display shows the raw text,
    // untranslated, with kind Erro and a non-empty title.
    TAplicacao::DefineTratadorExcecao({});
    const auto caixas = entrega([] { throw fb::DatabaseError(QStringLiteral("Key violation"), -803, 0); });
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Key violation"));
    EXPECT_EQ(caixas[0].tipo, TipoMensagem::Erro);
    EXPECT_FALSE(caixas[0].titulo.isEmpty());
}

TEST_F(RoteamentoTest, AHandlerThatRaisesIsReportedByTheDefaultDisplay)
{
    // The handler itself throws; the box reports this second exception's text, not "primeira".
    TAplicacao::DefineTratadorExcecao([](QObject *, const std::exception &) { throw std::runtime_error("segunda falha"); });
    const auto caixas = entrega([] { throw std::runtime_error("primeira"); });
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("segunda falha"));
    EXPECT_EQ(caixas[0].tipo, TipoMensagem::Erro);
}

TEST_F(RoteamentoTest, LocalizaIniInstallsTheHandler)
{
    // Starts with neither a handler nor frmAppException; the assertion shows that deleting the
    // form also clears the global pointer.
    TAplicacao::DefineTratadorExcecao({});
    delete frmAppException;
    ASSERT_EQ(frmAppException, nullptr);

    QTemporaryDir exe;
    DefineDiretorioExe(exe.path());
    DefineModuloBase(QStringLiteral("tavim_servidor"));  // the server module keeps its own
    LocalizaIni(QStringLiteral("Kelvro.ini"));
    // With that base module set, LocalizaIni leaves no handler installed.
    EXPECT_FALSE(TAplicacao::TemTratadorExcecao());

    DefineModuloBase(QString());
    // With no base module, LocalizaIni installs the handler and creates frmAppException as a child
    // of the application object, with that object name.
    LocalizaIni(QStringLiteral("Kelvro.ini"));
    EXPECT_TRUE(TAplicacao::TemTratadorExcecao());
    ASSERT_NE(frmAppException, nullptr);
    EXPECT_EQ(frmAppException->parent(), QCoreApplication::instance());
    EXPECT_EQ(frmAppException->objectName(), QStringLiteral("frmAppException"));
    TfrmAppException *primeiro = frmAppException;
    // A second call reuses the existing instance instead of creating another.
    LocalizaIni(QStringLiteral("Kelvro.ini"));
    EXPECT_EQ(frmAppException, primeiro);  // one instance
    DefineDiretorioExe(QString());

    // The handler installed by LocalizaIni translates like the one in the table: the conversion
    // prefix followed by the text.
    const auto caixas = entrega([] { throw DataSetConvertError(QStringLiteral("'x' não é uma data válida para o campo 'D'")); });
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, kConversao + QStringLiteral("'x' não é uma data válida para o campo 'D'"));
}

TEST_F(RoteamentoTest, ExecutaProtegidoGuardsMain)
{
    MessengerRoteiro caixas;
    // Returns the function's result when nothing is thrown; an exception gives 1 and one box with
    // the general prefix.
    EXPECT_EQ(ExecutaProtegido([] { return 0; }), 0);
    EXPECT_EQ(ExecutaProtegido([]() -> int { throw std::runtime_error("na criação"); }), 1);
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:na criação"));

    // The return type is spelled out because the lambda never returns. The abort shows nothing,
    // and the result is the requested code 3 rather than 1.
    EXPECT_EQ(ExecutaProtegido([]() -> int {
                  Aplicacao::solicitaTermino(3);
                  Abort();
              }),
              3);
    // Still a single box: the abort added none.
    EXPECT_EQ(caixas.mostradas().size(), 1u);
}

}  // namespace

// Qt's own dialogs and buttons speak Portuguese: the program's application loads their texts.
TEST(TraducoesQt, QtsOwnDialogsAndButtonsArePortuguese)
{
    // The translations are loaded by TAplicacao, so the test needs that application type.
    ASSERT_TRUE(dynamic_cast<TAplicacao *>(QCoreApplication::instance()));
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QFileDialog arquivos;
    // Uses Qt's own file dialog rather than the platform's, so the label checked below is Qt's
    // text.
    arquivos.setOption(QFileDialog::DontUseNativeDialog);
    arquivos.setAcceptMode(QFileDialog::AcceptSave);
    QPrintPreviewDialog previa;
    struct Caso {
        const char *onde;
        QString texto;
        QString esperado;
    };
    // The texts are read while the array is built, after all three widgets exist.
    const Caso casos[] = {
        {"Cancel button", botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar")},
        {"Save button", botoes.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salvar")},
        {"file dialog's folder label", arquivos.labelText(QFileDialog::LookIn), QStringLiteral("Procurar em:")},
        {"print preview's title", previa.windowTitle(), QStringLiteral("Visualizar impressão")},
    };
    // Removes the mnemonic marks, so "&Salvar" compares as "Salvar"; the removal works on a copy
    // because c.texto is const.
    for (const Caso &c : casos)
        EXPECT_EQ(QString(c.texto).remove(u'&'), c.esperado) << c.onde;
}
