// The works register on the demo municipality's database: typing a work in, changing and
// deleting it, a save the database refuses, the search and the organ's court code typed or
// looked up.
#include "ApoioRegistros.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "KelvroDBGrid.h"
#include "LocalizaUnidadeOrcamentaria.h"
#include "UCadObras.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class CadObras : public BaseRegistros {
protected:
    QString Coluna(int codigo, const QString &coluna)
    {
        const QVariant v = Consulta(QStringLiteral("SELECT %1 FROM PRALM_OBRA WHERE CODIGO_OBR = ?").arg(coluna), {codigo});
        return v.isNull() ? QString() : v.toString().trimmed();
    }
    long long Total() { return Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_OBRA")); }
    // The list's row of a code, made current.
    static bool Escolhe(TFrmCadObras &f, int codigo)
    {
        return f.cdsVIS.Locate(QStringLiteral("CODIGO_OBR"), codigo);
    }
};

TEST_F(CadObras, AWorkIsTypedInChangedAndDeletedWithEveryOtherColumnKept)
{
    TFrmCadObras f;
    MostraAtiva(f);
    const long long antes = Total();
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes));
    EXPECT_FALSE(f.DbEdCodigo->isEnabled());  // browse mode
    EXPECT_FALSE(f.DbEdValor->ShowButton());  // the value has no calculator button
    // "Alterar" does nothing before a work is chosen or inserted.
    f.BitAlterarClick();
    EXPECT_FALSE(f.DbEdCodigo->isEnabled());

    f.BitInserirClick();
    EXPECT_EQ(f.PagMan->currentIndex(), 0);
    EXPECT_EQ(f.focusWidget(), f.DbEdCodigo);
    EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger(), 0);
    EXPECT_EQ(f.RgTipo->ItemIndex(), 0);  // a public work, and nothing else here
    EXPECT_FALSE(f.RgTipo->Botao(1)->isEnabled());
    Escreve(f.DbEdRegistro, QStringLiteral("ART 77"));
    Escreve(f.MmDescricao, QStringLiteral("Construção da praça d'água"));
    Escreve(f.DbEdValor, QStringLiteral("1234,56"));
    Escreve(f.DbEdNomeEngenheiro, QStringLiteral("CARLOS"));
    f.DbEdUF->setFocus();
    f.BitOkClick();

    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Total(), antes + 1);
    // The save gave the work a code of its own; the screen shows the work as stored.
    const int codigo = int(Conta(QStringLiteral("SELECT CODIGO_OBR FROM PRALM_OBRA WHERE REGISTRO_OBR = 'ART 77'")));
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger(), codigo);
    EXPECT_EQ(Coluna(codigo, QStringLiteral("TIPO_OBR")), QStringLiteral("O"));
    EXPECT_EQ(Coluna(codigo, QStringLiteral("DESCRICAO_OBR")), QStringLiteral("Construção da praça d'água"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT CAST(VALOR_OBR * 100 AS INTEGER) FROM PRALM_OBRA WHERE CODIGO_OBR = ?"), {codigo}), 123456);
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes + 1));

    // A demo work chosen from the list and changed keeps the columns the screen does not show.
    Executa(QStringLiteral("UPDATE PRALM_OBRA SET SITUACAO_OBR = 'ANDAMENTO', FONTE_OBR = '001' WHERE CODIGO_OBR = 1"));
    f.Pesquisar(QString(), 1);
    ASSERT_TRUE(Escolhe(f, 1));
    f.GradeDuploClique();
    EXPECT_EQ(f.PagMan->currentIndex(), 0);
    f.BitAlterarClick();
    EXPECT_EQ(f.focusWidget(), f.DbEdCodigo);
    Escreve(f.DbEdNomeEngenheiro, QStringLiteral("ENG. NOVO"));
    f.DbEdUF->setFocus();
    f.BitOkClick();
    EXPECT_EQ(Coluna(1, QStringLiteral("NOME_ENGENHEIRO_OBR")), QStringLiteral("ENG. NOVO"));
    EXPECT_EQ(Coluna(1, QStringLiteral("SITUACAO_OBR")), QStringLiteral("ANDAMENTO"));
    EXPECT_EQ(Coluna(1, QStringLiteral("FONTE_OBR")), QStringLiteral("001"));
    EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger(), 1);

    // Deleting the new work saves at once, without a question.
    ASSERT_TRUE(Escolhe(f, codigo));
    f.GradeDuploClique();
    f.BitExcluirClick();
    EXPECT_EQ(Total(), antes);
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
}

