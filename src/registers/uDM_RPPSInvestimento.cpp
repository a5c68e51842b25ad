/*
 * Builds the investments module: the constructor binds the client dataset to RPPS_INVESTIMENTO
 * with its required-field checks, listens to the dataset so the fund and account labels follow the
 * current row, and opens the table last. The exit checks and the labels share two look-ups,
 * nomeDoFundo (DESFOR) and descricaoDaConta (DESCON). Both run on the one query Qr and give no
 * value for blank, overlong or not-found text, which the callers turn into an empty label. A found
 * row is read before Qr is closed, so the next look-up can reuse it.
 */
#include "uDM_RPPSInvestimento.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

// The widths of the columns the typed codes are compared with: a longer text matches no row
// (and bound, it would not fit the parameter).
constexpr int kTamanhoInsmf = 18;
constexpr int kTamanhoConta = 12;

}  // namespace

// A function-local static, built on the first call (C++ makes that initialisation thread-safe) and
// returned by const reference, so every caller reads the one shared vector.
const std::vector<std::pair<QString, QString>> &CategoriasAlocacao()
{
    static const std::vector<std::pair<QString, QString>> categorias = {
        {QStringLiteral("101"), QStringLiteral("101 - Títulos Tesouro Nacional - SELIC - Art. 7º, I, \"a\"")},
        {QStringLiteral("102"), QStringLiteral("102 - FI 100% títulos TN - Art. 7º, I, \"b\"")},
        {QStringLiteral("103"), QStringLiteral("103 - Operações Compromissadas - Art. 7º, II")},
        {QStringLiteral("104"), QStringLiteral("104 - FI Renda Fixa/Referenciados RF - Art. 7º, III")},
        {QStringLiteral("105"), QStringLiteral("105 - FI de Renda Fixa - Art. 7º, IV")},
        {QStringLiteral("106"), QStringLiteral("106 - Poupança - Art. 7º, V")},
        {QStringLiteral("107"), QStringLiteral("107 - FI em Direitos Creditórios – Aberto - Art. 7º, VI")},
        {QStringLiteral("108"), QStringLiteral("108 - FI em Direitos Creditórios – Fechado - Art. 7º, VII, \"a\"")},
        {QStringLiteral("109"), QStringLiteral("109 - FI Renda Fixa \"Crédito Privado\" - Art. 7º, VII, \"b\"")},
        {QStringLiteral("201"), QStringLiteral("201 - FI Ações referenciados - Art. 8º, I")},
        {QStringLiteral("202"), QStringLiteral("202 - FI de Índices Referenciados em Ações - Art. 8º, II")},
        {QStringLiteral("203"), QStringLiteral("203 - FI em Ações - Art. 8º, III")},
        {QStringLiteral("204"), QStringLiteral("204 - FI Multimercado - aberto - Art. 8º, IV")},
        {QStringLiteral("205"), QStringLiteral("205 - FI em Participações - fechado - Art. 8º, V")},
        {QStringLiteral("206"), QStringLiteral("206 - FI Imobiliário - cotas negociadas em bolsa - Art. 8º, VI")},
        {QStringLiteral("999"), QStringLiteral("999 - Outros")},
    };
    return categorias;
}

// Plain concatenation with no trimming: banco "001", agencia "1234" and conta "5678" give "Banco:
// 001 - Agencia: 1234 - Conta: 5678"; an empty part leaves nothing after its colon.
QString TextoContaBancaria(const QString &banco, const QString &agencia, const QString &conta)
{
    return QStringLiteral("Banco: ") + banco + QStringLiteral(" - Agencia: ") + agencia + QStringLiteral(" - Conta: ") + conta;
}

