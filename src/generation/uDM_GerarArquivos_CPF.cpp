// Layouts of the payroll (.CPF): public agents 951, dismissals 952, re-entries 953, pay items
// 954, their extinction 955, grant 956 and suspension 957, the payrolls 958 and the agents of
// each payroll 959. Every field comes from the rows the payroll import stored for the
// municipality and month; the payroll totals of 958 are checked against the liquidations of 612.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

#include <cmath>

namespace {

using F = TDM_GerarArquivos::FormatoFolha;
using C = TDM_GerarArquivos::CampoFolha;

// Each helper builds one field of a layout table: t pads or cuts the stored text to a fixed width,
// g writes the value exactly as stored, and a writes it in quotes. The width is used only by the t
// form, so g and a pass 0.
constexpr C t(const char *coluna, int largura) { return {coluna, F::Texto, largura}; }
constexpr C g(const char *coluna) { return {coluna, F::ComoGuardado, 0}; }
constexpr C a(const char *coluna) { return {coluna, F::EntreAspas, 0}; }

// The nine field tables, in the order of each layout's fields.
const std::vector<C> k951 = {
    t("TPDOCUMENT", 3),  t("CDPRALM", 3),     g("DTVERORCA"),      t("CDORGAO", 2),     t("CDUNIDADE", 2),
    t("CDCPFAGENT", 11), t("FRMINGRESS", 1),  t("TIPOVINCUL", 1),  a("NUEXPENOME"),     t("TPEXPENOME", 1),
    g("DTEXPENOME"),     t("TIPOAMPARO", 1),  t("NUMEAMPARO", 10), g("DATAAMPARO"),     g("DTPBAMPARO"),
    g("DTPOSSE"),        a("MATRMUNICI"),     t("SITUAFUNCI", 1),  t("REGIMEJURI", 1),  t("REGIMEPREV", 1),
    t("CODCBO", 6),      t("CDCARGAGEN", 2),  g("CARHORSEMA"),     g("TPPISPASEP"),     t("CDPISPASEP", 11),
    t("NUIDENTAGE", 13), t("SGORGEXAGE", 10), t("TITELEIAGE", 15), t("STCIVILAGE", 1),  t("GRINSTRAGE", 1),
    t("SEXOAGENTE", 1),  t("NOMEAGENTE", 40), t("NOMEMAE", 40),    t("NOMEPAI", 40),    a("ENDEREAGEN"),
    t("FONEAGENTE", 11), g("DTNASCAGEN"),     g("NUDEPENDEN"),     g("DTREFEDOCU"),
};

// The files about one agent's act begin with the agent and the act of appointment.
std::vector<C> doAgente(std::initializer_list<C> resto)
{
    // These nine fields open 952, 953, 956 and 957, so the 1-based field numbers used in the
    // checks of those layouts count from here. For example, NUEXPEDESL is field 10 in 952 and 953.
    std::vector<C> campos = {t("TPDOCUMENT", 3), t("CDPRALM", 3),     g("DTVERORCA"),     t("CDORGAO", 2), t("CDUNIDADE", 2),
                             t("CDCPFAGENT", 11), t("FRMINGRESS", 1), t("TIPOVINCUL", 1), a("NUEXPENOME")};
    // The layout's own fields are appended after the nine shared ones, in the order given, so 952
    // ends up with 9 + 10 = 19 fields.
    campos.insert(campos.end(), resto);
    return campos;
}

// TPDESLIGA is field 11 and NOMEPENSIO and ENDEREPENS are fields 16 and 17; the pensioner checks
// in GeraArquivo952 use these numbers.
const std::vector<C> k952 = doAgente({
    t("NUEXPEDESL", 10), t("TPDESLIGA", 1),    t("TPEXPEDESL", 1),   g("DTEXPEDESL"),  g("DTPBEXDESL"),
    t("CDCPFPENSI", 11), t("NOMEPENSIO", 40),  t("ENDEREPENS", 255), t("FONEPENSIO", 11), g("DTREFEDOCU"),
});

const std::vector<C> k953 = doAgente({
    t("NUEXPEDESL", 10), t("NUEXPEREIN", 10), t("TPREINGRES", 1), t("TPEXPEREIN", 1), g("DTEXPEREIN"), g("DTPBEXREIN"),
    t("TIPOAMPARO", 1),  t("NUMEAMPARO", 10), g("DATAAMPARO"),    g("DTPBAMPARO"),    g("DTREFEDOCU"),
});

// IR.CPF and ER.CPF.
const std::vector<C> kItens = {
    t("TPDOCUMENT", 3), t("CDPRALM", 3),   g("CDITEMREMU"),    t("TPITEMREMU", 1), t("DEITEMREMU", 150),
    t("TIPOAMPARO", 1), t("NUMEAMPARO", 10), g("DATAAMPARO"),  g("DTPBAMPARO"),    t("NUDECRETO", 10),
    g("DTDECRETO"),     g("DTPBDECRET"),   t("CLASSIITEM", 1), g("DTREFEDOCU"),
};

const std::vector<C> k956 = doAgente({
    g("CDITEMREMU"), t("NUEXPECONS", 10), t("TPEXPECONS", 1), g("DTEXPECONS"), g("DTPBEXCONS"), g("DTREFEDOCU"),
});

const std::vector<C> k957 = doAgente({
    g("CDITEMREMU"), t("NUEXPESUSP", 10), t("TPEXPESUSP", 1), g("DTEXPESUSP"), g("DTPBEXSUSP"), g("DTREFEDOCU"),
});

// TTPROVORCA is field 10, and every total and per-type mismatch found by GeraArquivo958 is
// reported on that number.
const std::vector<C> k958 = {
    t("TPDOCUMENT", 3),   t("CDPRALM", 3),       g("DTVERORCA"),       t("CDORGAO", 2),      t("CDUNIDADE", 2),
    g("DTCOMPFPAG"),      t("TPFOPAGAME", 2),    g("DTEMISFPAG"),      g("DTREFEDOCU"),      g("TTPROVORCA"),
    g("TTDEDUCOES"),      g("TTPROVEXTR"),       g("VAL_BCALC_RPPS"),  g("VAL_CONSIG_RPPS"), g("VAL_PATRON_RPPS"),
    g("PER_BENEF_RPPS"),  g("PER_PATRON_RPPS"),
};

// NUEXPENOME is cut to 8 characters here, while the other agent layouts write it unchanged in
// quotes.
const std::vector<C> k959 = {
    t("TPDOCUMENT", 3), t("CDPRALM", 3),     g("DTVERORCA"),       t("CDORGAO", 2),     t("CDUNIDADE", 2),
    g("DTCOMPFPAG"),    t("TPFOPAGAME", 2),  g("DTEMISFPAG"),      t("CDCPFAGENT", 11), t("FRMINGRESS", 1),
    t("TIPOVINCUL", 1), t("NUEXPENOME", 8),  g("CDITEMREMU"),      g("VLITEMREMU"),     t("CLASSIITEM", 1),
    g("DTREFEDOCU"),    g("CARGA_HORARIA"),
};

// The solution text is shown when the month's payroll rows are missing. Only 958 and 959 pass it
// to EscreveArquivo, and 958 also attaches it to amounts it cannot read.
const QString kSolucaoFolhaAusente =
    QStringLiteral("VERIFIQUE A IMPORTAÇÃO DOS DADOS DA FOLHA DE PAGAMENTO PARA ESTE MÊS NO MENU \"UTILITÁRIOS\" DESTE SISTEMA.");

// A code of the payroll rows compared as a number: the payroll system writes the municipality
// "053" or "53" alike. A code that is not a number matches nothing instead of stopping the
// query on a conversion.
QString comoNumero(const char *coluna)
{
    // The pattern accepts at most 18 digits, so the cast always fits a BIGINT. For example, "053"
    // becomes 53 and equals a bound 53, while "5A3" yields NULL and the comparison drops that row.
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]{1,18}' THEN CAST(TRIM(%1) AS BIGINT) END").arg(QLatin1String(coluna));
}

