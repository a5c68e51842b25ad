#include "uDM_RPPSComite.h"

const ColegiadoRPPS &DescricaoComite()
{
    static const ColegiadoRPPS comite{
        .colegiado = QStringLiteral("Comite"),
        .titulo = QStringLiteral("Comitê do RPPS"),
        .faixa = QStringLiteral("Digitação do Comitê do RPPS"),
        .tabela = QStringLiteral("RPPS_COMITE"),
        .campoCodigo = QStringLiteral("COD_COMITE"),
        .rotuloCodigo = QStringLiteral("Cód. Comitê"),
        .mensagemCodigo = QStringLiteral("Campo Código do Comitê Obrigatório!"),
        .gestor = {QStringLiteral("Pesquisar Fornecedor "),
                   QStringLiteral("SELECT CODIF AS Codigo, NOME as Nome, INSMF as Documento FROM DESFOR where CODTIP = '02' "
                                  "ORDER BY CODIF"),
                   QStringLiteral("Documento"), QStringLiteral("Nome")},
        // In the instruments' numbers' order.
        .instrumento = {QStringLiteral("Pesquisar Instruções Legais"),
                        QStringLiteral(" select RP.NUM_INSTR_LEGAL as Numero_Inst_Legal, RP.DATA_PUBL as Data_Publicacao, "
                                       "RP.FUNCAO as Funcao,    RP.EMENTA as Ementario, RP.TIPO as Tipo, RP.NUM_LEGIS_REVOG as "
                                       "Num_Legislacao_Revog,    RP.DATA_LEGIS_REVOG as Data_Legislacao_Revog  from "
                                       "RPPS_LEGISLACAO RP  order by RP.NUM_INSTR_LEGAL"),
                        QStringLiteral("Numero_Inst_Legal")},
        .tituloExtincao = QStringLiteral("Pesquisar Instruções Legais de Extinção"),
    };
    return comite;
}

TDM_RPPSComite::TDM_RPPSComite(QObject *dono) : TDM_RPPSColegiado(dono, DescricaoComite())
{
}
