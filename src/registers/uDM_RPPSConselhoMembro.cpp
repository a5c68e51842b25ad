#include "uDM_RPPSConselhoMembro.h"

const MembrosRPPS &DescricaoConselhoMembro()
{
    static const MembrosRPPS membros{
        .colegiado = QStringLiteral("Conselho"),
        .titulo = QStringLiteral("Membros do Conselho do RPPS"),
        .faixa = QStringLiteral("Digitação de Membros do Conselho do RPPS"),
        .tabela = QStringLiteral("RPPS_CONSELHO_MEMBROS"),
        .campoColegiado = QStringLiteral("COD_CONSELHO"),
        .rotuloColegiado = QStringLiteral("Cód. Conselho"),
        .mensagemColegiado = QStringLiteral("Campo Código do Conselho Obrigatório!"),
        .campoCodigo = QStringLiteral("COD_MEMBROS"),
        .procuraColegiado = QStringLiteral("select COD_CONSELHO from RPPS_CONSELHO where COD_CONSELHO = :VALOR"),
        .pesquisaColegiado = {QStringLiteral("Pesquisar Conselhos"),
                              QStringLiteral("SELECT * FROM RPPS_CONSELHO ORDER BY COD_CONSELHO"),
                              QStringLiteral("COD_CONSELHO")},
        .limpaCpfRecusado = true,
        .representacao = ComboRPPS{QStringLiteral("TIPO_REPRES"),
                                   QStringLiteral("Representatividade do Conselho"),
                                   {{QStringLiteral("1 - Poder Executivo"), QStringLiteral("1")},
                                    {QStringLiteral("2 - Poder Legislativo"), QStringLiteral("2")},
                                    {QStringLiteral("3 - Servidores Ativos"), QStringLiteral("3")},
                                    {QStringLiteral("4 - Servidores Inativos"), QStringLiteral("4")},
                                    {QStringLiteral("9 - Outros"), QStringLiteral("9")}},
                                   QStringLiteral("Represent. Conselho"),
                                   QStringLiteral("Campo Representatividade do Conselho Obrigatório!")},
    };
    return membros;
}

TDM_RPPSConselhoMembro::TDM_RPPSConselhoMembro(QObject *dono) : TDM_RPPSMembros(dono, DescricaoConselhoMembro())
{
}
