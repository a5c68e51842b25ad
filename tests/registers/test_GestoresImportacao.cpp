// The managers import: the field splitter, a file in the layout of "GE.BAS" written from the
// demo municipality's managers, and files with a line that cannot be stored.
#include "ApoioRegistros.h"

#include "Abort.h"
#include "Cp1252.h"
#include "funcoes.h"
#include "uDM_Gestores.h"

#include <QFile>

#include <map>

namespace {

// --- Splitter ----------------------------------------------------------------------------

TEST(SeparaCamposImportacao, FieldsAsTheFileReaderCutsThem)
{
    // Each case pairs a raw line with the exact list the splitter must return. The empty line and
    // the all-blank line must give an empty list, not a list holding one empty field.
    struct Caso {
        const char *linha;
        QStringList campos;
    };
    // Quoted fields keep commas and blanks, and a doubled quote inside quotes becomes a single
    // quote. A quote that ends a field mid-word starts a new field. A quote inside an unquoted
    // field stays as a character. An unclosed quote swallows the rest of the line into one field.
    const Caso casos[] = {
        {R"("101","123",202600,1)", {"101", "123", "202600", "1"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {",", {"", ""}},
        {R"("","")", {"", ""}},
        {R"("a ""b"" c",d)", {R"(a "b" c)", "d"}},
        {R"("a,b",c)", {"a,b", "c"}},
        // Unquoted, blanks end a field: a name's words become fields of their own.
        {"JOSE DA SILVA,x", {"JOSE", "DA", "SILVA", "x"}},
        {R"("JOSE DA SILVA",x)", {"JOSE DA SILVA", "x"}},
        {"  a , b  ", {"a", "b"}},
        {"a\tb", {"a", "b"}},
        {R"("ab"cd,e)", {"ab", "cd", "e"}},
        {R"(ab"c,d)", {"ab\"c", "d"}},
        {R"("sem fim,x)", {"sem fim,x"}},
        {"", {}},
        {"   ", {}},
    };
    // The raw line goes into the failure output so that a failing case names itself.
    for (const Caso &c : casos)
        EXPECT_EQ(SeparaCamposImportacao(QString::fromUtf8(c.linha)), c.campos) << c.linha;
}

// --- Import ------------------------------------------------------------------------------

// A manager as layout 101 writes it, with what the import must make of it.
struct GestorDoArquivo {
    // linha is the comma-joined line as written to the file. Each other string is that field with
    // its enclosing quotes removed and blanks trimmed, which is the value the import is expected
    // to store.
    QString linha;
    QString cpf, ingresso, vinculo, nomeacao, nome, cargo, tipo;
    // Taken straight from the database's DT_INICIO and compared with the stored date.
    QDate inicio;
    // Built in GestoresDemo: poder gets the file's field 5 and orgao its field 6. UnidadeEsperada
    // compares them with the power's and the organ's CODTCE.
    QVariant ug, poder, orgao;  // the court codes as numbers
};

// Each test starts from the base fixture's database and gets a directory of its own for the files
// it imports.
class GestoresImportacao : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        // A new QTemporaryDir for each test, so files written by one test are not seen by the
        // next.
        pasta_ = std::make_unique<QTemporaryDir>();
    }

    // Every demo manager of a unit with allotments, in the order and form of layout 101
    // (the month's filter left out, so that the file holds them all).
    std::vector<GestorDoArquivo> GestoresDemo()
    {
        // A connection of its own. The statement lives in the inner block so that it is destroyed
        // before the connection is closed below.
        auto conexao = base_->novaConexao();
        std::vector<GestorDoArquivo> out;
        {
            // The DESDIS join keeps only units with an allotment row whose EXTRA is 'N'. DISTINCT
            // collapses repeated allotments of one unit to one row per manager. ORDER BY 3 sorts
            // by the UG column, so the file's line order, and with it the codes the import gives,
            // follows that column.
            fb::Statement st(*conexao, QStringLiteral(
                                           "SELECT DISTINCT T.ORGAO, T.UNIDADE, T.CODTCE AS UG, G.CPF, G.INGRESSO, G.VINCULO, G.NUMEXP, "
                                           "G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO, "
                                           "EXTRACT(YEAR FROM G.DT_INICIO) AS ANO, EXTRACT(MONTH FROM G.DT_INICIO) AS MES "
                                           "FROM TABUNIDADE T "
                                           "JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE "
                                           "JOIN PRALM_GEST G ON G.CODLO = T.CODLO "
                                           "WHERE (D.EXTRA = 'N') ORDER BY 3"));
            st.execute();
            // Drops a CampoTexto field's first and last characters, its enclosing quotes, and
            // trims what is left.
            auto sem = [](const QString &campoTexto) { return campoTexto.mid(1, campoTexto.size() - 2).trimmed(); };
            // Two-character quoted code through TextoLimpoZeros with width 2, used for organ, unit
            // and cargo.
            auto cod2 = [](const QString &v) { return CampoTexto(TextoLimpoZeros(2, v), 2); };
            while (st.next()) {
                const QString ug = st.asString(QStringLiteral("UG")).trimmed();
                const QString orgao = st.asString(QStringLiteral("ORGAO")).trimmed();
                const QString unidade = st.asString(QStringLiteral("UNIDADE")).trimmed();
                const QString numexp = st.asString(QStringLiteral("NUMEXP"));
                const QString nome = st.asString(QStringLiteral("NOME"));
                const QDate inicio = st.asDate(QStringLiteral("DT_INICIO"));
                // Only a trimmed "1" is kept. Any other TIPO, blank or null included, is written
                // as "0", so the file holds both values.
                const QString tipo = st.asString(QStringLiteral("TIPO")).trimmed() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
                // Sixteen fields in layout order. The indexes used below count from zero, one less
                // than the field numbers in the import's messages: f[6] is field 7 (CPF), f[12] is
                // field 13 (name). The UG, the dates and the year-month go in unquoted.
                const QStringList f{CampoTexto(QStringLiteral("101"), 3),
                                    CampoTexto(QString::number(demo::CodigoMunicipioTce()), 3),
                                    QStringLiteral("202600"),
                                    QString::number(ug.toLongLong()),
                                    cod2(orgao),
                                    cod2(unidade),
                                    CampoTexto(SoDigitos(st.asString(QStringLiteral("CPF"))), 11),
                                    CampoTexto(st.asString(QStringLiteral("INGRESSO")), 1),
                                    CampoTexto(st.asString(QStringLiteral("VINCULO")), 1),
                                    CampoTexto(numexp, 10),
                                    DataAAAAMMDD(inicio),
                                    st.asString(QStringLiteral("ANO")) + TextoLimpoZeros(2, st.asString(QStringLiteral("MES"))),
                                    CampoTexto(nome, 40),
                                    DataAAAAMMDD(st.asDate(QStringLiteral("DT_FIM"))),
                                    cod2(st.asString(QStringLiteral("CARGO"))),
                                    tipo};
                GestorDoArquivo g;
                // Joined with bare commas; the quoting comes from the individual CampoTexto
                // fields.
                g.linha = f.join(QLatin1Char(','));
                g.cpf = sem(f[6]);
                g.ingresso = sem(f[7]);
                g.vinculo = sem(f[8]);
                g.nomeacao = sem(f[9]);
                g.nome = sem(f[12]);
                g.cargo = sem(f[14]);
                g.tipo = tipo;
                g.inicio = inicio;
                // Kept as numbers so that they bind to the CAST(... AS INTEGER) comparisons in
                // UnidadeEsperada.
                g.ug = ug.toLongLong();
                g.poder = orgao.toLongLong();
                g.orgao = unidade.toLongLong();
                out.push_back(g);
            }
        }
        conexao->close();
        return out;
    }

    // The unit whose court codes (of the unit, of its power and of its organ) are those
    // numbers, as the database holds them; null when none.
    QVariant UnidadeEsperada(const GestorDoArquivo &g)
    {
        // Each CODTCE is cast to integer before comparing, so a code stored as '007' matches the
        // number 7 taken from the file.
        return Consulta(QStringLiteral("SELECT U.CODLO FROM TABUNIDADE U "
                                       "JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO "
                                       "JOIN TABPODER P ON P.PODER = U.PODER "
                                       "WHERE CAST(U.CODTCE AS INTEGER) = ? AND CAST(P.CODTCE AS INTEGER) = ? "
                                       "AND CAST(O.CODTCE AS INTEGER) = ?"),
                        {g.ug, g.poder, g.orgao});
    }

    // A file of those lines, each ended by CR LF as the generator writes them.
    QString Arquivo(const QStringList &linhas, const QString &nome = QStringLiteral("GE.BAS"))
    {
        // QIODevice::WriteOnly truncates, so a test can write GE.BAS again for each case and only
        // the newest lines are imported.
        const QString caminho = pasta_->filePath(nome);
        QFile f(caminho);
        // EXPECT rather than ASSERT because this helper returns a value. A failed open is reported
        // and the path is returned anyway.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &l : linhas)
            f.write(cp1252::encode(l + QStringLiteral("\r\n")));
        f.close();
        return caminho;
    }

    // Plain count through the fixture's query helper, independent of the data module under test.
    long long Gestores() { return Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_GEST")); }
    void EsvaziaGestores() { Executa(QStringLiteral("DELETE FROM PRALM_GEST")); }

    // The whole text of the box a failed import shows: a fixed heading, the detail, then the
    // statement that nothing was stored, separated by double CRs.
    static QString Falha(const QString &detalhe)
    {
        return QStringLiteral("Erro ao importar arquivo.\r\r") + detalhe + QStringLiteral("\r\rNenhum gestor foi gravado.");
    }

    std::unique_ptr<QTemporaryDir> pasta_;
};

