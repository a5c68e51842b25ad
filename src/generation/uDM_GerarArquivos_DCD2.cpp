// Layouts of the expense documents (.DCD), second half: annulments 606, financial reversals
// and transfers 607, deductions 609, reversals of liquidations 610 and of payments 611,
// liquidations 612 with the payroll totals, payroll payments 613, extra-budget expenses 614
// and their reversals 615.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"
#include "uDM_GerarArquivos_DCD.h"

using namespace dcd;

namespace {

const QString kVazio = QStringLiteral("\"\"");

QString gate(const char *t) { return QString::fromLatin1(t); }

// Bank, agency and account of a bank account as the court numbers them.
QStringList contaBancaria(const QString &banco, const QString &agencia, const QString &conta)
{
    return {Codigo(banco, 4), Codigo(SoDigitos(agencia), 6), Codigo(SoDigitos(conta), 10)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 606: annulments of commitments
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo606()
{
    if (!VerificaArquivo(gate("606"), gate("AE.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("E"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("NOTAS DE ANULAÇÕES DE EMPENHOS")))
        return;
    const QString sql =
        QStringLiteral("SELECT B.ORGAO, B.UNIDADE, Z.EMPRESA, A.NEMPG, A.PKEMP, A.DATAE, A.PKEMPA, A.TPEM, A.PRODU, "
                       "E.DATAE AS DTEMP, E.NEMPG AS E_NEMPG, E.VADEM AS E_VALOR, EXTRACT(YEAR FROM A.DATAE) AS ANO, "
                       "EXTRACT(MONTH FROM A.DATAE) AS MES, (COALESCE( A.SATUA,0) + COALESCE(A.VADEM,0)) AS ANTERIOR, A.VADEM, A.SATUA "
                       "FROM DESPES A "
                       "JOIN DESDIS B ON B.FICHA= A.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA = B.EMPRESA "
                       "JOIN DESPES E ON E.PKEMP= A.PKEMPA "
                       "WHERE (A.VADEM < 0) AND Z.EMPRESA IN ") +
        FiltroEntidades() + QStringLiteral(" AND (B.EXTRA = 'N')") + Periodo(QStringLiteral("A.DATAE")) +
        QStringLiteral(" ORDER BY 1,2,4, A.DATAE, A.PKEMP");
    EscreveArquivo(sql, [&] {
        // The whole commitment is annulled only when the two amounts cancel exactly.
        const bool total = MesmoValor(CampoValor("E_VALOR"), -CampoValor("VADEM"));
        const QString produ = Campo("PRODU");
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP"))
          << Codigo(SoDigitos(Campo("E_NEMPG")), 8) << NumeroEmpenho() << AnoMes() << DataAAAAMMDD(CampoData("DATAE"))
          << CampoTexto(total ? QStringLiteral("T") : QStringLiteral("P"), 1) << CampoTexto(produ, 255)
          << ValorComPonto(CampoValor("ANTERIOR"), 2) << ValorComPonto(CampoValor("VADEM"), 2) << ValorComPonto(CampoValor("SATUA"), 2);
        GravaCampos(f);
        ValidaTamanhoMinimo(12, QStringLiteral("HISTORICO DA ANULAÇÃO DA NOTA DE EMPENHO"), produ, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 607: financial reversals and transfers
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo607()
{
    if (!VerificaArquivo(gate("607"), gate("EF.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("E"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("ESTORNOS E TRANSFERÊNCIAS FINANCEIRAS")))
        return;
    const QString filtro = Periodo(QStringLiteral("T.DTLAN")) + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
                           QStringLiteral(" AND (CO.BANCO <> '000')");
    const QString contas = QStringLiteral(
        "CAST(CO.BANCO AS VARCHAR(4)) AS BANCO_ORIG, CAST(CO.AGENCIA AS VARCHAR(20)) AS AGENCIA_ORIG, "
        "CAST(CO.CONTAC AS VARCHAR(20)) AS CONTA_ORIG, ");
    const QString destino = QStringLiteral(
        "CAST(CD.BANCO AS VARCHAR(4)) AS BANCO_DEST, CAST(CD.AGENCIA AS VARCHAR(20)) AS AGENCIA_DEST, "
        "CAST(CD.CONTAC AS VARCHAR(20)) AS CONTA_DEST, CAST(T.VALOR AS DOUBLE PRECISION) AS VALOR, ");
    const QString juncoes = QStringLiteral(
        " JOIN DESCON CO ON CO.CONTA     = T.CONTAORIGEM "
        "JOIN DESCON CD ON CD.CONTA     = T.CONTADESTINO "
        "JOIN TABEMPRESA Z ON Z.EMPRESA    = CO.EMPRESA WHERE 1=1");
    // The lines of one date are numbered in the file's order: every written column takes part
    // in it, so the same movements always get the same numbers.
    const QString sql = QStringLiteral("SELECT T.NTRANSF AS LANC, CAST(T.DTLAN AS DATE) AS DATA, 'T' AS TIPO, ") + contas +
                        QStringLiteral("CAST(T.CHEQN AS VARCHAR(30)) AS CHEQUE, ") + destino +
                        QStringLiteral("CAST(T.NOME AS VARCHAR(255)) AS HISTO FROM TRANSFERENCIA T") + juncoes + filtro +
                        QStringLiteral(" UNION ALL SELECT T.TRANSFENTIDADE, CAST(T.DTLAN AS DATE), 'T', ") + contas +
                        QStringLiteral("CAST(T.CHEQUE AS VARCHAR(30)), ") + destino +
                        QStringLiteral("CAST(T.HISTO AS VARCHAR(255)) FROM TRANSFENTIDADE T") + juncoes + filtro +
                        QStringLiteral(" ORDER BY 2, 1, 7, 4, 5, 6, 8, 9, 10, 11, 12");
    QDate dataAnterior;
    int sequencia = 0;
    EscreveArquivo(sql, [&] {
        const QDate data = CampoData("DATA");
        sequencia = (sequencia == 0 || data != dataAnterior) ? 1 : sequencia + 1;
        dataAnterior = data;
        // A cheque counts when it is all digits and not all zeros, decided on the text: a
        // cheque of thirty digits is still a cheque.
        const QString cheque = Campo("CHEQUE").trimmed();
        bool ehCheque = SoAlgarismos(cheque);
        if (ehCheque) {
            ehCheque = false;
            for (QChar c : cheque)
                ehCheque = ehCheque || c != u'0';
        }
        const QString documento = ehCheque ? DocumentoCheque(cheque) : TextoLimpoZeros(20, Campo("LANC"));
        const QString histo = Campo("HISTO");
        QStringList f{CampoTexto(CodARQ, 3), CampoTexto(_CodMunicipio, 3)};
        f << DataAAAAMMDD(data) << QString::number(sequencia) << CampoTexto(Campo("TIPO"), 1)
          << contaBancaria(Campo("BANCO_ORIG"), Campo("AGENCIA_ORIG"), Campo("CONTA_ORIG")) << CampoTexto(documento, 20)
          << contaBancaria(Campo("BANCO_DEST"), Campo("AGENCIA_DEST"), Campo("CONTA_DEST")) << ValorComPonto(CampoValor("VALOR"), 2)
          << CampoTexto(histo, 255) << (ehCheque ? QStringLiteral("1") : QStringLiteral("2")) << DataDOC;
        GravaCampos(f);
        ValidaTamanhoMinimo(14, QStringLiteral("DESCRIÇÃO DO MOTIVO P/ O ESTORNO OU TRANSFERENCIA FINANCEIRA"), histo, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 609: deductions of payment notes
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo609()
{
    if (!VerificaArquivo(gate("609"), gate("DP.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("DEDUÇÕES DE NOTAS DE PAGAMENTOS")))
        return;
    // A deduction names its commitment only, so it meets every payment of the commitment.
    // The payment date is tested as a value ("+ 0"): through its index, each deduction of the
    // year would scan the month's payments again, and the query would grow with the square of
    // the year; by the commitment's key alone, each deduction meets just its own payments.
    // The managing units are not joined: none of their columns is written, and a unit with a
    // blank court code would stop the whole run on the conversion. Deductions of one payment
    // that tie on every written column give equal lines; the account and the revenue item
    // order the rest, as none of the columns the system reads numbers the deductions.
    const QString sql =
        QStringLiteral("SELECT D.ORGAOCC AS ORGAO, D.UNIDADECC AS UNIDADE, Z.EMPRESA, B.DTPAG AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, "
                       "R.BALCO_TCE AS COD_TCE, EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES, E.VALOR, "
                       "R.EXTRA, W.ORDPG "
                       "FROM DESCSUB E "
                       "JOIN VIEWVAPAG A ON A.PKEMP   =  E.PKEMP "
                       "JOIN SUBORD W ON W.PKEMP   =  A.PKEMP AND W.NUMSUB = A.NUMSUB "
                       "JOIN DESPES B ON B.PKEMP   =  A.PKEMP "
                       "JOIN DESCON D ON D.CONTA   =  E.CONTA "
                       "JOIN RECDIS R ON R.FICHA   =  E.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA =  R.EMPRESA "
                       "WHERE 1=1") +
        Periodo(QStringLiteral("A.DTPAG + 0")) + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (R.EXTRA = 'S') ORDER BY 1,2,5,6, 13, 8, 11, E.CONTA, E.FICHA");
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho()
          << Codigo(Campo("NUMSUB"), 3) << CampoTexto(SoDigitos(Campo("ORDPG")), 8)
          << SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), QString())) << AnoMes()
          << ValorComPonto(CampoValor("VALOR"), 2) << CampoTexto(Campo("EXTRA") == u"S" ? QStringLiteral("E") : QStringLiteral("O"), 1);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 610 and 611: reversals of liquidations and of payments
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo610()
{
    if (!VerificaArquivo(gate("610"), gate("EL.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("E"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("ESTORNOS DE LIQUIDAÇÃO")))
        return;
    const QString sql =
        QStringLiteral("SELECT B.ORGAO, B.UNIDADE, B.CODLO, D.DATAE AS DTEMP, D.NEMPG, Q.DATAE AS DTLIQ, A.DATAE AS DTEST, "
                       "EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, SUM(A.VADEM*-1) AS VALOR "
                       "FROM VIEWLIQ A "
                       "JOIN DESPES D ON D.PKEMP    = A.PKEMP "
                       "JOIN DESDIS B ON B.FICHA    = D.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA  = B.EMPRESA "
                       "JOIN DESFOR C ON C.CODIF    = D.CODIF "
                       "LEFT JOIN VIEWLIQ Q ON Q.PKEMP    = A.PKEMP AND Q.NUMSUBA = A.NUMSUB "
                       "WHERE (A.VADEM < 0)") +
        Periodo(QStringLiteral("A.DATAE")) + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9 ORDER BY 1,2,5, 4, 6, 7, 3");
    EscreveArquivo(sql, [&] {
        CarregaGestor(Campo("CODLO"));
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho()
          << DataAAAAMMDD(CampoData("DTLIQ")) << DataAAAAMMDD(CampoData("DTEST")) << AnoMes() << CampoTexto(VarNOME, 40)
          << CampoTexto(QStringLiteral("ESTORNO DE LIQUIDACAO"), 255);
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo611()
{
    if (!VerificaArquivo(gate("611"), gate("EG.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("E"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("ESTORNOS DE PAGAMENTOS")))
        return;
    const QString sql =
        QStringLiteral("SELECT C.ORGAO, C.UNIDADE, C.CODLO, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, "
                       "EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES, A.DTPAG, SUM(A.VAPAG*-1) AS VAPAG ") +
        PagamentosComSituacao(SDtFim) + QStringLiteral("WHERE 1=1") +
        PeriodoPagamentosComSituacao() + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (C.EXTRA = 'N') AND (B.VADEM < 0) GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,2,5,6, 10, 4, 3");
    EscreveArquivo(sql, [&] {
        CarregaGestor(Campo("CODLO"));
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho()
          << Codigo(Campo("NUMSUB"), 3) << CampoTexto(SoDigitos(Campo("PKEMP")), 8) << DataAAAAMMDD(CampoData("DTPAG")) << AnoMes()
          << CampoTexto(VarNOME, 40) << CampoTexto(QStringLiteral("ESTORNO DO PAGAMENTO"), 255);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 612: liquidations, and the payroll totals the payroll file is compared with
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo612()
{
    if (!VerificaArquivo(gate("612"), gate("LQ.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("LIQUIDAÇÕES")))
        return;
    struct TotalFolha {
        const char *tipo;
        double *valor;
        qint64 centavos = 0;
    };
    TotalFolha porTipo[] = {{"AN", &ValorCampo17Arq612_AN}, {"AC", &ValorCampo17Arq612_AC}, {"AD", &ValorCampo17Arq612_AD},
                            {"IN", &ValorCampo17Arq612_IN}, {"IC", &ValorCampo17Arq612_IC}, {"ID", &ValorCampo17Arq612_ID},
                            {"PN", &ValorCampo17Arq612_PN}, {"PC", &ValorCampo17Arq612_PC}, {"PD", &ValorCampo17Arq612_PD}};
    ValorCampo17Arq612 = 0;
    for (TotalFolha &t : porTipo)
        *t.valor = 0;
    Totais612DaExecucao = true;
    // The payroll kind is the first two characters of the column; a longer kind is cut to them
    // rather than stop the run on a conversion.
    const QString sql =
        QStringLiteral("SELECT B.ORGAO, B.UNIDADE, D.CATEC, B.CODLO, Z.EMPRESA, D.DATAE, D.NEMPG, D.CATEGORIA, D.GRUPO, "
                       "A.DATAE AS DTLIQ, EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, A.NUMSUB, "
                       "CAST(SUBSTRING(COALESCE(D.PRALM_TIPOFOLHA,'00') FROM 1 FOR 2) AS VARCHAR(2)) AS TIPO, SUM(A.VADEM) AS VADEM "
                       "FROM VIEWLIQ A "
                       "JOIN DESPES D ON D.PKEMP      = A.PKEMP "
                       "JOIN DESDIS B ON B.FICHA      = D.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA    = B.EMPRESA "
                       "JOIN DESFOR C ON C.CODIF      = D.CODIF "
                       "WHERE (A.VADEM > 0)") +
        Periodo(QStringLiteral("A.DATAE")) + QStringLiteral(" AND (B.EXTRA = 'N') AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14 ORDER BY 1,2,7, 6, 10, 13, 14");
    qint64 total = 0, folha = 0;
    EscreveArquivo(
        sql,
        [&] {
            const QString codlo = Campo("CODLO");
            CarregaGestor(codlo);
            const QString tipo = Campo("TIPO").trimmed();
            const bool daFolha = !tipo.isEmpty() && tipo != u"00";
            const double vadem = CampoValor("VADEM");
            QStringList f = PrefixoLinha();
            f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DATAE")) << NumeroEmpenho()
              << DataAAAAMMDD(CampoData("DTLIQ")) << AnoMes() << CampoTexto(SoDigitos(VarCPF), 11) << CampoTexto(VarNOME, 40)
              << Codigo(Campo("NUMSUB"), 3) << ValorComPonto(vadem, 2);
            if (daFolha)
                f << AnoMes() << CampoTexto(tipo, 2) << DataAAAAMMDD(CampoData("DTLIQ")) << ValorComPonto(vadem, 2);
            else
                f << QStringLiteral("0") << kVazio << QStringLiteral("0") << QStringLiteral("0.00");
            GravaCampos(f);
            const qint64 centavos = Centavos(vadem);
            total += centavos;
            if (daFolha) {
                folha += centavos;
                ValorCampo17Arq612 = Reais(folha);
                for (TotalFolha &t : porTipo)
                    if (tipo == QLatin1String(t.tipo)) {
                        t.centavos += centavos;
                        *t.valor = Reais(t.centavos);
                    }
            }
            if (!VarNOME.isEmpty()) {
                ValidaTamanhoMinimo(10, QStringLiteral("NOME DO RESPONSAVEL PELA LIQUIDAÇÃO DA DESPESA"), VarNOME, QString());
            } else {
                AdicionaErro(10, QStringLiteral("VAZIO"), QStringLiteral("GESTOR NÃO CADASTRADO PARA A UNIDADE ") + codlo,
                             QStringLiteral("VAZIO"), QString());
                STATUS_TXT = QStringLiteral("0");
            }
        },
        {},
        [&] {
            AdicionaOficio(2, QStringLiteral("Total"), Reais(total));
            AdicionaOficio(3, QStringLiteral("Folha"), Reais(folha));
        });
}

// ---------------------------------------------------------------------------------------------
// 613: payments of payrolls
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo613()
{
    if (!VerificaArquivo(gate("613"), gate("PF.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("NOTAS DE PAGAMENTOS DAS FOLHAS")))
        return;
    // The paid liquidation gives the payroll kind of a payment: it is read once per payment, so
    // a payment is summed once however many liquidation rows stand behind it.
    const QString sql =
        QStringLiteral("SELECT ORGAO, UNIDADE, EMPRESA, DTEMP, NEMPG, NUMSUB, PKEMP, ANO, MES, DTPAG, CPF_ORDENA, NOME_ORDENA, TIPO, ORDPG, "
                       "SUM(VAPAG) AS VAPAG FROM ("
                       "SELECT C.ORGAO, C.UNIDADE, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, "
                       "EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES, A.DTPAG, Z.CPF_ORDENA, Z.NOME_ORDENA, "
                       "(SELECT MIN(F.PRALM_TIPOFOLHA) FROM DESSUB E "
                       "JOIN VIEWLIQ F ON F.PKEMP   = E.PKEMP AND F.NUMSUB = E.NUMLIQ "
                       "WHERE E.PKEMP   = A.PKEMP AND E.NUMSUB = A.NUMSUB "
                       "AND F.PRALM_TIPOFOLHA IS NOT NULL AND F.PRALM_TIPOFOLHA <> '') AS TIPO, "
                       "W.ORDPG, A.VAPAG "
                       "FROM VIEWVAPAG A "
                       "JOIN DESPES B ON B.PKEMP   = A.PKEMP "
                       "JOIN DESFOR D ON D.CODIF   = B.CODIF "
                       "JOIN DESDIS C ON C.FICHA   = B.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA "
                       "JOIN SUBORD W ON W.PKEMP   = A.PKEMP AND W.NUMSUB = A.NUMSUB "
                       "WHERE 1=1") +
        Periodo(QStringLiteral("A.DTPAG")) + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (B.VADEM > 0) AND (SUBSTRING(B.CATEC FROM 1 FOR 3) = '3.1')) P "
                       "WHERE TIPO IS NOT NULL GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14 ORDER BY 1,2,5,6, 10, 14, 13");
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho()
          << Codigo(Campo("NUMSUB"), 3) << CampoTexto(SoDigitos(Campo("ORDPG")), 8) << AnoMes() << CampoTexto(Campo("TIPO"), 2)
          << DataAAAAMMDD(CampoData("DTPAG")) << AnoMes() << ValorComPonto(CampoValor("VAPAG"), 2);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 614 and 615: extra-budget expenses and their reversals
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo614()
{
    if (!VerificaArquivo(gate("614"), gate("XD.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("DESPESAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    // A payment and the discounts of its payment order meet in one record. Every discount is
    // kept (two equal discounts of one order are two discounts), a distribution without cheque
    // text is a payment, not a row to drop, and the payment a discount goes with is the one
    // of the lowest identifier, so the same database always gives the same file.
    const QString juncoes = QStringLiteral(
        " FROM DESPES A "
        "JOIN RATEIO_PAGAMENTO R ON R.PKEMP      = A.PKEMP "
        "JOIN DESCON D ON D.CONTA      = R.CONTA "
        "JOIN DESDIS B ON B.FICHA      = A.FICHA "
        "JOIN EXTRA X ON X.EXTRA      = B.FICHA "
        "JOIN TABEMPRESA Z ON Z.EMPRESA    = B.EMPRESA "
        "JOIN DESFOR F ON F.CODIF      = A.CODIF "
        "WHERE (B.EXTRA = 'S') AND Z.EMPRESA IN ");
    const QString filtro = juncoes + FiltroEntidades() + Periodo(QStringLiteral("R.DTLAN"));
    const QString comuns = QStringLiteral(
        "SUBSTRING(B.CODLO FROM 3 FOR 2) AS ORGAO, SUBSTRING(B.CODLO FROM 5 FOR 2) AS UNIDADE, A.NEMPG, Z.CODIGO_ORG, Z.EMPRESA, "
        "D.BANCO, D.AGENCIA, D.CONTAC, COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE, ");
    const QString depois = QStringLiteral(
        "EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, R.DTLAN, D.BALCO AS BALCO_CONTA, F.NOME, A.ANO_RESTO, ");
    const QString pagamentoDaOrdem = QStringLiteral(
        "FROM RATEIO_PAGAMENTO W WHERE W.ORDPG = R.ORDPG AND W.PKEMP = R.PKEMP AND W.NEMPG = R.NEMPG AND W.NUMSUB = R.NUMSUB "
        "AND UPPER(COALESCE(W.CHEQN, '')) <> UPPER('DESCONTO') ORDER BY W.ID)");
    const QString sql =
        QStringLiteral(" WITH RECURSIVE PAGAMENTO AS ( SELECT ") + comuns + QStringLiteral("R.CHEQN, R.ID, ") + depois +
        QStringLiteral("0 AS DESCO, R.VALOR AS VALOR") + filtro +
        QStringLiteral(" AND (UPPER(COALESCE(R.CHEQN, '')) <> UPPER('DESCONTO')) UNION ALL  SELECT ") + comuns +
        QStringLiteral("(SELECT FIRST 1 W.CHEQN ") + pagamentoDaOrdem + QStringLiteral(" AS CHEQN, (SELECT FIRST 1 W.ID ") +
        pagamentoDaOrdem + QStringLiteral(" AS ID, ") + depois + QStringLiteral("R.VALOR AS DESCO, 0 AS VALOR") + filtro +
        QStringLiteral(" AND (UPPER(R.CHEQN) = UPPER('DESCONTO'))) "
                       " SELECT ORGAO, UNIDADE, COD_TCE, ID, NEMPG, CODIGO_ORG, EMPRESA, BANCO, AGENCIA, CONTAC, CHEQN, ANO, MES, DTLAN, "
                       "BALCO_CONTA, NOME, ANO_RESTO, SUM(DESCO) AS DESCO, SUM(VALOR) AS VALOR  FROM PAGAMENTO "
                       "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 "
                       "ORDER BY 1,2,3,14,4,5,11,6,7,8,9,10,12,13,15,16,17");
    qint64 total = 0;
    EscreveArquivo(
        sql,
        [&] {
            QString meio = QStringLiteral("2");
            QStringList banco;
            if (Campo("BALCO_CONTA").left(4) == u"3111") {  // the cash box
                banco = {Codigo(QStringLiteral("9999"), 4), Codigo(QStringLiteral("999999"), 6), Codigo(QStringLiteral("9999999999"), 10)};
                meio = QStringLiteral("9");
            } else {
                banco = contaBancaria(Campo("BANCO"), Campo("AGENCIA"), Campo("CONTAC"));
            }
            const QString cheque = Campo("CHEQN").trimmed();
            QString documento;
            if (SoAlgarismos(cheque)) {
                documento = DocumentoCheque(cheque);
                meio = QStringLiteral("1");
            } else {
                documento = TextoLimpoZeros(20, Campo("ID"));
            }
            const QString nome = Campo("NOME");
            const QString valor = ValorComPonto(CampoValor("VALOR"), 2);
            QStringList f = PrefixoLinha();
            f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
              << TextoLimpoZeros(9, SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), Campo("ANO_RESTO")))) << banco
              << CampoTexto(documento, 20) << AnoMes() << CampoTexto(Campo("ID"), 8) << DataAAAAMMDD(CampoData("DTLAN")) << valor
              << ValorComPonto(CampoValor("DESCO"), 2) << meio << CampoTexto(nome, 60) << AnoMes() << valor << valor;
            GravaCampos(f);
            total += Centavos(CampoValor("VALOR"));
            ValidaTamanhoMinimo(17, QStringLiteral("NOME DO CREDOR"), nome, QString());
        },
        {}, [&] { AdicionaOficio(1, QString(), Reais(total)); });
}

void TDM_GerarArquivos::GeraArquivo615()
{
    if (!VerificaArquivo(gate("615"), gate("XE.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("E"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("ESTORNOS DE DESPESAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    const QString sql =
        QStringLiteral("SELECT SUBSTRING(B.CODLO FROM 3 FOR 2) AS ORGAO, SUBSTRING(B.CODLO FROM 5 FOR 2) AS UNIDADE, Z.EMPRESA, "
                       "COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE, D.BANCO, D.AGENCIA, D.CONTAC, R.CHEQN, "
                       "EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, R.DTLAN, R.ID, R.VALOR, A.PRODU, "
                       "B.CODLO, A.ANO_RESTO "
                       "FROM DESPES A "
                       "JOIN RATEIO_PAGAMENTO R ON R.PKEMP= A.PKEMP "
                       "JOIN DESCON D ON D.CONTA= R.CONTA "
                       "JOIN DESDIS B ON B.FICHA= A.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA= B.EMPRESA "
                       "WHERE (B.EXTRA = 'S') AND (A.VADEM < 0) AND Z.EMPRESA IN ") +
        FiltroEntidades() + Periodo(QStringLiteral("A.DATAE")) + QStringLiteral(" ORDER BY 1,2, 11, 12");
    EscreveArquivo(sql, [&] {
        CarregaGestor(Campo("CODLO"));
        const QString cheque = Campo("CHEQN").trimmed();
        const QString documento = SoAlgarismos(cheque) ? DocumentoCheque(cheque) : TextoLimpoZeros(20, Campo("ID"));
        const QString produ = Campo("PRODU");
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
          << TextoLimpoZeros(9, ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), Campo("ANO_RESTO")))
          << contaBancaria(Campo("BANCO"), Campo("AGENCIA"), Campo("CONTAC")) << CampoTexto(documento, 20)
          << DataAAAAMMDD(CampoData("DTLAN")) << AnoMes() << CampoTexto(VarNOME, 40) << CampoTexto(produ, 255);
        GravaCampos(f);
        ValidaTamanhoMinimo(13, QStringLiteral("NOME DO RESPONSAVEL PELO ESTORNO"), VarNOME, QString());
        ValidaTamanhoMinimo(14, QStringLiteral("JUSTIFICATIVA PARA O ESTORNO DA DESPESA EXTRA"), produ, QString());
    });
}
