// The managers register on the demo municipality's database: typing a manager in and saving
// it, the search, the managing-unit check and lookup, deletion and the keyboard.
#include "ApoioRegistros.h"

#include "Abort.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "KelvroDBGrid.h"
#include "LocalizaUnidade.h"
#include "UGestores.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <set>
#include <thread>

namespace {

class Gestores : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        // A managing unit with allotments outside the extra budget, as the lookup lists them.
        const QVariant v = Consulta(QStringLiteral("SELECT FIRST 1 U.CODLO FROM TABUNIDADE U JOIN DESDIS D ON D.PODER = U.PODER "
                                                   "AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE WHERE D.EXTRA = 'N' "
                                                   "ORDER BY U.CODLO"));
        unidade = v.toString();
        nomeUnidade = Consulta(QStringLiteral("SELECT NOME FROM TABUNIDADE WHERE CODLO = ?"), {unidade}).toString();
        ASSERT_FALSE(unidade.isEmpty());
    }

    QString CampoNaBase(int codigo, const QString &campo)
    {
        const QVariant v = Consulta(QStringLiteral("SELECT %1 FROM PRALM_GEST WHERE CODIGO = ?").arg(campo), {codigo});
        return v.isNull() ? QString() : v.toString().trimmed();
    }
    long long Total() { return Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_GEST")); }

    QString unidade;
    QString nomeUnidade;
};

TEST_F(Gestores, AManagerTypedInIsSavedWithACodeOfItsOwn)
{
    // A manager deleted earlier leaves a gap below the greatest code: the count of managers is
    // a code in use.
    Executa(QStringLiteral("DELETE FROM PRALM_GEST WHERE CODIGO = (SELECT MIN(CODIGO) FROM PRALM_GEST)"));
    ASSERT_LT(Total(), Conta(QStringLiteral("SELECT MAX(CODIGO) FROM PRALM_GEST")));
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    MostraAtiva(f);
    const long long antes = Total();
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes));
    EXPECT_FALSE(f.EdUnidGestora->isEnabled());  // browse mode

    f.BitInserirClick();
    EXPECT_EQ(f.focusWidget(), f.EdUnidGestora);
    EXPECT_EQ(f.PagMan->currentIndex(), 0);
    // A new manager shows the code 0 until the save gives it the next one.
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 0);
    const int codigo = int(Consulta(QStringLiteral("SELECT MAX(CODIGO) FROM PRALM_GEST")).toLongLong()) + 1;

    Digita(f.EdUnidGestora, unidade);
    TeclaNoFoco(&f, Qt::Key_Return);  // leaving the unit code checks it
    EXPECT_EQ(f.focusWidget(), f.DbEdCPF);
    EXPECT_EQ(f.DbEdUnidade->text(), nomeUnidade);
    Digita(f.DbEdCPF, QStringLiteral("12345678909"));
    Digita(f.DbEdNome, QStringLiteral("MARIA DO CARMO"));
    Escolhe(f.CboIngresso, QStringLiteral("N"));
    Escolhe(f.CboVinculo, QStringLiteral("E"));
    Digita(f.DbEdNomeacao, QStringLiteral("15/2026"));
    Digita(f.DbEdNumExp, QStringLiteral("77/2026"));
    f.DtInicio->setFocus();
    Digita(f.DtInicio, QStringLiteral("01032026"));
    Escolhe(f.CboCargo, QStringLiteral("03"));
    Escolhe(f.CboTipo, QStringLiteral("2"));
    f.BitOkClick();

    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Total(), antes + 1);
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODIGO")).AsInteger(), codigo);
    const std::pair<const char *, QString> esperados[] = {
        {"CODLO", unidade},          {"CPF", QStringLiteral("12345678909")}, {"NOME", QStringLiteral("MARIA DO CARMO")},
        {"INGRESSO", QStringLiteral("N")}, {"VINCULO", QStringLiteral("E")}, {"NOMEACAO", QStringLiteral("15/2026")},
        {"NUMEXP", QStringLiteral("77/2026")}, {"CARGO", QStringLiteral("03")}, {"TIPO", QStringLiteral("2")}};
    for (const auto &[campo, valor] : esperados)
        EXPECT_EQ(CampoNaBase(codigo, QString::fromUtf8(campo)), valor) << campo;
    EXPECT_EQ(Consulta(QStringLiteral("SELECT DT_INICIO FROM PRALM_GEST WHERE CODIGO = ?"), {codigo}).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes + 1));
    EXPECT_FALSE(f.EdUnidGestora->isEnabled());

    // A second one typed in right after gets the next code.
    f.BitInserirClick();
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 0);
    Digita(f.DbEdNome, QStringLiteral("JOAO"));
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(CampoNaBase(codigo + 1, QStringLiteral("NOME")), QStringLiteral("JOAO"));
    EXPECT_EQ(Total(), antes + 2);
}

