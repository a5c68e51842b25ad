/*
 * Sets up the instalment-agreement module. Configura binds the client dataset to RPPS_PARCELAMENTO
 * with CodEnt as the first control and five required-field checks, VALOR_PARCELA goes to
 * ValoresComoMostrados, and the table opens last. _ValidaEntidade passes a blank code and
 * otherwise asks ExisteEntidade.
 */
#include "uDM_RPPSParcelamento.h"

#include "BaseDados.h"
#include "SqlQuery.h"
#include "funcoes.h"

TDM_RPPSParcelamento::TDM_RPPSParcelamento(QObject *dono) : TDM_RPPSCadastro(dono, Tela), DSPRPPSParc(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSParcelamento"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CdsRPPSParc, DSPRPPSParc, QStringLiteral("RPPS_PARCELAMENTO"), {QStringLiteral("COMBO"), QStringLiteral("MEMO")},
              &Tela.CodEnt,
              {
                  {edit, texto, &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")},
                  {edit, texto, &Tela.NUmeroLei, QStringLiteral("Campo Numero Lei Obrigatório!")},
                  {edit, data, &Tela.DataPublic, QStringLiteral("Campo Data da Publicação Obrigatório!")},
                  {QStringLiteral("MEMO"), texto, &Tela.COmpetParc, QStringLiteral("Campo Competencias Parceladas Obrigatório!")},
                  {edit, data, &Tela.DataRef, QStringLiteral("Campo Data de Referencia Obrigatório!")},
              });
    ValoresComoMostrados({QStringLiteral("VALOR_PARCELA")});
    AbreTabela();
}

TDM_RPPSParcelamento::~TDM_RPPSParcelamento() = default;

bool TDM_RPPSParcelamento::_ValidaEntidade(const QString &codigo)
{
    if (EstaVazio(codigo))
        return true;
    // A fresh query on dm's connection, destroyed when the function returns, so this check shares
    // no cursor with the module's dataset.
    SqlQuery qr(dm->Conexao);
    return ExisteEntidade(qr, codigo);
}
