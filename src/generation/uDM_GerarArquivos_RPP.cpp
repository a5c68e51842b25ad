// Layouts of the municipal pension fund (.RPP): investment committee 965 and its members 966,
// investments 967, council 968 and its members 969, legislation 970, resource allocation 971,
// instalment agreements 972, and the two layouts the court has not opened yet, insured
// benefits 973 and pensioners 974. The registers' rows belong to a month by their reference
// date DATA_REF; the legislation by its publication or revocation.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

// The registers have no keys of their own in many databases: the lines follow the register's
// code and then every column selected, so that one database always gives one file, repeated
// rows included. The select lists begin with the register's code.
QString ordemDeTodas(int colunas)
{
    QStringList n;
    for (int i = 1; i <= colunas; ++i)
        n << QString::number(i);
    return QStringLiteral(" ORDER BY ") + n.join(QStringLiteral(", "));
}

}  // namespace

bool TDM_GerarArquivos::PortaoRPPS(const QString &codigo, const QString &arquivo, bool mensal, const QString &descricao)
{
    const QString sem = QStringLiteral("-");
    return VerificaArquivo(codigo, arquivo, QStringLiteral("UG"), QStringLiteral("PR"), QStringLiteral("--"),
                           mensal ? QStringLiteral("M") : QStringLiteral("A"), mensal ? sem : QStringLiteral("E"), sem, sem, descricao);
}

// The month of the run, first and last day included.
QString TDM_GerarArquivos::DentroDoMes(const QString &coluna) const
{
    return QStringLiteral("(") + coluna + QStringLiteral(" >= ") + SDtIni + QStringLiteral(" AND ") + coluna + QStringLiteral(" <= ") +
           SDtFim + QStringLiteral(")");
}

QString TDM_GerarArquivos::NoMes(const QString &coluna) const { return QStringLiteral(" AND ") + DentroDoMes(coluna); }

// The court codes of the revenue budget unit, the same on every line of the run: two
// characters each, zeros on the left ("00" when the relation was never made).
QStringList TDM_GerarArquivos::OrgaoUnidadeRPPS() const { return {Codigo2(CodOrgaoTCE), Codigo2(CodUnidaTCE)}; }

QString TDM_GerarArquivos::CodigoRPPS(const char *nome) const { return CampoTexto(ZerosEsquerda(Campo(nome), 2), 2); }

QString TDM_GerarArquivos::CpfRPPS(const char *nome) const { return CampoTexto(SoDigitos(Campo(nome)), 11); }

QString TDM_GerarArquivos::DataRPPS(const char *nome) const { return DataAAAAMMDD(CampoData(nome)); }

