// Layouts of the additional credits (.CRD): opening of credits 701, the annulled appropriations
// that fund them 702, reallocations out of 703 and into 704 appropriations, and changes of
// resource source 705. All read the month's movements of the appropriations (DESALD) under
// their decrees; the group writes every movement it reads and logs no finding.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

const QString kZero = QStringLiteral("0.00");

QString valor2(double v)
{
    return ValorComPonto(v, 2);
}

}  // namespace

QString TDM_GerarArquivos::SqlCreditos(const QString &colunas, const QString &filtro, const QString &ordem) const
{
    // After the layout's own order, every written column: one database always gives one file.
    return QStringLiteral("SELECT I.ORGAO, I.UNIDADE, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA, "
                          "SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP, SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV, "
                          "I.ACAO, I.CATEC, I.FONRO AS EspecFonte, "
                          "EXTRACT(YEAR FROM S.DTLAN) AS ANO, EXTRACT(MONTH FROM S.DTLAN) AS MES, S.DTLAN, S.VALOR") +
           colunas +
           QStringLiteral(" FROM DESALD S "
                          "INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO "
                          "INNER JOIN DESDIS I ON I.FICHA = S.FICHA "
                          "INNER JOIN TABEMPRESA Z ON Z.EMPRESA = I.EMPRESA "
                          "WHERE S.DTLAN >= ") +
           SDtIni + QStringLiteral(" AND S.DTLAN <= ") + SDtFim + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() + filtro +
           QStringLiteral(" ORDER BY ") + ordem +
           QStringLiteral(", I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA, I.PROJATIV, I.ACAO, I.CATEC, I.FONRO, C.DECRETO, S.VALOR");
}

// Fields 6 to 16 of CA.CRD, the same in every layout of the group.
QStringList TDM_GerarArquivos::BlocoDotacao() const
{
    const QString fonte = Campo("EspecFonte");
    return {Codigo2(Campo("ORGAO")),
            Codigo2(Campo("UNIDADE")),
            Codigo2(Campo("FUNCAO")),
            CodigoZeros(Campo("SUBFUNCAO"), 3),
            CodigoZeros(Campo("PROGRAMA"), 4),
            CampoTexto(Campo("PROJTIP"), 1),
            CodigoZeros(Campo("PROJATIV"), 3),
            CodigoZeros(Campo("ACAO"), 4),
            CampoTexto(SoDigitos(Campo("CATEC")), 8),
            EntreAspas(fonte.mid(0, 1)),
            EntreAspas(fonte.mid(1, 9))};
}

// The movements of one launch date are numbered 1, 2, 3... in the query's order; a new date
// starts again at 1 (a new organ or unit on the same date does not).
int TDM_GerarArquivos::SequenciaDoDia(const QDate &dia)
{
    const QString texto = DataAAAAMMDD(dia);
    Quant = texto == CACHE ? Quant + 1 : 1;
    CACHE = texto;
    return Quant;
}

namespace {

// Year and month of the movement: "2026" followed by "03".
QString anoMes(const QString &ano, const QString &mes)
{
    return ano + ZerosEsquerda(mes, 2);
}

}  // namespace