// The firm's CNPJ and the engineer's CPF as a user types or pastes them, with their dots,
// slash and dash: the whole number is stored, its digits only.
TEST_F(CadObras, TheCnpjAndCpfTypedWithTheirPunctuationAreStoredWhole)
{
    TFrmCadObras f;
    MostraAtiva(f);
    f.BitInserirClick();
    Escreve(f.DbEdRegistro, QStringLiteral("ART 88"));
    f.PgDados->setCurrentIndex(1);
    f.DbEdCNPJ->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12.345.678/0001-95"));
    f.DbEdCNPJ->paste();
    Escreve(f.DbEdCPFEngenheiro, QStringLiteral("123.456.789-09"));
    f.DbEdUF->setFocus();
    f.BitOkClick();

    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
    const int codigo = int(Conta(QStringLiteral("SELECT CODIGO_OBR FROM PRALM_OBRA WHERE REGISTRO_OBR = 'ART 88'")));
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(Coluna(codigo, QStringLiteral("CNPJ_EMP_ENGENHEIRO_OBR")), QStringLiteral("12345678000195"));
    EXPECT_EQ(Coluna(codigo, QStringLiteral("CPF_ENGENHEIRO_OBR")), QStringLiteral("12345678909"));
}

TEST_F(CadObras, ARefusedSaveShowsTheReasonRollsBackAndKeepsTheWork)
{
    const QString descricao = Coluna(1, QStringLiteral("DESCRICAO_OBR"));
    TFrmCadObras f;
    MostraAtiva(f);
    const long long antes = Total();
    f.BitInserirClick();
    Escreve(f.DbEdCodigo, QStringLiteral("1"));  // the code of a demo work
    Escreve(f.MmDescricao, QStringLiteral("Outra obra"));
    f.DbEdUF->setFocus();
    f.BitOkClick();

    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Já existe um registro com o código 1."))) << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Total(), antes);
    EXPECT_EQ(Coluna(1, QStringLiteral("DESCRICAO_OBR")), descricao);
    EXPECT_EQ(f.cdsObras.ChangeCount(), 1);  // waiting for a correction
    // Corrected, the same work is stored.
    f.BitAlterarClick();
    Escreve(f.DbEdCodigo, QStringLiteral("500"));
    f.DbEdUF->setFocus();
    f.BitOkClick();
    EXPECT_EQ(Caixas().size(), 1);
    EXPECT_EQ(Coluna(500, QStringLiteral("DESCRICAO_OBR")), QStringLiteral("Outra obra"));
}

TEST_F(CadObras, DeleteActsOnTheWorkClickedInTheList)
{
    TFrmCadObras f;
    MostraAtiva(f);
    ASSERT_GE(f.cdsVIS.RecordCount(), 2);
    const long long antes = Total();
    // A work opened from the list, then another clicked once back on the list.
    f.PagMan->setCurrentIndex(1);
    f.cdsVIS.First();
    const int aberta = f.cdsVIS.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger();
    f.GradeDuploClique();
    f.PagMan->setCurrentIndex(1);
    const QModelIndex celula = f.SIPDBGrid1->model()->index(1, 0);
    f.SIPDBGrid1->setCurrentIndex(celula);
    emit f.SIPDBGrid1->clicked(celula);
    const int clicada = f.cdsVIS.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger();
    ASSERT_NE(clicada, aberta);
    f.BitExcluirClick();

    EXPECT_EQ(Total(), antes - 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_OBRA WHERE CODIGO_OBR = ?"), {clicada}), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_OBRA WHERE CODIGO_OBR = ?"), {aberta}), 1);
    EXPECT_TRUE(Caixas().isEmpty());
}

