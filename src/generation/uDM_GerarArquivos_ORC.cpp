// Layouts of the budget (.ORC): the budget law 200, the revenue budget 201, the expense budget
// by economic category 202, by project and activity 203, its elements with their resources
// 204, and the government programmes 205. None depends on the month: the budget is the year's.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

// Every budget file goes with the sending of the budget by the city hall only.
bool TDM_GerarArquivos::PortaOrcamento(const QString &codigo, const QString &arquivo, const QString &descricao)
{
    // Returns VerificaArquivo's answer unchanged with the budget's fixed profile arguments, and
    // each GeraArquivo20x returns before building its query when the answer is false.
    return VerificaArquivo(codigo, arquivo, QStringLiteral("PR"), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("O"),
                           QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), descricao);
}

// The resource detail code is written as it is kept, its first character and the nine that
// follow each between quotes: the court reads the two parts as separate fields.
QStringList TDM_GerarArquivos::EspecificacaoFonte(const QString &especificacao)
{
    // Qt's left and mid return only the characters that exist and add no padding. For example,
    // "1500000000" gives the fields "1" and "500000000", each in quotes; anything past the tenth
    // character is dropped.
    return {QStringLiteral("\"") + especificacao.left(1) + QStringLiteral("\""),
            QStringLiteral("\"") + especificacao.mid(1, 9) + QStringLiteral("\"")};
}

// The organ, budget unit and resource checks of 201 and 204 (and 301's resource check) are
// made before the line is written, so their finding carries the previous record's line.
void TDM_GerarArquivos::VerificaOrgaoUnidade(const QString &orgao, const QString &unidade)
{
    // The two tests are independent, so a row missing both codes adds two findings, for field 4
    // and field 5.
    if (EstaVazio(orgao))
        AdicionaErroCampo(4, QStringLiteral("CÓDIGO DO ORGÃO"), QStringLiteral("O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO"),
                          QStringLiteral("INFORME NO MENU RELACIONAMENTOS > ORGÃOS "));
    if (EstaVazio(unidade))
        AdicionaErroCampo(5, QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA"),
                          QStringLiteral("O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO"),
                          QStringLiteral("INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA "));
}

// ---------------------------------------------------------------------------------------------
// 200: the budget law
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo200()
{
    if (!PortaOrcamento(QStringLiteral("200"), QStringLiteral("DO.ORC"), QStringLiteral("DADOS DO ORÇAMENTO")))
        return;
    // The four parameters come from the same first row; ordering by all of them makes it the
    // same row in every sub-query and in every run.
    const QString primeiro = QStringLiteral(" FROM PARAMORC ORDER BY PARAMORC.LEI, PARAMORC.DTLEI, PARAMORC.PERCE, PARAMORC.DTPUBLICACAO)");
    const QString sql = QStringLiteral("SELECT SUM(DESORC.DOTAC) AS VALOR, "
                                       "(SELECT FIRST 1 PARAMORC.LEI||'/'||EXTRACT(YEAR FROM PARAMORC.DTLEI)") +
                        primeiro + QStringLiteral(" AS NUM_LEI, (SELECT FIRST 1 PARAMORC.PERCE") + primeiro +
                        QStringLiteral(" AS PERC, (SELECT FIRST 1 PARAMORC.DTLEI") + primeiro +
                        QStringLiteral(" AS DTLEI, (SELECT FIRST 1 PARAMORC.DTPUBLICACAO") + primeiro +
                        QStringLiteral(" AS DTPUBLIC FROM DESORC");
    EscreveArquivo(sql, [&] {
        const double valor = CampoValor("VALOR");
        QString percentual, limite;
        // PERC is tested as text first, so a missing parameter row or an empty percentage takes
        // the else branch instead of being read as a number.
        if (!EstaVazio(Campo("PERC"))) {
            const double perc = CampoValor("PERC");
            percentual = ValorComPonto(perc, 2);
            // The limit is the total plus the percentage of itself. For example, valor 1000000 and
            // perc 20 give 1000000 + 20 * 1000000 / 100 = 1200000, written as 1200000.00.
            limite = ValorComPonto(valor + perc * valor / 100, 2);
        } else {
            // With no percentage, the limit equals the total budget.
            percentual = QStringLiteral("0.00");
            limite = ValorComPonto(valor, 2);
        }
        const QDate lei = CampoData("DTLEI");
        const QDate publicacao = CampoData("DTPUBLIC");
        QStringList f = PrefixoLinha();
        // DTLEI is written twice, so both date fields after the limit carry the law's date. The
        // publication date comes last.
        f << CampoTexto(TextoZerosEsquerda(10, Campo("NUM_LEI")), 10) << ValorComPonto(valor, 2) << percentual << limite
          << DataAAAAMMDD(lei) << DataAAAAMMDD(lei) << DataAAAAMMDD(publicacao);
        GravaCampos(f);

        const QString solucao = QStringLiteral("INFORME NO MODULO \"ORÇAMENTO\"> PARÂMETROS> ORÇAMENTÁRIO");
        // Compares the written text, so the literal "0.00" set in the else branch triggers the
        // finding. So does a stored percentage that ValorComPonto formats to the same text.
        // STATUS_TXT is set only after GravaCampos, so the line is still in the file.
        if (percentual.trimmed() == u"0.00") {
            AdicionaErro(6, QStringLiteral("VALOR DO PERCENTUAL"), QStringLiteral("VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO"),
                         QStringLiteral("0.00"), solucao);
            STATUS_TXT = QStringLiteral("0");
        }
        // These checks run after GravaCampos. Unlike the checks made before writing in 201 and
        // 204, their findings refer to this line.
        if (!lei.isValid())
            AdicionaErroCampo(8, QStringLiteral("DATA DA LEI"), QStringLiteral("DATA DA LEI NÃO PREENCHIDA"), solucao);
        if (!publicacao.isValid())
            AdicionaErroCampo(10, QStringLiteral("DATA DA PUBLICAÇÃO"), QStringLiteral("DATA DA PUBLICAÇÃO NÃO PREENCHIDA"), solucao);
    });
}