TEST_F(Gestores, ACodeAlreadyTakenIsRefusedAndNothingIsStored)
{
    TfrmGestores f;
    MostraAtiva(f);
    f.BitInserirClick();
    f.DbEdCodigo->setFocus();
    f.DbEdCodigo->selectAll();
    Digita(f.DbEdCodigo, QStringLiteral("1"));
    Digita(f.DbEdNome, QStringLiteral("OUTRO"));
    const QString nome = CampoNaBase(1, QStringLiteral("NOME"));
    f.BitOkClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Já existe um registro com o código 1.")));
    EXPECT_EQ(CampoNaBase(1, QStringLiteral("NOME")), nome);
    EXPECT_TRUE(TransacaoFechada());
    // The typing stays; with the code put back at 0 the next save gives it one of its own.
    EXPECT_EQ(f.DbEdNome->text(), QStringLiteral("OUTRO"));
    const long long antes = Total();
    f.BitAlterarClick();
    f.DbEdCodigo->setFocus();
    f.DbEdCodigo->selectAll();
    Digita(f.DbEdCodigo, QStringLiteral("0"));
    f.BitOkClick();
    EXPECT_EQ(Caixas().size(), 1) << Caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Total(), antes + 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_GEST WHERE NOME = 'OUTRO' AND CODIGO > 1")), 1);
}

// Another station stores the code this save read as the next one while the save runs: the
// save waits on the other's lock, is refused with a message that says so, and the record goes
// back to code 0, so that saving again gives it the code after.
TEST_F(Gestores, ACodeAnotherStationStoresMeanwhileIsRefusedAndTheNextSaveTakesTheNextOne)
{
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    MostraAtiva(f);
    const int proximo = int(Conta(QStringLiteral("SELECT MAX(CODIGO) FROM PRALM_GEST"))) + 1;
    auto outra = base_->novaConexao();
    auto vigia = base_->novaConexao();
    fb::Transaction tx(*outra);
    {
        fb::Statement st(tx, QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (?, 'OUTRA ESTACAO')"));
        st.setParam(0, proximo);
        st.execute();
    }
    // The other station commits once this save's INSERT is waiting on its lock, which the
    // engine's monitoring shows as a running statement of another attachment.
    std::thread confirma([&] {
        for (int i = 0; i < 600; ++i) {
            fb::Transaction leitura(*vigia);
            fb::Statement st(leitura, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                                     "AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                     "AND S.MON$SQL_TEXT STARTING WITH 'INSERT INTO PRALM_GEST'"));
            st.execute();
            const bool esperando = st.next() && st.value(0).toLongLong() > 0;
            st.close();
            leitura.commit();
            if (esperando)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        tx.commit();
    });
    f.BitInserirClick();
    Digita(f.DbEdNome, QStringLiteral("MARIA"));
    f.BitOkClick();
    confirma.join();

    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().startsWith(QStringLiteral("O código %1 acabou de ser gravado por outro usuário.").arg(proximo)))
        << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(CampoNaBase(proximo, QStringLiteral("NOME")), QStringLiteral("OUTRA ESTACAO"));
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 0);
    EXPECT_EQ(f.DbEdNome->text(), QStringLiteral("MARIA"));

    f.BitOkClick();
    EXPECT_EQ(Caixas().size(), 1) << Caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CampoNaBase(proximo + 1, QStringLiteral("NOME")), QStringLiteral("MARIA"));
}

TEST_F(Gestores, SearchByNameOrCodeWithTheTextAsAValue)
{
    Executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (900, 'JOANA D''ARC')"));
    Executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (901, 'CEM % CERTO')"));
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    const long long total = Total();

    struct Caso {
        const char *filtro;
        int opcao;
        std::set<int> codigos;  // empty: check only the count
        long long quantos;
    };
    const Caso casos[] = {
        {"D'ARC", 1, {900}, 1},
        {"% CERTO", 1, {901}, 1},
        {"' OR '1'='1", 1, {}, 0},
        {"900", 0, {900}, 1},
        {"12345", 0, {}, 0},
        {"A", 2, {}, total},  // no option: the whole list
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filtro);
        f.edPesquisar->setText(QString::fromUtf8(c.filtro));
        (c.opcao == 0 ? f.rdCodigo : f.rdDescricao)->setChecked(true);
        m._Pesquisar(QString::fromUtf8(c.filtro), c.opcao);
        EXPECT_EQ(m.cdsLista.RecordCount(), c.quantos);
        EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.quantos));
        if (!c.codigos.empty()) {
            std::set<int> achados;
            for (m.cdsLista.First(); !m.cdsLista.Eof(); m.cdsLista.Next())
                achados.insert(m.cdsLista.FieldByName(QStringLiteral("CODIGO")).AsInteger());
            EXPECT_EQ(achados, c.codigos);
        }
    }
    EXPECT_EQ(Total(), total);
    EXPECT_TRUE(Caixas().isEmpty());

    // The button runs the same search with the edit's text and the option chosen.
    f.edPesquisar->setText(QStringLiteral("JOANA"));
    f.rdDescricao->setChecked(true);
    f.BtnPesquisarClick();
    EXPECT_EQ(m.cdsLista.RecordCount(), 1);

    // An empty filter is refused with a message; a code that is not a number fails.
    EXPECT_THROW(m._Pesquisar(QString(), 1), EAbort);
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Atenção! Informe o filtro da pesquisa!")});
    EXPECT_ANY_THROW(m._Pesquisar(QStringLiteral("abc"), 0));
    // The grid is empty then, and the count says so.
    EXPECT_FALSE(m.cdsLista.Active());
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 0 Registros encontrados."));
}