// The database has no generator or trigger for the code: two works typed in a row, both left
// at code 0, take the next two codes after the greatest, past the gap a deleted work left.
TEST_F(CadObras, TwoWorksTypedInARowGetTheNextTwoCodes)
{
    Executa(QStringLiteral("DELETE FROM PRALM_OBRA WHERE CODIGO_OBR = (SELECT MIN(CODIGO_OBR) FROM PRALM_OBRA)"));
    ASSERT_LT(Total(), Conta(QStringLiteral("SELECT MAX(CODIGO_OBR) FROM PRALM_OBRA")));
    TFrmCadObras f;
    MostraAtiva(f);
    const int maior = int(Conta(QStringLiteral("SELECT MAX(CODIGO_OBR) FROM PRALM_OBRA")));
    for (const char *descricao : {"Primeira obra", "Segunda obra"}) {
        f.BitInserirClick();
        EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger(), 0);
        Escreve(f.MmDescricao, QString::fromUtf8(descricao));
        f.DbEdUF->setFocus();
        f.BitOkClick();
        EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(TransacaoFechada());
    }
    EXPECT_EQ(Coluna(maior + 1, QStringLiteral("DESCRICAO_OBR")), QStringLiteral("Primeira obra"));
    EXPECT_EQ(Coluna(maior + 2, QStringLiteral("DESCRICAO_OBR")), QStringLiteral("Segunda obra"));
    EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger(), maior + 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_OBRA WHERE CODIGO_OBR = 0")), 0);
}

TEST_F(CadObras, TheDescriptionTakesNoMoreThanItsColumnHolds)
{
    TFrmCadObras f;
    MostraAtiva(f);
    f.BitInserirClick();
    f.MmDescricao->setFocus();
    Digita(f.MmDescricao, QString(520, QLatin1Char('x')));
    EXPECT_EQ(f.MmDescricao->toPlainText().size(), 510);
}

TEST_F(CadObras, SearchByCodeOrDescriptionWithTheTextAsAValue)
{
    Executa(QStringLiteral("INSERT INTO PRALM_OBRA (CODIGO_OBR, DESCRICAO_OBR) VALUES (900, 'PONTE D''ÁGUA')"));
    Executa(QStringLiteral("INSERT INTO PRALM_OBRA (CODIGO_OBR, DESCRICAO_OBR) VALUES (901, 'CEM % PRONTA')"));
    TFrmCadObras f;
    MostraAtiva(f);
    const long long total = Total();
    struct Caso {
        QString texto;
        int opcao;
        long long quantos;
    };
    const Caso casos[] = {
        {QStringLiteral("D'ÁGUA"), 1, 1},
        {QStringLiteral("% PRONTA"), 1, 1},
        {QStringLiteral("' OR '1'='1"), 1, 0},
        {QStringLiteral("900"), 0, 1},
        {QStringLiteral("12345"), 0, 0},
        {QStringLiteral("  "), 1, total},  // a blank text lists every work
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        f.edPesquisar->setText(c.texto);
        (c.opcao == 0 ? f.rdCodigo : f.rdDescricao)->setChecked(true);
        f.BtnPesquisarClick();
        EXPECT_EQ(f.cdsVIS.RecordCount(), c.quantos);
        EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.quantos));
    }
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Total(), total);
    EXPECT_ANY_THROW(f.Pesquisar(QStringLiteral("abc"), 0));
}

