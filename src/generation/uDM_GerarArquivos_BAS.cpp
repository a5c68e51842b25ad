// Layouts of the basic registers (.BAS): managers 101, organs 103, budget units 104, bank
// accounts 106, extra-budget accounts 107, managing units 108 and expense authorisers 109.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "SqlQuery.h"
#include "funcoes.h"

namespace {

const QString kCampoVazio = QStringLiteral("CAMPO VAZIO");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared by the writers
// ---------------------------------------------------------------------------------------------

// The writers name their fields with literals: each is looked up once per file, not per record.
DataSetField &TDM_GerarArquivos::CampoAux(const char *nome) const
{
    // camposAux_ maps each name passed in to a field of dm->cdsAux. On a hit, the stored field is
    // returned. On a miss, the field is looked up by name on the dataset and its address is
    // stored, so later calls with the same name skip the lookup.
    auto it = camposAux_.constFind(nome);
    if (it != camposAux_.constEnd())
        return **it;
    DataSetField &f = dm->cdsAux.FieldByName(QLatin1String(nome));
    camposAux_.insert(nome, &f);
    return f;
}

// Campo, CampoData and CampoValor share the cached field from CampoAux. They differ only in the
// conversion they apply to the current record's value.
QString TDM_GerarArquivos::Campo(const char *nome) const { return CampoAux(nome).AsString(); }

QDate TDM_GerarArquivos::CampoData(const char *nome) const { return CampoAux(nome).AsDate(); }

double TDM_GerarArquivos::CampoValor(const char *nome) const { return CampoAux(nome).AsFloat(); }

// A line's fields start here. Room for all of them is made at once (a line has up to some
// sixty), so that the writers' "<<" never moves the ones already there.
constexpr qsizetype kCamposDaLinha = 64;

// Builds three fields: the two cleaned fields from PrefixoSemAno, then AnoExercicio with "00"
// appended. The per-record fields of each writer follow these.
QStringList TDM_GerarArquivos::PrefixoLinha(const QString &municipio) const
{
    QStringList f = PrefixoSemAno(municipio);
    f << AnoExercicio + QStringLiteral("00");
    return f;
}

// Uses _CodMunicipio. GeraArquivo101 calls the other overload with the text of the municipality
// edit instead.
QStringList TDM_GerarArquivos::PrefixoLinha() const { return PrefixoLinha(_CodMunicipio); }

QStringList TDM_GerarArquivos::PrefixoSemAno(const QString &municipio) const
{
    // Every line of a file opens with the same two fields: cleaned once per file.
    if (prefixo_.size() != 2 || prefixoDe_ != CodARQ || prefixoMunicipio_ != municipio) {
        prefixoDe_ = CodARQ;
        prefixoMunicipio_ = municipio;
        prefixo_ = {CampoTexto(CodARQ, 3), CampoTexto(municipio, 3)};
    }
    // A new list is returned on each call, so each writer appends its own fields without touching
    // the cached pair.
    QStringList f;
    f.reserve(kCamposDaLinha);
    f << prefixo_;
    return f;
}

QStringList TDM_GerarArquivos::PrefixoSemAno() const { return PrefixoSemAno(_CodMunicipio); }

QString TDM_GerarArquivos::Codigo2(const QString &valor) { return CodigoZeros(valor, 2); }

// The value goes through TextoLimpoZeros with the given width, then through CampoTexto with the
// same width. Codigo2 is this with width 2.
QString TDM_GerarArquivos::CodigoZeros(const QString &valor, int largura)
{
    return CampoTexto(TextoLimpoZeros(largura, valor), largura);
}

QString TDM_GerarArquivos::EntreAspas(const QString &valor) { return QLatin1Char('"') + valor + QLatin1Char('"'); }

// The value is trimmed first. A blank value gives an empty field with no finding, unless
// vazioEhAchado is set. In that case the blank fails to parse in InteiroOuAchado and is reported
// as CAMPO VAZIO.
QString TDM_GerarArquivos::CodigoInteiro(const QString &valor, int seq, const QString &id, bool bloqueia, bool vazioEhAchado)
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty() && !vazioEhAchado)
        return QString();
    return InteiroOuAchado(texto, seq, id, QStringLiteral("O CÓDIGO DA UNIDADE GESTORA \"%1\" NÃO É UM NÚMERO INTEIRO").arg(texto),
                           QStringLiteral("INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA "), bloqueia);
}

