// Layouts of the budget trial balances (.BAL): budget revenues 301, budget expenses 302 (from
// the expense balance builder), extra-budget revenues 303 and extra-budget expenses 304.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "UBalanceteDespesa.h"
#include "funcoes.h"

// The balances go with the monthly sending only.
bool TDM_GerarArquivos::PortaBalancete(const QString &codigo, const QString &arquivo, const QString &resp1, const QString &resp2,
                                       const QString &descricao)
{
    return VerificaArquivo(codigo, arquivo, resp1, resp2, QStringLiteral("UG"), QStringLiteral("-"), QStringLiteral("M"),
                           QStringLiteral("-"), QStringLiteral("-"), descricao);
}

// The common beginning of the balance lines up to the reference: organ and budget unit.
QStringList TDM_GerarArquivos::PrefixoBalancete(const QString &orgao, const QString &unidade) const
{
    QStringList f = PrefixoLinha();
    f << Codigo2(orgao) << Codigo2(unidade);
    return f;
}

// ---------------------------------------------------------------------------------------------
// 301: budget revenues
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo301()
{
    if (!PortaBalancete(QStringLiteral("301"), QStringLiteral("BR.BAL"), QStringLiteral("PR"), QStringLiteral("--"),
                        QStringLiteral("BALANCETES DE RECEITAS ORÇAMENTÁRIAS")))
        return;
    // The second part lists again, with the deduction columns, every item that had a negative
    // month; the trailing constant keeps the revenue line before its deduction line.
    auto parte = [&](bool deducoes) {
        return QStringLiteral("SELECT A.FICHA, COALESCE(A.N7, A.N6, A.N5, A.N4, A.N3, A.N2) AS CODRE, R.ORGAOREC AS ORGAO, "
                              "R.UNIDADEREC AS UNIDADE, R.FONGRUPO AS GrupoFonte, R.FONRO AS EspecFonte, "
                              "SUM(A.ORCADA_INICIAL) AS ORCADA_INICIAL, ") +
               (deducoes ? QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS MES, CAST(0 AS DOUBLE PRECISION) AS ATUAL, "
                                          "SUM(A.MES) AS MES_ANULA, SUM(A.ATUAL) AS ATUAL_ANULA, 2 AS PARTE ")
                         : QStringLiteral("SUM(A.MES) AS MES, SUM(A.ATUAL) AS ATUAL, CAST(0 AS DOUBLE PRECISION) AS MES_ANULA, "
                                          "CAST(0 AS DOUBLE PRECISION) AS ATUAL_ANULA, 1 AS PARTE ")) +
               QStringLiteral("FROM RECEITA_NIVEL(") + SDtIni + QStringLiteral(",") + SDtFim +
               QStringLiteral(") A "
                              "JOIN RECDIS R ON R.FICHA= A.FICHA "
                              "JOIN RECTAB T ON T.CODRE= R.CODRE "
                              "JOIN TABEMPRESA E ON E.EMPRESA= R.EMPRESA "
                              "WHERE (R.EXTRA= 'N') AND E.EMPRESA IN ") +
               FiltroEntidades() + (deducoes ? QStringLiteral(" AND (A.MES < 0)") : QString()) +
               QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 ") + (deducoes ? QStringLiteral(" HAVING SUM(A.ORCADA_INICIAL) > 0") : QString());
    };
    const QString sql = parte(false) + QStringLiteral(" UNION ALL ") + parte(true) + QStringLiteral(" ORDER BY 3, 4, 2, 6, 1, 5, 12");
    ValorCampo12Arq301 = 0;
    double atual = 0;
    EscreveArquivo(
        sql,
        [&] {
            const QString orgao = Campo("ORGAO");
            const QString unidade = Campo("UNIDADE");
            const QString especificacao = Campo("ESPECFONTE");
            if (EstaVazio(orgao) || EstaVazio(unidade))
                AdicionaErroCampo(4, QStringLiteral("CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA"),
                                  QStringLiteral("O CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO PARA AS RECEITAS"),
                                  QStringLiteral("INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA P/ RECEITAS "));
            if (EstaVazio(especificacao))
                AdicionaErroCampo(8, QStringLiteral("ESPECIFICAÇÃO DA FONTE"),
                                  QStringLiteral("O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO PARA A FICHA: ") + Campo("FICHA"),
                                  QStringLiteral("INFORME NA FICHA DA RECEITA UMA FONTE VÁLIDA"));
            const double mes = CampoValor("MES");
            QStringList f = PrefixoBalancete(orgao, unidade);
            f << CampoTexto(SoDigitos(Campo("CODRE")) + QStringLiteral("000"), 15) << EspecificacaoFonte(especificacao) << DataREF
              << CampoTexto(VarTipoBal, 1) << ValorComPonto(CampoValor("ORCADA_INICIAL"), 2) << ValorComPonto(CampoValor("MES_ANULA"), 2)
              << ValorComPonto(CampoValor("ATUAL_ANULA"), 2) << ValorComPonto(mes, 2) << ValorComPonto(CampoValor("ATUAL"), 2);
            GravaCampos(f);
            ValorCampo12Arq301 += mes;
            atual += CampoValor("ATUAL");
        },
        [&] { AdicionaOficio(1, QString(), atual); });
}