// ---------------------------------------------------------------------------------------------
// 965 and 966: investment committee and its members
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo965()
{
    if (!PortaoRPPS(QStringLiteral("965"), QStringLiteral("CI.RPP"), false, QStringLiteral("COMITÊ DE INVESTIMENTOS DO RPPS")))
        return;
    const QString sql =
        QStringLiteral("SELECT C.COD_COMITE, C.ENTIDADE, C.DATA_CRIACAO, C.CPF_GESTOR, C.NUM_INSTR_LEGAL, L.DATA_PUBL, L.TIPO, "
                       "C.DATA_EXTINCAO, LE.NUM_INSTR_LEGAL AS NUM_INSTR_LEGAL_EXTINCAO, LE.DATA_PUBL AS DATA_PUBL_EXTINCAO, C.DATA_REF "
                       "FROM RPPS_COMITE C "
                       "LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL "
                       "LEFT JOIN RPPS_LEGISLACAO LE ON LE.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL_EXTINCAO "
                       "WHERE C.ENTIDADE IN ") +
        FiltroEntidades() + NoMes(QStringLiteral("C.DATA_REF")) + ordemDeTodas(11);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoSemAno();
        f << CpfRPPS("CPF_GESTOR") << DataRPPS("DATA_CRIACAO") << CodigoRPPS("COD_COMITE") << CampoTexto(Campo("NUM_INSTR_LEGAL"), 15)
          << DataRPPS("DATA_PUBL") << CampoTexto(Campo("TIPO"), 1) << DataRPPS("DATA_EXTINCAO")
          << CampoTexto(Campo("NUM_INSTR_LEGAL_EXTINCAO"), 15) << DataRPPS("DATA_PUBL_EXTINCAO") << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo966()
{
    if (!PortaoRPPS(QStringLiteral("966"), QStringLiteral("MI.RPP"), false, QStringLiteral("MEMBROS DO COMITÊ DE INVESTIMENTOS DO RPPS")))
        return;
    // The member's entity is its committee's.
    const QString sql =
        QStringLiteral("SELECT CM.COD_COMITE, CM.COD_MEMBRO, C.CPF_GESTOR, C.DATA_CRIACAO, CM.CPF, CM.NOME, CM.ENDERECO, CM.EMAIL, "
                       "CM.TELEFONE, CM.DATA_ADMISSAO, CM.DATA_DEMISSAO, CM.NUM_INSTR_LEGAL, L.DATA_PUBL, L.TIPO, "
                       "CM.DATA_PUBL_EXTINCAO, CM.DATA_REF "
                       "FROM RPPS_COMITE_MEMBROS CM "
                       "JOIN RPPS_COMITE C ON C.COD_COMITE = CM.COD_COMITE "
                       "LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = CM.NUM_INSTR_LEGAL "
                       "WHERE C.ENTIDADE IN ") +
        FiltroEntidades() + NoMes(QStringLiteral("CM.DATA_REF")) + ordemDeTodas(16);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoSemAno();
        f << CpfRPPS("CPF_GESTOR") << DataRPPS("DATA_CRIACAO") << CodigoRPPS("COD_COMITE") << CpfRPPS("CPF")
          << CampoTexto(Campo("NOME"), 60) << CampoTexto(Campo("ENDERECO"), 255) << CampoTexto(Campo("EMAIL"), 100)
          << CampoTexto(Campo("TELEFONE"), 11) << DataRPPS("DATA_ADMISSAO") << DataRPPS("DATA_DEMISSAO")
          << CampoTexto(Campo("NUM_INSTR_LEGAL"), 15) << DataRPPS("DATA_PUBL") << CampoTexto(Campo("TIPO"), 1)
          << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 967: investments
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo967()
{
    if (!PortaoRPPS(QStringLiteral("967"), QStringLiteral("IN.RPP"), true, QStringLiteral("INVESTIMENTOS DO RPPS")))
        return;
    const QString sql =
        QStringLiteral("SELECT I.COD_INVEST, I.ENTIDADE, I.COD_CONTA, D.BANCO, D.AGENCIA, D.CONTAC, I.CNPJ_FUNDO, I.DATA_REF, "
                       "I.DESCR_INVEST, I.ALOCACAO, I.VALOR_APLIC, I.VALOR_RESGATE, I.VALOR_RENDIMENTO, I.SALDO_ATUAL "
                       "FROM RPPS_INVESTIMENTO I "
                       "LEFT JOIN DESCON D ON D.CONTA = I.COD_CONTA "
                       "WHERE I.ENTIDADE IN ") +
        FiltroEntidades() + NoMes(QStringLiteral("I.DATA_REF")) + ordemDeTodas(14);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << OrgaoUnidadeRPPS() << CampoTexto(TextoLimpoZeros(4, Campo("BANCO")), 4) << CampoTexto(TextoLimpoZeros(6, Campo("AGENCIA")), 6)
          << CampoTexto(Campo("CONTAC"), 10) << CampoTexto(SoDigitos(Campo("CNPJ_FUNDO")), 14) << DataAAAAMM(CampoData("DATA_REF"))
          << CampoTexto(Campo("DESCR_INVEST"), 50) << CampoTexto(Campo("ALOCACAO"), 3) << QStringLiteral("0.00")
          << ValorComPonto(CampoValor("VALOR_APLIC"), 2) << ValorComPonto(CampoValor("VALOR_RESGATE"), 2)
          << ValorComPonto(CampoValor("VALOR_RENDIMENTO"), 2) << ValorComPonto(CampoValor("SALDO_ATUAL"), 2);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 968 and 969: council and its members
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo968()
{
    if (!PortaoRPPS(QStringLiteral("968"), QStringLiteral("CN.RPP"), false, QStringLiteral("CONSELHO DO RPPS")))
        return;
    const QString sql =
        QStringLiteral("SELECT C.COD_CONSELHO, C.ENTIDADE, C.DATA_CRIACAO, C.CPF_GESTOR, C.NUM_INSTR_LEGAL, L.DATA_PUBL, L.TIPO, "
                       "C.TIPO_CONSELHO, C.DATA_EXTINCAO, C.NUM_INSTR_LEGAL_EXTINCAO, LE.DATA_PUBL AS DATA_PUBL_EXTINCAO, C.DATA_REF "
                       "FROM RPPS_CONSELHO C "
                       "LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL "
                       "LEFT JOIN RPPS_LEGISLACAO LE ON LE.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL_EXTINCAO "
                       "WHERE C.ENTIDADE IN ") +
        FiltroEntidades() + NoMes(QStringLiteral("C.DATA_REF")) + ordemDeTodas(12);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoSemAno();
        f << CpfRPPS("CPF_GESTOR") << DataRPPS("DATA_CRIACAO") << CodigoRPPS("COD_CONSELHO") << CampoTexto(Campo("NUM_INSTR_LEGAL"), 15)
          << DataRPPS("DATA_PUBL") << CampoTexto(Campo("TIPO"), 1) << CampoTexto(Campo("TIPO_CONSELHO"), 1) << DataRPPS("DATA_EXTINCAO")
          << CampoTexto(Campo("NUM_INSTR_LEGAL_EXTINCAO"), 15) << DataRPPS("DATA_PUBL_EXTINCAO") << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo969()
{
    if (!PortaoRPPS(QStringLiteral("969"), QStringLiteral("ME.RPP"), false, QStringLiteral("MEMBROS DO CONSELHO DO RPPS")))
        return;
    // The member's entity is its council's: members of a council that is not registered are left out.
    const QString sql =
        QStringLiteral("SELECT CM.COD_CONSELHO, CM.COD_MEMBROS, C.CPF_GESTOR, C.DATA_CRIACAO, CM.CPF, CM.TIPO_REPRES, CM.NOME, "
                       "CM.ENDERECO, CM.EMAIL, CM.TELEFONE, CM.DATA_ADMISSAO, CM.DATA_DEMISSAO, CM.DATA_REF "
                       "FROM RPPS_CONSELHO_MEMBROS CM "
                       "LEFT JOIN RPPS_CONSELHO C ON C.COD_CONSELHO = CM.COD_CONSELHO "
                       "WHERE C.ENTIDADE IN ") +
        FiltroEntidades() + NoMes(QStringLiteral("CM.DATA_REF")) + ordemDeTodas(13);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoSemAno();
        f << CpfRPPS("CPF_GESTOR") << DataRPPS("DATA_CRIACAO") << CodigoRPPS("COD_CONSELHO") << CpfRPPS("CPF")
          << CampoTexto(Campo("TIPO_REPRES"), 1) << CampoTexto(Campo("NOME"), 60) << CampoTexto(Campo("ENDERECO"), 255)
          << CampoTexto(Campo("EMAIL"), 100) << CampoTexto(Campo("TELEFONE"), 11) << DataRPPS("DATA_ADMISSAO")
          << DataRPPS("DATA_DEMISSAO") << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 970: legislation
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo970()
{
    if (!PortaoRPPS(QStringLiteral("970"), QStringLiteral("LR.RPP"), false, QStringLiteral("LEGISLAÇÃO DO RPPS")))
        return;
    // Shared by every entity: no entity filter. An instrument goes in the month of its
    // publication and again in the month of its revocation.
    const QString sql = QStringLiteral("SELECT L.NUM_INSTR_LEGAL, L.DATA_PUBL, L.FUNCAO, L.EMENTA, L.TIPO, L.NUM_LEGIS_REVOG, "
                                       "L.DATA_LEGIS_REVOG FROM RPPS_LEGISLACAO L WHERE ") +
                        DentroDoMes(QStringLiteral("L.DATA_PUBL")) + QStringLiteral(" OR ") +
                        DentroDoMes(QStringLiteral("L.DATA_LEGIS_REVOG")) + ordemDeTodas(7);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << OrgaoUnidadeRPPS() << CampoTexto(Campo("NUM_INSTR_LEGAL"), 10) << DataRPPS("DATA_PUBL") << CampoTexto(Campo("FUNCAO"), 1)
          << CampoTexto(Campo("EMENTA"), 200) << CampoTexto(Campo("TIPO"), 1) << CampoTexto(Campo("NUM_LEGIS_REVOG"), 10)
          << DataRPPS("DATA_LEGIS_REVOG");
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 971: resource allocation
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo971()
{
    if (!PortaoRPPS(QStringLiteral("971"), QStringLiteral("AR.RPP"), false, QStringLiteral("ALOCAÇÃO DE RECURSOS DO RPPS")))
        return;
    static const char *const percentuais[] = {
        "PERC_TES_NAC",          "PERC_TIT_TN",       "PERC_OPER_COMPROM",       "PERC_RENDAFIXA_REF",
        "PERC_RENDA_FIXA",       "PERC_POUPANCA",     "PERC_DIREITOS_CRED_ABERTO", "PERC_DIREITOS_CRED_FECHADO",
        "PERC_RENDA_FIXA_PRIVADO", "PERC_ACOES_REFER", "PERC_IND_REFER_ACOES",    "PERC_ACOES",
        "PERC_MULTIMERCADO",     "PERC_PARTICIPACOES", "PERC_IMOBILIARIO",        "PERC_OUTROS_INVESTIMENTOS",
    };
    QStringList colunas;
    for (const char *p : percentuais)
        colunas << QStringLiteral("AR.") + QLatin1String(p);
    const QString sql = QStringLiteral("SELECT AR.ENTIDADE, AR.DATA_APROV, ") + colunas.join(QStringLiteral(", ")) +
                        QStringLiteral(", AR.DATA_REF FROM RPPS_ALOCACAO_RECURSOS AR WHERE AR.ENTIDADE IN ") + FiltroEntidades() +
                        NoMes(QStringLiteral("AR.DATA_REF")) + ordemDeTodas(19);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << OrgaoUnidadeRPPS() << DataRPPS("DATA_APROV");
        // A percentage left empty is written as zero.
        for (const char *p : percentuais)
            f << ValorComPonto(CampoValor(p), 2);
        f << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 972: instalment agreements
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo972()
{
    if (!PortaoRPPS(QStringLiteral("972"), QStringLiteral("PR.RPP"), false, QStringLiteral("PARCELAMENTOS DO RPPS")))
        return;
    const QString sql = QStringLiteral("SELECT PR.NUMERO_LEI, PR.ENTIDADE, PR.DATA_PUBL, PR.NUMERO_TERMO, PR.DATA_TERMO, PR.COMPET_PARC, "
                                       "PR.VALOR_PARCELA, PR.NUMERO_TERMO_REVOG, PR.DATA_REVOG_PARC, PR.DATA_REF "
                                       "FROM RPPS_PARCELAMENTO PR WHERE PR.ENTIDADE IN ") +
                        FiltroEntidades() + NoMes(QStringLiteral("PR.DATA_REF")) + ordemDeTodas(10);
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << OrgaoUnidadeRPPS() << CampoTexto(Campo("NUMERO_LEI"), 10) << DataRPPS("DATA_PUBL") << CampoTexto(Campo("NUMERO_TERMO"), 10)
          << DataRPPS("DATA_TERMO") << CampoTexto(Campo("COMPET_PARC"), 200) << ValorComPonto(CampoValor("VALOR_PARCELA"), 2)
          << CampoTexto(Campo("NUMERO_TERMO_REVOG"), 10) << DataRPPS("DATA_REVOG_PARC") << DataAAAAMM(CampoData("DATA_REF"));
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 973 and 974: insured benefits and pensioners
// ---------------------------------------------------------------------------------------------

// The court has not opened these two layouts: their query never returns a row, so a ticked
// file passes the gate and ends with no data.
void TDM_GerarArquivos::ArquivoRPPSSemDados()
{
    EscreveArquivo(QStringLiteral("SELECT 1 AS NADA FROM RDB$DATABASE WHERE 1 = 0"), [] {});
}

void TDM_GerarArquivos::GeraArquivo973()
{
    if (PortaoRPPS(QStringLiteral("973"), QStringLiteral("BS.RPP"), false, QStringLiteral("BENEFÍCIO SEGURADO RPPS")))
        ArquivoRPPSSemDados();
}

void TDM_GerarArquivos::GeraArquivo974()
{
    if (PortaoRPPS(QStringLiteral("974"), QStringLiteral("PN.RPP"), false, QStringLiteral("PENSIONISTAS")))
        ArquivoRPPSSemDados();
}
