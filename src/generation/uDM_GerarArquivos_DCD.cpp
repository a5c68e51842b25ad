// Layouts of the expense documents (.DCD), first half: commitment notes 601, invoices 602 and
// their items 603, payment notes 604 and the cheques of the payments 605; with the pieces the
// whole group shares. The second half (606 to 615) is in uDM_GerarArquivos_DCD2.cpp.
//
// The documents meet on the commitment key PKEMP and the sequence NUMSUB within it; amounts
// summed for the cover letter are added in cents, so a month of many lines adds up exactly.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "SqlQuery.h"
#include "uDM_GerarArquivos_DCD.h"
#include "funcoes.h"

// ---------------------------------------------------------------------------------------------
// Shared by the group
// ---------------------------------------------------------------------------------------------

QString TDM_GerarArquivos::NumeroEmpenho() const
{
    return CampoTexto(TextoLimpoZeros(8, SoDigitos(Campo("NEMPG"))), 8);
}

QString TDM_GerarArquivos::AnoMes() const
{
    return Campo("ANO") + TextoLimpoZeros(2, Campo("MES"));
}

QString TDM_GerarArquivos::IdEmpenho(const QString &meio) const
{
    return QStringLiteral("EMPENHO: ") + Campo("NEMPG") + meio + Campo("EMPRESA");
}

QString TDM_GerarArquivos::Periodo(const QString &coluna) const
{
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" >= ") + SDtIni + QStringLiteral(" AND ") + coluna +
           QStringLiteral(" <= ") + SDtFim;
}

QString TDM_GerarArquivos::PeriodoPagamentosComSituacao() const
{
    // The payments meet the commitments' situation, which the procedure gives whole and without
    // an index: each commitment reaches its payments by its key, the date tested as a value
    // ("+ 0"). Through the date's index, each commitment would scan the month's payments again.
    return Periodo(QStringLiteral("A.DTPAG + 0"));
}

