// Layouts of the trial balances (.BAL): budget revenues 301, budget expenses 302 (from the
// expense balance builder), extra-budget revenues 303 and extra-budget expenses 304; and the
// accounting balances from the ledger in the court's chart: the whole chart 305, the bank
// accounts 306, the revenue accounts 307 and the expense accounts 308.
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
    TBalanceteDespesa::GeraQuadro(cds, FILTRO_EMPRESAS, [&](const QString &linha) { paginaSQL_ << linha; });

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
    // Each field looked up once for all the allocations, not once per line.
    QHash<const char *, DataSetField *> porNome;
    auto campo = [&](const char *nome) -> DataSetField & {
        DataSetField *&f = porNome[nome];
        if (!f)
            f = &cds.FieldByName(QLatin1String(nome));
        return *f;
    };
    auto texto = [&](const char *nome) { return campo(nome).AsString(); };
    auto valor = [&](const char *nome) { return campo(nome).AsFloat(); };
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

// ---------------------------------------------------------------------------------------------
// 305 to 308: the accounting trial balances, from the ledger in the court's chart
// ---------------------------------------------------------------------------------------------

namespace {

// A code cut or filled with zeros on the right to its width, then quoted.
QString ZeroDireita(const QString &texto, int largura)
{
    return CampoTexto(ZerosDireita(largura, texto), largura);
}

// The year and month of an entry's date as a number, 202603.
QString AnoMesDe(const QString &data)
{
    return QStringLiteral("(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1))").arg(data);
}

// One of the four balances of a line of 307 and 308: the entries of the line's account whose
// revenue item or allocation has the same keys (NULL matching NULL, so a key left empty in the
// register does not zero the balance), before, in or up to the reference month.
QString SaldoDoLedger(const QString &valor, const QString &periodo, const QString &juncao, const QStringList &chaves)
{
    QString sql = QStringLiteral("COALESCE((SELECT CAST(SUM(") + valor + QStringLiteral(") AS NUMERIC(14,2)) FROM CONDIA_TCE x ") + juncao +
                  QStringLiteral(" WHERE x.BALCO = a.BALCO");
    for (const QString &chave : chaves)
        sql += QStringLiteral(" AND ") + QString(chave).replace(QLatin1String("#"), QLatin1String("y")) +
               QStringLiteral(" IS NOT DISTINCT FROM ") + QString(chave).replace(QLatin1String("#"), QLatin1String("b"));
    return sql + QStringLiteral(" AND ") + AnoMesDe(QStringLiteral("x.DATAE")) + periodo + QStringLiteral("), 0)");
}

// The select list and grouping of 307 and 308 around their keys (written with "#" for the
// table): the four balances of the reference month on every line of the key, whatever the
// line's own month.
QString SqlBalanceteOrcamentario(const QString &referencia, const QString &colunas, const QString &juncaoLedger,
                                 const QString &juncao, const QString &filtro, const QStringList &chaves,
                                 const QStringList &agrupamento, const QString &ordem)
{
    const QString anoMes = QStringLiteral("EXTRACT(YEAR FROM a.DATAE) || LPAD(EXTRACT(MONTH FROM a.DATAE), 2, '0')");
    const QString saldo = QStringLiteral("COALESCE(x.CREDI, 0) - COALESCE(x.DEBIT, 0)");
    return QStringLiteral("SELECT a.BALCO, ") + colunas + QStringLiteral(", ") + anoMes + QStringLiteral(" AS ANOMES, ") +
           SaldoDoLedger(saldo, QStringLiteral(" < ") + referencia, juncaoLedger, chaves) + QStringLiteral(" AS SALDO_INICIAL, ") +
           SaldoDoLedger(QStringLiteral("x.DEBIT"), QStringLiteral(" = ") + referencia, juncaoLedger, chaves) + QStringLiteral(" AS DEBITO, ") +
           SaldoDoLedger(QStringLiteral("x.CREDI"), QStringLiteral(" = ") + referencia, juncaoLedger, chaves) + QStringLiteral(" AS CREDITO, ") +
           SaldoDoLedger(saldo, QStringLiteral(" <= ") + referencia, juncaoLedger, chaves) + QStringLiteral(" AS SALDO_FINAL ") +
           QStringLiteral("FROM CONDIA_TCE a ") + juncao + QStringLiteral(" WHERE ") + AnoMesDe(QStringLiteral("a.DATAE")) +
           QStringLiteral(" <= ") + referencia + QStringLiteral(" AND (a.BALCO LIKE '5%' OR a.BALCO LIKE '6%') AND ") + filtro +
           QStringLiteral(" GROUP BY a.BALCO, ") + agrupamento.join(QStringLiteral(", ")) + QStringLiteral(", ") + anoMes +
           QStringLiteral(" ORDER BY ") + ordem;
}

}  // namespace