void TDM_GerarArquivos::GeraArquivo701()
{
    if (!VerificaArquivo(QStringLiteral("701"), QStringLiteral("CA.CRD"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("ABERTURA DE CRÉDITOS ADICIONAIS")))
        return;
    const QString sql = SqlCreditos(QStringLiteral(", C.LEI, C.DTLEI, C.DECRETO, I.DOTAC, I.CREDITO, S.IE"),
                                    QStringLiteral(" AND (S.VALOR > 0)"),
                                    QStringLiteral("S.DTLAN, I.ORGAO, I.UNIDADE, C.LEI, S.IE"));
    CACHE.clear();
    EscreveArquivo(
        sql,
        [&] {
            const QDate dtlan = CampoData("DTLAN");
            const double valor = CampoValor("VALOR");
            const int ie = CampoAux("IE").AsInteger();
            QString credito = CampoValor("DOTAC") != 0 ? QStringLiteral("S") : QStringLiteral("E");
            if (Campo("CREDITO").trimmed() == u"EX")
                credito = QStringLiteral("X");
            // The kind of resource and the column of the value follow the kind of movement.
            // Reallocations and changes of source (7, 8, 9) are read too and carry neither:
            // their letter is left blank rather than repeating another line's.
            QString recurso;
            QString valores[4] = {kZero, kZero, kZero, kZero};  // fields 22 to 25
            switch (ie) {
            case 3:
            case 5:
                recurso = QStringLiteral("S");
                valores[0] = valor2(valor);
                break;
            case 2:
                recurso = QStringLiteral("E");
                valores[1] = valor2(valor);
                CacheVALOR1 += valor;
                break;
            case 4:
                recurso = QStringLiteral("O");
                valores[2] = valor2(valor);
                CacheVALOR += valor;
                break;
            case 1:
                recurso = QStringLiteral("A");
                valores[3] = valor2(valor);
                CacheVALOR2 += valor;
                break;
            default:
                break;
            }
            QStringList f = PrefixoLinha();
            f << DataAAAAMMDD(dtlan) << QString::number(SequenciaDoDia(dtlan)) << BlocoDotacao()
              << anoMes(Campo("ANO"), Campo("MES"))
              << CampoTexto(Campo("LEI") + QStringLiteral("/") + DataAA(CampoData("DTLEI")), 10)
              << CampoTexto(Campo("DECRETO") + QStringLiteral("/") + DataAA(dtlan), 10) << CampoTexto(credito, 1)
              << CampoTexto(recurso, 1) << valores[0] << valores[1] << valores[2] << valores[3];
            GravaCampos(f);
        },
        [&] {
            AdicionaOficio(2, QStringLiteral("Crédito total"), CacheVALOR);
            AdicionaOficio(3, QStringLiteral("Suplementar"), CacheVALOR1);
            AdicionaOficio(4, QStringLiteral("Por anulação"), CacheVALOR2);
        });
}

void TDM_GerarArquivos::GeraArquivo702()
{
    if (!VerificaArquivo(QStringLiteral("702"), QStringLiteral("FA.CRD"), QStringLiteral("CA"), QStringLiteral("PR"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("FONTES PARA ABERT. DE CRÉDITO POR ANULAÇÃO DE DOTAÇÃO")))
        return;
    const QString sql = SqlCreditos(QString(), QStringLiteral(" AND (S.IE = 1) AND (S.VALOR < 0)"),
                                    QStringLiteral("I.ORGAO, I.UNIDADE, S.DTLAN"));
    EscreveArquivo(
        sql,
        [&] {
            const double valor = CampoValor("VALOR");
            QStringList f = PrefixoLinha();
            f << DataAAAAMMDD(CampoData("DTLAN")) << QStringLiteral("1") << BlocoDotacao() << valor2(-valor) << DataDOC;
            GravaCampos(f);
            CacheVALOR += valor;
        },
        // The court's cover letter takes the annulled appropriations as they are stored: negative.
        [&] { AdicionaOficio(1, QString(), CacheVALOR); });
}

void TDM_GerarArquivos::GeraArquivo703()
{
    if (!VerificaArquivo(QStringLiteral("703"), QStringLiteral("RT.CRD"), QStringLiteral("PR"), QStringLiteral("--"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("REMANEJAMENTOS, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÕES")))
        return;
    const QString sql = SqlCreditos(QStringLiteral(", C.LEI, C.DTLEI"), QStringLiteral(" AND (S.IE IN (8, 9)) AND (S.VALOR < 0)"),
                                    QStringLiteral("I.ORGAO, I.UNIDADE, S.DTLAN, C.LEI"));
    CACHE.clear();
    EscreveArquivo(sql, [&] {
        const QDate dtlan = CampoData("DTLAN");
        QStringList f = PrefixoLinha();
        f << DataAAAAMMDD(dtlan) << QString::number(SequenciaDoDia(dtlan)) << BlocoDotacao() << anoMes(Campo("ANO"), Campo("MES"))
          << CampoTexto(Campo("LEI") + QStringLiteral("/") + DataAA(CampoData("DTLEI")), 10) << CampoTexto(QStringLiteral("R"), 1)
          << valor2(CampoValor("VALOR"));
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo704()
{
    if (!VerificaArquivo(QStringLiteral("704"), QStringLiteral("DT.CRD"), QStringLiteral("PR"), QStringLiteral("--"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("DESTINAÇÃO DE REMANEJAM., TRANSPOSIÇÕES E TRANSF. DE DOTAÇÃO")))
        return;
    const QString sql =
        SqlCreditos(QString(), QStringLiteral(" AND (S.IE IN (8, 9)) AND (S.VALOR > 0)"), QStringLiteral("I.ORGAO, I.UNIDADE, S.DTLAN"));
    CACHE.clear();
    EscreveArquivo(sql, [&] {
        const QDate dtlan = CampoData("DTLAN");
        QStringList f = PrefixoLinha();
        f << DataAAAAMMDD(dtlan) << QString::number(SequenciaDoDia(dtlan)) << BlocoDotacao() << anoMes(Campo("ANO"), Campo("MES"))
          << valor2(CampoValor("VALOR"));
        GravaCampos(f);
    });
}

void TDM_GerarArquivos::GeraArquivo705()
{
    if (!VerificaArquivo(QStringLiteral("705"), QStringLiteral("MF.CRD"), QStringLiteral("PR"), QStringLiteral("--"),
                         QStringLiteral("--"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("MOVIMENTAÇÃO DE FONTE DE RECURSOS")))
        return;
    // The destination source: the court code of the first resource group, in the groups'
    // order, of an appropriation that received under the same decree. No join of the budget
    // rows: it would repeat each movement once per row.
    const QString destino = QStringLiteral(
        ", (SELECT FIRST 1 G.FONGRUPOTCE FROM FONGRUPO G "
        "WHERE G.FONGRUPO IN (SELECT D2.FONGRUPO FROM DESALD S2 INNER JOIN DESDIS D2 ON D2.FICHA = S2.FICHA "
        "WHERE S2.DECRETO = S.DECRETO AND S2.VALOR > 0.00) ORDER BY G.FONGRUPO) AS EspecFonte2");
    const QString sql = SqlCreditos(destino, QStringLiteral(" AND (S.IE = 7) AND (S.VALOR < 0.00)"), QStringLiteral("I.ORGAO, I.UNIDADE, S.DTLAN"));
    CACHE.clear();
    EscreveArquivo(sql, [&] {
        const QDate dtlan = CampoData("DTLAN");
        const QString fonte2 = Campo("EspecFonte2");
        QStringList f = PrefixoLinha();
        f << DataAAAAMMDD(dtlan) << QString::number(SequenciaDoDia(dtlan)) << EntreAspas(QStringLiteral("1")) << BlocoDotacao()
          << EntreAspas(fonte2.mid(0, 1)) << EntreAspas(fonte2.mid(1, 9)) << valor2(-CampoValor("VALOR"))
          << anoMes(Campo("ANO"), Campo("MES"));
        GravaCampos(f);
    });
}