// Null becomes an empty QString and anything else is trimmed. A padded column thus equals its
// expected text, and a null column equals an empty expectation.
QString Valor(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

TEST_F(GestoresImportacao, AFileOfLayout101IsImportedWholeWithTheMappingItsFieldsGet)
{
    const std::vector<GestorDoArquivo> arquivo = GestoresDemo();
    // Several lines are needed so that the counts below can find both matched and unmatched units
    // and both TIPO values.
    ASSERT_GE(arquivo.size(), 5u);
    QStringList linhas;
    for (const GestorDoArquivo &g : arquivo)
        linhas << g.linha;
    const QString caminho = Arquivo(linhas);

    // The table still holds the demo managers, whose codes are the file's line numbers:
    // nothing is stored, and the message says which line and why.
    TDM_Gestores m;
    const long long antes = Gestores();
    EXPECT_THROW(m._Importar(caminho), EAbort);
    // Only the first refused line is named and the rest are counted. With 8 lines in the file, the
    // text says 7 other lines were refused as well.
    EXPECT_EQ(Caixas(), QStringList{Falha(QStringLiteral("Linha 1: o código 1 já está cadastrado.\rOutras %1 linhas também foram "
                                                         "recusadas.")
                                              .arg(arquivo.size() - 1))});
    EXPECT_EQ(Gestores(), antes);
    // No pending inserts are left in the client dataset after the failure.
    EXPECT_EQ(m.cdsGestor.ChangeCount(), 0);
    EXPECT_TRUE(TransacaoFechada());

    // Into an empty table every line is stored.
    EsvaziaGestores();
    caixas.limpa();
    // Same file, now with no clashing codes: no exception is expected.
    m._Importar(caminho);
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("O Arquivo foi Importado com Sucesso!")});
    EXPECT_TRUE(TransacaoFechada());
    ASSERT_EQ(Gestores(), (long long)arquivo.size());
    EXPECT_EQ(m.cdsLista.RecordCount(), int(arquivo.size()));  // the list was reopened

    int comUnidade = 0, semUnidade = 0, tipoZero = 0;
    auto conexao = base_->novaConexao();
    {
        // One statement is reused for every line and closed at the end of each pass before its
        // parameter is set again.
        fb::Statement st(*conexao, QStringLiteral("SELECT * FROM PRALM_GEST WHERE CODIGO = ?"));
        for (size_t i = 0; i < arquivo.size(); ++i) {
            const GestorDoArquivo &g = arquivo[i];
            SCOPED_TRACE(g.linha.toStdString());
            st.setParam(0, int(i + 1));  // the line number is the code
            st.execute();
            ASSERT_TRUE(st.next());
            EXPECT_EQ(Valor(st.value(QStringLiteral("CPF"))), g.cpf);
            EXPECT_EQ(Valor(st.value(QStringLiteral("INGRESSO"))), g.ingresso);
            EXPECT_EQ(Valor(st.value(QStringLiteral("VINCULO"))), g.vinculo);
            // Field 10 is the official act's number: it lands in NOMEACAO, NUMEXP stays empty.
            EXPECT_EQ(Valor(st.value(QStringLiteral("NOMEACAO"))), g.nomeacao);
            EXPECT_EQ(Valor(st.value(QStringLiteral("NUMEXP"))), QString());
            EXPECT_EQ(st.asDate(QStringLiteral("DT_INICIO")), g.inicio);
            EXPECT_TRUE(st.isNull(QStringLiteral("DT_FIM")));  // field 14 is not read
            EXPECT_EQ(Valor(st.value(QStringLiteral("NOME"))), g.nome);
            EXPECT_EQ(Valor(st.value(QStringLiteral("CARGO"))), g.cargo);
            // Field 16 is "1" for an expense authoriser, "0" for the other roles.
            EXPECT_EQ(Valor(st.value(QStringLiteral("TIPO"))), g.tipo);
            // The expected unit is computed from the database's own codes, so the check holds
            // whichever demo rows exist.
            const QVariant unidade = UnidadeEsperada(g);
            EXPECT_EQ(Valor(st.value(QStringLiteral("CODLO"))), Valor(unidade));
            (unidade.isNull() ? semUnidade : comUnidade)++;
            tipoZero += g.tipo == u"0";
            st.close();
        }
    }
    conexao->close();
    // Both outcomes must occur, or the loop would not have exercised the empty-unit mapping or the
    // TIPO fallback.
    EXPECT_GT(comUnidade, 0);
    EXPECT_GT(semUnidade, 0);  // codes matching no unit import with an empty unit
    EXPECT_GT(tipoZero, 0);

    // The same file again: every code is taken now.
    caixas.limpa();
    // Only the start of the message is checked; the count of other refused lines was already
    // checked in the first attempt.
    EXPECT_THROW(m._Importar(caminho), EAbort);
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().startsWith(QStringLiteral("Erro ao importar arquivo.\r\rLinha 1: o código 1 já está cadastrado.")));
    // The count is unchanged, so the refused second import stored none of its lines.
    EXPECT_EQ(Gestores(), (long long)arquivo.size());
}

