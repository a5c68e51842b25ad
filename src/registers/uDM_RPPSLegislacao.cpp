/*
 * Sets up the legislation module. The provider is built on dm's connection, and Configura binds
 * the client dataset to RPPS_LEGISLACAO with NumInstr as the first control and five required-field
 * checks made by Preenchido.
 */
#include "uDM_RPPSLegislacao.h"

#include "BaseDados.h"

TDM_RPPSLegislacao::TDM_RPPSLegislacao(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), DSPRPPSLegis(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSLegislacao"));
    const QString edit = QStringLiteral("EDIT"), combo = QStringLiteral("COMBO"), memo = QStringLiteral("MEMO");
    const QString texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CDSRPPSLegis, DSPRPPSLegis, QStringLiteral("RPPS_LEGISLACAO"), {combo, memo}, &Tela.NumInstr,
              {
                  Preenchido(edit, texto, &Tela.NumInstr, QStringLiteral("Campo Numero de Instrução Obrigatório!")),
                  Preenchido(combo, texto, &Tela.ComboFuncao, QStringLiteral("Campo Função Obrigatório!")),
                  Preenchido(combo, texto, &Tela.ComboTipo, QStringLiteral("Campo Tipo Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataPublic, QStringLiteral("Campo Data da Publicação Obrigatório!")),
                  Preenchido(memo, texto, &Tela.Ementa, QStringLiteral("Campo Ementa Obrigatório!")),
              });
    // Opened only after Configura has bound the dataset and its checks.
    AbreTabela();
}

TDM_RPPSLegislacao::~TDM_RPPSLegislacao() = default;
