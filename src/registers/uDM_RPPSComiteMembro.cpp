#include "uDM_RPPSComiteMembro.h"

const MembrosRPPS &DescricaoComiteMembro()
{
    static const MembrosRPPS membros{
        .colegiado = QStringLiteral("Comite"),
        .titulo = QStringLiteral("Membros do Comitê do RPPS"),
        .faixa = QStringLiteral("Digitação de Membros do Comitê do RPPS"),
        .tabela = QStringLiteral("RPPS_COMITE_MEMBROS"),
        .campoColegiado = QStringLiteral("COD_COMITE"),
        .rotuloColegiado = QStringLiteral("Cód. Comitê"),
        .mensagemColegiado = QStringLiteral("Campo Código do Comitê Obrigatório!"),
        .campoCodigo = QStringLiteral("COD_MEMBRO"),
        .procuraColegiado = QStringLiteral("select COD_COMITE from RPPS_COMITE where COD_COMITE = :VALOR"),
        .pesquisaColegiado = {QStringLiteral("Pesquisar Comitês - Pesquisa por CPF Gestor"),
                              QStringLiteral(" select CO.COD_COMITE as Codigo_Comite, CO.ENTIDADE as Entidade, CO.DATA_CRIACAO "
                                             "as Data_Criacao,    CO.CPF_GESTOR as CPF_Gestor, CO.NUM_INSTR_LEGAL as "
                                             "Numero_Instrumento_Legal,    CO.NUM_INSTR_LEGAL_EXTINCAO as "
                                             "Numero_Inst_Legal_Extincao, CO.DATA_EXTINCAO as Data_Extincao,    CO.DATA_REF "
                                             "as Data_Referencia  from RPPS_COMITE CO  ORDER by Codigo_Comite"),
                              QStringLiteral("Codigo_Comite")},
        .limpaColegiadoRecusado = true,
        .instrumento = PesquisaRPPS{QStringLiteral("Pesquisar Instruções Legais"),
                                    QStringLiteral(" select RP.NUM_INSTR_LEGAL as Numero_Inst_Legal, RP.DATA_PUBL as "
                                                   "Data_Publicacao, RP.FUNCAO as Funcao,    RP.EMENTA as Ementario, RP.TIPO "
                                                   "as Tipo, RP.NUM_LEGIS_REVOG as Numero_Legis_Revog,    RP.DATA_LEGIS_REVOG "
                                                   "as Data_Legis_Revog  from RPPS_LEGISLACAO RP  order by RP.NUM_INSTR_LEGAL"),
                                    QStringLiteral("Numero_Inst_Legal")},
        .codigosSoDigitos = true,
    };
    return membros;
}

TDM_RPPSComiteMembro::TDM_RPPSComiteMembro(QObject *dono) : TDM_RPPSMembros(dono, DescricaoComiteMembro())
{
}