// The register numbers and the short flag codes passed to VerificaArquivo are plain ASCII and are
// converted as Latin-1.
QString resp(const char *r) { return QString::fromLatin1(r); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared by the payroll writers
// ---------------------------------------------------------------------------------------------

QString TDM_GerarArquivos::SqlFolha(const QString &tabela, const std::vector<CampoFolha> &campos, const QString &extra)
{
    // The columns are selected in the same order as the field table, so GravaCamposFolha writes
    // them in layout order. ORDER BY uses column positions: a table of three fields gives "ORDER
    // BY 1,2,3".
    QStringList colunas, ordem;
    for (size_t i = 0; i < campos.size(); ++i) {
        colunas << QLatin1String(campos[i].coluna);
        ordem << QString::number(i + 1);
    }
    // Both keys go through comoNumero, so rows whose municipality or month is not a number are
    // never selected. Any extra text is placed between the month test and ORDER BY, so it must
    // begin with a space and its own AND.
    const QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela +
                        QStringLiteral(" WHERE ") + comoNumero("CDPRALM") + QStringLiteral(" = :MUNICIPIO AND ") +
                        comoNumero("DTREFEDOCU") + QStringLiteral(" = :REFERENCIA") + extra + QStringLiteral(" ORDER BY ") +
                        ordem.join(QLatin1Char(','));
    // The municipality and the month are bound: the screen's code and the run's month, both
    // whole numbers the run checked.
    dm->cdsAux.Close();
    // The command text is set before its parameters are looked up, because MUNICIPIO and
    // REFERENCIA exist only once the new SQL names them.
    dm->cdsAux.SetCommandText(sql);
    // With QString::toLongLong, a code that is not a number binds 0.
    dm->cdsAux.Params().ParamByName(QStringLiteral("MUNICIPIO")).setValue(_CodMunicipio.trimmed().toLongLong());
    dm->cdsAux.Params().ParamByName(QStringLiteral("REFERENCIA")).setValue(PREFIXO.trimmed().toLongLong());
    return sql;
}

// The field text is built in the table's order and written as a single line, one text per field.
void TDM_GerarArquivos::GravaCamposFolha(const std::vector<CampoFolha> &campos)
{
    QStringList f;
    for (const CampoFolha &c : campos) {
        // The three formats cover every FormatoFolha value, so each field adds exactly one text to
        // the line.
        const QString valor = Campo(c.coluna);
        switch (c.formato) {
        case FormatoFolha::Texto:
            f << CampoTexto(valor, c.largura);
            break;
        case FormatoFolha::ComoGuardado:
            f << valor;
            break;
        case FormatoFolha::EntreAspas:
            f << EntreAspas(valor);
            break;
        }
    }
    // A stored value with a quote, a comma or a line break is written as it is (line breaks as
    // spaces) and reported on its field: the line stays one line.
    GravaCampos(f);
}

// ---------------------------------------------------------------------------------------------
// 951 to 957: agents, their acts and the pay items
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo951()
{
    // When VerificaArquivo returns false, no query runs and no file is written for this register.
    if (!VerificaArquivo(resp("951"), resp("AP.CPF"), resp("CA"), resp("PR"), resp("--"), resp("A"), resp("E"), resp("O"), resp("-"),
                         QStringLiteral("AGENTES PÚBLICOS MUNICIPAIS")))
        return;
    EscreveArquivo(SqlFolha(QStringLiteral("SIM951"), k951, QString()), [&] {
        GravaCamposFolha(k951);
        // The first argument is the field's 1-based position in k951: NOMEAGENTE is 32, NOMEMAE 33
        // and ENDEREAGEN 35.
        ValidaTamanhoMinimo(32, QStringLiteral("NOME DO AGENTE PÚBLICO"), Campo("NOMEAGENTE"), QString());
        ValidaTamanhoMinimo(33, QStringLiteral("NOME DA MÃE DO AGENTE PÚBLICO"), Campo("NOMEMAE"), QString());
        ValidaTamanhoMinimo(35, QStringLiteral("ENDEREÇO DO AGENTE PÚBLICO"), Campo("ENDEREAGEN"), QString());
    });
}

void TDM_GerarArquivos::GeraArquivo952()
{
    if (!VerificaArquivo(resp("952"), resp("DS.CPF"), resp("CA"), resp("PR"), resp("--"), resp("A"), resp("E"), resp("-"), resp("-"),
                         QStringLiteral("DESLIGAMENTOS DE AGENTES PÚBLICOS")))
        return;
    EscreveArquivo(SqlFolha(QStringLiteral("SIM952"), k952, QString()), [&] {
        GravaCamposFolha(k952);
        // Only a dismissal by death leaves a pensioner to name.
        if (Campo("TPDESLIGA").trimmed() == u"O") {
            ValidaTamanhoMinimo(16, QStringLiteral("NOME DO PENSIONISTA"), Campo("NOMEPENSIO"), QString());
            ValidaTamanhoMinimo(17, QStringLiteral("ENDEREÇO COMPLETO DO PENSIONISTA"), Campo("ENDEREPENS"), QString());
        }
    });
}

void TDM_GerarArquivos::GeraArquivo953()
{
    if (!VerificaArquivo(resp("953"), resp("RA.CPF"), resp("CA"), resp("PR"), resp("--"), resp("A"), resp("E"), resp("-"), resp("-"),
                         QStringLiteral("REINGRESSOS DE AGENTES PÚBLICOS")))
        return;
    EscreveArquivo(SqlFolha(QStringLiteral("SIM953"), k953, QString()), [&] { GravaCamposFolha(k953); });
}

// The result is left in VarWHERE, which 954 and 955 then pass to SqlFolha as its extra condition.
void TDM_GerarArquivos::FiltroItensDaCamara()
{
    // The chamber sends only its own pay items, whose codes begin with 2.
    VarWHERE = _ComboResponsavel.left(2) == u"CA" ? QStringLiteral("  AND Substring(CDITEMREMU FROM 1 FOR 1) = '2' ")
                                                  : QStringLiteral(" ");
}

void TDM_GerarArquivos::GeraArquivo954()
{
    if (!VerificaArquivo(resp("954"), resp("IR.CPF"), resp("CA"), resp("PR"), resp("--"), resp("A"), resp("E"), resp("-"), resp("-"),
                         QStringLiteral("ITENS REMUNERATÓRIOS")))
        return;
    // The filter has to be set before SqlFolha is called, because VarWHERE is read when the SQL
    // text is built.
    FiltroItensDaCamara();
    EscreveArquivo(SqlFolha(QStringLiteral("SIM954"), kItens, VarWHERE), [&] { GravaCamposFolha(kItens); });
}

void TDM_GerarArquivos::GeraArquivo955()
{
    if (!VerificaArquivo(resp("955"), resp("ER.CPF"), resp("CA"), resp("PR"), resp("--"), resp("A"), resp("E"), resp("-"), resp("-"),
                         QStringLiteral("EXTINÇÃO DE ITENS REMUNERATÓRIOS")))
        return;
    FiltroItensDaCamara();
    EscreveArquivo(SqlFolha(QStringLiteral("SIM955"), kItens, VarWHERE), [&] {
        GravaCamposFolha(kItens);
        // DEITEMREMU is field 5 of kItens; only the extinction file checks its minimum length.
        ValidaTamanhoMinimo(5, QStringLiteral("DESCRIÇÃO DO ITEM REMUNERATÓRIO EXTINTO"), Campo("DEITEMREMU"), QString());
    });
}

void TDM_GerarArquivos::GeraArquivo956()
{
    if (!VerificaArquivo(resp("956"), resp("CR.CPF"), resp("UG"), resp("CA"), resp("PR"), resp("A"), resp("E"), resp("O"), resp("-"),
                         QStringLiteral("CONCESSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS")))
        return;
    EscreveArquivo(SqlFolha(QStringLiteral("SIM956"), k956, QString()), [&] {
        GravaCamposFolha(k956);
        const QString expediente = Campo("NUEXPECONS");
        // Only the digits are tested. An expedient such as "S/N" has no digits, so it is reported
        // as missing even though the field holds text.
        if (EstaVazio(SoNumeros(expediente))) {
            AdicionaErro(11, QStringLiteral("CPF do Agente Publ.: ") + Campo("CDCPFAGENT"),
                         QStringLiteral("Numero do Expediente da Concessão não foi Informado."), expediente,
                         QStringLiteral("Verifique os dados de Importação da Folha de Pagamento Referente a este Agente."));
            // An error here sets STATUS_TXT to "0", as the totals checks of 958 do.
            STATUS_TXT = QStringLiteral("0");
        }
    });
}

void TDM_GerarArquivos::GeraArquivo957()
{
    if (!VerificaArquivo(resp("957"), resp("SR.CPF"), resp("UG"), resp("CA"), resp("PR"), resp("A"), resp("E"), resp("-"), resp("-"),
                         QStringLiteral("SUSPENSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS")))
        return;
    EscreveArquivo(SqlFolha(QStringLiteral("SIM957"), k957, QString()), [&] { GravaCamposFolha(k957); });
}

// ---------------------------------------------------------------------------------------------
// 958: the payrolls, checked against the liquidations of 612
// ---------------------------------------------------------------------------------------------

namespace {

// The mask is applied first and the spaces it leaves are then removed.
QString semEspacos(const char *mascara, double valor) { return TiraEspacos(FormataMascara(QLatin1String(mascara), valor)); }

// "VALOR REG. 958: "S" - VALOR REG. 612: "L" = Diferença: "L - S""
QString correcaoFolha(qint64 soma958, double total612)
{
    // The sum of the 958 rows is kept in ten-thousandths, while the 612 total is a double. To
    // report the difference, the 612 total is rounded into the same unit. For example, a 612 total
    // of 1234.56 becomes 12345600, and a 958 sum of 12345678 shows a difference of -0.0078 before
    // formatting.
    const double s = double(soma958) / 10000.0;
    const qint64 l = std::llround(total612 * 10000.0);
    return QStringLiteral("VALOR REG. 958: \"") + semEspacos("###.###.##0,00", s) + QStringLiteral("\" - VALOR REG. 612: \"") +
           semEspacos("###.###.##0,00", total612) + QStringLiteral("\" = Diferença: \"") +
           semEspacos("###.###.###.##0,00", double(l - soma958) / 10000.0) + QStringLiteral("\"");
}

// The court compares the amounts to the cent.
bool mesmoValorNoCentavo(qint64 soma958, double total612)
{
    // Both amounts are formatted to two decimals and the texts are compared. Values that format
    // alike count as equal even when they differ below the cent.
    return FormataMascara(QStringLiteral("##0,00"), double(soma958) / 10000.0) == FormataMascara(QStringLiteral("##0,00"), total612);
}

}  // namespace

void TDM_GerarArquivos::GeraArquivo958()
{
    if (!VerificaArquivo(resp("958"), resp("FP.CPF"), resp("UG"), resp("CA"), resp("PR"), resp("M"), resp("-"), resp("-"), resp("-"),
                         QStringLiteral("FOLHAS DE PAGAMENTOS")))
        return;
    // One accumulator per payroll type, each tied to the 612 total for that type.
    struct SomaTipo {
        const char *tipo;
        const double *total612;
        qint64 soma = 0;  // ten-thousandths
    };
    // These are nine types. A row whose type is none of them still adds to the overall total, but
    // to no per-type sum.
    SomaTipo porTipo[] = {{"AN", &ValorCampo17Arq612_AN}, {"AC", &ValorCampo17Arq612_AC}, {"AD", &ValorCampo17Arq612_AD},
                          {"IN", &ValorCampo17Arq612_IN}, {"IC", &ValorCampo17Arq612_IC}, {"ID", &ValorCampo17Arq612_ID},
                          {"PN", &ValorCampo17Arq612_PN}, {"PC", &ValorCampo17Arq612_PC}, {"PD", &ValorCampo17Arq612_PD}};
    qint64 total = 0;
    const QString solucao612 = QStringLiteral(
        "VERIFIQUE OS SALDOS DOS LANÇAMENTOS EMPENHADOS/LIQUIDADOS DE FOLHA DE PAGAMENTO DO REGISTRO 612 (EMPENHOS COM TIPO DE "
        "FOLHA DE PAGAMENTO ");
    EscreveArquivo(
        SqlFolha(QStringLiteral("SIM958"), k958, QString()),
        [&] {
            const QString proventos = Campo("TTPROVORCA");
            const QString tipo = Campo("TPFOPAGAME");
            if (!EstaVazio(proventos)) {
                qint64 valor = 0;
                // The parsed value is in ten-thousandths. For example, rows AN 100.50 and XX 20.00
                // give a total of 1205000 and an AN sum of 1005000.
                if (LeValorMoeda(proventos, valor)) {
                    total += valor;
                    for (SomaTipo &s : porTipo)
                        if (tipo == QLatin1String(s.tipo))
                            s.soma += valor;
                } else {
                    // Reported on its line; the file and the run go on, without this amount in the sums.
                    achadosPendentes_.push_back({10, QStringLiteral("TOTAL DOS PROVENTOS ORÇAMENTÁRIOS"),
                                                 QStringLiteral("O VALOR DO CAMPO NÃO É UM NÚMERO COM PONTO DECIMAL."),
                                                 QStringLiteral("VALOR DO CAMPO: ") + proventos, kSolucaoFolhaAusente, false});
                }
            }
            // The sums are taken before the line is written, and every row is written whether or
            // not its amount could be read.
            GravaCamposFolha(k958);
        },
        [&] {
            // This runs after the rows. The value handed to AdicionaOficio is the overall total
            // converted back to currency units.
            CacheVALOR = double(total) / 10000.0;
            // The liquidations' totals are this run's only when 612 went through its gate in it;
            // otherwise there is nothing to compare with.
            if (Totais612DaExecucao) {
                // Each type is compared separately, including types that had no 958 rows: a sum of
                // 0 against a non-zero 612 total is reported.
                for (const SomaTipo &s : porTipo) {
                    if (mesmoValorNoCentavo(s.soma, *s.total612))
                        continue;
                    // These errors concern the file's sums, so the current line text is emptied
                    // before each one is added.
                    LinhaATUAL.clear();
                    linhaMontada_ = true;
                    const QString entreAspas = QLatin1Char('"') + QLatin1String(s.tipo) + QLatin1Char('"');
                    AdicionaErro(10, QStringLiteral("SOMA DOS ITENS REMUNERATÓRIOS DO TIPO ") + entreAspas,
                                 QStringLiteral("SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO REGISTRO 612."),
                                 correcaoFolha(s.soma, *s.total612),
                                 solucao612 + QStringLiteral("= ") + entreAspas + QStringLiteral(") OU REFAÇA A INTEGRAÇÃO COM A FOLHA."));
                    STATUS_TXT = QStringLiteral("0");
                }
                // The overall total, which includes rows of unlisted types, is compared with the
                // overall 612 total. This can fail even when all nine per-type sums match.
                if (!mesmoValorNoCentavo(total, ValorCampo17Arq612)) {
                    LinhaATUAL.clear();
                    linhaMontada_ = true;
                    AdicionaErro(10, QStringLiteral("VALOR TOTAL DOS ITENS REMUNERATÓRIOS"),
                                 QStringLiteral("A SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO REGISTRO 612."),
                                 correcaoFolha(total, ValorCampo17Arq612),
                                 solucao612 + QStringLiteral("<> \"00\") OU REFAÇA A INTEGRAÇÃO COM A FOLHA."));
                    STATUS_TXT = QStringLiteral("0");
                }
            }
            // This is reached whether or not 612 ran in this run, so the total is always passed
            // on.
            AdicionaOficio(1, QString(), CacheVALOR);
        },
        kSolucaoFolhaAusente);
}

// ---------------------------------------------------------------------------------------------
// 959: the agents of each payroll
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo959()
{
    if (!VerificaArquivo(resp("959"), resp("AF.CPF"), resp("UG"), resp("CA"), resp("PR"), resp("M"), resp("-"), resp("-"), resp("-"),
                         QStringLiteral("AGENTES PÚBLICOS DA FOLHA")))
        return;
    // Unlike 958, rows are written as they are, with no sums and no checks.
    EscreveArquivo(SqlFolha(QStringLiteral("SIM959"), k959, QString()), [&] { GravaCamposFolha(k959); }, kSolucaoFolhaAusente);
}
