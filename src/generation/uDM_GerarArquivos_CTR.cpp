// Layout of the control file (.CTR): 999, the persons responsible for generating and sending
// the month's accounts. It closes every sending.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

void TDM_GerarArquivos::GeraArquivo999()
{
    if (!VerificaArquivo(QStringLiteral("999"), QStringLiteral("RC.CTR"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("M"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS")))
        return;
    // The register keeps one row; should a database hold more, they go by code.
    EscreveArquivo(QStringLiteral("SELECT * FROM PRALM_RESP ORDER BY CODIGO"), [&] {
        const QString gestor = Campo("GESTOR_NOME");
        const QString contador = Campo("CONT_NOME");
        const QString empresa = Campo("EMP_NOME");
        const QString assessor = Campo("INF_NOME");
        const QString informatica = Campo("INF_EMPRESA");
        // No municipality and no year: the person responsible follows the layout code.
        const QStringList f = {CampoTexto(CodARQ, 3),
                               CampoTexto(SoDigitos(Campo("GESTOR_CPF")), 11),
                               CampoTexto(gestor, 40),
                               CampoTexto(Campo("GESTOR_CARGO"), 2),
                               CampoTexto(SoDigitos(Campo("CONT_CPF")), 11),
                               CampoTexto(TextoLimpoZeros(11, Campo("CONT_CRC")), 11),
                               CampoTexto(contador, 40),
                               CampoTexto(SoDigitos(Campo("EMP_CNPJ")), 25),
                               CampoTexto(empresa, 60),
                               CampoTexto(SoDigitos(Campo("INF_CPF")), 11),
                               CampoTexto(assessor, 40),
                               CampoTexto(SoDigitos(Campo("INF_CNPJ")), 25),
                               CampoTexto(informatica, 60)};
        GravaCampos(f);
        const QString registros = QStringLiteral(" PELOS REGISTROS CONTÁBEIS REMETIDOS");
        const QString geracao = QStringLiteral(" PELA GERAÇÃO DOS REGISTROS CONTÁBEIS REMETIDOS");
        ValidaTamanhoMinimo(3, QStringLiteral("NOME DO GERSTOR RESPONSÁVEL PELA REMESSA"), gestor, QString());
        ValidaTamanhoMinimo(7, QStringLiteral("NOME DO RESPONSÁVEL") + registros, contador, QString());
        ValidaTamanhoMinimo(9, QStringLiteral("NOME DA EMPRESA RESPONSÁVEL") + registros, empresa, QString());
        ValidaTamanhoMinimo(11, QStringLiteral("NOME DO ASSESSOR DE INFORMÁTICA RESPONSÁVEL") + geracao, assessor, QString());
        ValidaTamanhoMinimo(13, QStringLiteral("NOME DA EMPRESA DE INFORMÁTICA RESPONSÁVEL") + geracao, informatica, QString());
    });
}