// On success the number is returned as QString::number writes it, e.g. " 0012 " gives "12". On
// failure the finding is queued in achadosPendentes_ with its sequence, id, message, value text,
// solution and bloqueia flag, and "" is returned, e.g. "12A" is queued with "VALOR DO CAMPO: 12A".
QString TDM_GerarArquivos::InteiroOuAchado(const QString &texto, int seq, const QString &id, const QString &erro,
                                           const QString &solucao, bool bloqueia)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (ok)
        return QString::number(n);
    // A value that is not a whole number is reported on its field and left out of the line;
    // the rest of the file and of the run go on.
    achadosPendentes_.push_back(
        {seq, id, erro, texto.trimmed().isEmpty() ? kCampoVazio : QStringLiteral("VALOR DO CAMPO: ") + texto.trimmed(), solucao, bloqueia});
    return QString();
}

void TDM_GerarArquivos::EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro,
                                       const QString &solucaoObrigatorio)
{
    // With no oficio handler given, a written file gets the default row AdicionaOficio(1,
    // QString(), 0).
    EscreveArquivo(sql, porRegistro, [this] { AdicionaOficio(1, QString(), 0); }, solucaoObrigatorio);
}

void TDM_GerarArquivos::EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro,
                                       const std::function<void()> &oficio, const QString &solucaoObrigatorio)
{
    // With an empty solucaoObrigatorio, no vazio handler is set, and the last overload marks an
    // empty file with STATUS_TXT "3". Otherwise ArquivoObrigatorioVazio reports it. The reference
    // capture holds because the call below runs the handler before this function returns.
    std::function<void()> vazio;
    if (!solucaoObrigatorio.isEmpty())
        vazio = [&] { ArquivoObrigatorioVazio(solucaoObrigatorio); };
    EscreveArquivo(sql, porRegistro, vazio, oficio);
}

void TDM_GerarArquivos::EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro,
                                       const std::function<void()> &vazio, const std::function<void()> &oficio)
{
    // The query is opened into dm->cdsAux. The progress bar starts only when there are records.
    // porRegistro runs once per record before ProximoRegistro moves on. linhasArquivo_ is only
    // read here.
    AbreSQLArquivo(sql);
    if (!dm->cdsAux.IsEmpty()) {
        IniciaBarra();
        while (!dm->cdsAux.Eof()) {
            porRegistro();
            ProximoRegistro();
        }
    }
    // A file whose records were all skipped ends as an empty result does: the same state,
    // no cover-letter row, and the same finding where the file is required.
    if (linhasArquivo_ == 0) {
        // The finding of an empty file has no line; the last line of the previous file is not it.
        LinhaATUAL.clear();
        linhaMontada_ = true;
        if (vazio)
            vazio();
        else
            STATUS_TXT = QStringLiteral("3");
        FechaArquivo();
        return;
    }
    // The caller's oficio handler runs only when lines were written. FechaArquivo is called on
    // both paths.
    if (oficio)
        oficio();
    else
        AdicionaOficio(1, QString(), 0);
    FechaArquivo();
}

// The parentheses let the list follow "IN" in the SQL text, e.g. FILTRO_EMPRESAS "1,3" gives
// "(1,3)".
QString TDM_GerarArquivos::FiltroEntidades() const
{
    // FILTRO_EMPRESAS holds only whole numbers read from TABEMPRESA.
    return QStringLiteral("(") + FILTRO_EMPRESAS + QStringLiteral(")");
}

// ---------------------------------------------------------------------------------------------
// 101 and 109: managers and expense authorisers
// ---------------------------------------------------------------------------------------------

