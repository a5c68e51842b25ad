// Layouts of the municipal works and engineering services (.OSE): the works 901, their
// measurements 902 (one line per commitment of the work; the measurements themselves are not
// kept) and the status of a work 903, which the system does not keep either.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

// The register keeps the court codes of the organ and of the unit in ORGAO_OBR, one after the
// other.
const QString kOrgaoUnidadeObra = QStringLiteral("SUBSTRING(O.ORGAO_OBR FROM 1 FOR 2) AS ORGAO, SUBSTRING(O.ORGAO_OBR FROM 3 FOR 2) AS UNIDADE");

QString branco(int largura)
{
    return CampoTexto(QString(), largura);
}

}  // namespace

void TDM_GerarArquivos::GeraArquivo901()
{
    if (!VerificaArquivo(QStringLiteral("901"), QStringLiteral("OS.OSE"), QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA")))
        return;
    // The works of every entity: the register does not keep which entity a work is of.
    const QString sql = QStringLiteral("SELECT O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR, O.DESCRICAO_OBR, O.TIPO_EXEC_OBR, O.DATA_TERMINO_OBR, "
                                       "O.VALOR_OBR, O.REGISTRO_OBR, O.REG_ENGENHEIRO_OBR, O.NOME_ENGENHEIRO_OBR, O.CPF_ENGENHEIRO_OBR, "
                                       "O.DATA_INI_ENGENHEIRO_OBR, O.CNPJ_EMP_ENGENHEIRO_OBR, O.NOME_EMP_ENGENHEIRO_OBR, O.REG_EMP_OBR, "
                                       "O.FONE_EMP_OBR, O.ENDERECO_EMP_OBR, O.CEP_EMP_OBR, O.CIDADE_EMP_OBR, O.UF_EMP_OBR, ") +
                        kOrgaoUnidadeObra +
                        QStringLiteral(" FROM PRALM_OBRA O WHERE O.DATA_PRESTACAO_OBR >= ") + SDtIni +
                        QStringLiteral(" AND O.DATA_PRESTACAO_OBR <= ") + SDtFim +
                        QStringLiteral(" ORDER BY O.ORGAO_OBR, O.UNI_ORCAMENTARIA_OBR, O.CODIGO_OBR");
    EscreveArquivo(sql, [&] {
        const QString descricao = Campo("DESCRICAO_OBR");
        const QString engenheiro = Campo("NOME_ENGENHEIRO_OBR");
        const QString empresa = Campo("NOME_EMP_ENGENHEIRO_OBR");
        const QString endereco = Campo("ENDERECO_EMP_OBR");
        const QString cidade = Campo("CIDADE_EMP_OBR");
        QStringList f = PrefixoSemAno();
        f << DataAAAAMMDD(CampoData("DATA_INI_OBR")) << CampoTexto(Campo("TIPO_OBR"), 1) << CodigoZeros(Campo("CODIGO_OBR"), 4)
          << AnoExercicio + QStringLiteral("00") << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CampoTexto(descricao, 510)
          << branco(9) << CampoTexto(Campo("TIPO_EXEC_OBR"), 1) << DataAAAAMMDD(CampoData("DATA_TERMINO_OBR"))
          << ValorComPonto(CampoValor("VALOR_OBR"), 2) << CampoTexto(Campo("REGISTRO_OBR"), 25)
          << CampoTexto(Campo("REG_ENGENHEIRO_OBR"), 15) << CampoTexto(engenheiro, 40) << CampoTexto(Campo("CPF_ENGENHEIRO_OBR"), 11)
          << DataAAAAMMDD(CampoData("DATA_INI_ENGENHEIRO_OBR")) << CampoTexto(Campo("CNPJ_EMP_ENGENHEIRO_OBR"), 25)
          << CampoTexto(empresa, 60) << CampoTexto(Campo("REG_EMP_OBR"), 25) << CampoTexto(Campo("FONE_EMP_OBR"), 11)
          << CampoTexto(endereco, 255) << CampoTexto(Campo("CEP_EMP_OBR"), 8) << CampoTexto(cidade, 30)
          << CampoTexto(Campo("UF_EMP_OBR"), 2) << branco(20) << branco(20) << branco(12) << branco(80) << branco(8) << branco(12);
        GravaCampos(f);
        ValidaTamanhoMinimo(9, QStringLiteral("DESCRIÇÃO DA OBRA OU SERVIÇO DE ENGENHARIA"), descricao, QString());
        ValidaTamanhoMinimo(16, QStringLiteral("NOME DO ENGENHEIRO RESPONSAVEL PELA OBRA"), engenheiro, QString());
        ValidaTamanhoMinimo(20, QStringLiteral("NOME DA EMPRESA DE ENGENHARIA"), empresa, QString());
        ValidaTamanhoMinimo(23, QStringLiteral("ENDEREÇO DA EMPRESA DE ENGENHARIA"), endereco, QString());
        ValidaTamanhoMinimo(25, QStringLiteral("NOME DO MUNICIPIO EM QUE ESTA A EMPRESA DE ENGENHARIA"), cidade, QString());
    });
}

void TDM_GerarArquivos::GeraArquivo902()
{
    if (!VerificaArquivo(QStringLiteral("902"), QStringLiteral("MO.OSE"), QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("MEDIÇÕES DE OBRAS DO MUNICÍPIO")))
        return;
    const QString sql = QStringLiteral("SELECT ") + kOrgaoUnidadeObra +
                        QStringLiteral(", O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR, O.NOME_ENGENHEIRO_OBR, O.CPF_ENGENHEIRO_OBR, "
                                       "D.DATAE AS DATAEmp, D.PKEMP AS NumeroEmp "
                                       "FROM PRALM_OBRA O INNER JOIN DESPES D ON D.CODOBRA = O.CODIGO_OBR "
                                       "WHERE D.DATAE >= ") +
                        SDtIni + QStringLiteral(" AND D.DATAE <= ") + SDtFim +
                        QStringLiteral(" ORDER BY 1, 2, O.UNI_ORCAMENTARIA_OBR, O.CODIGO_OBR, O.DATA_INI_OBR, D.DATAE, D.PKEMP");
    EscreveArquivo(sql, [&] {
        const QDate empenho = CampoData("DATAEmp");
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(empenho) << CampoTexto(Campo("NumeroEmp"), 8)
          << DataAAAAMMDD(CampoData("DATA_INI_OBR")) << CampoTexto(Campo("TIPO_OBR"), 1) << CodigoZeros(Campo("CODIGO_OBR"), 4)
          << branco(2) << QStringLiteral("0.00") << QStringLiteral("0") << branco(11) << branco(40) << branco(11) << branco(40)
          << QStringLiteral("A") << CampoTexto(SoDigitos(Campo("CPF_ENGENHEIRO_OBR")), 11) << CampoTexto(Campo("NOME_ENGENHEIRO_OBR"), 40)
          << branco(12) << CampoTexto(DataAAAAMM(empenho), 6);
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo903()
{
    if (!VerificaArquivo(QStringLiteral("903"), QStringLiteral("SO.OSE"), QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("M"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("STATUS DA OBRA OU SERVIÇO DE ENGENHARIA")))
        return;
    // The status of a work is not kept: the query answers no row in any year.
    EscreveArquivo(QStringLiteral("SELECT O.CODIGO_OBR FROM PRALM_OBRA O WHERE 1 = 0"), [] {});
}
