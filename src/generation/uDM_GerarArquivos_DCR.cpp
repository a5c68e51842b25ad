// Layouts of the revenue receipts (.DCR): receipts of budget revenue 401 and their annulments
// 402, receipts of extra-budget revenue 403 and their annulments 404. 401's total is checked
// against the revenue balance 301 of the same run.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "DocumentoReceita.h"
#include "funcoes.h"

#include <cmath>

namespace {

// Stands in for an empty payer name, and in extra-budget receipts a name equal to it also picks
// the no-document type "7" instead of "6".
const QString kDiversos = QStringLiteral("DIVERSOS CONTRIBUINTES");

// A cheque counts when it is typed and made of digits only, and is not all zeros.
bool chequeValido(const QString &cheque)
{
    if (cheque.isEmpty() || SoDigitos(cheque).size() != cheque.size())
        return false;
    for (const QChar c : cheque)
        if (c != u'0')
            return true;
    return false;
}

QString tipoPorDigitos(qsizetype digitos, const QString &outro)
{
    // Picks the payer type from the count of digits alone: 11 gives "2", 14 gives "1", and any
    // other count, zero included, gives the caller's fallback.
    return digitos == 11 ? QStringLiteral("2") : digitos == 14 ? QStringLiteral("1") : outro;
}

QString periodo(const QString &coluna, const QString &inicio, const QString &fim)
{
    // Builds an inclusive range " AND col >= inicio AND col <= fim" by plain concatenation. The
    // bounds must therefore already be SQL literals, as SDtIni and SDtFim are.
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" >= ") + inicio + QStringLiteral(" AND ") + coluna + QStringLiteral(" <= ") + fim;
}

qint64 centavos(double valor)
{
    // Rounds to whole cents so that sums can be compared exactly. For example, 0.1 + 0.2 gives
    // 0.30000000000000004, which becomes 30 cents.
    return std::llround(valor * 100.0);
}

}  // namespace

// Works out the payment means, bank, document, payer name, payer document and payer type of one
// receipt. The later steps override the earlier ones: a cheque beats the cash box, and the cash
// box beats the account's bank.
DocumentoReceita DocumentoDaReceita(bool orcamentaria, const QString &balcoConta, const QString &banco, const QString &cheque,
                                    const QString &nlanc, const QString &insmf, const QString &nome)
{
    DocumentoReceita d;
    // The default means "2" goes with the bank of the receipt's account.
    d.meio = QStringLiteral("2");
    d.banco = banco;
    // An account whose BALCO starts with 3111 gets bank 9999 and means "9".
    if (balcoConta.left(4) == u"3111") {  // the cash box
        d.banco = QStringLiteral("9999");
        d.meio = QStringLiteral("9");
    }
    // A usable cheque sets means "1" even on the cash-box account. The document is then the cheque
    // followed by its DigitoModulo11 digit; otherwise it is the launch number.
    if (chequeValido(cheque)) {
        d.meio = QStringLiteral("1");
        d.documento = cheque + DigitoModulo11(cheque);
    } else {
        d.documento = nlanc;
    }
    // Only budget receipts pass the document through TextoLimpoZeros(20). Both layouts later trim
    // it and fit it to 20 characters with CampoTexto.
    if (orcamentaria)
        d.documento = TextoLimpoZeros(20, d.documento);

    d.nome = nome.trimmed();
    if (EstaVazio(d.nome))
        d.nome = kDiversos;
    const QString digitos = SoNumeros(insmf);
    if (orcamentaria) {
        // "LANCMENTO" is the text the court has always received.
        d.cpfCnpj = EstaVazio(digitos) ? QStringLiteral("LANCMENTO ") + nlanc : digitos;
        // Counts the digits of the text just chosen, so the fallback text is counted too.
        const qsizetype n = SoNumeros(d.cpfCnpj).size();
        d.tipo = n == 0 ? QStringLiteral("7") : tipoPorDigitos(n, QStringLiteral("7"));
    } else {
        // Extra-budget receipts without a usable payer document get type "7" for the collective
        // name and "6" for a named payer. A document of any length other than 11 or 14 digits gets
        // the same fallback through tipoPorDigitos.
        const QString semDocumento = d.nome == kDiversos ? QStringLiteral("7") : QStringLiteral("6");
        if (EstaVazio(digitos)) {
            d.cpfCnpj = QStringLiteral("LANCAMENTO ") + nlanc;
            d.tipo = semDocumento;
        } else {
            d.cpfCnpj = digitos;
            d.tipo = tipoPorDigitos(digitos.size(), semDocumento);
        }
    }
    return d;
}

