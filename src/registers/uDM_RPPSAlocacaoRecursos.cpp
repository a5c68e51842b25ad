#include "uDM_RPPSAlocacaoRecursos.h"

#include "BaseDados.h"
#include "funcoes.h"

const std::vector<std::pair<QString, QString>> &PercentuaisAlocacao()
{
    static const std::vector<std::pair<QString, QString>> percentuais = {
        {QStringLiteral("PERC_TES_NAC"), QStringLiteral("Títulos Tesouro Nacional - SELIC - Art. 7º, I, \"a\"")},
        {QStringLiteral("PERC_TIT_TN"), QStringLiteral("FI 100% títulos TN - Art. 7º, I, \"b\"")},
        {QStringLiteral("PERC_OPER_COMPROM"), QStringLiteral("Operações Compromissadas - Art. 7º, II")},
        {QStringLiteral("PERC_RENDAFIXA_REF"), QStringLiteral("FI Renda Fixa/Referenciados RF - Art. 7º, III")},
        {QStringLiteral("PERC_RENDA_FIXA"), QStringLiteral("FI de Renda Fixa - Art. 7º, IV")},
        {QStringLiteral("PERC_POUPANCA"), QStringLiteral("Poupança - Art. 7º, V")},
        {QStringLiteral("PERC_DIREITOS_CRED_ABERTO"), QStringLiteral("FI em Direitos Creditórios – Aberto - Art. 7º, VI")},
        {QStringLiteral("PERC_DIREITOS_CRED_FECHADO"), QStringLiteral("FI em Direitos Creditórios – Fechado - Art. 7º, VII, \"a\"")},
        {QStringLiteral("PERC_RENDA_FIXA_PRIVADO"), QStringLiteral("FI Renda Fixa \"Crédito Privado\" - Art. 7º, VII, \"b\"")},
        {QStringLiteral("PERC_ACOES_REFER"), QStringLiteral("FI Ações referenciados - Art. 8º, I")},
        {QStringLiteral("PERC_IND_REFER_ACOES"), QStringLiteral("FI de Índices Referenciados em Ações - Art. 8º, II")},
        {QStringLiteral("PERC_ACOES"), QStringLiteral("FI em Ações - Art. 8º, III")},
        {QStringLiteral("PERC_MULTIMERCADO"), QStringLiteral("Multimercado - aberto - Art. 8º, IV")},
        {QStringLiteral("PERC_PARTICIPACOES"), QStringLiteral("FI em Participações - fechado - Art. 8º, V")},
        {QStringLiteral("PERC_IMOBILIARIO"), QStringLiteral("FI Imobiliário - cotas negociadas em bolsa - Art. 8º, VI")},
        {QStringLiteral("PERC_OUTROS_INVESTIMENTOS"), QStringLiteral("Outros Investimentos")},
    };
    return percentuais;
}

TDM_RPPSAlocacaoRecursos::TDM_RPPSAlocacaoRecursos(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), DSPRPPSAloca(dm->Conexao), Qr(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSAlocacaoRecursos"));
    const QString edit = QStringLiteral("EDIT"), data = QStringLiteral("DATE_PEGA_TEXTO");
    // The percentages are not checked: any may stay empty.
    Configura(CdsRPPSAloca, DSPRPPSAloca, QStringLiteral("RPPS_ALOCACAO_RECURSOS"), {QStringLiteral("COMBO"), QStringLiteral("MEMO")},
              &Tela.CodEnt,
              {
                  {edit, QStringLiteral("PEGA_TEXTO"), &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")},
                  {edit, data, &Tela.DataAprov, QStringLiteral("Data de Aprovação Obrigatório!")},
                  {edit, data, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")},
              });
    AbreTabela();
}

TDM_RPPSAlocacaoRecursos::~TDM_RPPSAlocacaoRecursos() = default;

bool TDM_RPPSAlocacaoRecursos::_VAlidaEntidade(const QString &codigo)
{
    if (EstaVazio(codigo))
        return true;
    const bool achou = ExisteEntidade(Qr, codigo);
    Qr.Close();
    return achou;
}