namespace dcd {

qint64 Centavos(double valor)
{
    return qRound64(valor * 100.0);
}

double Reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

bool MesmoValor(double a, double b)
{
    return qRound64(a * 10000.0) == qRound64(b * 10000.0);
}

QString Codigo(const QString &valor, int largura)
{
    return CampoTexto(TextoLimpoZeros(largura, valor), largura);
}

QString EntreAspas(const QString &valor)
{
    return QStringLiteral("\"") + valor + QStringLiteral("\"");
}

bool SoAlgarismos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString DocumentoCheque(const QString &cheque)
{
    return TextoLimpoZeros(20, cheque + DigitoModulo11(cheque));
}

QString PagamentosComSituacao(const QString &dataFim)
{
    return QStringLiteral("FROM VIEWVAPAG A "
                          "JOIN SITUACAO(") +
           dataFim +
           QStringLiteral(") S ON S.PKEMP = A.PKEMP "
                          "JOIN DESPES B ON B.PKEMP   = A.PKEMP "
                          "JOIN DESFOR D ON D.CODIF   = B.CODIF "
                          "JOIN DESDIS C ON C.FICHA   = B.FICHA "
                          "JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA ");
}

QString AutorizacaoNFe(const QString &texto)
{
    // Written as the whole number its digits make, without leading zeros, however many
    // digits it has: an authorisation is never cut or wrapped to fit a machine integer.
    QString digitos = SoDigitos(texto);
    qsizetype i = 0;
    while (i < digitos.size() && digitos[i] == u'0')
        ++i;
    digitos = digitos.mid(i);
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

}  // namespace dcd

using namespace dcd;

namespace {

const QString kVazio = QStringLiteral("\"\"");
const QString kContas = QStringLiteral("INFORME NO MODULO \"CONTAS\"");

QString gate(const char *t) { return QString::fromLatin1(t); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// 601: commitment notes
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo601()
{
    if (!VerificaArquivo(gate("601"), gate("NE.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("A"), gate("M"), gate("-"),
                         gate("-"), QStringLiteral("NOTAS DE EMPENHOS")))
        return;
    // Organ, unit and resource detail are columns 1, 2 and 11, the order the court
    // reads the file in; the commitment breaks the ties. CATEC and LICIT are the commitment's
    // own (the allocation has a CATEC too, of its budget line).
    // The manager's role is text: compared as text, a blank or lettered role cannot stop the
    // query (and the month) on a conversion; such roles are reported on the file's first line.
    const QString semGestor = QStringLiteral("(SELECT FIRST 1 PRALM_GEST.CPF FROM PRALM_GEST WHERE PRALM_GEST.TIPO='1' ORDER BY PRALM_GEST.CPF)");
    struct PapelRuim {
        QString codigo, nome, tipo;
    };
    std::vector<PapelRuim> papeisRuins;
    {
        SqlQuery &q = AbreQuery(QStringLiteral("SELECT G.CODIGO, G.NOME, G.TIPO FROM PRALM_GEST G WHERE G.TIPO IS NOT NULL ORDER BY G.CODIGO"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString tipo = q.FieldByName(QStringLiteral("TIPO")).AsString();
            bool ok = false;
            tipo.trimmed().toLongLong(&ok);
            if (!ok)
                papeisRuins.push_back({q.FieldByName(QStringLiteral("CODIGO")).AsString(), q.FieldByName(QStringLiteral("NOME")).AsString(), tipo});
        }
        q.Close();
    }
    const QString sql =
        QStringLiteral("SELECT B.ORGAO, B.UNIDADE, Z.EMPRESA, A.DATAE, A.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANO, "
                       "EXTRACT(MONTH FROM A.DATAE) AS MES, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.FONRO AS ESPECFONTE, "
                       "SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS PROJTIP, SUBSTRING(B.PROJATIV FROM 2 FOR 3) AS PROJATIV, B.ACAO, "
                       "A.CATEC, A.TPEM, A.PRODU, (COALESCE( A.SATUA,0) + COALESCE(A.VADEM,0)) AS ANTERIOR, A.VADEM, A.SATUA, "
                       "COALESCE(Z.CPF_AUTORID, ") +
        semGestor +
        QStringLiteral(") AS CPF_AUTORID, A.CONTRATO, T.DTASSI, A.NUMLIC, L.DATAE AS DTLICITACAO, A.LICIT, "
                       "'F' AS \"TIPO_EMP\", C.INSMF, C.TIPO_EMPRESA, C.NOME, C.ENDER, C.TELEF, C.CEP, C.CEPCI, C.UF, O.DATAINI, "
                       "A.CODOBRA, COALESCE(Z.CPF_ORDENA, ") +
        semGestor +
        QStringLiteral(") AS CPF_ORDENA "
                       "FROM DESPES A "
                       "JOIN DESDIS B ON B.FICHA      = A.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA    = B.EMPRESA "
                       "JOIN DESFOR C ON C.CODIF      = A.CODIF "
                       "LEFT JOIN CONTRATOS T ON T.CODIGO     = A.CONTRATO "
                       "LEFT JOIN CADLIC L ON L.NUMLIC     = A.NUMLIC "
                       "LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA "
                       "WHERE Z.EMPRESA IN ") +
        FiltroEntidades() + QStringLiteral(" AND (A.VADEM > 0) AND (B.EXTRA = 'N')") + Periodo(QStringLiteral("A.DATAE")) +
        QStringLiteral(" ORDER BY 1,2,11, A.NEMPG, A.DATAE, A.PKEMP");
    qint64 total = 0;
    const QString solucaoFornecedor =
        kContas + QStringLiteral(" CADASTRO DE FORNECEDOR. CASO SEJA UM PAGAMENTO DE FOLHA OU DIÁRIA, INFORMAR O CÓDIGO DA CATEG. "
                                 "ECONÔMICA EM - RELACIONAMENTOS > FOLHA DE PAGAMENTO");
    EscreveArquivo(
        sql,
        [&] {
            for (const PapelRuim &p : papeisRuins)
                InteiroOuAchado(p.tipo, 24, QStringLiteral("GESTOR: ") + p.codigo + QStringLiteral(" - ") + p.nome,
                                QStringLiteral("O TIPO DO GESTOR \"%1\" NÃO É UM NÚMERO INTEIRO.").arg(p.tipo.trimmed()),
                                QStringLiteral("INFORME NO MENU CADASTROS > GESTORES O TIPO: 1 ORDENADOR DE DESPESA, 2 RESPONSÁVEL "
                                               "PATRIMONIO OU 3 RESPONSÁVEL LICITAÇÃO."),
                                false);
            papeisRuins.clear();
            const QString id = IdEmpenho(QStringLiteral(" - ENTID.: "));
            const QString fonte = Campo("ESPECFONTE");
            const QString tpem = Campo("TPEM").trimmed();
            // A kind the court does not know is written blank and reported on this record; the
            // kind of another commitment is never carried into it.
            QString tipo;
            if (tpem == u"OR")
                tipo = QStringLiteral("O");
            else if (tpem == u"GL")
                tipo = QStringLiteral("G");
            else if (tpem == u"ES")
                tipo = QStringLiteral("E");
            else
                achadosPendentes_.push_back({19, id, QStringLiteral("O TIPO DO EMPENHO NÃO É ORDINÁRIO, GLOBAL NEM ESTIMATIVO."),
                                             QStringLiteral("VALOR DO CAMPO: \"") + tpem + QStringLiteral("\""),
                                             kContas + QStringLiteral(" > DESPESAS > EMPENHO O TIPO OR, GL OU ES."), false});
            const QChar licit = Campo("LICIT").trimmed().isEmpty() ? QChar() : Campo("LICIT").trimmed().at(0);
            const QString licitacao = licit == u'D' ? QStringLiteral("D") : licit == u'I' ? QStringLiteral("I") : QStringLiteral("N");
            // The query gives every record the kind "F" (kind 6 and "66666666666" below), so the
            // creditor's own kind and document, and with them the finding on field 28, do not
            // reach the line today. They are kept so that the line follows the creditor again
            // should the query give each record its own kind ("D", or none).
            QString documento = SoDigitos(Campo("INSMF"));
            QString tipoCredor = SoDigitos(Campo("TIPO_EMPRESA"));
            if (tipoCredor.isEmpty())
                tipoCredor = documento.size() == 11 ? QStringLiteral("2") : QStringLiteral("1");
            const QString tipoEmp = Campo("TIPO_EMP");
            if (tipoEmp == u"F") {
                tipoCredor = QStringLiteral("6");
                documento = QStringLiteral("66666666666");
            } else if (tipoEmp == u"D") {
                tipoCredor = QStringLiteral("7");
                documento = QStringLiteral("77777777777");
            }
            const QString nome = Campo("NOME");
            const QString ender = Campo("ENDER");
            const QString produ = Campo("PRODU");
            QStringList f = PrefixoLinha();
            f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DATAE")) << NumeroEmpenho() << AnoMes()
              << Codigo2(Campo("FUNCAO")) << Codigo(Campo("SUBFUNCAO"), 3) << Codigo(Campo("PROGRAMA"), 4) << CampoTexto(Campo("PROJTIP"), 1)
              << Codigo(Campo("PROJATIV"), 3) << Codigo(Campo("ACAO"), 4) << CampoTexto(SoDigitos(Campo("CATEC")), 8)
              << EntreAspas(fonte.mid(0, 1)) << EntreAspas(fonte.mid(1, 9)) << kVazio << CampoTexto(tipo, 1) << CampoTexto(produ, 510)
              << ValorComPonto(CampoValor("ANTERIOR"), 2) << ValorComPonto(CampoValor("VADEM"), 2) << ValorComPonto(CampoValor("SATUA"), 2)
              << Codigo(SoDigitos(Campo("CPF_AUTORID")), 11) << CampoTexto(SoDigitos(Campo("CONTRATO")), 15)
              << DataAAAAMMDD(CampoData("DTASSI")) << CampoTexto(Campo("NUMLIC"), 15) << DataAAAAMMDD(CampoData("DTLICITACAO"))
              << CampoTexto(licitacao, 1) << CampoTexto(tipoCredor, 1) << CampoTexto(documento, 25) << CampoTexto(nome, 60)
              << CampoTexto(ender, 255) << CampoTexto(Campo("TELEF"), 11) << CampoTexto(Campo("CEP"), 8) << CampoTexto(Campo("CEPCI"), 30)
              << CampoTexto(Campo("UF"), 2) << DataAAAAMMDD(CampoData("DATAINI")) << CampoTexto(QStringLiteral("O"), 1)
              << Codigo(Campo("CODOBRA"), 4) << Codigo(SoDigitos(Campo("CPF_ORDENA")), 11) << CampoTexto(QStringLiteral("0"), 1) << kVazio
              << kVazio << EntreAspas(fonte.mid(5, 4));
            GravaCampos(f);
            total += Centavos(CampoValor("VADEM"));

            const QString formulario = QStringLiteral(" NOME FORN.:") + nome;
            if (EstaVazio(documento))
                AdicionaErroCampo(28, id, QStringLiteral("CNPJ/CPF DO FORNECEDOR NÃO INFORMADO.") + formulario, solucaoFornecedor);
            if (EstaVazio(ender))
                AdicionaErroCampo(30, id, QStringLiteral("ENDEREÇO DO FORNECEDOR NÃO INFORMADO.") + formulario, solucaoFornecedor);
            if (EstaVazio(Campo("CEPCI")))
                AdicionaErroCampo(33, id, QStringLiteral("CEP DO FORNECEDOR NÃO INFORMADO.") + formulario, solucaoFornecedor);
            if (EstaVazio(Campo("UF")))
                AdicionaErroCampo(34, id, QStringLiteral("UF DO FORNECEDOR NÃO INFORMADO.") + formulario, solucaoFornecedor);
            const QString solucaoHistorico = kContas + QStringLiteral(" > DESPESAS > EMPENHO.");
            if (EstaVazio(produ))
                AdicionaErroCampo(17, id, QStringLiteral("HISTÓRICO DO EMPENHO NÃO INFORMADO."), solucaoHistorico);
            ValidaTamanhoMinimo(17, QStringLiteral("HISTORICO DA NOTA DE EMPENHO - ") + id, produ,
                                QStringLiteral("INFORME UM HISTORICO DESTE EMPENHO NO MODULO \"CONTAS\" > DESPESAS > EMPENHO."));
            ValidaTamanhoMinimo(29, QStringLiteral("NOME OU RAZÃO SOCIAL DO CREDOR - ") + id, nome, QString());
            ValidaTamanhoMinimo(30, QStringLiteral("ENDEREÇO COMPLETO DO CREDOR - ") + id, ender, QString());
        },
        {}, [&] { AdicionaOficio(1, QString(), Reais(total)); });
}

// ---------------------------------------------------------------------------------------------
// 602: invoices
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo602()
{
    if (!VerificaArquivo(gate("602"), gate("NF.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("NOTAS FISCAIS")))
        return;
    // The bank distribution, the payment link and the payment order of the liquidation give
    // no field: joined, they repeat an invoice once per payment and inflate the cover value.
    const QString sql =
        QStringLiteral("SELECT D.ORGAO, D.UNIDADE, Z.EMPRESA, C.DATAE AS DATA, C.NEMPG, A.DTLAN AS DTPAG, A.NOTA, "
                       "A.DTLAN AS EMISSAO, 'N' AS TIPO, Substring(A.CONTROLE from 1 for 1) as CONTROLE, "
                       "CASE WHEN A.MODELO_NF = 'NF-e (ICMS)' THEN '1' ELSE '2' END AS TIPONF, "
                       "EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES, B.INSMF, B.INEST, "
                       "COALESCE(B.UF, 'CE') AS UF, A.CHAVE_NOTA, A.NFE_AUTORIZACAO, A.SERIE_SELO, A.NUMERO_SELO, A.VLR_BRUTO, "
                       "Coalesce(A.VALOR, 0) AS VALOR, Coalesce(A.VLR_DESCONTO, 0) AS VLR_DESCONTO, "
                       "Coalesce(A.ISS_DESTACADO, 0) AS ISS_DESTACADO "
                       "FROM NOTA A "
                       "JOIN DESPES C ON C.PKEMP = A.PKEMP "
                       "JOIN DESFOR B ON B.CODIF = C.CODIF "
                       "JOIN DESDIS D ON D.FICHA = C.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA = D.EMPRESA "
                       "WHERE A.DTLAN >= ") +
        SDtIni + QStringLiteral(" AND A.DTLAN <= ") + SDtFim +
        QStringLiteral(" AND (D.EXTRA = 'N') AND (A.VALOR > 0) AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND A.NOTA <> '000000000000' ORDER BY 1,2,5,7, A.DTLAN, A.PKEMP, A.NUMSUB");
    qint64 total = 0;
    EscreveArquivo(
        sql,
        [&] {
            const QString id = IdEmpenho(QStringLiteral(" - ENTIDADE: "));
            QString controle = Campo("CONTROLE");
            if (EstaVazio(controle))
                controle = QStringLiteral("V");
            else if (!QStringLiteral("S,M,A,P,X,V").contains(controle))
                achadosPendentes_.push_back({9, id, QStringLiteral("O TIPO DA NF ESTA INCORRETA."), controle,
                                             kContas + QStringLiteral(" > LIQUIDAÇÃO O TIPO CERTO PARA A NF DESTE EMPENHO."), false});
            const bool eletronica = Campo("TIPONF") == u"1";
            const QString chave = SoDigitos(Campo("CHAVE_NOTA"));
            const QString nota = SoDigitos(Campo("NOTA"));
            const QString emissao = DataAAAAMMDD(CampoData("EMISSAO"));
            const QString dtpag = DataAAAAMMDD(CampoData("DTPAG"));
            const QString valor = ValorComPonto(CampoValor("VALOR"), 2);
            QStringList f = PrefixoLinha();
            f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << emissao << NumeroEmpenho() << dtpag << CampoTexto(controle, 1)
              << nota << AnoMes() << kVazio << kVazio << kVazio << CampoTexto(nota, 255) << dtpag << SoDigitos(Campo("INEST"))
              << CampoTexto(Campo("UF"), 2) << emissao << valor << ValorComPonto(CampoValor("VLR_DESCONTO"), 2) << valor
              << ValorComPonto(CampoValor("ISS_DESTACADO"), 2) << valor;
            if (eletronica)
                f << QStringLiteral("1") << AutorizacaoNFe(Campo("NFE_AUTORIZACAO")) << chave << kVazio;
            else
                f << QStringLiteral("2") << QStringLiteral("0") << QStringLiteral("0") << kVazio;
            f << CampoTexto(SoDigitos(Campo("INSMF")), 14);
            GravaCampos(f);
            total += Centavos(CampoValor("VALOR"));
            if (eletronica && chave.size() < 44) {
                AdicionaErro(27, id, QStringLiteral("O NUMERO DA CHAVE DE ACESSO DA NFE ESTA INCORRETA. ESTE CAMPO DEVE CONTER 44 DIGITOS."),
                             chave, kContas + QStringLiteral(" A CHAVE DE ACESSO CERTA PARA A NF DESTE EMPENHO."));
                STATUS_TXT = QStringLiteral("0");
            }
        },
        {}, [&] { AdicionaOficio(1, QString(), Reais(total)); });
}

// ---------------------------------------------------------------------------------------------
// 603: invoice items
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo603()
{
    if (!VerificaArquivo(gate("603"), gate("IF.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("ITENS DAS NOTAS FISCAIS")))
        return;
    // Without the bank distribution, which gives no field and would repeat every item once per
    // payment of the liquidation.
    const QString sql =
        QStringLiteral("SELECT D.ORGAO, D.UNIDADE, Z.EMPRESA, C.DATAE AS EMISSAO, C.NEMPG, A.DTLAN AS DTPAG, "
                       "COALESCE(SUBSTRING(A.CONTROLE FROM 1 FOR 1), 'A') AS TIPO, A.NOTA, I.ITEM, I.DESCR, I.UND, I.QTD, "
                       "I.CADPRO AS CODNCM, I.VLUNIT, I.VLTOTAL "
                       "FROM NOTA A "
                       "JOIN DESPES C ON C.PKEMP= A.PKEMP "
                       "JOIN VIEWLIQ_ITEM I ON I.PKEMP= A.PKEMP AND I.NUMLIQ = A.NUMSUB "
                       "JOIN DESDIS D ON D.FICHA= C.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA= D.EMPRESA "
                       "WHERE A.DTLAN >= ") +
        SDtIni + QStringLiteral(" AND A.DTLAN <= ") + SDtFim +
        QStringLiteral(" AND (D.EXTRA = 'N') AND (A.VALOR > 0) AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND (I.QTD > 0) AND A.NOTA <> '000000000000' ORDER BY 1,2,5,8, A.DTLAN, A.PKEMP, A.NUMSUB, I.ITEM");
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("EMISSAO")) << NumeroEmpenho()
          << DataAAAAMMDD(CampoData("DTPAG")) << CampoTexto(Campo("TIPO"), 1) << CampoTexto(SoDigitos(Campo("NOTA")), 15)
          << Codigo(Campo("ITEM"), 4) << CampoTexto(Campo("DESCR"), 510) << CampoTexto(Campo("UND"), 10)
          << ValorComPonto(CampoValor("QTD"), 2) << ValorComPonto(CampoValor("VLUNIT"), 6) << ValorComPonto(CampoValor("VLTOTAL"), 2)
          << CampoTexto(Campo("CODNCM"), 8);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 604: payment notes
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo604()
{
    if (!VerificaArquivo(gate("604"), gate("NP.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("NOTAS DE PAGAMENTOS")))
        return;
    // What is still payable is the commitment's: it is grouped, not added once per payment
    // row of the group.
    const QString sql =
        QStringLiteral("SELECT C.ORGAO, C.UNIDADE, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, "
                       "EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES, A.DTPAG, C.CODLO, W.ORDPG, "
                       "S.APAGAR AS PAGAR, SUM(A.VAPAG) AS VAPAG ") +
        PagamentosComSituacao(SDtFim) +
        QStringLiteral("JOIN SUBORD W ON W.PKEMP = A.PKEMP AND W.NUMSUB  = A.NUMSUB "
                       " WHERE (C.EXTRA = 'N') ") +
        PeriodoPagamentosComSituacao() + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND ((C.EXTRA = 'N') OR (C.EXTRA='S' AND C.BALCO LIKE '3211%')) AND (B.VADEM > 0) "
                       "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13 ORDER BY 1,2,5,6, 10, 12");
    EscreveArquivo(sql, [&] {
        if (Campo("ORGAO").trimmed() == u"99")
            return;
        CarregaGestor(Campo("CODLO"));
        QStringList f = PrefixoLinha();
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho()
          << Codigo(Campo("NUMSUB"), 3) << CampoTexto(SoDigitos(Campo("ORDPG")), 8) << AnoMes() << CampoTexto(SoDigitos(Campo("PKEMP")), 8)
          << DataAAAAMMDD(CampoData("DTPAG")) << ValorComPonto(CampoValor("VAPAG"), 2) << ValorComPonto(CampoValor("PAGAR"), 2)
          << CampoTexto(SoDigitos(VarCPF), 11) << CampoTexto(VarNOME, 40);
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 605: cheques and bank movements of the payments (a required file)
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo605()
{
    if (!VerificaArquivo(gate("605"), gate("CP.DCD"), gate("UG"), gate("CA"), gate("PR"), gate("M"), gate("-"), gate("-"),
                         gate("-"), QStringLiteral("CHEQUES DAS NOTAS DE PAGAMENTOS")))
        return;
    const QString sql =
        QStringLiteral("SELECT S.ORGAOCC AS ORGAO, S.UNIDADECC AS UNIDADE, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, "
                       "EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES, A.DTLAN, A.ORDPG, A.ORDPGSEQ AS ORDEM, "
                       "S.BANCO, S.AGENCIA, S.CONTAC, A.CHEQN, A.ID, S.BALCO, SUM(A.VALOR) AS VALOR "
                       "FROM RATEIO_PAGAMENTO A "
                       "JOIN DESCON S ON S.CONTA = A.CONTA "
                       "JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "JOIN DESFOR D ON D.CODIF = B.CODIF "
                       "JOIN DESDIS C ON C.FICHA = B.FICHA "
                       "JOIN TABEMPRESA Z ON Z.EMPRESA    = C.EMPRESA "
                       "WHERE A.DTLAN >= ") +
        SDtIni + QStringLiteral(" AND A.DTLAN <= ") + SDtFim + QStringLiteral(" AND Z.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" AND ((C.EXTRA = 'N') OR (C.EXTRA='S' AND C.BALCO LIKE '3211%')) AND (B.VADEM > 0) AND (S.BANCO <> '000') "
                       "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18 ORDER BY 1,2,5,6, 10, 11, 12, 17");
    const QString solucaoConta = QStringLiteral(" > CONTA CORRENTE > 1-MANUTENÇÃO.");
    EscreveArquivo(
        sql,
        [&] {
            const QString orgao = Campo("ORGAO").trimmed();
            if (orgao == u"99")
                return;
            const QString unidade = Campo("UNIDADE").trimmed();
            const QString banco = Campo("BANCO");
            const QString agencia = Campo("AGENCIA");
            const QString conta = Campo("CONTAC");
            QStringList f = PrefixoLinha();
            f << Codigo2(orgao) << Codigo2(unidade) << DataAAAAMMDD(CampoData("DTEMP")) << NumeroEmpenho() << Codigo(Campo("NUMSUB"), 3)
              << Codigo(SoDigitos(Campo("ORDPG")), 8) << Codigo(banco, 4) << Codigo(SoDigitos(agencia), 6) << Codigo(SoDigitos(conta), 10)
              << Codigo(SoDigitos(Campo("ORDEM")), 20) << AnoMes() << DataAAAAMMDD(CampoData("DTLAN"))
              << ValorComPonto(CampoValor("VALOR"), 2) << QStringLiteral("2");
            GravaCampos(f);
            const QString id = IdEmpenho(QStringLiteral(" - ENTIDADE: "));
            if (orgao.isEmpty())
                AdicionaErroCampo(5, QStringLiteral("CÓDIGO DO ORGÃO"), QStringLiteral("O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO"),
                                  QStringLiteral("INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA "));
            if (unidade.isEmpty())
                AdicionaErroCampo(6, QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA"),
                                  QStringLiteral("O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO"),
                                  QStringLiteral("INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA"));
            if (EstaVazio(banco) || banco.trimmed() == u"000") {
                AdicionaErro(10, id, QStringLiteral("O NUMERO DO BANCO NÃO INFORMADO"), banco,
                             QStringLiteral("INFORME O BANCO DESTE EMPENHO NO MODULO \"CONTAS\"") + solucaoConta);
                STATUS_TXT = QStringLiteral("0");
            }
            if (EstaVazio(agencia))
                AdicionaErroCampo(11, id, QStringLiteral("O NUMERO DA AGENCIA NÃO INFORMADO"),
                                  QStringLiteral("INFORME A AGENCIA DESTE EMPENHO NO MODULO \"CONTAS\"") + solucaoConta);
            if (EstaVazio(conta))
                AdicionaErroCampo(12, id, QStringLiteral("O NUMERO DA CONTA CORRENTE NÃO INFORMADO"),
                                  QStringLiteral("INFORME O NUMERO DA CONTA DESTE EMPENHO NO MODULO \"CONTAS\"") + solucaoConta);
        },
        [&] {
            AdicionaErro(6, QStringLiteral("TABELA 605 - CHEQUES DAS NOTAS DE PAGAMENTOS"), QStringLiteral("ESTA TABELA PRECISA SER PREENCHIDA"),
                         QStringLiteral("TABELA VAZIA"),
                         QStringLiteral("FAÇA O RATEIO NO MENU DO SISTEMA CONTAS > CONTA CORRENTE > 6-ORDEM DE PAGAMENTO > 8-EFETUAR RATEIO DOS CHEQUES"));
            STATUS_TXT = QStringLiteral("0");
        },
        [&] { AdicionaOficio(1, QString(), 0); });
}