// Called once the 401 lines are written, with their sum in cents. It records one finding when that
// sum differs from field 12 of the 301 written earlier in the same run.
void TDM_GerarArquivos::ConfereTotalCom301(qint64 centavos401)
{
    // Only a revenue balance written in this run is a measure: one of an earlier run, or none,
    // would report every month's receipts as a difference.
    if (!LayoutsEscritos.contains(QStringLiteral("301")))
        return;
    // Both sides are compared in whole cents, so floating-point noise never reports a difference.
    const qint64 centavos301 = centavos(ValorCampo12Arq301);
    if (centavos301 == centavos401)
        return;
    // Turns cents back into a value, formats it with the mask and removes the spaces.
    auto texto = [](const QString &mascara, qint64 c) { return TiraEspacos(FormataMascara(mascara, double(c) / 100.0)); };
    const QString aspas = QStringLiteral("\"");
    // The difference is 301 minus 401. For example, 401 = 150000 cents and 301 = 150250 cents give
    // a difference of 250 cents, shown as 2,50.
    const QString corrigir = QStringLiteral("VALOR REG. 401: ") + aspas + texto(QStringLiteral("###.###.##0,00"), centavos401) + aspas +
                             QStringLiteral(" - VALOR REG. 301: ") + aspas + texto(QStringLiteral("###.###.##0,00"), centavos301) + aspas +
                             QStringLiteral(" = Diferença: ") + aspas +
                             texto(QStringLiteral("###.###.###.##0,00"), centavos301 - centavos401) + aspas;
    // The finding is about the file's total, not about a line.
    LinhaATUAL.clear();
    linhaMontada_ = true;
    AdicionaErro(10, QStringLiteral("VALOR DA RECEITA"),
                 QStringLiteral("SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 12 DO REGISTRO 301."), corrigir,
                 QStringLiteral(" ---- "));
    STATUS_TXT = QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------
// 401 and 402: budget revenue
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo401()
{
    // When VerificaArquivo turns the layout down, no query runs and no comparison with 301 is
    // made.
    if (!VerificaArquivo(QStringLiteral("401"), QStringLiteral("TR.DCR"), QStringLiteral("UG"), QStringLiteral("PR"),
                         QStringLiteral("--"), QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("TALÕES DE RECEITAS ORÇAMENTÁRIAS")))
        return;
    // The query has no sign filter, so negative receipts, which 402 lists on their own, are netted
    // into each group's sum. Rows equal in all 16 listed columns become one line.
    const QString sql =
        QStringLiteral("SELECT C.ORGAOCC AS ORGAO, C.UNIDADECC AS UNIDADE, R.CODRE, A.NLANC, A.DTLAN, A.HISTO, A.DTREC, C.BANCO, "
                       "C.AGENCIA, C.CONTAC, C.BALCO, A.CHEQUE, F.INSMF, F.NOME, R.FONGRUPO AS GrupoFonte, R.FONRO AS EspecFonte, "
                       "SUM(A.VAREC) AS VAREC "
                       "FROM RECEIT A "
                       "INNER JOIN RECDIS R ON R.FICHA= A.FICHA "
                       "INNER JOIN TABEMPRESA E ON E.EMPRESA= R.EMPRESA "
                       "INNER JOIN DESCON C ON C.CONTA= A.CONTA "
                       "LEFT JOIN DESFOR F ON F.CODIF= A.CODIF "
                       "WHERE (R.EXTRA = 'N')") +
        periodo(QStringLiteral("A.DTLAN"), SDtIni, SDtFim) + QStringLiteral(" AND R.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 ORDER BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    // A running sum in cents, filled by the line callable and read by the closing one.
    qint64 total = 0;
    EscreveArquivo(
        sql,
        [&] {
            const QString nlanc = Campo("NLANC");
            const QString historico = Campo("HISTO");
            const QString fonte = Campo("EspecFonte");
            const double valor = CampoValor("VAREC");
            const DocumentoReceita d =
                DocumentoDaReceita(true, Campo("BALCO"), Campo("BANCO"), Campo("CHEQUE"), nlanc, Campo("INSMF"), Campo("NOME"));
            QStringList f = PrefixoLinha();
            // The fund code is cut into overlapping slices. For EspecFonte "ABCDEFGHIJ", mid(0,1)
            // gives "A", mid(1,9) gives "BCDEFGHIJ", and the last field, mid(5,4), gives "FGHI".
            f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CampoTexto(SoDigitos(Campo("CODRE")) + QStringLiteral("000"), 15)
              << EntreAspas(fonte.mid(0, 1)) << EntreAspas(fonte.mid(1, 9)) << CampoTexto(nlanc, 8) << DataAAAAMMDD(CampoData("DTLAN"))
              << DataREF << ValorComPonto(valor, 2) << CampoTexto(historico, 255) << CampoTexto(d.tipo, 1) << CampoTexto(d.cpfCnpj, 25)
              << CampoTexto(d.nome, 60) << CodigoZeros(d.banco, 4) << CampoTexto(Campo("AGENCIA").trimmed(), 6)
              << CodigoZeros(Campo("CONTAC"), 10) << CampoTexto(d.documento.trimmed(), 20) << DataAAAAMMDD(CampoData("DTREC")) << d.meio
              << EntreAspas(fonte.mid(5, 4));
            GravaCampos(f);
            ValidaTamanhoMinimo(11, QStringLiteral("HISTORICO DA RECEITA ORÇAMENTÁRIA"), historico, QString());
            // Each line's value is rounded to cents before it is added. The total is therefore the
            // sum of the values as written, not a rounded sum of doubles.
            total += centavos(valor);
        },
        [&] {
            // The total goes both to the check against 301 and to the cover-letter row, converted
            // back from cents.
            ConfereTotalCom301(total);
            AdicionaOficio(1, QString(), double(total) / 100.0);
        });
}

void TDM_GerarArquivos::GeraArquivo402()
{
    if (!VerificaArquivo(QStringLiteral("402"), QStringLiteral("AT.DCR"), QStringLiteral("UG"), QStringLiteral("PR"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("ANULAÇÕES DE TALÕES DE RECEITAS ORÇAMENTÁRIAS")))
        return;
    // Only negative receipts are selected. SUM * -1 makes the group positive, so rows of -100.00
    // and -50.00 give 150.00, and COALESCE turns a null sum into 0. Payer, bank and cheque are
    // neither selected nor written.
    const QString sql =
        QStringLiteral("SELECT R.ORGAOREC AS ORGAO, R.UNIDADEREC AS UNIDADE, R.CODRE, A.NLANC, A.DTLAN, A.HISTO, A.DTREC, "
                       "R.FONGRUPO AS GrupoFonte, R.FONRO AS EspecFonte, COALESCE(SUM(A.VAREC)*-1,0) AS VAREC "
                       "FROM RECEIT A "
                       "INNER JOIN RECDIS R ON R.FICHA= A.FICHA "
                       "INNER JOIN TABEMPRESA E ON E.EMPRESA= R.EMPRESA "
                       "INNER JOIN DESCON C ON C.CONTA= A.CONTA "
                       "WHERE (R.EXTRA = 'N')") +
        periodo(QStringLiteral("A.DTLAN"), SDtIni, SDtFim) + QStringLiteral(" AND E.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (A.VAREC < 0) GROUP BY 1,2,3,4,5,6,7,8,9 ORDER BY 1,2,3,4,5,6,7,8,9");
    EscreveArquivo(sql, [&] {
        const QString historico = Campo("HISTO");
        const QString fonte = Campo("EspecFonte");
        QStringList f = PrefixoLinha();
        // The receipt date comes before DataREF here, the reverse of 401, and a fixed "T" comes
        // before the value.
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CampoTexto(SoDigitos(Campo("CODRE")) + QStringLiteral("000"), 15)
          << EntreAspas(fonte.mid(0, 1)) << EntreAspas(fonte.mid(1, 9)) << CampoTexto(Campo("NLANC"), 8) << DataAAAAMMDD(CampoData("DTLAN"))
          << DataAAAAMMDD(CampoData("DTREC")) << DataREF << CampoTexto(QStringLiteral("T"), 1) << ValorComPonto(CampoValor("VAREC"), 2)
          << CampoTexto(historico, 255);
        GravaCampos(f);
        ValidaTamanhoMinimo(13, QStringLiteral("HISTORICO DA ANULAÇÃO"), historico, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 403 and 404: extra-budget revenue
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo403()
{
    // Selects positive extra-budget receipts and leaves out items whose BALCO starts with 3237.
    // The payer document and name are taken from the commitment's creditor when the receipt has
    // one, and from the receipt's own supplier otherwise.
    if (!VerificaArquivo(QStringLiteral("403"), QStringLiteral("TX.DCR"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    // A withholding received from a payment names the creditor of its commitment.
    const QString sql =
        QStringLiteral("SELECT C.ORGAOCC AS ORGAO, C.UNIDADECC AS UNIDADE, E.EMPRESA, R.BALCO_TCE AS COD_TCE, R.BALCO, A.NLANC, "
                       "A.DTLAN, A.HISTO, A.DTREC, C.BANCO, C.AGENCIA, C.CONTAC, C.BALCO AS BALCO_CONTA, A.CHEQUE, "
                       "COALESCE(G.INSMF,F.INSMF) AS INSMF, COALESCE(G.NOME,F.NOME) AS NOME, A.FICHA, SUM(A.VAREC) AS VAREC "
                       "FROM RECEIT A "
                       "INNER JOIN RECDIS R ON R.FICHA      = A.FICHA "
                       "INNER JOIN TABEMPRESA E ON E.EMPRESA    = R.EMPRESA "
                       "INNER JOIN DESCON C ON C.CONTA= A.CONTA "
                       "LEFT JOIN DESFOR F ON F.CODIF= A.CODIF "
                       "LEFT JOIN DESPES H ON H.PKEMP= A.PKEMP "
                       "LEFT JOIN DESFOR G ON G.CODIF= H.CODIF "
                       "WHERE (R.EXTRA = 'S') AND R.BALCO NOT LIKE '3237%'") +
        periodo(QStringLiteral("A.DTLAN"), SDtIni, SDtFim) + QStringLiteral(" AND E.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (A.VAREC > 0) GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 "
                       "ORDER BY 1,2,4,6,7,8,9,10,11,12,13,14,15,16,3,5,17");
    EscreveArquivo(sql, [&] {
        const QString nlanc = Campo("NLANC");
        const QString historico = Campo("HISTO");
        // The cash-box test uses the bank account's BALCO (BALCO_CONTA), not the item's R.BALCO.
        const DocumentoReceita d =
            DocumentoDaReceita(false, Campo("BALCO_CONTA"), Campo("BANCO"), Campo("CHEQUE"), nlanc, Campo("INSMF"), Campo("NOME"));
        QStringList f = PrefixoLinha();
        // The court code goes through ConverteConta with "CE", keeps its digits and is fitted to 9
        // with TextoLimpoZeros. 404 uses CampoTexto for the same field instead.
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
          << TextoLimpoZeros(9, SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), QString()))) << CampoTexto(nlanc, 8)
          << DataAAAAMMDD(CampoData("DTLAN")) << DataREF << ValorComPonto(CampoValor("VAREC"), 2) << CampoTexto(historico, 255)
          << CampoTexto(d.tipo, 1) << CampoTexto(d.cpfCnpj, 25) << CampoTexto(d.nome, 60) << CodigoZeros(d.banco, 4)
          << CampoTexto(Campo("AGENCIA").trimmed(), 6) << CodigoZeros(Campo("CONTAC"), 10) << CampoTexto(d.documento.trimmed(), 20)
          << DataAAAAMMDD(CampoData("DTREC")) << d.meio;
        GravaCampos(f);
        ValidaTamanhoMinimo(11, QStringLiteral("HISTORICO DA RECEITA EXTRA-ORÇAMENTÁRIA"), historico, QString());
        // The payer name is checked too, and it may be the collective name set by
        // DocumentoDaReceita.
        ValidaTamanhoMinimo(14, QStringLiteral("NOME OU RAZÃO SOCIAL DO CONTRIBUINTE"), d.nome, QString());
    });
}

void TDM_GerarArquivos::GeraArquivo404()
{
    // Only items with an extra-budget account: the item names its account in FICHA_EXTRA (its
    // own number is no account's, and would match an unrelated one or none).
    if (!VerificaArquivo(QStringLiteral("404"), QStringLiteral("AX.DCR"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("ANULAÇÕES DE TALÕES DE RECEITAS  EXTRA-ORÇAMENTÁRIAS")))
        return;
    // The inner join with EXTRA drops every item whose FICHA_EXTRA has no EXTRA row. Negative sums
    // are made positive as in 402.
    const QString sql =
        QStringLiteral("SELECT R.ORGAOREC AS ORGAO, R.UNIDADEREC AS UNIDADE, E.EMPRESA, R.BALCO_TCE AS COD_TCE, R.BALCO, A.NLANC, "
                       "A.DTLAN, A.HISTO, A.DTREC, A.FICHA, COALESCE(SUM(A.VAREC)*-1,0) AS VAREC "
                       "FROM RECEIT A "
                       "INNER JOIN RECDIS R ON R.FICHA      = A.FICHA "
                       "INNER JOIN TABEMPRESA E ON E.EMPRESA    = R.EMPRESA "
                       "INNER JOIN DESCON C ON C.CONTA      = A.CONTA "
                       "INNER JOIN EXTRA X ON X.EXTRA      = R.FICHA_EXTRA "
                       "WHERE (R.EXTRA = 'S')") +
        periodo(QStringLiteral("A.DTLAN"), SDtIni, SDtFim) + QStringLiteral(" AND E.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (A.VAREC < 0) GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,2,4,6,7,8,9,3,5,10");
    EscreveArquivo(sql, [&] {
        const QString historico = Campo("HISTO");
        QStringList f = PrefixoLinha();
        // The 9-character court code is fitted with CampoTexto here, unlike the TextoLimpoZeros of
        // 403.
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
          << CampoTexto(SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), QString())), 9) << CampoTexto(Campo("NLANC"), 8)
          << DataAAAAMMDD(CampoData("DTLAN")) << DataAAAAMMDD(CampoData("DTREC")) << DataREF << CampoTexto(QStringLiteral("T"), 1)
          << ValorComPonto(CampoValor("VAREC"), 2) << CampoTexto(historico, 255);
        GravaCampos(f);
        ValidaTamanhoMinimo(13, QStringLiteral("HISTORICO DA ANULAÇÃO"), historico, QString());
    });
}