// ---------------------------------------------------------------------------------------------
// 201: the revenue budget
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo201()
{
    // The sum is grouped by revenue code, name, resource group and detail, organ and unit. Each
    // distinct combination of these becomes one line of RE.ORC.
    if (!PortaOrcamento(QStringLiteral("201"), QStringLiteral("RE.ORC"), QStringLiteral("ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA")))
        return;
    // No join with the managing units: it gave no column, multiplied each sum by the number of
    // units whose court code equals the entity, and a court code that is not a number made
    // the database end the whole run.
    const QString sql = QStringLiteral("SELECT RC.CODRE, RECTAB.NOMRE, RC.FONINDUSO AS GrupoFonte, RC.FONRO AS EspecFonte, "
                                       "RC.ORGAOREC AS ORGAO, RC.UNIDADEREC AS UNIDADE, SUM(RC.TOTOR) AS TOTOR "
                                       "FROM RECORC RC "
                                       "JOIN RECTAB ON RECTAB.CODRE       = RC.CODRE "
                                       "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = RC.EMPRESA "
                                       "WHERE TABEMPRESA.EMPRESA IN ") +
                        FiltroEntidades() + QStringLiteral(" GROUP BY 1,2,3,4,5,6 ORDER BY 5, 6, 1, 4, 2, 3");
    EscreveArquivo(sql, [&] {
        const QString orgao = Campo("ORGAO");
        const QString unidade = Campo("UNIDADE");
        const QString especificacao = Campo("ESPECFONTE");
        const QString nome = Campo("NOMRE");
        // Runs before PrefixoLinha and GravaCampos, which is the order the comment on
        // VerificaOrgaoUnidade relies on.
        VerificaOrgaoUnidade(orgao, unidade);
        if (EstaVazio(especificacao))
            AdicionaErroCampo(8, QStringLiteral("ESPECIFICAÇÃO DA FONTE"),
                              QStringLiteral("O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO NA FICHA DO ORÇAMENTO DA RECEITA"),
                              QStringLiteral("ACESSE O MÓDULO NO ORÇAMENTO E VERIFUQE A MESMA!"));
        QStringList f = PrefixoLinha();
        // The revenue code keeps only its digits and gets three zeros appended. For example,
        // "1.1.1.2.50.01" becomes "11125001" and then "11125001000", which is fitted to 15.
        // EspecificacaoFonte adds two fields, so the detail takes two positions in the line.
        f << Codigo2(orgao) << Codigo2(unidade) << CampoTexto(SoDigitos(Campo("CODRE")) + QStringLiteral("000"), 15)
          << EspecificacaoFonte(especificacao) << CampoTexto(nome, 120) << ValorComPonto(CampoValor("TOTOR"), 2);
        GravaCampos(f);
        // Runs after the line is written, so a short description is reported against this record
        // as field 7.
        ValidaTamanhoMinimo(7, QStringLiteral("DESCRIÇÃO DA SUB-RUBRICA"), nome, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 202: the expense budget by economic category
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo202()
{
    if (!PortaOrcamento(QStringLiteral("202"), QStringLiteral("DE.ORC"), QStringLiteral("ORÇAMENTO DE DESPESAS POR CATEG. ECONÔMICA")))
        return;
    // The LEFT JOIN keeps categories that have no TABCATEC row. Their NOME comes out null, and
    // that case reaches the length check below.
    const QString sql = QStringLiteral("SELECT O.ORGAO, O.UNIDADE, O.CATEC, C.NOME, SUM(O.DOTAC) AS DOTAC "
                                       "FROM DESORC O LEFT JOIN TABCATEC C ON C.CATEC = O.CATEC "
                                       "WHERE (O.EMPRESA IN (") +
                        FILTRO_EMPRESAS + QStringLiteral(")) GROUP BY 1, 2, 3, 4  ORDER BY 1, 2, 3, 4");
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        QStringList f = PrefixoLinha();
        // The category keeps only its digits, fitted to 8 positions.
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CampoTexto(SoDigitos(Campo("CATEC")), 8) << CampoTexto(nome, 120)
          << ValorComPonto(CampoValor("DOTAC"), 2);
        GravaCampos(f);
        // Written first and checked after, so the finding for field 7 belongs to this line.
        ValidaTamanhoMinimo(7, QStringLiteral("DESCRIÇÃO DO ELEMENTO DE DESPESA"), nome, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 203 and 204: the expense budget by project and activity, and its elements
// ---------------------------------------------------------------------------------------------

namespace {

// The tables and filter the two share; the project or activity code is its kind (first
// character) and its number (the next three).
const char *kDespesaProjetos = "FROM DESORC O "
                               "LEFT JOIN TABCATEC C ON C.CATEC = O.CATEC "
                               "LEFT JOIN TABPROJATIV A ON A.PROJATIV = O.PROJATIV "
                               "WHERE O.EMPRESA IN ";

}  // namespace

// Reads the current row of the query, so it is only meaningful inside an EscreveArquivo callback
// whose SELECT provides these aliases. 203 and 204 both do. Both lines therefore open with the
// same eight fields in the same order.
QStringList TDM_GerarArquivos::CamposProjeto()
{
    return {Codigo2(Campo("ORGAO")),
            Codigo2(Campo("UNIDADE")),
            Codigo2(Campo("FUNCAO")),
            CampoTexto(TextoLimpoZeros(3, Campo("SUBFUNCAO")), 3),
            CampoTexto(TextoLimpoZeros(4, Campo("PROGRAMA")), 4),
            CampoTexto(Campo("PROJTIP"), 1),
            CampoTexto(TextoLimpoZeros(3, Campo("PROJATIV")), 3),
            CampoTexto(TextoLimpoZeros(4, Campo("ACAO")), 4)};
}

void TDM_GerarArquivos::GeraArquivo203()
{
    if (!PortaOrcamento(QStringLiteral("203"), QStringLiteral("PA.ORC"), QStringLiteral("ORÇAMENTO DE DESPESAS POR PROJETOS E ATIVIDADES")))
        return;
    // PROJATIV is split by SUBSTRING. For example, "1001" gives PROJTIP "1" and PROJATIV "001".
    // ESFERA 10 or 20 becomes 'F', and any other value, including null, falls to 'S'. INDICADOR
    // falls back to the name when it is null.
    const QString sql = QStringLiteral("SELECT O.ORGAO, O.UNIDADE, O.FUNCAO, O.SUBFUNCAO, O.PROGRAMA, "
                                       "SUBSTRING(O.PROJATIV FROM 1 FOR 1) AS PROJTIP, SUBSTRING(O.PROJATIV FROM 2 FOR 3) AS PROJATIV, "
                                       "O.ACAO, CASE      WHEN O.ESFERA IN (10, 20) THEN 'F'      ELSE 'S'    END AS ESFERA, "
                                       "A.NOME, COALESCE(A.INDICADOR, A.NOME) AS INDICADOR, SUM(O.DOTAC) AS DOTAC ") +
                        QLatin1String(kDespesaProjetos) + FiltroEntidades() +
                        QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        const QString indicador = Campo("INDICADOR");
        QStringList f = PrefixoLinha();
        // The eight fields of CamposProjeto come before the sphere, name, indicator and amount.
        f << CamposProjeto() << CampoTexto(Campo("ESFERA"), 1) << CampoTexto(nome, 120) << CampoTexto(indicador, 255)
          << ValorComPonto(CampoValor("DOTAC"), 2);
        GravaCampos(f);
        // Both length checks follow GravaCampos, so fields 13 and 14 are reported against this
        // line.
        ValidaTamanhoMinimo(13, QStringLiteral("NOME DO PROJETO OU ATIVIDADE"), nome, QString());
        ValidaTamanhoMinimo(14, QStringLiteral("DESCRIÇÃO DO PROJETO OU ATIVIDADE"), indicador, QString());
    });
}

void TDM_GerarArquivos::GeraArquivo204()
{
    if (!PortaOrcamento(QStringLiteral("204"), QStringLiteral("EP.ORC"), QStringLiteral("ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES")))
        return;
    // ORDER BY ends with 11 and then 10. Within one element, the resource detail sorts before the
    // resource group, unlike the grouping order.
    const QString sql = QStringLiteral("SELECT O.ORGAO, O.UNIDADE, O.FUNCAO, O.SUBFUNCAO, O.PROGRAMA, "
                                       "SUBSTRING(O.PROJATIV FROM 1 FOR 1) AS PROJTIP, SUBSTRING(O.PROJATIV FROM 2 FOR 3) AS PROJATIV, "
                                       "O.ACAO, O.CATEC, O.FONINDUSO AS GrupoFonte, O.FONRO AS EspecFonte, SUM(O.DOTAC) AS DOTAC ") +
                        QLatin1String(kDespesaProjetos) + FiltroEntidades() +
                        QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10");
    EscreveArquivo(sql, [&] {
        const QString especificacao = Campo("ESPECFONTE");
        // Runs before the line is written, together with the resource check below for field 14.
        VerificaOrgaoUnidade(Campo("ORGAO"), Campo("UNIDADE"));
        if (EstaVazio(especificacao))
            AdicionaErroCampo(14, QStringLiteral("ESPECIFICAÇÃO DA FONTE"),
                              QStringLiteral("O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO NA DESPESA DO ORÇAMENTO"),
                              QStringLiteral("INFORME UMA FONTE VÁLIDA NO MÓDULO ORÇAMENTO"));
        QStringList f = PrefixoLinha();
        // The element code keeps only its digits, in 8 positions, and is followed by the two
        // quoted resource fields from EspecificacaoFonte.
        f << CamposProjeto() << CampoTexto(SoDigitos(Campo("CATEC")), 8) << EspecificacaoFonte(especificacao)
          << ValorComPonto(CampoValor("DOTAC"), 2);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 205: government programmes
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo205()
{
    if (!PortaOrcamento(QStringLiteral("205"), QStringLiteral("PG.ORC"), QStringLiteral("PROGRAMAS DE GOVERNO")))
        return;
    // A programme joins with every DESDIS row that cites it. DISTINCT keeps one row for each
    // programme and name.
    const QString sql = QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME FROM TABPROGRAMA A "
                                       "JOIN DESDIS D ON D.PROGRAMA = A.PROGRAMA "
                                       "WHERE (D.EMPRESA IN (") +
                        FILTRO_EMPRESAS + QStringLiteral(")) ORDER BY 1, 2");
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        QStringList f = PrefixoLinha();
        // The programme code is fitted to 4 positions with TextoLimpoZeros, the same treatment as
        // PROGRAMA in CamposProjeto.
        f << CampoTexto(TextoLimpoZeros(4, Campo("PROGRAMA")), 4) << CampoTexto(nome, 120);
        GravaCampos(f);
        // Checked after the write, so field 5 is reported against this programme's line.
        ValidaTamanhoMinimo(5, QStringLiteral("NOME DO PROGRAMA DE GOVERNO"), nome, QString());
    });
}