TDM_GerarArquivos::SaldoComNatureza TDM_GerarArquivos::NaturezaSaldo(const QVariant &saldo, RegraSaldo regra)
{
    // The sign is read on currency's four decimals, so what is left of a rounding (0.00001)
    // is no balance; the amount is the balance without its sign, so "-0.00" never comes out.
    qint64 decimos = 0;
    if (saldo.isValid() && !saldo.isNull()) {
        if (saldo.typeId() == QMetaType::QString)
            LeValorMoeda(saldo.toString(), decimos);
        else
            decimos = qRound64(saldo.toDouble() * 10000.0);
    }
    const bool positivo = decimos > 0;
    const qint64 quantia = positivo ? decimos : -decimos;
    const bool devedor = (regra == RegraSaldo::DevedorPositivo) == positivo;
    const qint64 centavos = (quantia + 50) / 100;
    return {devedor ? QStringLiteral("D") : QStringLiteral("C"),
            QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0')), double(quantia) / 10000.0};
}

std::pair<TDM_GerarArquivos::SaldoComNatureza, TDM_GerarArquivos::SaldoComNatureza> TDM_GerarArquivos::SaldosDoRegistro(RegraSaldo regra)
{
    SaldoComNatureza inicial = NaturezaSaldo(CampoAux("SALDO_INICIAL").Value(), regra);
    SaldoComNatureza fim = NaturezaSaldo(CampoAux("SALDO_FINAL").Value(), regra);
    CACHE1 = inicial.natureza;
    CacheVALOR1 = inicial.quantia;
    CACHE2 = fim.natureza;
    CacheVALOR2 = fim.quantia;
    // The nature is a one-letter field: ZerosDireita and CampoTexto of width 1.
    inicial.natureza = ZeroDireita(inicial.natureza, 1);
    fim.natureza = ZeroDireita(fim.natureza, 1);
    return {inicial, fim};
}

QString TDM_GerarArquivos::AnoMesReferencia() const
{
    // Made of the exercise year and the month the run holds: a number, whatever the texts are.
    return QString::number(AnoExercicio.toInt() * 100 + VarMes.toInt());
}

void TDM_GerarArquivos::GeraArquivo305()
{
    if (!PortaBalancete(QStringLiteral("305"), QStringLiteral("BC.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETE CONTÁBIL")))
        return;
    const QString ug = UnidadeGestoraDaExecucao();
    // January whatever the reference month. The resource detail is the account's earliest entry
    // that has one (by date, then detail), so one database always gives one file.
    const QString sql =
        QStringLiteral("SELECT A.BALCO, A.MES, A.UG, C.D_C, CASE WHEN A.ISF IS NULL THEN '-' ELSE A.ISF END ISF, A.SALDO_INICIAL, A.DEBIT, "
                       "(SELECT FIRST 1 COALESCE(W.FONRO, 1001000000) FROM CONDIA_TCE W WHERE W.BALCO = A.BALCO AND W.FONRO IS NOT NULL "
                       "ORDER BY W.DATAE, W.FONRO) AS FONRO, A.CREDI, A.SALDO_FINAL "
                       "FROM CONPLA_TCE_MES A JOIN CONPLA_TCE C ON C.BALCO = A.BALCO "
                       "WHERE (A.CREDI <> 0 OR A.DEBIT <> 0 OR A.SALDO_FINAL <> 0) AND (A.MES = 1) "
                       "AND (A.BALCO LIKE '1%' OR A.BALCO like '2%' OR A.BALCO like '3%' OR A.BALCO like '4%' OR A.BALCO like '7%' "
                       "OR A.BALCO like '8%') "
                       "ORDER BY A.BALCO, A.UG, 5, A.SALDO_INICIAL, A.DEBIT, A.CREDI, A.SALDO_FINAL");
    EscreveArquivo(sql, [&] {
        const auto [inicial, fim] = SaldosDoRegistro(RegraSaldo::DevedorPositivo);
        QStringList f = PrefixoLinha();
        f << ug << ZeroDireita(Campo("BALCO"), 15) << QStringLiteral("\"N\"") << EspecificacaoFonte(Campo("FONRO"))
          << AnoExercicio + ZerosEsquerda(Campo("MES").trimmed(), 2) << QStringLiteral("N") << QStringLiteral("0") << inicial.natureza
          << inicial.valor << ValorComPonto(CampoValor("DEBIT"), 2) << ValorComPonto(CampoValor("CREDI"), 2) << fim.natureza << fim.valor
          << QStringLiteral("0.00");
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo306()
{
    if (!PortaBalancete(QStringLiteral("306"), QStringLiteral("BB.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETE CONTÁBIL - CONTAS BANCÁRIAS")))
        return;
    const QString ug = UnidadeGestoraDaExecucao();
    // January's entries on the bank accounts, without the cash box and the kinds 33 and 34.
    // The account's detail rows are not joined: nothing of them is written, and an account
    // with several would have its debits and credits added up once per row.
    const QString sql =
        QStringLiteral("SELECT EXTRACT(MONTH FROM TC.DATAE) AS MES, TC.BALCO, A.BANCO, A.AGENCIA, A.CONTAC, C.SALDO_INICIAL, "
                       "C.SALDO_FINAL, SUM(TC.DEBIT) AS DEBITO, SUM(TC.CREDI) AS CREDITO "
                       "FROM CONDIA_TCE TC "
                       "JOIN DESCON A ON A.CONTA = TC.CONTA "
                       "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                       "JOIN CONPLA_TCE_MES C ON C.BALCO = TC.BALCO AND C.UG = TC.UG AND C.MES = EXTRACT(month FROM TC.DATAE) "
                       "AND EXTRACT(MONTH FROM TC.DATAE) <= '1' AND EXTRACT(YEAR FROM TC.DATAE) = (select MEXER FROM CADCLI) "
                       "AND A.BALCO_TCE = TC.BALCO AND TC.IE NOT IN ('33','34') AND A.BANCO <> '000' "
                       "GROUP BY 1, 2, 3, 4, 5, 6, 7 "
                       "ORDER BY 2, 3, 4, 5, 1, 6, 7, 8, 9");
    EscreveArquivo(sql, [&] {
        const auto [inicial, fim] = SaldosDoRegistro(RegraSaldo::DevedorPositivo);
        QStringList f = PrefixoLinha();
        // The line ends with the nature of the closing balance, without its amount.
        f << ug << ZeroDireita(Campo("BALCO"), 15) << ZeroDireita(Campo("BANCO"), 4) << ZeroDireita(Campo("AGENCIA"), 6)
          << ZeroDireita(Campo("CONTAC"), 10) << AnoExercicio + ZerosEsquerda(Campo("MES").trimmed(), 2) << inicial.natureza
          << inicial.valor << ValorComPonto(CampoValor("DEBITO"), 2) << ValorComPonto(CampoValor("CREDITO"), 2) << fim.natureza;
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo307()
{
    if (!PortaBalancete(QStringLiteral("307"), QStringLiteral("BE.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETE CONTÁBIL - RECEITAS")))
        return;
    const QStringList chaves = {QStringLiteral("replace(#.CODRE, '.', '')"), QStringLiteral("#.FONGRUPO"), QStringLiteral("#.FONCODIGO")};
    const QString sql = SqlBalanceteOrcamentario(
        AnoMesReferencia(), QStringLiteral("c.CODTCE, replace(b.CODRE, '.', '') AS CODRE, b.FONGRUPO, b.FONCODIGO, b.FONRO"),
        QStringLiteral("JOIN RECDIS y ON y.FICHA = x.FICHA_REC"),
        QStringLiteral("JOIN RECDIS b ON b.FICHA = a.FICHA_REC JOIN TABUNIDADE c ON c.CODLO = b.CODLOREC"),
        QStringLiteral("a.FICHA_REC IS NOT NULL"), chaves,
        {QStringLiteral("c.CODTCE"), QStringLiteral("replace(b.CODRE, '.', '')"), QStringLiteral("b.FONGRUPO"), QStringLiteral("b.FONCODIGO"),
         QStringLiteral("b.FONRO")},
        QStringLiteral("1, 3, 4, 5, 6, 2, 7"));
    EscreveArquivo(sql, [&] {
        const auto [inicial, fim] = SaldosDoRegistro(RegraSaldo::CredorPositivo);
        const QString fonro = Campo("FONRO");
        QStringList f = PrefixoLinha();
        f << TiraPontosZeros(Campo("CODTCE"), 2) << ZeroDireita(Campo("BALCO"), 15) << ZeroDireita(Campo("CODRE"), 15)
          << EspecificacaoFonte(fonro) << TiraPontosZeros(Campo("ANOMES"), 6) << inicial.natureza << inicial.valor
          << ValorComPonto(CampoValor("DEBITO"), 2) << ValorComPonto(CampoValor("CREDITO"), 2) << fim.natureza << fim.valor
          << EntreAspas(fonro.mid(5, 4));
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo308()
{
    if (!PortaBalancete(QStringLiteral("308"), QStringLiteral("BA.BAL"), QStringLiteral("PR"), QStringLiteral("CA"),
                        QStringLiteral("BALANCETE CONTÁBIL - DESPESAS")))
        return;
    const QStringList chaves = {QStringLiteral("#.ORGAO"),
                                QStringLiteral("#.UNIDADE"),
                                QStringLiteral("#.FUNCAO"),
                                QStringLiteral("#.SUBFUNCAO"),
                                QStringLiteral("#.PROGRAMA"),
                                QStringLiteral("substring(#.PROJATIV from 1 for 1)"),
                                QStringLiteral("substring(#.PROJATIV from 2 for 3)"),
                                QStringLiteral("#.ACAO"),
                                QStringLiteral("replace(#.CATEC, '.', '')"),
                                QStringLiteral("#.FONGRUPO"),
                                QStringLiteral("#.FONCODIGO")};
    QStringList agrupamento;
    for (const QString &chave : chaves)
        agrupamento << QString(chave).replace(QLatin1String("#"), QLatin1String("b"));
    agrupamento.insert(2, QStringLiteral("c.CODTCE"));
    agrupamento << QStringLiteral("b.FONRO");
    const QString sql = SqlBalanceteOrcamentario(
        AnoMesReferencia(),
        QStringLiteral("b.ORGAO, b.UNIDADE, c.CODTCE, b.FUNCAO, b.SUBFUNCAO, b.PROGRAMA, substring(b.PROJATIV from 1 for 1) AS TIPO, "
                       "substring(b.PROJATIV from 2 for 3) AS PROJATIV, b.ACAO, replace(b.CATEC, '.', '') AS CATEC, b.FONGRUPO, "
                       "b.FONCODIGO, b.FONRO"),
        QStringLiteral("JOIN DESDIS y ON y.FICHA = x.FICHA_DES"),
        QStringLiteral("JOIN DESDIS b ON b.FICHA = a.FICHA_DES JOIN TABUNIDADE c ON c.CODLO = b.CODLO"),
        QStringLiteral("a.FICHA_DES IS NOT NULL"), chaves, agrupamento,
        QStringLiteral("1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 4, 15"));
    EscreveArquivo(sql, [&] {
        const auto [inicial, fim] = SaldosDoRegistro(RegraSaldo::CredorPositivo);
        const QString fonro = Campo("FONRO");
        QStringList f = PrefixoLinha();
        f << TiraPontosZeros(Campo("CODTCE"), 2) << ZeroDireita(Campo("BALCO"), 15) << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
          << Codigo2(Campo("FUNCAO")) << CodigoZeros(Campo("SUBFUNCAO"), 3) << CodigoZeros(Campo("PROGRAMA"), 4)
          << CodigoZeros(Campo("TIPO"), 1) << CodigoZeros(Campo("PROJATIV"), 3) << CodigoZeros(Campo("ACAO"), 4)
          << CodigoZeros(Campo("CATEC"), 8) << EspecificacaoFonte(fonro) << TiraPontosZeros(Campo("ANOMES"), 6) << inicial.natureza
          << inicial.valor << ValorComPonto(CampoValor("DEBITO"), 2) << ValorComPonto(CampoValor("CREDITO"), 2) << fim.natureza
          << fim.valor << QStringLiteral("\"0\"") << EntreAspas(fonro.mid(5, 4));
        GravaCampos(f);
    });
}
