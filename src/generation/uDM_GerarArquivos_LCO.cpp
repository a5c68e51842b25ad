// Layouts of procurement and contracts (.LCO): processes 501, their publications 502, the
// commissions 503 and their members 504, bidders 505, items 506, allocations used 507,
// contracts 511 and contracted parties 513. The lines begin with the layout and the
// municipality only; the last field is the run's year and month.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "CodigosLicitacao.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QTime>

// ---------------------------------------------------------------------------------------------
// The court's code lists
// ---------------------------------------------------------------------------------------------

namespace {

// Turns procurement and contract records into the court's .LCO layouts, one method per layout.
// Each GeraArquivoNNN stops when VerificaArquivo refuses the layout. Otherwise it builds a query,
// mostly bounded by SDtIni and SDtFim, and passes it to EscreveArquivo with a lambda that formats
// the current row. The lambda starts from PrefixoSemAno, ends with DataDOC, writes through
// GravaCampos and only then runs the length checks. Free-text values are turned into court codes
// through small tables, and CodigoDaLista queues a finding when one does not match. CarregaGestor
// must run before VarCPF and VarNOME are read.
struct Codigo {
    // Text as stored in the database; procura compares it exactly, so case, accents and
    // surrounding spaces all count, while kCargos entries are searched as substrings.
    const char16_t *valor;
    // The court's code, always a single character in these tables, returned as Latin-1.
    const char *codigo;
};

// Several stored modalities share a code: "CCO2" and "CCO5" both give "1", and "PP01" and "PE01"
// both give "6".
const Codigo kModalidades[] = {
    {u"CCO2", "1"}, {u"TOM3", "2"}, {u"CON4", "3"}, {u"CCO5", "1"},
    {u"TOM6", "2"}, {u"CON7", "3"}, {u"PP01", "6"}, {u"PE01", "6"},
};
// Both lowest-price criteria map to "1", so the file cannot tell unit from global pricing.
const Codigo kCriterios[] = {
    {u"Menor Preco Unitario", "1"},
    {u"Menor Preco Global", "1"},
    {u"Melhor Tecnica", "2"},
    {u"Tecnica e Preco", "3"},
};
// "Jornal Regional" shares code "3" with the municipal official gazette, and an unaccented
// spelling of any entry finds no code.
const Codigo kVeiculos[] = {
    {u"Diário Oficial da União", "1"},  {u"Diário Oficial do Estado", "2"},    {u"Diário Oficial do Município", "3"},
    {u"Jornal de Grande Circulação", "4"}, {u"Jornal Regional", "3"},        {u"Quadro de Aviso", "5"},
    {u"Outros", "9"},
};
// Tested in this order: "Vice-presidente" is a president, "Membro suplente" a member.
const Codigo kCargos[] = {{u"PRESIDENTE", "1"}, {u"MEMBRO", "2"}, {u"SUPLENTE", "3"}};

// Scans the table in order and returns the first match's code, so with duplicate texts the
// earliest entry wins; the null QString it returns on no match is what CodigoDaLista treats as off
// the list.
template <size_t N>
QString procura(const Codigo (&tabela)[N], const QString &valor)
{
    for (const Codigo &c : tabela)
        if (valor == QStringView(c.valor))
            return QLatin1String(c.codigo);
    return QString();
}

}  // namespace

// Exact lookup of the stored modality, e.g. "TOM6" gives "2" and "tom6" gives an empty code.
QString CodigoModalidade(const QString &modlic) { return procura(kModalidades, modlic); }

// Exact lookup of the judgement criterion text, e.g. "Melhor Tecnica" gives "2".
QString CodigoCriterioJulgamento(const QString &discr7) { return procura(kCriterios, discr7); }

// Exact lookup of the publication kind, e.g. "Quadro de Aviso" gives "5".
QString CodigoVeiculoPublicacao(const QString &tipopubl) { return procura(kVeiculos, tipopubl); }

// Substring search in kCargos order, so a role only needs to contain one of the words: "suplente"
// becomes "SUPLENTE" and gives "3", while "Secretário" matches nothing and comes back empty.
QString CodigoCargoComissao(const QString &cargo)
{
    // Uppercasing first lets lowercase or mixed-case roles match the uppercase table.
    const QString maiusculo = cargo.toUpper();
    for (const Codigo &c : kCargos)
        if (maiusculo.contains(QStringView(c.valor)))
            return QLatin1String(c.codigo);
    return QString();
}

