// Layouts of the daily allowances and the transfers received (.OUT): the allowances paid in the
// month 805, from the allowance register joined with liquidations and payments, and the
// federal and state transfers 807, from the revenue receipts.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

void TDM_GerarArquivos::GeraArquivo805()
{
    if (!VerificaArquivo(QStringLiteral("805"), QStringLiteral("DA.OUT"), QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("DIÁRIAS")))
        return;
    // Every payment of the month of an allowance liquidated in the month gives a line, each
    // with the allowance's whole value.
    const QString sql =
        QStringLiteral("SELECT C.ORGAO, C.UNIDADE, Z.EMPRESA, D.CPF, D.PORTARIA, D.DT_PORTARIA, "
                       "EXTRACT(YEAR FROM P.DTPAG) AS ANO, EXTRACT(MONTH FROM P.DTPAG) AS MES, D.MOTIVO, D.CIDADE, D.UF, "
                       "D.DT_SAIDA, D.DT_CHEGADA, D.QTD, D.VLR_UNI, D.VLR_TOTAL, B.DATAE AS DTEMP, B.NEMPG, P.NUMSUB, P.ORDPG "
                       "FROM PRALM_DIARIA D "
                       "INNER JOIN VIEWLIQ A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB "
                       "INNER JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND DESSUB.NUMLIQ = A.NUMSUB "
                       "INNER JOIN VIEWVAPAG_ORDPG(") +
        SDtIni + QStringLiteral(", ") + SDtFim +
        QStringLiteral(") P ON P.PKEMP = DESSUB.PKEMP AND P.NUMSUB = DESSUB.NUMSUB "
                       "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                       "INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA "
                       "WHERE A.DATAE >= ") +
        SDtIni + QStringLiteral(" AND A.DATAE <= ") + SDtFim + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND C.EXTRA = 'N' "
                       "ORDER BY C.ORGAO, C.UNIDADE, D.DT_PORTARIA, B.NEMPG, D.PKEMP, D.NUMSUB, P.DTPAG, P.NUMSUB");
    EscreveArquivo(sql, [&] {
        const QString portaria = Campo("PORTARIA");
        const QString motivo = Campo("MOTIVO");
        const QString cidade = Campo("CIDADE");
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CampoTexto(SoDigitos(Campo("CPF")), 11) << CampoTexto(portaria, 10)
          << DataAAAAMMDD(CampoData("DT_PORTARIA")) << AnoMes() << CampoTexto(motivo, 255) << CampoTexto(cidade, 40)
          << CampoTexto(Campo("UF"), 2) << DataAAAAMMDD(CampoData("DT_SAIDA")) << DataAAAAMMDD(CampoData("DT_CHEGADA"))
          << ValorComPonto(CampoValor("QTD"), 1) << ValorComPonto(CampoValor("VLR_UNI"), 2) << ValorComPonto(CampoValor("VLR_TOTAL"), 2)
          << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho() << CodigoZeros(Campo("NUMSUB"), 3)
          << CampoTexto(SoDigitos(Campo("ORDPG")), 8);
        GravaCampos(f);
        if (EstaVazio(portaria)) {
            AdicionaErro(7, IdEmpenho(QStringLiteral(" - ENTIDADE: ")), QStringLiteral("Numero da Portaria da Diária não foi Informado."),
                         portaria,
                         QStringLiteral("Verifique a Diária no Sistema de Contas > Liquidação ou no Menu Cadastro > Diárias deste Sistema."));
            STATUS_TXT = QStringLiteral("0");
        }
        ValidaTamanhoMinimo(10, QStringLiteral("DESCRIÇÃO DO MOTIVO DA DIÁRIA"), motivo, QString());
        ValidaTamanhoMinimo(11, QStringLiteral("NOME DA CIDADE DESTINO DA DIÁRIA"), cidade, QString());
    });
}

