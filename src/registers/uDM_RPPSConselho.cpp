#include "uDM_RPPSConselho.h"

const ColegiadoRPPS &DescricaoConselho()
{
    static const ColegiadoRPPS conselho{
        .colegiado = QStringLiteral("Conselho"),
        .titulo = QStringLiteral("Conselho do RPPS"),
        .faixa = QStringLiteral("Digitação do Conselho do RPPS"),
        .tabela = QStringLiteral("RPPS_CONSELHO"),
        .campoCodigo = QStringLiteral("COD_CONSELHO"),
        .rotuloCodigo = QStringLiteral("Cód. Conselho"),
        .mensagemCodigo = QStringLiteral("Campo Código do Conselho Obrigatório!"),
        .tipo = ComboRPPS{QStringLiteral("TIPO_CONSELHO"),
                          QStringLiteral("Tipo de Conselho"),
                          {{QStringLiteral("F - Conselho Fiscal"), QStringLiteral("F")},
                           {QStringLiteral("A - Conselho Administrativo/Previdenciário"), QStringLiteral("A")}},
                          QStringLiteral("Tipo de Conselho"),
                          QStringLiteral("Campo Tipo de Conselho Obrigatório!")},
        .colunaDatas = 1,
        .limpaGestorRecusado = true,
        .gestor = {QStringLiteral("Pesquisar Gestor "),
                   QStringLiteral("SELECT CODIF AS CODIGO, NOME, INSMF AS DOCUMENTO FROM DESFOR where CODTIP = '02' "
                                  "ORDER BY CODIF"),
                   QStringLiteral("DOCUMENTO"), QStringLiteral("NOME")},
        .instrumento = {QStringLiteral("Pesquisar Instr. Legal"),
                        QStringLiteral(" select NUM_INSTR_LEGAL as Num_Instrumento_Legal, DATA_PUBL as Data_Publicacao, "
                                       "FUNCAO, EMENTA as Ementario,    TIPO as TIPO, NUM_LEGIS_REVOG, DATA_LEGIS_REVOG from "
                                       "RPPS_LEGISLACAO  order by NUM_INSTR_LEGAL"),
                        QStringLiteral("Num_Instrumento_Legal")},
        .tituloExtincao = QStringLiteral("Pesquisar Instruções Legais de Extinção"),
    };
    return conselho;
}

TDM_RPPSConselho::TDM_RPPSConselho(QObject *dono) : TDM_RPPSColegiado(dono, DescricaoConselho())
{
}