// ---------------------------------------------------------------------------------------------
// 302: budget expenses, from the expense balance builder
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo302()
{
    if (!PortaBalancete(QStringLiteral("302"), QStringLiteral("BD.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETES DE DESPESAS ORÇAMENTÁRIAS")))
        return;
    ClientDataSet &cds = dm->cdsXML;
    if (cds.Active())
        cds.EmptyDataSet();
    TBalanceteDespesa::VarAno = AnoExercicio;
    TBalanceteDespesa::VarDtIni = SDtIni;
    TBalanceteDespesa::VarDtFim = SDtFim;
    TBalanceteDespesa::GeraQuadro(cds, FILTRO_EMPRESAS, [&](const QString &linha) { Tela_("MEMO", "ADD", Tela.Memo1, linha); });

    double empenhado = 0, liquidado = 0, pago = 0, suplementado = 0, anulado = 0;
    ValorCampo34Arq302 = 0;
    ValorCampo30Arq302 = 0;
    if (!cds.Active())
        cds.Open();
    if (cds.IsEmpty()) {
        STATUS_TXT = QStringLiteral("3");
        FechaArquivo();
        return;
    }
    cds.First();
    Tela_("BARRA", "ATRIB_TOTAL", Tela.ProgParcial, cds.RecordCount());
    Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, 0);
    static const char *const valores[] = {
        "VLRORCAMENTO",     "VLRSUPLEMENTADO_MES", "VLRSUPLEMENTADO", "VLRANULACAODOTAC_MES", "VLRANULACAODOTAC", "VLRSUBTRAIDO_MES",
        "VLRSUBTRAIDO",     "VLRACRESCIMO_MES",    "VLRACRESCIMO",    "VLRSALDODOTAC",        "VLREMPENHO_MES",   "VLREMPENHO",
        "VLRANULACAOEMP_MES", "VLRANULACAOEMP",    "VLREMPPAGAR",     "VLRLIQ_MES",           "VLRLIQ",           "VLRESTORNOLIQ_MES",
        "VLRESTORNOLIQ",    "VLRPAGO_MES",         "VLRPAGO",         "VLRESTORNOPAG_MES",    "VLRESTORNOPAG"};
    std::vector<DataSetField *> campos;
    for (const char *nome : valores)
        campos.push_back(&cds.FieldByName(QLatin1String(nome)));
    auto texto = [&](const char *nome) { return cds.FieldByName(QLatin1String(nome)).AsString(); };
    auto valor = [&](const char *nome) { return cds.FieldByName(QLatin1String(nome)).AsFloat(); };
    int linhas = 0;
    repintura_.start();
    for (; !cds.Eof(); cds.Next()) {
        ARQUIVOEXPORTAR = true;
        QStringList f = PrefixoBalancete(texto("ORGAO"), texto("UNIDADE"));
        f << Codigo2(texto("FUNCAO")) << CampoTexto(TextoLimpoZeros(3, texto("SUBFUNCAO")), 3)
          << CampoTexto(TextoLimpoZeros(4, texto("PROGRAMA")), 4) << CampoTexto(texto("PROJTIP"), 1)
          << CampoTexto(TextoLimpoZeros(3, texto("PROJATIV")), 3) << CampoTexto(TextoLimpoZeros(4, texto("ACAO")), 4)
          << CampoTexto(SoDigitos(texto("CATEC")), 8) << EspecificacaoFonte(texto("EspecFonte")) << SoDigitos(texto("REFERENCIA"))
          << CampoTexto(VarTipoBal, 1);
        for (DataSetField *c : campos)
            f << ValorComPonto(c->AsFloat(), 2);
        f << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("0.00");
        GravaCampos(f);
        empenhado += valor("VLREMPENHO_MES");
        liquidado += valor("VLRLIQ_MES");
        pago += valor("VLRPAGO_MES");
        suplementado += valor("VLRSUPLEMENTADO_MES");
        anulado += valor("VLRANULACAODOTAC_MES");
        ++linhas;
        if (repintura_.elapsed() >= 200) {
            Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, linhas);
            AtualizaTela();
            repintura_.restart();
        }
    }
    Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, linhas);
    ValorCampo34Arq302 = pago;
    ValorCampo30Arq302 = liquidado;
    AdicionaOficio(2, QStringLiteral("Empenhado"), empenhado);
    AdicionaOficio(3, QStringLiteral("Liquidado"), liquidado);
    AdicionaOficio(4, QStringLiteral("Pago"), pago);
    AdicionaOficio(5, QStringLiteral("Suplementado"), suplementado);
    AdicionaOficio(6, QStringLiteral("Dot. anulação"), anulado);
    FechaArquivo();
}