namespace {

// filtro is appended right after the WHERE clause, so it must begin with "AND". ORDER BY 3 sorts
// by UG (T.CODTCE), so the last record carries the last code in the database's order.
// UnidadeGestoraDaExecucao relies on this through q.Last(). ANO and MES come from DT_INICIO.
QString sqlGestores(const QString &filtro)
{
    return QStringLiteral(
               "SELECT DISTINCT T.ORGAO, T.UNIDADE, T.CODTCE AS UG, G.CPF, G.INGRESSO, G.VINCULO, G.NUMEXP, "
               "G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO, "
               "EXTRACT(YEAR FROM G.DT_INICIO) AS ANO, EXTRACT(MONTH FROM G.DT_INICIO) AS MES "
               "FROM TABUNIDADE T "
               "JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE "
               "JOIN PRALM_GEST G ON G.CODLO = T.CODLO "
               "WHERE (D.EXTRA = 'N') ") +
           filtro + QStringLiteral(" ORDER BY 3");
}

// The managers whose term begins in the month.
QString sqlGestoresDoMes(const QString &entidades, const QString &inicio, const QString &fim)
{
    // inicio and fim are pasted into the SQL text as given, so they must already be valid SQL
    // literals, as SDtIni and SDtFim are where this is called.
    return sqlGestores(QStringLiteral("AND D.EMPRESA IN ") + entidades + QStringLiteral(" AND G.DT_INICIO >= ") + inicio +
                       QStringLiteral(" AND G.DT_INICIO <= ") + fim);
}

// The managing units of the entities' budget allocations that have a court code.
QString sqlUnidadesGestoras(const QString &entidades)
{
    // Sorted by UG like sqlGestores. Unlike it, this query leaves out units whose CODTCE is NULL
    // or blank.
    return QStringLiteral("SELECT DISTINCT T.ORGAO, T.UNIDADE, T.CODTCE AS UG, T.NOME, T.LEI_NUMERO, "
                          "EXTRACT(YEAR FROM T.DT_LEI) AS DT_LEI "
                          "FROM TABUNIDADE T "
                          "JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE "
                          "WHERE (D.EXTRA = 'N') AND D.EMPRESA IN ") +
           entidades + QStringLiteral(" AND (T.CODTCE IS NOT NULL AND T.CODTCE <> '') ORDER BY 3");
}

const QString kMenuGestores = QStringLiteral(" NO MENU \"CADASTRO > GESTORES E ORDENADORES\" DESTE SISTEMA.");

}  // namespace