TEST_F(GestoresImportacao, CodesAreComparedAsNumbersAndShortDatesAreLeftEmpty)
{
    // A unit whose court code is stored with leading zeros.
    const QString codlo = Consulta(QStringLiteral("SELECT FIRST 1 U.CODLO FROM TABUNIDADE U ORDER BY U.CODLO")).toString();
    // The unit's court code is rewritten with leading zeros, while the file carries it as 7.
    Executa(QStringLiteral("UPDATE TABUNIDADE SET CODTCE = '007' WHERE CODLO = ?"), {codlo});
    // The power's and organ's codes are read back exactly as stored and written into the lines in
    // that form.
    const QString poder = Consulta(QStringLiteral("SELECT P.CODTCE FROM TABUNIDADE U JOIN TABPODER P ON P.PODER = U.PODER "
                                                  "WHERE U.CODLO = ?"), {codlo}).toString();
    const QString orgao = Consulta(QStringLiteral("SELECT O.CODTCE FROM TABUNIDADE U JOIN TABORGAO O ON O.PODER = U.PODER "
                                                  "AND O.ORGAO = U.ORGAO WHERE U.CODLO = ?"), {codlo}).toString();
    // The table is emptied so that the three lines get codes 1 to 3.
    EsvaziaGestores();
    auto linha = [](const QString &ug, const QString &p, const QString &o, const QString &data, const QString &nome) {
        // %4 is the start date (field 11) and %5 the name (field 13). The end date (field 14) is a
        // bare 0.
        return QStringLiteral(R"("101","123",202600,%1,"%2","%3","12345678909","C","J","12/2026",%4,202603,%5,0,"03",1)")
            .arg(ug, p, o, data, nome);
    };
    const QString caminho = Arquivo({linha(QStringLiteral("7"), poder, orgao, QStringLiteral("20260301"), QStringLiteral("\"ANA D'AVILA\"")),
                                     linha(QStringLiteral("9999"), poder, orgao, QStringLiteral("202603"), QStringLiteral("BIA")),
                                     linha(QStringLiteral("7"), poder, orgao, QStringLiteral("2026-03-01"), QStringLiteral("CIA")),
                                     QString(), QStringLiteral("   ")},  // blank lines at the end are no records
                                    QStringLiteral("GE0326.BAS"));
    TDM_Gestores m;
    m._Importar(caminho);
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("O Arquivo foi Importado com Sucesso!")});
    // Five lines are written, but the two blank ones at the end produce no record.
    ASSERT_EQ(Gestores(), 3);
    struct Esperado {
        int codigo;
        QString codlo;
        QDate inicio;
        QString nome;
    };
    // Codes follow line order. The apostrophe survives into NOME, and the two dates that are not
    // eight digits are stored as null.
    const Esperado esperados[] = {{1, codlo, QDate(2026, 3, 1), QStringLiteral("ANA D'AVILA")},
                                  {2, QString(), QDate(), QStringLiteral("BIA")},
                                  {3, codlo, QDate(), QStringLiteral("CIA")}};
    for (const Esperado &e : esperados) {
        EXPECT_EQ(Valor(Consulta(QStringLiteral("SELECT CODLO FROM PRALM_GEST WHERE CODIGO = ?"), {e.codigo})), e.codlo) << e.codigo;
        EXPECT_EQ(Consulta(QStringLiteral("SELECT DT_INICIO FROM PRALM_GEST WHERE CODIGO = ?"), {e.codigo}).toDate(), e.inicio) << e.codigo;
        EXPECT_EQ(Valor(Consulta(QStringLiteral("SELECT NOME FROM PRALM_GEST WHERE CODIGO = ?"), {e.codigo})), e.nome) << e.codigo;
    }
}