// dm must already point at the connection module, because the initialiser list builds both the
// provider and Qr on dm->Conexao.
TDM_RPPSInvestimento::TDM_RPPSInvestimento(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), DSPRPPSInvest(dm->Conexao), Qr(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSInvestimento"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO");
    // The order of the checks is not the tab order.
    Configura(CdsRPPSInvest, DSPRPPSInvest, QStringLiteral("RPPS_INVESTIMENTO"),
              {QStringLiteral("LABEL"), QStringLiteral("COMBO"), QStringLiteral("MEMO")}, &Tela.CodEnt,
              {
                  {edit, texto, &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")},
                  {edit, texto, &Tela.Codigo, QStringLiteral("Campo Código do Investimento Obrigatório!")},
                  {edit, texto, &Tela.CNPJFundo, QStringLiteral("Campo CNPJ do Fundo Obrigatório!")},
                  {QStringLiteral("COMBO"), texto, &Tela.ComboAloca, QStringLiteral("Campo Alocação Obrigatório!")},
                  {edit, QStringLiteral("DATE_PEGA_TEXTO"), &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")},
                  {QStringLiteral("MEMO"), texto, &Tela.Descricao, QStringLiteral("Campo Descrição Obrigatório!")},
                  {edit, texto, &Tela.CodConta, QStringLiteral("Campo Conta Bancaria Obrigatório!")},
                  {edit, texto, &Tela.ValorAplic, QStringLiteral("Campo Valor da Aplicação Obrigatório!")},
              });
    ValoresComoMostrados({QStringLiteral("VALOR_APLIC"), QStringLiteral("VALOR_RESGATE"), QStringLiteral("VALOR_RENDIMENTO"),
                          QStringLiteral("SALDO_ATUAL")});
    // Only opening, scrolling and state changes refresh the labels. It is registered before
    // AbreTabela so the opening itself reaches it; _MostraRotulos returns at once while no label
    // is set.
    CdsRPPSInvest.AddListener([this](DataSetEvent e) {
        if (e == DataSetEvent::Opened || e == DataSetEvent::Scrolled || e == DataSetEvent::StateChanged)
            _MostraRotulos();
    });
    AbreTabela();
}

TDM_RPPSInvestimento::~TDM_RPPSInvestimento() = default;

std::optional<QString> TDM_RPPSInvestimento::nomeDoFundo(const QString &cnpj)
{
    // Blank text or text over 18 characters gives no value without a query: "12.345.678/0001-90"
    // (18) is searched, but one more character is not.
    if (EstaVazio(cnpj) || cnpj.size() > kTamanhoInsmf)
        return std::nullopt;
    // Several creditors may share a CNPJ: the first by code names the fund.
    if (!Procura(Qr, QStringLiteral("select INSMF, NOME FROM DESFOR where INSMF = :VALOR and CODTIP <> '02' ORDER BY CODIF"), cnpj))
        return std::nullopt;
    // Moves to the lowest CODIF whatever position the search left, so a shared CNPJ always gives
    // the same name.
    Qr.First();
    const QString nome = Qr.FieldByName(QStringLiteral("NOME")).AsString();
    Qr.Close();
    return nome;
}

// The same guard with 12 characters. CONTA must match exactly, and with no ORDER BY the first row
// returned is the one described.
std::optional<QString> TDM_RPPSInvestimento::descricaoDaConta(const QString &conta)
{
    if (EstaVazio(conta) || conta.size() > kTamanhoConta)
        return std::nullopt;
    if (!Procura(Qr, QStringLiteral("select BANCO, AGENCIA, CONTAC from DESCON where CONTA = :VALOR"), conta))
        return std::nullopt;
    const QString texto = TextoContaBancaria(Qr.FieldByName(QStringLiteral("BANCO")).AsString(),
                                             Qr.FieldByName(QStringLiteral("AGENCIA")).AsString(),
                                             Qr.FieldByName(QStringLiteral("CONTAC")).AsString());
    Qr.Close();
    return texto;
}

// Sets the label on every call. A blank CNPJ empties it and passes, and an unknown CNPJ empties it
// and fails. A 19-character text also fails, because it is not blank yet gives no name.
bool TDM_RPPSInvestimento::_AchaFornecedor(const QString &cnpj, const QString &tipo)
{
    Q_UNUSED(tipo);
    const std::optional<QString> nome = nomeDoFundo(cnpj);
    AcaoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUIR"), Tela.LabForFun, nome.value_or(QString()));
    return nome.has_value() || EstaVazio(cnpj);
}

// Unlike _AchaFornecedor, a blank code fails here: descricaoDaConta gives no value for it, so the
// label empties and false is returned.
bool TDM_RPPSInvestimento::_ValidaConta(const QString &conta)
{
    const std::optional<QString> texto = descricaoDaConta(conta);
    // A code not found must not leave the previous account's bank beside it.
    AcaoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUIR"), Tela.LabConta, texto.value_or(QString()));
    return texto.has_value();
}

// ExisteEntidade runs on the shared Qr, which is closed before the answer is returned.
bool TDM_RPPSInvestimento::_ValidaEntidade(const QString &codigo)
{
    if (EstaVazio(codigo))
        return true;
    const bool achou = ExisteEntidade(Qr, codigo);
    Qr.Close();
    return achou;
}

// Returns early only when neither label is set. With the dataset closed or empty both codes stay
// blank, so neither look-up queries and both labels empty; otherwise each call runs up to two
// queries.
void TDM_RPPSInvestimento::_MostraRotulos()
{
    if (!Tela.LabForFun && !Tela.LabConta)
        return;
    QString cnpj, conta;
    if (CdsRPPSInvest.Active() && !CdsRPPSInvest.IsEmpty()) {
        cnpj = CdsRPPSInvest.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString();
        conta = CdsRPPSInvest.FieldByName(QStringLiteral("COD_CONTA")).AsString();
    }
    AcaoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUIR"), Tela.LabForFun, nomeDoFundo(cnpj).value_or(QString()));
    AcaoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUIR"), Tela.LabConta, descricaoDaConta(conta).value_or(QString()));
}