// Returns the code in a one-wide field. When the code is empty, queues a finding in
// achadosPendentes_ naming the field number seq, the record id and the offending value. For
// example, an unknown modality on process 12 reports field 18 "DO PROCESSO 12". The line is still
// written, with the field blank.
QString TDM_GerarArquivos::CodigoDaLista(const QString &codigo, int seq, const QString &id, const QString &registro,
                                         const QString &valor)
{
    // A value off the court's list is written blank and reported: a code left by another
    // record would pass for this one's.
    if (codigo.isEmpty())
        achadosPendentes_.push_back({seq, id,
                                     QStringLiteral("O VALOR %1 %2 NÃO ESTÁ NA TABELA DO TRIBUNAL.").arg(ValorNaMensagem(valor.trimmed()), registro),
                                     QStringLiteral("VALOR DO CAMPO: ") + valor.trimmed(),
                                     QStringLiteral("CORRIJA O CADASTRO DE ORIGEM DESTE VALOR."), false});
    // Width 1 suffices because every code in the tables is one character.
    return CampoTexto(codigo, 1);
}

// Reads an integer column for output. A NULL column gives an empty string and no finding. Any
// other value goes through InteiroOuAchado, which reports non-integers with the given field
// number, description and solution.
QString TDM_GerarArquivos::InteiroDoCadastro(const char *campo, int seq, const QString &id, const QString &oQue,
                                             const QString &solucao)
{
    // NULL is treated as blank on purpose of this check, so only present but non-numeric values
    // are reported.
    if (CampoAux(campo).IsNull())
        return QString();
    const QString valor = Campo(campo);
    return InteiroOuAchado(valor, seq, id, QStringLiteral("O %1 %2 NÃO É UM NÚMERO INTEIRO.").arg(oQue, ValorNaMensagem(valor.trimmed())), solucao, false);
}