TEST_F(GestoresImportacao, ALineThatCannotBeStoredStoresNothingAndIsNamed)
{
    // A valid sixteen-field line; each case replaces one of its fields or the whole second line.
    const QString boa = QStringLiteral(R"("101","123",202600,1,"01","01","12345678909","C","J","12/2026",20260301,202603,"ANA",0,"03",1)");
    // Replaces field campo, counted from 1, and rejoins. Splitting removes quotes, so the rejoined
    // fields are unquoted; a name with blanks would split, which is why the replacement names come
    // with their own quotes.
    auto com = [&](int campo, const QString &valor) {
        QStringList f = SeparaCamposImportacao(boa);
        f[campo - 1] = valor;
        return f.join(QLatin1Char(','));
    };
    struct Caso {
        QString linha2;
        QString detalhe;
    };
    // In the long-name case only the first 60 of the 3000 characters are quoted, then "..." and
    // the length. An empty line counts 0 fields here, while blank lines at the end of a file are
    // skipped, as the previous test shows.
    const Caso casos[] = {
        {QStringLiteral(R"("101","123",202600,1,"01","01")"), QStringLiteral("Linha 2: a linha tem 6 campos e são esperados 16.")},
        {com(11, QStringLiteral("20260230")),
         QStringLiteral("Linha 2: a data de início \"20260230\" (campo 11) não é uma data válida.")},
        {com(11, QStringLiteral("2026AB01")),
         QStringLiteral("Linha 2: a data de início \"2026AB01\" (campo 11) não é uma data válida.")},
        {com(4, QString()), QStringLiteral("Linha 2: o código da unidade gestora (campo 4) não é um número: \"\".")},
        {com(6, QStringLiteral("\"1' OR '1'='1\"")),
         QStringLiteral("Linha 2: o código da unidade orçamentária (campo 6) não é um número: \"1' OR '1'='1\".")},
        // A text longer than its column is refused, never cut.
        {com(7, QStringLiteral("1234567890123456789012345")),
         QStringLiteral("Linha 2: o campo CPF (campo 7) tem 25 caracteres e o limite é 18: \"1234567890123456789012345\".")},
        {com(13, QStringLiteral("\"%1\"").arg(QString(41, u'N'))),
         QStringLiteral("Linha 2: o campo NOME (campo 13) tem 41 caracteres e o limite é 40: \"%1\".").arg(QString(41, u'N'))},
        {com(15, QStringLiteral("12345")), QStringLiteral("Linha 2: o campo CARGO (campo 15) tem 5 caracteres e o limite é 2: \"12345\".")},
        // A long one is quoted cut, its length said.
        {com(13, QStringLiteral("\"%1\"").arg(QString(3000, u'N'))),
         QStringLiteral("Linha 2: o campo NOME (campo 13) tem 3000 caracteres e o limite é 40: \"%1...\" (3000 caracteres).").arg(QString(60, u'N'))},
        {com(8, QStringLiteral("CC")), QStringLiteral("Linha 2: o campo INGRESSO (campo 8) tem 2 caracteres e o limite é 1: \"CC\".")},
        // An empty line inside the file is a line like any other.
        {QString(), QStringLiteral("Linha 2: a linha tem 0 campos e são esperados 16.")},
        // A code the table already holds fails when the records are stored.
        {boa, QStringLiteral("Linha 2: o código 2 já está cadastrado.")},
    };
    EsvaziaGestores();
    // Code 2 is taken by a row inserted directly, so the last case only fails when records are
    // stored. This row is the 1 counted after each case.
    Executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (2, 'JA EXISTE')"));
    TDM_Gestores m;
    // One data module serves every case, so each failure is also shown to leave it browsing with
    // no pending changes for the next import.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.detalhe.toStdString());
        caixas.limpa();
        const QString caminho = Arquivo({boa, c.linha2, boa});
        EXPECT_THROW(m._Importar(caminho), EAbort);
        EXPECT_EQ(Caixas(), QStringList{Falha(c.detalhe)});
        EXPECT_EQ(Gestores(), 1);
        EXPECT_EQ(m.cdsGestor.ChangeCount(), 0);
        EXPECT_EQ(m.cdsGestor.State(), DataSetState::Browse);
        EXPECT_TRUE(TransacaoFechada());
    }

    // Texts that fill their columns exactly are stored whole.
    caixas.limpa();
    EsvaziaGestores();
    QStringList cheia = SeparaCamposImportacao(boa);
    // Index 6 is field 7 (CPF) with its limit of 18, and index 12 is field 13 (name) with its
    // limit of 40.
    cheia[6] = QString(18, u'9');
    cheia[12] = QString(40, u'A');
    // The table was emptied, so this single line gets code 1.
    m._Importar(Arquivo({cheia.join(QLatin1Char(','))}));
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("O Arquivo foi Importado com Sucesso!")});
    EXPECT_EQ(Valor(Consulta(QStringLiteral("SELECT CPF FROM PRALM_GEST WHERE CODIGO = 1"))), QString(18, u'9'));
    EXPECT_EQ(Valor(Consulta(QStringLiteral("SELECT NOME FROM PRALM_GEST WHERE CODIGO = 1"))), QString(40, u'A'));

    // No file, or no name: nothing at all.
    caixas.limpa();
    // A blank path and a missing file both return with no box and no exception.
    m._Importar(QStringLiteral("   "));
    m._Importar(pasta_->filePath(QStringLiteral("GE_NAO_EXISTE.BAS")));
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(GestoresImportacao, AFileThatIsNotWindows1252TextIsRefused)
{
    // linha1 holds the first twelve fields followed by a comma. Each case adds a name as field 13,
    // and resto supplies the last three fields.
    const QByteArray linha1 = R"("101","123",202600,1,"01","01","12345678909","C","J","12/2026",20260301,202603,)";
    const QByteArray resto = R"(,0,"03",1)";
    struct Caso {
        const char *arquivo;
        QByteArray bytes;
        QString detalhe;  // empty: imported
        QString nome;     // the name stored then
    };
    // The single message for a file judged to be UTF-8, whatever line its first non-ASCII byte is
    // on.
    const QString utf8 = QStringLiteral("O arquivo está gravado em UTF-8 e a importação lê texto Windows-1252 (ANSI). "
                                        "Grave-o como ANSI e importe de novo.");
    // The first two files are read as Windows-1252 and store the name shown. The UTF-8 files, with
    // or without a byte-order mark, get the UTF-8 message. A byte with no Windows-1252 character
    // gets a message naming its line and value.
    const Caso casos[] = {
        {"Windows-1252", linha1 + "\"S\xC3O JO\xC3O\"" + resto + "\r\n", QString(), QStringLiteral("SÃO JOÃO")},
        {"ASCII only", linha1 + "\"SAO JOAO\"" + resto + "\r\n", QString(), QStringLiteral("SAO JOAO")},
        {"UTF-8", linha1 + "\"S\xC3\x83O JO\xC3\x83O\"" + resto + "\r\n", utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + linha1 + "\"JOAO\"" + resto + "\r\n", utf8},
        // "Á" in UTF-8 is C3 81: the whole file decides, not its first odd byte.
        {"UTF-8 with a byte the code page leaves undefined", linha1 + "\"\xC3\x81LVARO\"" + resto + "\r\n", utf8, {}},
        {"undefined byte", linha1 + "\"JOAO\"" + resto + "\r\n" + linha1 + "\"JO\x8DO\"" + resto + "\r\n",
         QStringLiteral("Linha 2: o arquivo não é texto Windows-1252 (ANSI): o byte 0x8D não é um caractere.")},
    };
    TDM_Gestores m;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        EsvaziaGestores();
        caixas.limpa();
        // The bytes are written raw, not through Arquivo, so the encoding under test reaches the
        // file unchanged.
        const QString caminho = pasta_->filePath(QStringLiteral("GE.BAS"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // An empty detail marks a case whose import must succeed.
        if (c.detalhe.isEmpty()) {
            m._Importar(caminho);
            EXPECT_EQ(Caixas(), QStringList{QStringLiteral("O Arquivo foi Importado com Sucesso!")});
            EXPECT_EQ(Valor(Consulta(QStringLiteral("SELECT NOME FROM PRALM_GEST"))), c.nome);
        } else {
            EXPECT_THROW(m._Importar(caminho), EAbort);
            EXPECT_EQ(Caixas(), QStringList{Falha(c.detalhe)});
            // After any refusal the emptied table must still be empty.
            EXPECT_EQ(Gestores(), 0);
            EXPECT_TRUE(TransacaoFechada());
        }
    }
}

}  // namespace