// ---------------------------------------------------------------------------------------------
// 303 and 304: extra-budget revenues and expenses
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo303()
{
    if (!PortaBalancete(QStringLiteral("303"), QStringLiteral("RX.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETES DE RECEITAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    auto parte = [&](bool mes) {
        return QStringLiteral("SELECT E.EMPRESA, COALESCE(R.BALCO_TCE, R.BALCO) AS COD_TCE, D.ORGAOCC AS ORGAO, D.UNIDADECC AS UNIDADE, ") +
               (mes ? QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS ACUMULADO, CAST(SUM(A.VAREC) AS DOUBLE PRECISION) AS MES ")
                    : QStringLiteral("CAST(SUM(A.VAREC) AS DOUBLE PRECISION) AS ACUMULADO, CAST(0 AS DOUBLE PRECISION) AS MES ")) +
               QStringLiteral("FROM RECEIT A "
                              "JOIN RECDIS R ON R.FICHA   = A.FICHA "
                              "JOIN RECTAB T ON T.CODRE   = R.CODRE "
                              "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
                              "JOIN DESCON D ON D.CONTA   = A.CONTA "
                              "WHERE (R.EXTRA='S') AND E.EMPRESA IN ") +
               FiltroEntidades() + QStringLiteral(" AND R.BALCO NOT LIKE '3237%' AND (A.VAREC > 0)") +
               (mes ? QStringLiteral(" AND A.DTLAN >= ") + SDtIni + QStringLiteral(" AND A.DTLAN <= ") + SDtFim
                    : QStringLiteral(" AND A.DTLAN <= ") + SDtFim) +
               QStringLiteral(" GROUP BY 1, COALESCE(R.BALCO_TCE, R.BALCO), 3, 4");
    };
    const QString sql = QStringLiteral(" WITH RECURSIVE PAGAMENTO AS (") + parte(false) + QStringLiteral(" UNION ALL ") + parte(true) +
                        QStringLiteral(")  SELECT EMPRESA, COD_TCE, ORGAO, UNIDADE, SUM(ACUMULADO) AS ACUMULADO, SUM(MES) AS MES "
                                       " FROM PAGAMENTO  GROUP BY 1, 2, 3, 4  ORDER BY 3, 4, 2, 1");
    double acumulado = 0;
    EscreveArquivo(
        sql,
        [&] {
            QStringList f = PrefixoBalancete(Campo("ORGAO"), Campo("UNIDADE"));
            f << SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), QString())) << DataREF << CampoTexto(VarTipoBal, 1)
              << QStringLiteral("0.00") << QStringLiteral("0.00") << ValorComPonto(CampoValor("MES"), 2)
              << ValorComPonto(CampoValor("ACUMULADO"), 2);
            GravaCampos(f);
            acumulado += CampoValor("ACUMULADO");
        },
        [&] { AdicionaOficio(1, QString(), acumulado); });
}