TEST_F(CadObras, TheOrganIsTypedAsACodeOrAPatternOrChosenInTheLookup)
{
    // An organ ahead of the first one, of the same power, with extra-budget allocations only:
    // neither a pattern nor the lookup finds it.
    Executa(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODTCE) SELECT FIRST 1 O.PODER, '00', 'Só extra', '99' "
                           "FROM TABORGAO O JOIN DESDIS D ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO WHERE D.EXTRA = 'N' "
                           "ORDER BY O.PODER, O.ORGAO"));
    Executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, EXTRA) SELECT 9902, 1, PODER, ORGAO, 'S' FROM TABORGAO "
                           "WHERE ORGAO = '00'"));
    // The organs as the lookup and the typed code see them, in power and organ order.
    QList<QPair<QString, QString>> orgaos;
    {
        auto conexao = base_->novaConexao();
        fb::Statement st(*conexao, QStringLiteral("SELECT DISTINCT O.PODER, O.ORGAO, P.CODTCE||O.CODTCE, O.NOME FROM TABORGAO O "
                                                  "JOIN TABPODER P ON P.PODER = O.PODER JOIN DESDIS D ON D.PODER = O.PODER "
                                                  "AND D.ORGAO = O.ORGAO WHERE D.EXTRA = 'N' ORDER BY O.PODER, O.ORGAO"));
        st.execute();
        while (st.next())
            orgaos << qMakePair(st.value(2).toString(), st.value(3).toString());
        st.close();
        conexao->close();
    }
    ASSERT_GE(orgaos.size(), 2);
    const auto &[segundo, nomeSegundo] = orgaos.at(1);
    const auto &[primeiro, nomePrimeiro] = orgaos.at(0);

    TFrmCadObras f;
    MostraAtiva(f);
    f.BitInserirClick();
    struct Caso {
        QString digitado;
        QString codigo;  // ORGAO_OBR afterwards
        QString nome;
    };
    const Caso casos[] = {
        {segundo, segundo, nomeSegundo},
        {primeiro.left(2) + QLatin1Char('%'), primeiro, nomePrimeiro},  // the first match
        {QStringLiteral("ZZ"), QStringLiteral("ZZ"), nomePrimeiro},     // no match: nothing changes
        {QStringLiteral("' OR ''='"), QStringLiteral("' OR ''='"), nomePrimeiro},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        Escreve(f.DbEdOrgao, c.digitado);
        f.MmDescricao->setFocus();
        EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("ORGAO_OBR")).AsString(), c.codigo);
        EXPECT_EQ(f.LbNomeOrgao->text(), c.nome);
    }

    // The lookup gives the power's and the organ's court codes; leaving it clears both.
    {
        VigiaModal<TFrmPesquisaUnidadeOrcamentaria> vigia([](TFrmPesquisaUnidadeOrcamentaria *p) {
            p->cdsLocUnidade.First();
            p->cdsLocUnidade.Next();
            p->Ok();
        });
        f.BtnOrgaoClick();
        EXPECT_EQ(vigia.Abertos(), 1);
    }
    EXPECT_EQ(f.cdsObras.FieldByName(QStringLiteral("ORGAO_OBR")).AsString(), segundo);
    EXPECT_EQ(f.LbNomeOrgao->text(), nomeSegundo);
    EXPECT_EQ(f.focusWidget(), f.DbEdOrgao);
    {
        VigiaModal<TFrmPesquisaUnidadeOrcamentaria> vigia([](TFrmPesquisaUnidadeOrcamentaria *p) { p->reject(); });
        f.BtnOrgaoClick();
        EXPECT_EQ(vigia.Abertos(), 1);
    }
    EXPECT_TRUE(f.cdsObras.FieldByName(QStringLiteral("ORGAO_OBR")).IsNull());
    EXPECT_TRUE(f.LbNomeOrgao->text().isEmpty());
    EXPECT_TRUE(Caixas().isEmpty());
}

}  // namespace