TEST_F(Gestores, TheUnitCodeIsCheckedAndTheLookupFillsIt)
{
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    MostraAtiva(f);
    f.BitInserirClick();

    EXPECT_TRUE(m._ValidaUnidGestora(unidade));
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODLO")).AsString(), unidade);
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("UNIDADE")).AsString(), nomeUnidade);
    EXPECT_TRUE(Caixas().isEmpty());

    // Unknown codes (a typed quote included) clear the unit; leaving the edit empties it.
    for (const QString &codigo : {QStringLiteral("99.99.99"), QStringLiteral("x' OR '1'='1")}) {
        caixas.limpa();
        f.EdUnidGestora->setFocus();
        f.EdUnidGestora->selectAll();
        Digita(f.EdUnidGestora, codigo);
        TeclaNoFoco(&f, Qt::Key_Return);
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Código Não Localizado...")});
        EXPECT_TRUE(m.cdsGestor.FieldByName(QStringLiteral("CODLO")).IsNull());
        EXPECT_TRUE(m.cdsGestor.FieldByName(QStringLiteral("UNIDADE")).IsNull());
        EXPECT_EQ(f.EdUnidGestora->text(), QString());
    }

    // The lookup: a unit chosen fills both, a cancel clears both; the focus comes back.
    caixas.limpa();
    QTimer::singleShot(0, [&] {
        auto *p = qobject_cast<TFrmPesquisaUnidade *>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->cdsLocUnidade.Locate(QStringLiteral("CODLO"), unidade));
        p->Ok();
    });
    f.BtnUnidadeClick();
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODLO")).AsString(), unidade);
    EXPECT_EQ(f.DbEdUnidade->text(), nomeUnidade);
    EXPECT_EQ(f.DbEdUnidade->cursorPosition(), 0);  // the name reads from its start
    EXPECT_EQ(f.focusWidget(), f.EdUnidGestora);

    QTimer::singleShot(0, [] {
        if (auto *p = qobject_cast<TFrmPesquisaUnidade *>(QApplication::activeModalWidget()))
            p->reject();
    });
    f.BtnUnidadeClick();
    EXPECT_TRUE(m.cdsGestor.FieldByName(QStringLiteral("CODLO")).IsNull());
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(Gestores, AManagerChosenInTheListIsDeletedAtOnceWithoutAQuestion)
{
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    MostraAtiva(f);
    const long long antes = Total();
    f.PagMan->setCurrentIndex(1);
    ASSERT_TRUE(m.cdsLista.Locate(QStringLiteral("CODIGO"), 1));
    f.GradeDuploClique();
    EXPECT_EQ(f.PagMan->currentIndex(), 0);
    EXPECT_EQ(m.cdsGestor.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
    EXPECT_EQ(f.DbEdNome->text(), CampoNaBase(1, QStringLiteral("NOME")));

    f.BitExcluirClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Total(), antes - 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_GEST WHERE CODIGO = 1")), 0);
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes - 1));

    // An empty list opens nothing.
    m._Pesquisar(QStringLiteral("NINGUEM COM ESTE NOME"), 1);
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 0 Registros encontrados."));
    f.GradeDuploClique();
    EXPECT_TRUE(m.cdsGestor.IsEmpty());
}

TEST_F(Gestores, EnterMovesFromFieldToFieldAndNeverSaves)
{
    TfrmGestores f;
    TDM_Gestores &m = *f.Modulo();
    MostraAtiva(f);
    f.BitInserirClick();
    f.BitOk->setDefault(true);
    const long long antes = Total();

    // The tab order of the record page, the unit code checked on its way out.
    Digita(f.EdUnidGestora, unidade);
    QWidget *ordem[] = {f.DbEdCPF, f.DbEdNome, f.CboIngresso, f.CboVinculo, f.DbEdNomeacao, f.DbEdNumExp,
                        f.DtInicio, f.DtFim, f.CboCargo, f.CboTipo};
    for (QWidget *proximo : ordem) {
        TeclaNoFoco(&f, Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    TeclaNoFoco(&f, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.CboCargo);
    EXPECT_EQ(m.cdsGestor.State(), DataSetState::Insert);
    EXPECT_EQ(Total(), antes);
    EXPECT_TRUE(Caixas().isEmpty());
}

}  // namespace