void TDM_GerarArquivos::GeraArquivo101()
{
    // When VerificaArquivo returns false, the file is not generated and nothing else runs.
    if (!VerificaArquivo(QStringLiteral("101"), QStringLiteral("GE.BAS"), QStringLiteral("PR"), QStringLiteral("CA"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("A"),
                         QStringLiteral("GESTORES")))
        return;
    // Only managers whose DT_INICIO falls between SDtIni and SDtFim, inclusive.
    const QString sql = sqlGestoresDoMes(FiltroEntidades(), SDtIni, SDtFim);
    const QString municipio = TextoEdit(Tela.EdMunicipio);
    EscreveArquivo(
        sql,
        [&] {
            const QString ugTexto = Campo("UG");
            const QString orgao = Campo("ORGAO").trimmed();
            const QString unidade = Campo("UNIDADE").trimmed();
            const QString cpf = Campo("CPF");
            const QString numexp = Campo("NUMEXP");
            const QString nome = Campo("NOME");
            // The field order after the prefix is: UG, organ and unit (2 wide), CPF digits (11),
            // INGRESSO and VINCULO (1 each), NUMEXP (10), start date, ANO followed by MES padded
            // to 2, name (40), end date, cargo code, and "1" only when the trimmed TIPO is "1"
            // (otherwise "0").
            QStringList f = PrefixoLinha(municipio);
            // bloqueia is true here, so a non-numeric code is queued with that flag set. A blank
            // code gives no finding from CodigoInteiro; the table below reports it.
            const QString ug = CodigoInteiro(ugTexto, 4, QStringLiteral("CÓDIGO DA UNIDADE GESTORA"), true);
            f << ug << Codigo2(orgao) << Codigo2(unidade)
              << CampoTexto(SoDigitos(cpf), 11) << CampoTexto(Campo("INGRESSO"), 1) << CampoTexto(Campo("VINCULO"), 1)
              << CampoTexto(numexp, 10) << DataAAAAMMDD(CampoData("DT_INICIO"))
              << Campo("ANO") + TextoLimpoZeros(2, Campo("MES")) << CampoTexto(nome, 40) << DataAAAAMMDD(CampoData("DT_FIM"))
              << Codigo2(Campo("CARGO")) << (Campo("TIPO").trimmed() == u"1" ? QStringLiteral("1") : QStringLiteral("0"));
            GravaCampos(f);
            // The accounting balances of the run take the managing unit of the last line.
            VarUG = ug;
            VarUGDaExecucao = true;

            // The first four stop the run once the file is written: without these codes the
            // court cannot place the manager at all.
            struct Bloqueio {
                bool vazio;
                int seq;
                QString id, erro, solucao;
            };
            // Each entry is checked on its own, so one record can raise up to four findings. Every
            // one sets STATUS_TXT to "0" and _Parar. The UG check uses the raw text, so a
            // non-blank, non-numeric code is left to CodigoInteiro's finding.
            const Bloqueio bloqueios[] = {
                {EstaVazio(ugTexto), 4, QStringLiteral("CÓDIGO DA UNIDADE GESTORA"),
                 QStringLiteral("O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO"),
                 QStringLiteral("INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA ")},
                {orgao.isEmpty(), 5, QStringLiteral("CÓDIGO DO ORGÃO"), QStringLiteral("O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO"),
                 QStringLiteral("INFORME NO MENU RELACIONAMENTOS > ORGÃOS ")},
                {unidade.isEmpty(), 6, QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA"),
                 QStringLiteral("O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO"),
                 QStringLiteral("INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA ")},
                {EstaVazio(numexp), 10, QStringLiteral("NOMEAÇÃO OU POSSE"),
                 QStringLiteral("O NUMERO DO EXPEDIENTE DE NOMEAÇÃO OU POSSE DO CPF ") + cpf + QStringLiteral(" NÃO FOI INFORMADO"),
                 QStringLiteral("INFORME NO MENU CADASTRO > GESTORES E ORDENADORES")},
            };
            for (const Bloqueio &b : bloqueios) {
                if (!b.vazio)
                    continue;
                AdicionaErro(b.seq, b.id, b.erro, kCampoVazio, b.solucao);
                STATUS_TXT = QStringLiteral("0");
                _Parar = true;
            }
            // The name check runs for every record, whatever the findings above.
            ValidaTamanhoMinimo(13, QStringLiteral("NOME DO GESTOR"), nome, QString());
        },
        QStringLiteral("VERIFIQUE O CADASTRO DOS GESTORES PARA ESTA ENTIDADE") + kMenuGestores);
}

void TDM_GerarArquivos::GeraArquivo109()
{
    if (!VerificaArquivo(QStringLiteral("109"), QStringLiteral("OD.BAS"), QStringLiteral("PR"), QStringLiteral("CA"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("-"),
                         QStringLiteral("ORDENADORES DE DESPESAS")))
        return;
    // Unlike 101, this takes every manager with TIPO '1', with no filter on the month of
    // DT_INICIO.
    const QString sql = sqlGestores(QStringLiteral("AND (G.TIPO = '1') AND D.EMPRESA IN ") + FiltroEntidades());
    EscreveArquivo(
        sql,
        [&] {
            const QString nome = Campo("NOME");
            QStringList f = PrefixoLinha();
            // The start date is written twice: after the unit and again after NUMEXP.
            const QString inicio = DataAAAAMMDD(CampoData("DT_INICIO"));
            // A blank code is no whole number either: the authoriser's line cannot be placed.
            f << CodigoInteiro(Campo("UG"), 4, QStringLiteral("CÓDIGO DA UNIDADE GESTORA"), false, true) << Codigo2(Campo("ORGAO"))
              << Codigo2(Campo("UNIDADE")) << inicio << CampoTexto(SoDigitos(Campo("CPF")), 11) << CampoTexto(Campo("INGRESSO"), 1)
              << CampoTexto(Campo("VINCULO"), 1) << CampoTexto(Campo("NUMEXP"), 10) << inicio
              << Campo("ANO") + TextoLimpoZeros(2, Campo("MES")) << CampoTexto(nome, 40) << DataAAAAMMDD(CampoData("DT_FIM"))
              << Codigo2(Campo("CARGO"));
            GravaCampos(f);
            // The minimum-length check runs after the line is written, so a short name still
            // leaves the record in the file.
            ValidaTamanhoMinimo(14, QStringLiteral("NOME DO ORDENADOR"), nome, QString());
        },
        QStringLiteral("VERIFIQUE O CADASTRO DOS ORDENADORES PARA ESTA ENTIDADE") + kMenuGestores);
}

// ---------------------------------------------------------------------------------------------
// 103: organs
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo103()
{
    if (!VerificaArquivo(QStringLiteral("103"), QStringLiteral("OR.BAS"), QStringLiteral("PR"), QStringLiteral("--"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("ÓRGÃOS")))
        return;
    // One row per distinct organ and entity data, sorted by organ. ENDERECO is cast to 255
    // characters, the width CampoTexto is given below.
    const QString sql =
        QStringLiteral("SELECT DISTINCT D.ORGAO, E.TIPO_TCE, E.CODMUNTCE, E.CGC, E.NOME, "
                       "CAST(E.ENDERECO||COALESCE((', '||E.BAIRRO),'') AS VARCHAR(255)) AS ENDERECO, "
                       "E.CEP, E.FONE, E.FAX, E.EMAIL_EMPRESA "
                       "FROM TABEMPRESA E JOIN DESDIS D ON D.EMPRESA = E.EMPRESA "
                       "WHERE (D.EXTRA = 'N') AND E.EMPRESA IN ") +
        FiltroEntidades() + QStringLiteral(" ORDER BY 1");
    // A district left blank must leave the street as it is (concatenating a NULL would blank
    // the whole address).
    EscreveArquivo(sql, [&] {
        const QString orgao = Campo("ORGAO");
        const QString nome = Campo("NOME");
        const QString cgc = Campo("CGC");
        const QString endereco = Campo("ENDERECO");
        const QString cep = Campo("CEP");
        QStringList f = PrefixoLinha();
        // Widths: name 80, CNPJ digits 14, address 255, CEP 8, phone and fax digits 11 each after
        // TextoLimpoZeros, e-mail 50.
        f << Codigo2(orgao) << Codigo2(Campo("TIPO_TCE")) << CampoTexto(nome, 80) << CampoTexto(SoDigitos(cgc), 14)
          << CampoTexto(endereco, 255) << CampoTexto(cep, 8) << CampoTexto(TextoLimpoZeros(11, SoDigitos(Campo("FONE"))), 11)
          << CampoTexto(TextoLimpoZeros(11, SoDigitos(Campo("FAX"))), 11) << CampoTexto(Campo("EMAIL_EMPRESA"), 50);
        GravaCampos(f);

        // quem is shared by the three messages, e.g. organ "01" and name "X" give "\"01-X\"
        // PRECISA SER INFORMADO".
        const QString quem = QStringLiteral("\"") + orgao + QStringLiteral("-") + nome + QStringLiteral("\" PRECISA SER INFORMADO");
        const QString solucao = QStringLiteral("INFORME NO MENU CADASTROS > DADOS DOS ORGÃOS (OR.BAS - 103)");
        // These checks follow GravaCampos, so a missing CNPJ, address or CEP still leaves the line
        // in the file. They set status "0" but not _Parar, unlike the checks in 101.
        if (EstaVazio(SoNumeros(cgc)))
            AdicionaErroCampo(7, QStringLiteral("NUMERO CNPJ DO ORGÃO"), QStringLiteral("O CNPJ DO ORGÃO ") + quem, solucao);
        if (EstaVazio(endereco))
            AdicionaErroCampo(8, QStringLiteral("ENDEREÇO DO ORGÃO"), QStringLiteral("O ENDEREÇO DO ORGÃO ") + quem, solucao);
        if (EstaVazio(SoNumeros(cep)))
            AdicionaErroCampo(9, QStringLiteral("CEP DO ORGÃO"), QStringLiteral("O CEP DO ORGÃO ") + quem, solucao);
        ValidaTamanhoMinimo(6, QStringLiteral("NOME DO ORGÃO"), nome, QString());
        ValidaTamanhoMinimo(8, QStringLiteral("ENDERECO DO ORGÃO"), endereco, QString());
    });
}

// Records a finding whose value is CAMPO VAZIO and sets STATUS_TXT to "0". It leaves _Parar as it
// is, so the run goes on.
void TDM_GerarArquivos::AdicionaErroCampo(int seq, const QString &id, const QString &erro, const QString &solucao)
{
    AdicionaErro(seq, id, erro, kCampoVazio, solucao);
    STATUS_TXT = QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------
// 104: budget units
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo104()
{
    if (!VerificaArquivo(QStringLiteral("104"), QStringLiteral("UO.BAS"), QStringLiteral("PR"), QStringLiteral("--"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("UNIDADES ORÇAMENTÁRIAS")))
        return;
    // The second part is the municipality as a whole, organ and unit "AA".
    const QString sql =
        QStringLiteral("SELECT DISTINCT D.ORGAO, D.UNIDADE, U.NOME, E.TIPO_TCE, E.ADM "
                       "FROM TABEMPRESA E JOIN DESDIS D ON D.EMPRESA = E.EMPRESA "
                       "JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE "
                       "WHERE (D.EXTRA = 'N') AND E.EMPRESA IN ") +
        FiltroEntidades() +
        QStringLiteral(" UNION  SELECT 'AA',  'AA', C.CLNT1, '00', 'D'  from CADCLI C  ORDER BY 1, 2");
    // The UNION adds one row per CADCLI record: organ and unit 'AA', the name from CLNT1, TIPO_TCE
    // '00' and ADM 'D'. UNION drops duplicate rows, and ORDER BY 1, 2 sorts by organ, then unit.
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        QStringList f = PrefixoLinha();
        // Widths: organ, unit and type 2 each, name 80, ADM 1.
        f << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << Codigo2(Campo("TIPO_TCE")) << CampoTexto(nome, 80)
          << CampoTexto(Campo("ADM"), 1);
        GravaCampos(f);
        ValidaTamanhoMinimo(7, QStringLiteral("NOME DA UNIDADE ORÇAMENTÁRIA"), nome, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 106: bank accounts
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo106()
{
    if (!VerificaArquivo(QStringLiteral("106"), QStringLiteral("CB.BAS"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("O"), QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("A"),
                         QStringLiteral("CONTAS BANCÁRIAS DO MUNICÍPIO")))
        return;
    // Only accounts with a positive SALDOINICIAL, a DTLAN inside SDtIni..SDtFim and a BANCO other
    // than '000'. The two LEFT JOINs select no columns.
    const QString sql =
        QStringLiteral("SELECT C.ORGAOCC AS ORGAO, C.UNIDADECC AS UNIDADE, C.BANCO, C.AGENCIA, C.CONTA, C.CONTAC, C.DTLAN, "
                       "C.SALDOINICIAL, C.TIPO, C.BALCO, C.RECUR AS DESCRICAO, C.COD_RELACIONAMENTO_TCE "
                       "FROM DESCON C "
                       "LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO "
                       "LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
                       "WHERE (C.SALDOINICIAL > 0) AND C.EMPRESA IN ") +
        FiltroEntidades() + QStringLiteral(" AND C.DTLAN >= ") + SDtIni + QStringLiteral(" AND C.DTLAN <= ") + SDtFim +
        QStringLiteral(" AND (C.BANCO <> '000')");
    EscreveArquivo(sql, [&] {
        const QString orgao = Campo("ORGAO").trimmed();
        const QString unidade = Campo("UNIDADE").trimmed();
        // A BALCO starting with "3121" gives type "1", followed by the relationship code and the
        // description (255). Any other BALCO gives type "2" and two literal "\"\"" fields.
        const bool movimento = Campo("BALCO").left(4) == u"3121";
        QStringList f = PrefixoLinha();
        // Bank is 4 wide, agency digits 6, CONTAC 10. PREFIXO goes in as it stands, between the
        // account and the date. The balance has 2 decimals.
        f << Codigo2(orgao) << Codigo2(unidade) << CampoTexto(TextoLimpoZeros(4, Campo("BANCO")), 4)
          << CampoTexto(TextoLimpoZeros(6, SoDigitos(Campo("AGENCIA"))), 6) << CampoTexto(TextoLimpoZeros(10, Campo("CONTAC")), 10)
          << PREFIXO << DataAAAAMMDD(CampoData("DTLAN")) << ValorComPonto(CampoValor("SALDOINICIAL"), 2)
          << (movimento ? QStringLiteral("1") : QStringLiteral("2"))
          << (movimento ? Codigo2(Campo("COD_RELACIONAMENTO_TCE")) : QStringLiteral("\"\""))
          << (movimento ? CampoTexto(Campo("DESCRICAO"), 255) : QStringLiteral("\"\""));
        GravaCampos(f);
        const QString solucao = QStringLiteral("INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA");
        // The checks use the trimmed organ and unit, so a code of only spaces is reported as
        // blank.
        if (orgao.isEmpty())
            AdicionaErroCampo(5, QStringLiteral("CÓDIGO DO ORGÃO"), QStringLiteral("O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO"), solucao);
        if (unidade.isEmpty())
            AdicionaErroCampo(6, QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA"),
                              QStringLiteral("O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO"), solucao);
    });
}

// ---------------------------------------------------------------------------------------------
// 107: extra-budget accounts
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo107()
{
    // "M1" lets the monthly sending through: the gate looks for the letter in the joined list.
    if (!VerificaArquivo(QStringLiteral("107"), QStringLiteral("XC.BAS"), QStringLiteral("PR"), QStringLiteral("CA"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("M1"), QStringLiteral("E"), QStringLiteral("-"),
                         QStringLiteral("CONTAS EXTRA-ORÇAMENTÁRIAS")))
        return;
    // The WHERE tests columns of both LEFT JOINs. A NULL from a missing match fails "= 'S'", so
    // only accounts found in both DESDIS and RECDIS with EXTRA 'S' are kept.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT E.BALCO, E.EXTRA, E.BALCO_TCE, E.DESCRICAO, E.SALDO_INICIAL AS SALDO "
        "FROM EXTRA E "
        "LEFT JOIN DESDIS D ON D.FICHA_EXTRA = E.EXTRA AND D.EMPRESA = E.EMPRESA "
        "LEFT JOIN RECDIS R ON R.FICHA_EXTRA = E.EXTRA AND R.EMPRESA = E.EMPRESA "
        "WHERE R.EXTRA = 'S' AND D.EXTRA = 'S'");
    EscreveArquivo(sql, [&] {
        const QString balcoTce = Campo("BALCO_TCE");
        // BALCO_TCE goes through ConverteConta with "CE", and only its digits are kept. The second
        // field is AnoExercicio followed by the characters at positions 4 and 5 of SDtIni.
        const QString convertida = SoDigitos(ConverteConta(balcoTce, QStringLiteral("CE"), QString()));
        const QString descricao = Campo("DESCRICAO");
        QStringList f = PrefixoLinha();
        f << TextoLimpoZeros(9, convertida) << AnoExercicio + SDtIni.mid(4, 2)
          << CampoTexto(DescricaoContaExtra(convertida, descricao), 60) << ValorComPonto(CampoValor("SALDO"), 2);
        GravaCampos(f);
        // A blank BALCO_TCE is reported against BALCO and the description, but the line is still
        // written.
        if (EstaVazio(balcoTce))
            AdicionaErroCampo(8, QStringLiteral("BALCO: ") + Campo("BALCO") + QStringLiteral("-") + descricao,
                              QStringLiteral("A CONTA NÃO FOI PARAMETRIZADA."),
                              QStringLiteral("PARAMETRIZE PELO MENU RELACIONAMENTOS > EXTRA ORÇAMENTARIA"));
    });
}

// ---------------------------------------------------------------------------------------------
// 108: managing units
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo108()
{
    if (!VerificaArquivo(QStringLiteral("108"), QStringLiteral("UG.BAS"), QStringLiteral("PR"), QStringLiteral("CA"),
                         QStringLiteral("--"), QStringLiteral("O"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("-"),
                         QStringLiteral("UNIDADES GESTORAS")))
        return;
    const QString sql = sqlUnidadesGestoras(FiltroEntidades());
    // camara is read once before the loop. With ComboResponsavel at index 1, every line's UG is
    // "99" and CodigoInteiro is never called, so no code findings come from this file.
    const bool camara = IndiceCombo(Tela.ComboResponsavel) == 1;
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        // LEI_NUMERO and the year of DT_LEI go through ZerosEsquerda with widths 3 and 4 and are
        // joined by "/". The result is given to CampoTexto with width 10.
        const QString lei = ZerosEsquerda(Campo("LEI_NUMERO"), 3) + QStringLiteral("/") + ZerosEsquerda(Campo("DT_LEI"), 4);
        QStringList f = PrefixoLinha();
        const QString ug = camara ? QStringLiteral("99") : CodigoInteiro(Campo("UG"), 4, QStringLiteral("CÓDIGO DA UNIDADE GESTORA"), false);
        // DataINC appears twice, before DataREF and after the name.
        f << ug << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << DataINC << DataREF << CampoTexto(nome, 80) << DataINC
          << CampoTexto(lei, 10);
        GravaCampos(f);
        // As in 101, the last line's code is kept for the run. When both files run, this file's
        // value is the one left.
        VarUG = ug;
        VarUGDaExecucao = true;
        ValidaTamanhoMinimo(9, QStringLiteral("NOME DA UNIDADE GESTORA"), nome, QString());
    });
}

// What 101 and 108 would leave in VarUG for this run's choices, without writing their files:
// the code of the last line of UG.BAS, written after GE.BAS, or else of GE.BAS. A code that is
// not a whole number gives the empty field those files write.
QString TDM_GerarArquivos::UnidadeGestoraDaExecucao()
{
    // Once a writer has set VarUG in this run, that value is returned as it stands.
    if (VarUGDaExecucao)
        return VarUG;
    // Same parse rule as InteiroOuAchado, but no finding is queued: a bad code just becomes "".
    auto inteiro = [](const QString &texto) {
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        return ok ? QString::number(n) : QString();
    };
    // Returns false for an empty result, leaving ug unchanged. Otherwise it reads UG from the last
    // row, which both queries sort by.
    auto ultimaUG = [&](const QString &sql, QString &ug) {
        SqlQuery &q = AbreQuery(sql);
        q.Open();
        if (q.IsEmpty())
            return false;
        q.Last();
        ug = q.FieldByName(QStringLiteral("UG")).AsString();
        return true;
    };
    QString ug;
    QString codigo;
    // The 108 rule is tried first, with the profile lists from its VerificaArquivo call. Only when
    // that profile fails, or the query has no rows, is the 101 rule tried with 101's lists and the
    // month's managers. When neither applies, ug stays "".
    if (PassaResponsavelEnvio({QStringLiteral("PR"), QStringLiteral("CA"), QStringLiteral("--")},
                              {QStringLiteral("O"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("-")}) &&
        ultimaUG(sqlUnidadesGestoras(FiltroEntidades()), codigo))
        ug = IndiceCombo(Tela.ComboResponsavel) == 1 ? QStringLiteral("99") : inteiro(codigo);
    else if (PassaResponsavelEnvio({QStringLiteral("PR"), QStringLiteral("CA"), QStringLiteral("--")},
                                   {QStringLiteral("O"), QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("A")}) &&
             ultimaUG(sqlGestoresDoMes(FiltroEntidades(), SDtIni, SDtFim), codigo))
        ug = inteiro(codigo);
    // VarUG is updated, possibly to "", but VarUGDaExecucao is not set, so the next call queries
    // again.
    VarUG = ug;
    return ug;
}