void TDM_GerarArquivos::GeraArquivo807()
{
    if (!VerificaArquivo(QStringLiteral("807"), QStringLiteral("TF.OUT"), QStringLiteral("PR"), QStringLiteral("--"), QStringLiteral("--"),
                         QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("TRANSFERÊNCIAS FEDERAIS E ESTADUAIS")))
        return;
    // The function and the unit name come from the budget rows of the receipt's FICHA. A FICHA
    // may have several; joining them all would repeat the receipt and multiply both sums, so
    // the columns are taken from one row: the first by function and unit (rows that tie there
    // write the same line, the row's own position only settles which one is read).
    const QString sql =
        QStringLiteral("SELECT E.EMPRESA, D.FUNCAO, R.CODRE, A.NLANC, EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES, "
                       "A.HISTO, C.BANCO, C.AGENCIA, C.CONTAC, T.NOME AS NomeOrgao, A.DTLAN AS dataREF, A.DTREC AS dataINI, "
                       "SUM(R.TOTOR) AS valorPREV, SUM(A.VAREC) AS valorCONT "
                       "FROM RECEIT A "
                       "LEFT JOIN RECDIS R ON R.FICHA = A.FICHA "
                       "LEFT JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
                       "LEFT JOIN DESCON C ON C.CONTA = A.CONTA "
                       "LEFT JOIN DESORC D ON D.RDB$DB_KEY = (SELECT FIRST 1 D1.RDB$DB_KEY FROM DESORC D1 WHERE D1.FICHA = A.FICHA "
                       "ORDER BY D1.FUNCAO, D1.PODER, D1.ORGAO, D1.UNIDADE, D1.RDB$DB_KEY) "
                       "LEFT JOIN TABUNIDADE T ON T.PODER = D.PODER AND T.ORGAO = D.ORGAO AND T.UNIDADE = D.UNIDADE "
                       "WHERE R.EXTRA = 'N' AND A.DTLAN >= ") +
        SDtIni + QStringLiteral(" AND A.DTLAN <= ") + SDtFim + QStringLiteral(" AND R.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND A.VAREC > 0 AND (R.CODRE LIKE '1721%' OR R.CODRE LIKE '1722%') AND C.BANCO <> '000' "
                       "GROUP BY E.EMPRESA, D.FUNCAO, R.CODRE, A.NLANC, EXTRACT(YEAR FROM A.DTLAN), EXTRACT(MONTH FROM A.DTLAN), A.HISTO, "
                       "C.BANCO, C.AGENCIA, C.CONTAC, T.NOME, A.DTLAN, A.DTREC "
                       "ORDER BY R.CODRE, A.NLANC, A.DTLAN, A.DTREC, A.HISTO, C.BANCO, C.AGENCIA, C.CONTAC, D.FUNCAO, T.NOME, E.EMPRESA");
    // The month of the run, from the first day's literal 'dd.mm.yyyy'.
    const QString mesRun = SDtIni.mid(4, 2);
    EscreveArquivo(
        sql,
        [&] {
            const QString codre = Campo("CODRE");
            const QString nome = Campo("NomeOrgao");
            const QString historico = Campo("HISTO");
            const QString tipo = codre.left(4) == u"1721" ? QStringLiteral("FED") : QStringLiteral("EST");
            const QDate inicio = CampoData("dataINI");
            QStringList f = PrefixoSemAno();
            f << CampoTexto(tipo + ZerosEsquerda(Campo("NLANC") + AnoExercicio + mesRun, 12), 15) << AnoMes()
              << CampoTexto(SoNumeros(codre) + QStringLiteral("000"), 15) << CampoTexto(Campo("FUNCAO"), 2) << QStringLiteral("1")
              << CampoTexto(nome, 60) << CampoTexto(historico, 255) << CodigoZeros(Campo("BANCO"), 4)
              << CodigoZeros(SoDigitos(Campo("AGENCIA")), 6) << CodigoZeros(SoDigitos(Campo("CONTAC")), 10)
              << DataAAAAMMDD(CampoData("dataREF")) << DataAAAAMMDD(inicio) << DataAAAAMMDD(inicio)
              << ValorComPonto(CampoValor("valorPREV"), 2) << ValorComPonto(CampoValor("valorCONT"), 2);
            GravaCampos(f);
            ValidaTamanhoMinimo(8, QStringLiteral("NOME OU RAZÃO SOCIAL DO ORGÃO"), nome, QString());
            ValidaTamanhoMinimo(9, QStringLiteral("DESCRIÇÃO DO OBJETO DE TRANSFERENCIA"), historico, QString());
        },
        [] {});  // the transfers add no row to the cover letter
}