void TDM_GerarArquivos::GeraArquivo304()
{
    if (!PortaBalancete(QStringLiteral("304"), QStringLiteral("DX.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETES DE DESPESAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    // One line per payment distribution (commitment, cheque, date, identifier): an account is
    // written on as many lines as it has payments.
    auto parte = [&](bool mes) {
        return QStringLiteral("SELECT DISTINCT B.CODLO, B.FICHA_EXTRA, B.ORGAO, B.UNIDADE, A.NEMPG, Z.CODIGO_ORG, Z.EMPRESA, D.BANCO, "
                              "D.AGENCIA, D.CONTAC, COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE, R.CHEQN, "
                              "EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, R.DTLAN, R.ID, "
                              "D.BALCO AS BALCO_CONTA, F.NOME, A.ANO_RESTO, ") +
               (mes ? QStringLiteral("CAST(0 AS NUMERIC(15,2)) AS ACUMULADO, R.VALOR AS VALOR ")
                    : QStringLiteral("R.VALOR AS ACUMULADO, CAST(0 AS NUMERIC(15,2)) AS VALOR ")) +
               QStringLiteral("FROM DESPES A "
                              "JOIN RATEIO_PAGAMENTO R ON R.PKEMP      = A.PKEMP "
                              "JOIN DESCON D ON D.CONTA      = R.CONTA "
                              "JOIN DESDIS B ON B.FICHA      = A.FICHA "
                              "JOIN EXTRA X ON X.EXTRA      = B.FICHA "
                              "JOIN TABEMPRESA Z ON Z.EMPRESA    = B.EMPRESA "
                              "JOIN DESFOR F ON F.CODIF      = A.CODIF "
                              "WHERE (B.EXTRA = 'S') AND Z.EMPRESA IN ") +
               FiltroEntidades() +
               (mes ? QStringLiteral(" AND R.DTLAN >= ") + SDtIni + QStringLiteral(" AND R.DTLAN <= ") + SDtFim
                    : QStringLiteral(" AND R.DTLAN <= ") + SDtFim);
    };
    const QString sql =
        QStringLiteral(" WITH RECURSIVE PAGAMENTO AS (") + parte(true) + QStringLiteral(" UNION ALL ") + parte(false) +
        QStringLiteral(")  SELECT CODLO, EMPRESA, FICHA_EXTRA, ORGAO, UNIDADE, COD_TCE, NEMPG, CODIGO_ORG, EMPRESA AS EMPRESA_1, BANCO, "
                       "AGENCIA, CONTAC, CHEQN, ANO, MES, DTLAN, ID, BALCO_CONTA, NOME, ANO_RESTO, "
                       "SUM(ACUMULADO) AS ACUMULADO, SUM(VALOR) AS VALOR_MES FROM PAGAMENTO "
                       "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 "
                       "ORDER BY 4, 5, 6, 16, 17, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20");
    double acumulado = 0;
    EscreveArquivo(
        sql,
        [&] {
            QStringList f = PrefixoBalancete(Campo("ORGAO"), Campo("UNIDADE"));
            f << SoDigitos(ConverteConta(Campo("COD_TCE"), QStringLiteral("CE"), Campo("ANO_RESTO"))) << DataREF << CampoTexto(VarTipoBal, 1)
              << QStringLiteral("0.00") << QStringLiteral("0.00") << ValorComPonto(CampoValor("VALOR_MES"), 2)
              << ValorComPonto(CampoValor("ACUMULADO"), 2);
            GravaCampos(f);
            acumulado += CampoValor("ACUMULADO");
        },
        [&] { AdicionaOficio(1, QString(), acumulado); });
}