namespace {

// Where a supplier's kind of company is corrected.
const QString kSolucaoTipoEmpresa =
    QStringLiteral("INFORME NO MODULO \"CONTAS\" > CADASTRO DE FORNECEDOR O TIPO DA EMPRESA COMO UM NÚMERO (1 PESSOA JURÍDICA, 2 PESSOA FÍSICA).");

// Keeps only the digits, brings them to 11 positions through TextoLimpoZeros, then fixes the field
// width.
QString cpf11(const QString &cpf)
{
    return CampoTexto(TextoLimpoZeros(11, SoDigitos(cpf)), 11);
}

// Builds an inclusive range filter. inicio and fim are pasted in as they are, so they must already
// be valid SQL expressions, e.g. date literals.
QString periodo(const QString &coluna, const QString &inicio, const QString &fim)
{
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" >= ") + inicio + QStringLiteral(" AND ") + coluna + QStringLiteral(" <= ") + fim;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 501: administrative processes
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo501()
{
    // When VerificaArquivo refuses layout 501, nothing is queried or written.
    if (!VerificaArquivo(QStringLiteral("501"), QStringLiteral("LI.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("PROCESSOS ADMINISTRATIVOS PARA AQUISIÇÕES DE BENS E SERVIÇOS")))
        return;
    // Picks adjudicated processes (DTADJ set) whose homologation date falls in the period. The
    // inner joins to COMISSAO and MEMBROS come after the left join, so a process without a
    // commission yields no row. A commission with three members yields three rows for the same
    // process.
    const QString sql =
        QStringLiteral("SELECT A.NUMLIC, A.MODLIC, A.DISCR7, A.DTPUB, A.NROPUBL, A.DISCR, A.NUMPRO, "
                       "EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES, A.VALOR, A.DTHOM, A.DTENV, A.DATAE, "
                       "A.HORABE, M.CODCOMISS, M.DATA, B.CPF, B.NOME "
                       "FROM CADLIC A "
                       "LEFT JOIN LICITCOMISS C ON C.NUMLIC = A.NUMLIC "
                       "INNER JOIN COMISSAO M ON M.CODCOMISS = C.CODCOMISS "
                       "INNER JOIN MEMBROS B ON B.CODCOMISS = M.CODCOMISS "
                       "WHERE (A.DTADJ IS NOT NULL)") +
        periodo(QStringLiteral("A.DTHOM"), SDtIni, SDtFim) + QStringLiteral(" ORDER BY A.DTENV, A.NUMLIC, B.CPF, M.DATA, M.CODCOMISS");
    // The legal opinion and the homologation are signed by the manager of this unit.
    CarregaGestor(QStringLiteral("030110"));
    // Formats one process row; the field order below is the layout's.
    EscreveArquivo(sql, [&] {
        const QString numlic = Campo("NUMLIC");
        const QString objeto = Campo("DISCR");
        const QString processo = QStringLiteral("DO PROCESSO ") + numlic.trimmed();
        // VarCPF and VarNOME were loaded once by CarregaGestor before the loop, so every line
        // carries the same manager, both as legal opinion signer and as homologation signer.
        const QString cpfGestor = cpf11(VarCPF);
        const QString nomeGestor = CampoTexto(VarNOME, 40);
        // A null or unreadable opening time is invalid, and the five-wide field is then written
        // blank instead of "00:00"; a valid 14:30 becomes "14:30".
        const QTime abertura = CampoAux("HORABE").AsTime();
        QStringList f = PrefixoSemAno();
        // CODCOMISS keeps only digits, padded to two. The trailing zero value and the four blank
        // text fields are written fixed for every process. The numbers 18 and 19 passed to
        // CodigoDaLista are the field numbers shown in its findings.
        f << DataAAAAMMDD(CampoData("DTENV")) << CampoTexto(numlic, 15) << CampoTexto(QStringLiteral("1"), 1) << CampoTexto(objeto, 510)
          << ValorComPonto(CampoValor("VALOR"), 2) << cpfGestor << nomeGestor << cpf11(Campo("CPF")) << DataAAAAMMDD(CampoData("DATA"))
          << CampoTexto(TextoLimpoZeros(2, SoDigitos(Campo("CODCOMISS"))), 2) << cpfGestor << nomeGestor
          << DataAAAAMMDD(CampoData("DTHOM")) << CampoTexto(abertura.isValid() ? abertura.toString(QStringLiteral("HH:mm")) : QString(), 5)
          << DataAAAAMMDD(CampoData("DATAE"))
          << CodigoDaLista(CodigoModalidade(Campo("MODLIC")), 18, QStringLiteral("MODALIDADE DO PROCESSO"), processo, Campo("MODLIC"))
          << CodigoDaLista(CodigoCriterioJulgamento(Campo("DISCR7")), 19, QStringLiteral("CRITÉRIO DE JULGAMENTO"), processo,
                           Campo("DISCR7"))
          << ValorComPonto(0, 2) << CampoTexto(QString(), 510) << CampoTexto(QString(), 510) << CampoTexto(QString(), 255)
          << CampoTexto(QString(), 255) << DataDOC;
        // The line is written before the length checks, so a short description or name is reported
        // but still exported.
        GravaCampos(f);
        ValidaTamanhoMinimo(6, QStringLiteral("Descrição do Objeto do Processo Admin."), objeto, QString());
        // The same VarNOME is checked twice because fields 9 and 14 both carry the manager's name.
        ValidaTamanhoMinimo(9, QStringLiteral("Nome do Responsável pelo Parecer Jurídico"), VarNOME, QString());
        ValidaTamanhoMinimo(14, QStringLiteral("Nome do Responsável pela Homol. Ratif."), VarNOME, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 502: publications
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo502()
{
    // Layout 502 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("502"), QStringLiteral("PE.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("PUBLICAÇÕES DE PROCS. ADMIN. PARA AQUISIÇÕES DE BENS E SERVIÇOS")))
        return;
    // One publication line per adjudicated process homologated in the period, in order of DATAE.
    const QString sql = QStringLiteral(" SELECT A.NUMLIC, A.DATAE, A.TIPOPUBL, A.NOMPUBL, A.DTPUB  FROM CADLIC A  WHERE (A.DTADJ IS NOT NULL)  "
                                       "  AND (A.DTHOM >= ") +
                        SDtIni + QStringLiteral(" AND A.DTHOM <= ") + SDtFim + QStringLiteral(") ORDER BY A.DATAE, A.NUMLIC");
    // Formats one publication row and advances the running sequence Quant.
    EscreveArquivo(sql, [&] {
        const QString numlic = Campo("NUMLIC");
        const QString veiculo = Campo("NOMPUBL");
        // Quant is zero-padded to at least two digits: 7 gives "07", while 100 gives "100". Quant
        // is not reset here, so it numbers lines across the whole file, not per process.
        const QString sequencia = QStringLiteral("%1").arg(Quant, 2, 10, QLatin1Char('0'));
        QStringList f = PrefixoSemAno();
        // The publication kind goes through the court table as field 6; the free-text vehicle name
        // follows it in a 255-wide field.
        f << DataAAAAMMDD(CampoData("DATAE")) << CampoTexto(numlic, 15) << CampoTexto(sequencia, 2)
          << CodigoDaLista(CodigoVeiculoPublicacao(Campo("TIPOPUBL")), 6, QStringLiteral("VEÍCULO DE PUBLICAÇÃO"),
                           QStringLiteral("DO PROCESSO ") + numlic.trimmed(), Campo("TIPOPUBL"))
          << CampoTexto(veiculo, 255) << DataAAAAMMDD(CampoData("DTPUB")) << DataDOC;
        // Written before the checks, as in 501, so the errors below never drop the line.
        GravaCampos(f);
        ValidaTamanhoMinimo(7, QStringLiteral("DESCRIÇÃO DO VEICULO DE PUBLICAÇÃO"), veiculo, QString());
        // The field holds two digits: from the hundredth line on the number repeats an earlier
        // one, which the court would take for the same publication.
        if (sequencia.size() > 2) {
            // Reported as field 5. For a sequence of 100, the written value is "10", the same
            // value that was written when Quant was 10.
            AdicionaErro(5, QStringLiteral("SEQUENCIAL DA PUBLICAÇÃO"),
                         QStringLiteral("O SEQUENCIAL %1 DA PUBLICAÇÃO DO PROCESSO %2 NÃO CABE EM DOIS DÍGITOS E REPETE O DE OUTRA PUBLICAÇÃO.")
                             .arg(sequencia, numlic.trimmed()),
                         QStringLiteral("VALOR DO CAMPO: ") + sequencia.left(2),
                         QStringLiteral("O ARQUIVO COMPORTA NO MÁXIMO 99 PUBLICAÇÕES POR MÊS."));
            // Sets the run's STATUS_TXT to "0" here, whereas the lookup findings of CodigoDaLista
            // only queue a message.
            STATUS_TXT = QStringLiteral("0");
        }
        // Incremented after writing, so the next row gets the next number.
        ++Quant;
    });
}

// ---------------------------------------------------------------------------------------------
// 503 and 504: commissions and their members, all of them in every month
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo503()
{
    // Layout 503 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("503"), QStringLiteral("CL.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("COMISSÕES DE LICITAÇÃO")))
        return;
    // No period filter: every commission goes out each month, once per member, since the join on
    // MEMBROS repeats the commission for each CPF.
    const QString sql = QStringLiteral(" SELECT M.CPF, C.DATA, C.CODCOMISS, C.PORTARIA, C.TIPO, C.DT_FIM_PI  FROM COMISSAO C "
                                       " INNER JOIN MEMBROS M ON M.CODCOMISS = C.CODCOMISS ORDER BY M.CPF, C.DATA, C.CODCOMISS");
    EscreveArquivo(sql, [&] {
        // The portaria is formatted once and written twice, as the appointment act and again in a
        // later field.
        const QString portaria = CampoTexto(Campo("PORTARIA"), 15);
        QStringList f = PrefixoSemAno();
        // TIPO "P" after trimming gives "1"; anything else, blank included, gives "2".
        f << cpf11(Campo("CPF")) << DataAAAAMMDD(CampoData("DATA")) << Codigo2(Campo("CODCOMISS")) << portaria
          << CampoTexto(Campo("TIPO").trimmed() == u"P" ? QStringLiteral("1") : QStringLiteral("2"), 1)
          << DataAAAAMMDD(CampoData("DT_FIM_PI")) << portaria << DataDOC;
        GravaCampos(f);
    });
}

// Exports every commission member each month, with no period filter.
void TDM_GerarArquivos::GeraArquivo504()
{
    // Layout 504 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("504"), QStringLiteral("MC.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("MEMBROS DAS COMISSÕES DE LICITAÇÃO")))
        return;
    // One row per member per commission, in the same order as 503 so both files list members
    // alike.
    const QString sql = QStringLiteral(" SELECT M.CPF, C.DATA, C.CODCOMISS, M.NOME, M.ENDERECO, M.TELEFONE, M.CARGO, C.DT_INI_PI, C.DT_FIM_PI "
                                       " FROM MEMBROS M  INNER JOIN COMISSAO C ON M.CODCOMISS = C.CODCOMISS ORDER BY M.CPF, C.DATA, C.CODCOMISS");
    EscreveArquivo(sql, [&] {
        const QString cpf = cpf11(Campo("CPF"));
        const QString nome = Campo("NOME");
        const QString endereco = Campo("ENDERECO");
        // The raw role is kept for the finding message; CodigoCargoComissao uppercases its own
        // copy.
        const QString cargo = Campo("CARGO");
        QStringList f = PrefixoSemAno();
        // The member's CPF fills both the key field and the member field. The phone is cut to 11
        // and the role is reported as field 10 when it matches no word.
        f << cpf << DataAAAAMMDD(CampoData("DATA")) << Codigo2(Campo("CODCOMISS")) << cpf << CampoTexto(nome, 60)
          << CampoTexto(endereco, 255) << CampoTexto(Campo("TELEFONE"), 11)
          << CodigoDaLista(CodigoCargoComissao(cargo), 10, QStringLiteral("CARGO DO MEMBRO DA COMISSÃO"),
                           QStringLiteral("DO MEMBRO ") + nome.trimmed(), cargo)
          << DataAAAAMMDD(CampoData("DT_INI_PI")) << DataAAAAMMDD(CampoData("DT_FIM_PI")) << DataDOC;
        // Written before the name and address length checks, which only report.
        GravaCampos(f);
        ValidaTamanhoMinimo(7, QStringLiteral("NOME DO MEMBRO DA COMISSÃO DE LICITAÇÃO"), nome, QString());
        ValidaTamanhoMinimo(8, QStringLiteral("ENDEREÇO DO MEMBRO DA COMISSÃO DE LICITAÇÃO"), endereco, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 505 and 506: bidders and the items they won
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo505()
{
    // Layout 505 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("505"), QStringLiteral("LT.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("LICITANTES E FORNECEDORES DE BENS E SERVIÇOS")))
        return;
    // Filters on a set homologation date in the period, unlike 501, which requires adjudication.
    // One row per PROLIC entry of each process.
    const QString sql =
        QStringLiteral("SELECT PROLIC.NUMLIC, CADLIC.DATAE, DESFOR.TIPO_EMPRESA, DESFOR.INSMF, PROLIC.NOME, "
                       "DESFOR.ENDER, DESFOR.TELEF, DESFOR.CEP, DESFOR.CEPCI, DESFOR.UF "
                       "FROM PROLIC "
                       "INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLIC.NUMLIC "
                       "INNER JOIN DESFOR ON DESFOR.CODIF= PROLIC.CODIF "
                       "WHERE (CADLIC.DTHOM IS NOT NULL)") +
        periodo(QStringLiteral("CADLIC.DTHOM"), SDtIni, SDtFim) + QStringLiteral(" ORDER BY PROLIC.NUMLIC, DESFOR.NOME, PROLIC.NOME, DESFOR.INSMF");
    // The kind of company is cast to a number here rather than in the query: one blank or
    // lettered kind would otherwise stop the whole run.
    EscreveArquivo(sql, [&] {
        const QString nome = Campo("NOME");
        const QString endereco = Campo("ENDER");
        // A blank type leaves the field empty silently; a lettered one is reported as field 5,
        // with the process and bidder name as the record id.
        const QString tipo = InteiroDoCadastro("TIPO_EMPRESA", 5, QStringLiteral("LICITAÇÃO: ") + Campo("NUMLIC") + QStringLiteral(" - LICITANTE: ") + nome,
                                               QStringLiteral("TIPO DA EMPRESA DO LICITANTE"), kSolucaoTipoEmpresa);
        QStringList f = PrefixoSemAno();
        // INSMF keeps only digits, so "12.345.678/0001-90" is written as "12345678000190".
        f << DataAAAAMMDD(CampoData("DATAE")) << CampoTexto(Campo("NUMLIC"), 15) << CampoTexto(tipo, 1)
          << CampoTexto(SoDigitos(Campo("INSMF")), 25) << CampoTexto(nome, 60) << CampoTexto(endereco, 255) << CampoTexto(Campo("TELEF"), 11)
          << CampoTexto(Campo("CEP"), 8) << CampoTexto(Campo("CEPCI"), 30) << CampoTexto(Campo("UF"), 2) << DataDOC;
        GravaCampos(f);
        ValidaTamanhoMinimo(7, QStringLiteral("NOME DO LICITANTE OU FORNECEDOR"), nome, QString());
        ValidaTamanhoMinimo(8, QStringLiteral("ENDEREÇO DO LICITANTE OU FORNECEDOR"), endereco, QString());
    });
}

// Exports the items of adjudicated processes homologated in the period.
void TDM_GerarArquivos::GeraArquivo506()
{
    // Layout 506 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("506"), QStringLiteral("TL.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("ITENS QUE COMPÕEM OS BENS E SERVIÇOS")))
        return;
    // Only items with SUBEM = 1 are taken. VALOR is computed in SQL and falls back to 0 when
    // quantity or unit price is null; 3 × 2.50 gives 7.50.
    const QString sql =
        QStringLiteral("SELECT CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM, CADEST.DISC1, "
                       "DESFOR.CODTIP AS TIPO_EMPRESA, CADEST.UNID1, CADPRO.QUAN1, CADPRO.VAUN1, "
                       "COALESCE((CADPRO.QUAN1 * CADPRO.VAUN1), 0) AS VALOR "
                       "FROM CADPRO "
                       "INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC "
                       "INNER JOIN CADEST ON CADPRO.CADPRO=CADEST.CADPRO "
                       "INNER JOIN DESFOR ON DESFOR.CODIF=CADPRO.CODIF "
                       "WHERE (CADLIC.DTADJ IS NOT NULL) AND (CADPRO.SUBEM = 1)") +
        periodo(QStringLiteral("CADLIC.DTHOM"), SDtIni, SDtFim) +
        QStringLiteral(" ORDER BY CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM, CADEST.DISC1, DESFOR.TIPO_EMPRESA, DESFOR.INSMF");
    EscreveArquivo(sql, [&] {
        const QString descricao = Campo("DISC1");
        // The supplier's CODTIP is read under the alias TIPO_EMPRESA and reported as field 11 when
        // it is not an integer.
        const QString tipo = InteiroDoCadastro("TIPO_EMPRESA", 11,
                                               QStringLiteral("LICITAÇÃO: ") + Campo("NUMLIC") + QStringLiteral(" - ITEM: ") + Campo("ITEM") +
                                                   QStringLiteral(" - FORNECEDOR: ") + Campo("INSMF"),
                                               QStringLiteral("TIPO DO FORNECEDOR VENCEDOR"),
                                               QStringLiteral("INFORME NO MODULO \"CONTAS\" > CADASTRO DE FORNECEDOR O TIPO DO FORNECEDOR COMO UM NÚMERO."));
        QStringList f = PrefixoSemAno();
        // ITEM goes out as read, without a width. The quantity keeps 2 decimals, the unit price 6
        // and the total 2.
        f << DataAAAAMMDD(CampoData("DATAE")) << CampoTexto(Campo("NUMLIC"), 15) << Campo("ITEM") << CampoTexto(descricao, 255)
          << CampoTexto(Campo("UNID1"), 10) << ValorComPonto(CampoValor("QUAN1"), 2) << ValorComPonto(CampoValor("VAUN1"), 6)
          << ValorComPonto(CampoValor("VALOR"), 2) << CampoTexto(tipo, 1) << CampoTexto(SoDigitos(Campo("INSMF")), 25)
          << DataDOC;
        GravaCampos(f);
        ValidaTamanhoMinimo(6, QStringLiteral("DESCRIÇÃO DO ITEM QUE COMPÕE O BEM OU SERVIÇO"), descricao, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 507: allocations used
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo507()
{
    // Layout 507 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("507"), QStringLiteral("DL.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("DOTAÇÕES UTILIZADAS PARA AQUISIÇÃO DE BENS E SERVIÇOS")))
        return;
    // The period here runs on DATAE, not on the homologation date. PROJATIV is split into its
    // first character (PROJTIP) and the next three. VATO1 is summed over the first fifteen
    // columns, so each allocation of a process appears once.
    const QString sql =
        QStringLiteral("SELECT DESDIS.ORGAO, DESDIS.UNIDADE, TABEMPRESA.EMPRESA, DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.PROGRAMA, "
                       "SUBSTRING(DESDIS.PROJATIV FROM 1 FOR 1) AS PROJTIP, SUBSTRING(DESDIS.PROJATIV FROM 2 FOR 3) AS PROJATIV, "
                       "DESDIS.ACAO, DESDIS.CATEC, CADPRO.NUMLIC, CADLIC.DATAE, CADPRO.FICHA, DESDIS.FONGRUPO AS GrupoFonte, "
                       "DESDIS.FONRO AS EspecFonte, SUM(CADPRO.VATO1) AS VALOR "
                       "FROM CADPRO "
                       "INNER JOIN CADLIC ON CADLIC.NUMLIC        = CADPRO.NUMLIC "
                       "INNER JOIN DESDIS ON DESDIS.FICHA         = CADPRO.FICHA "
                       "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA   = DESDIS.EMPRESA "
                       "INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = DESDIS.PROJATIV "
                       "WHERE CADLIC.DATAE >= ") +
        SDtIni + QStringLiteral(" AND CADLIC.DATAE <= ") + SDtFim +
        QStringLiteral(" AND TABEMPRESA.CODMUNTCE = :MUNICIPIO "
                       "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 ORDER BY 1, 2, 12, 11, 4, 5, 6, 7, 8, 9, 10, 15, 16");
    // The municipality is the code typed on the screen, compared as a number with the
    // entities' court code: bound, never pasted into the query.
    dm->cdsAux.Close();
    // The dataset is closed before its command text changes, and the municipality parameter is set
    // on it before EscreveArquivo runs.
    dm->cdsAux.SetCommandText(sql);
    // QString::toInt gives 0 for a blank or non-numeric code, which then matches only entities
    // whose court code is 0.
    dm->cdsAux.Params().ParamByName(QStringLiteral("MUNICIPIO")).setValue(_CodMunicipio.trimmed().toInt());
    EscreveArquivo(sql, [&] {
        // The source is split into its first character and the up to nine that follow, each
        // quoted, e.g. "1500000" gives "1" and "500000".
        const QString fonte = Campo("EspecFonte");
        QStringList f = PrefixoSemAno();
        // The exercise year is followed by "00". Subfunction, program, project and action are
        // zero-padded to 3, 4, 3 and 4, and CATEC keeps only digits, cut to 8.
        f << DataAAAAMMDD(CampoData("DATAE")) << CampoTexto(Campo("NUMLIC"), 15) << AnoExercicio + QStringLiteral("00")
          << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << Codigo2(Campo("FUNCAO")) << CodigoZeros(Campo("SUBFUNCAO"), 3)
          << CodigoZeros(Campo("PROGRAMA"), 4) << CampoTexto(Campo("PROJTIP"), 1) << CodigoZeros(Campo("PROJATIV"), 3)
          << CodigoZeros(Campo("ACAO"), 4) << CampoTexto(SoDigitos(Campo("CATEC")), 8) << EntreAspas(fonte.mid(0, 1))
          << EntreAspas(fonte.mid(1, 9)) << ValorComPonto(CampoValor("VALOR"), 2) << DataDOC;
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 511 and 513: contracts and contracted parties, one line per commitment of a contract
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo511()
{
    // Layout 511 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("511"), QStringLiteral("CO.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("CONTRATOS")))
        return;
    // Contracts published in the period for the entities in FiltroEntidades. Joining DESPES yields
    // one row per commitment, so a contract with three commitments gives three lines. CADOBRA is
    // optional, and its dates are blank when there is no work.
    const QString sql =
        QStringLiteral("SELECT CONTRATOS.CODIGO, CONTRATOS.DTASSI, CONTRATOS.TIPOCO, CONTRATOS.VIGENI, CONTRATOS.VIGENF, CONTRATOS.OBJETO, "
                       "CONTRATOS.VALCON, CONTRATOS.NUMOBRA, CADOBRA.DATAINI, CADOBRA.DATACON, DESDIS.CODLO "
                       "FROM CONTRATOS "
                       "INNER JOIN DESPES ON DESPES.CONTRATO = CONTRATOS.CODIGO "
                       "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                       "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONTRATOS.EMPRESA "
                       "LEFT JOIN CADOBRA ON CADOBRA.SEQUENCIAL = CONTRATOS.NUMOBRA "
                       "WHERE CONTRATOS.DTPUBL >= ") +
        SDtIni + QStringLiteral(" AND CONTRATOS.DTPUBL <= ") + SDtFim + QStringLiteral(" AND TABEMPRESA.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" ORDER BY CONTRATOS.CODIGO, DESDIS.CODLO");
    EscreveArquivo(sql, [&] {
        // The manager is reloaded on every row from that commitment's CODLO, so VarCPF can differ
        // between lines of the same contract.
        CarregaGestor(Campo("CODLO"));
        // The contract number keeps only digits and, like the signature date, is written twice.
        const QString numero = CampoTexto(SoDigitos(Campo("CODIGO")), 15);
        const QString assinatura = DataAAAAMMDD(CampoData("DTASSI"));
        const QString objeto = Campo("OBJETO");
        QStringList f = PrefixoSemAno();
        // TIPOCO "O1" becomes "E" and any other value "O". The "OR" and the later "O" are fixed
        // for every contract, and NUMOBRA is zero-padded to 4.
        f << cpf11(VarCPF) << numero << assinatura
          << CampoTexto(Campo("TIPOCO").trimmed() == u"O1" ? QStringLiteral("E") : QStringLiteral("O"), 1)
          << CampoTexto(QStringLiteral("OR"), 2) << numero << assinatura << DataAAAAMMDD(CampoData("VIGENI"))
          << DataAAAAMMDD(CampoData("VIGENF")) << CampoTexto(objeto, 255) << ValorComPonto(CampoValor("VALCON"), 2)
          << DataAAAAMMDD(CampoData("DATAINI")) << CampoTexto(QStringLiteral("O"), 1) << CodigoZeros(Campo("NUMOBRA"), 4)
          << DataAAAAMMDD(CampoData("DATACON")) << DataDOC;
        GravaCampos(f);
        ValidaTamanhoMinimo(12, QStringLiteral("DESCRIÇÃO DO OBJETO DO CONTRATO"), objeto, QString());
    });
}

// Exports the contracted party of each contract commitment, aligned line for line with 511.
void TDM_GerarArquivos::GeraArquivo513()
{
    // Layout 513 is skipped entirely when VerificaArquivo refuses it.
    if (!VerificaArquivo(QStringLiteral("513"), QStringLiteral("CT.LCO"), QStringLiteral("UG"), QStringLiteral("CA"),
                         QStringLiteral("PR"), QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"),
                         QStringLiteral("CONTRATADOS")))
        return;
    // Same contracts, joins and order as 511, so each 513 line pairs with the 511 line of the same
    // commitment.
    const QString sql =
        QStringLiteral("SELECT CONTRATOS.CODIGO, CONTRATOS.DTASSI, DESFOR.TIPO_EMPRESA, DESFOR.INSMF, "
                       "DESFOR.NOME, DESFOR.ENDER, DESFOR.TELEF, DESFOR.CEP, DESFOR.CEPCI, DESFOR.UF, DESDIS.CODLO "
                       "FROM CONTRATOS "
                       "INNER JOIN DESPES ON DESPES.CONTRATO= CONTRATOS.CODIGO "
                       "INNER JOIN DESDIS ON DESDIS.FICHA= DESPES.FICHA "
                       "INNER JOIN DESFOR ON DESFOR.CODIF= CONTRATOS.CODIF "
                       "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA= CONTRATOS.EMPRESA "
                       "WHERE CONTRATOS.DTPUBL >= ") +
        SDtIni + QStringLiteral(" AND CONTRATOS.DTPUBL <= ") + SDtFim + QStringLiteral(" AND TABEMPRESA.EMPRESA IN ") + FiltroEntidades() +
        QStringLiteral(" ORDER BY CONTRATOS.CODIGO, DESDIS.CODLO");
    EscreveArquivo(sql, [&] {
        // Reloads the manager per commitment, as 511 does, so the CPF matches the paired 511 line.
        CarregaGestor(Campo("CODLO"));
        const QString nome = Campo("NOME");
        const QString endereco = Campo("ENDER");
        // A lettered supplier type is reported as field 6, with the contract code and party name
        // as the record id.
        const QString tipo = InteiroDoCadastro("TIPO_EMPRESA", 6, QStringLiteral("CONTRATO: ") + Campo("CODIGO") + QStringLiteral(" - CONTRATADO: ") + nome,
                                               QStringLiteral("TIPO DA EMPRESA DO CONTRATADO"), kSolucaoTipoEmpresa);
        QStringList f = PrefixoSemAno();
        // SoDigitos on the type strips anything left that is not a digit before the one-wide
        // field.
        f << cpf11(VarCPF) << CampoTexto(SoDigitos(Campo("CODIGO")), 15) << DataAAAAMMDD(CampoData("DTASSI"))
          << CampoTexto(SoDigitos(tipo), 1) << CampoTexto(SoDigitos(Campo("INSMF")), 25) << CampoTexto(nome, 60)
          << CampoTexto(endereco, 255) << CampoTexto(Campo("TELEF"), 11) << CampoTexto(Campo("CEP"), 8) << CampoTexto(Campo("CEPCI"), 30)
          << CampoTexto(Campo("UF"), 2) << DataDOC;
        // Written before the name and address checks, which only report.
        GravaCampos(f);
        ValidaTamanhoMinimo(8, QStringLiteral("NOME DO CONTRATADO"), nome, QString());
        ValidaTamanhoMinimo(9, QStringLiteral("ENDEREÇO DO CONTRATADO"), endereco, QString());
    });
}
