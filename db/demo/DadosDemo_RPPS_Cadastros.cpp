// The pension fund's legislation beyond what the fund's creation, restructuring and committee
// need: an extinction, an ordinance, a resolution revoked in January and a normative
// instruction, so that the legislation register and layout 970 show every function and kind.
#include "DadosDemo_Partes.h"

#include "DadosDemo_Tabela.h"

#include <QDate>

namespace demo {

void GeraRPPSCadastros(fb::Transaction &tx, int ano)
{
    Tabela leg(tx, QStringLiteral("RPPS_LEGISLACAO"),
               colunas("NUM_INSTR_LEGAL DATA_PUBL FUNCAO EMENTA TIPO NUM_LEGIS_REVOG DATA_LEGIS_REVOG"));
    leg({77, QDate(ano, 1, 8), QStringLiteral("2"),
         QStringLiteral("Nomeia os membros do Conselho Fiscal e do Conselho de Administração do RPPS."), QStringLiteral("P"),
         QVariant(), QVariant()});
    leg({12, QDate(ano - 1, 4, 2), QStringLiteral("2"),
         QStringLiteral("Aprova a política de investimentos do exercício e os limites por segmento de aplicação."),
         QStringLiteral("R"), QStringLiteral("3/%1").arg(ano), QDate(ano, 1, 27)});
    leg({3, QDate(ano, 1, 27), QStringLiteral("2"),
         QStringLiteral("Disciplina o credenciamento de instituições financeiras e a análise dos fundos de investimento."),
         QStringLiteral("I"), QVariant(), QVariant()});
    leg({1201, QDate(ano, 1, 30), QStringLiteral("3"),
         QStringLiteral("Extingue o Comitê de Investimentos provisório criado em %1 e transfere as suas atribuições.").arg(ano - 2),
         QStringLiteral("L"), QVariant(), QVariant()});
}

}  // namespace demo
