// The court-code screens on the demo municipality's database: the four grids with their
// counted save, the erased managing-unit code, the colours of the code cells, F2 on the bank
// accounts and the budget unit of the revenue.
#include "ApoioRegistros.h"

#include "Abort.h"
#include "CodigosTce.h"
#include "ControlesDB.h"
#include "LocalizaUnidade.h"
#include "LocalizaUnidadeOrcamentaria.h"
#include "SIMPoder.h"
#include "SIMUOrcamentaria.h"
#include "SIMUnidade.h"
#include "UCCorrente.h"
#include "UUnidadeReceita.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

class CodigosTce : public BaseRegistros {
protected:
    // The database refuses these values, as it would refuse a row another user locked or a
    // rule of its own: the save has to report it and keep the row.
    void PreparaBase(fb::Connection &conexao) override
    {
        for (const char *sql : {"ALTER TABLE TABUNIDADE ADD CONSTRAINT CK_TESTE_UG CHECK (CODTCE IS NULL OR CODTCE <> 'RECUSADO')",
                                "ALTER TABLE TABORGAO ADD CONSTRAINT CK_TESTE_UO CHECK (CODTCE IS NULL OR CODTCE <> 'RECUSADO')",
                                "ALTER TABLE TABPODER ADD CONSTRAINT CK_TESTE_OR CHECK (CODTCE IS NULL OR CODTCE <> 'RECUSADO')",
                                "ALTER TABLE DESCON ADD CONSTRAINT CK_TESTE_CC CHECK (COD_RELACIONAMENTO_TCE IS NULL OR "
                                "COD_RELACIONAMENTO_TCE <> 999)"})
            conexao.executeImmediate(QString::fromLatin1(sql));
    }


    // Types a cell as the user does: the cell's editor opens, takes the text and is closed by
    // the save or by moving on.
    static void DigitaCelula(TFCodigosTce &f, int linha, const QString &campo, const QString &texto)
    {
        TGradeCodigos *g = f.DBGrid1;
        const QModelIndex i = g->Modelo()->index(linha, g->Modelo()->ColunaDoCampo(campo));
        ASSERT_TRUE(i.isValid()) << campo.toStdString();
        g->setCurrentIndex(i);
        g->edit(i);
        auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(i));
        ASSERT_NE(editor, nullptr) << campo.toStdString();
        editor->setText(texto);
        g->TerminaEdicao();
    }

    static QColor Fundo(TFCodigosTce &f, int linha, const QString &campo)
    {
        TGradeCodigos *g = f.DBGrid1;
        return g->Pintura()->Fundo(g->Modelo()->index(linha, g->Modelo()->ColunaDoCampo(campo)), false);
    }

    const QColor verde = QColor(0xC0, 0xDC, 0xC0);
    const QColor vermelho = QColor(0xFF, 0x80, 0x80);
};

// One court-code screen as the table of cases sees it.
struct TelaCaso {
    const char *nome;
    std::function<TFCodigosTce *()> cria;
    std::function<TDM_CodigosTce *(TFCodigosTce &)> modulo;
    const char *campo;       // the code typed
    const char *valor;       // a value the database takes
    const char *recusado;    // a value it refuses
    const char *textoErro;
    const char *sqlValor;    // reads the code of the first row
    const char *sqlLinhas;   // counts the rows the screen lists
};

template <class Form>
TelaCaso Caso(const char *nome, const char *campo, const char *valor, const char *recusado, const char *textoErro,
              const char *sqlValor, const char *sqlLinhas)
{
    return {nome,
            [] { return new Form; },
            [](TFCodigosTce &f) -> TDM_CodigosTce * { return static_cast<Form &>(f).Modulo(); },
            campo, valor, recusado, textoErro, sqlValor, sqlLinhas};
}

TEST_F(CodigosTce, EachGridSavesItsCodesAndARefusedRowRollsBackWithTheScreensText)
{
    // A power with extra-budget allocations only has no budget to code: the powers' grid leaves
    // it out.
    Executa(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('09', 'Consórcio')"));
    Executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, EXTRA) VALUES (9901, 1, '09', 'S')"));
    const TelaCaso casos[] = {
        Caso<TFSIMUnidade>("unidades gestoras", "CODTCE", "77", "RECUSADO", "Ocorreram erros! Operação cancelada!",
                           "SELECT FIRST 1 CODTCE FROM TABUNIDADE ORDER BY PODER, ORGAO, UNIDADE",
                           "SELECT COUNT(*) FROM TABUNIDADE"),
        Caso<TFSIMUOrcamentaria>("unidades orçamentárias", "CODTCE", "31", "RECUSADO",
                                 "Ocorreram Erros! Operação Cancelada!",
                                 "SELECT FIRST 1 CODTCE FROM TABORGAO ORDER BY PODER, ORGAO", "SELECT COUNT(*) FROM TABORGAO"),
        Caso<TFSIMPoder>("poderes", "CODTCE", "09", "RECUSADO", "Ocorreram erros e a operação foi cancelada",
                         "SELECT FIRST 1 P.CODTCE FROM TABPODER P WHERE EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = P.PODER "
                         "AND D.EXTRA = 'N') ORDER BY P.PODER",
                         "SELECT COUNT(*) FROM TABPODER P WHERE EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = P.PODER "
                         "AND D.EXTRA = 'N')"),
        Caso<TFRMCCorrente>("contas bancárias", "COD_RELACIONAMENTO_TCE", "4", "999", "Operação cancelada, ocorreram erros!",
                            "SELECT FIRST 1 COD_RELACIONAMENTO_TCE FROM DESCON ORDER BY CONTA", "SELECT COUNT(*) FROM DESCON"),
    };
    for (const TelaCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.limpa();
        std::unique_ptr<TFCodigosTce> f(c.cria());
        TDM_CodigosTce &m = *c.modulo(*f);
        ClientDataSet &cds = m.cdsCodigos;
        MostraAtiva(*f);
        const QString campo = QString::fromLatin1(c.campo);
        const QString antes = Consulta(QString::fromUtf8(c.sqlValor)).toString();
        ASSERT_EQ(cds.RecordCount(), Conta(QString::fromUtf8(c.sqlLinhas)));
        ASSERT_GE(cds.RecordCount(), 2);
        EXPECT_EQ(cds.RecNo(), 1);

        // A refused row: the screen's text, nothing stored, the row still pending.
        DigitaCelula(*f, 0, campo, QString::fromLatin1(c.recusado));
        f->BitOkClick();
        EXPECT_EQ(Caixas(), QStringList{QString::fromUtf8(c.textoErro)});
        EXPECT_EQ(ErrosGravacao, 1);
        EXPECT_EQ(Consulta(QString::fromUtf8(c.sqlValor)).toString(), antes);
        EXPECT_EQ(cds.ChangeCount(), 1);
        EXPECT_TRUE(TransacaoFechada());

        // Mended and saved again, it goes through.
        caixas.limpa();
        DigitaCelula(*f, 0, campo, QString::fromLatin1(c.valor));
        f->BitOkClick();
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
        EXPECT_EQ(ErrosGravacao, 0);
        EXPECT_EQ(Consulta(QString::fromUtf8(c.sqlValor)).toString(), QString::fromLatin1(c.valor));
        EXPECT_EQ(cds.ChangeCount(), 0);
        EXPECT_TRUE(TransacaoFechada());

        // The grid takes no new row.
        const int linhas = cds.RecordCount();
        EXPECT_THROW(cds.Append(), EAbort);
        EXPECT_EQ(cds.State(), DataSetState::Browse);
        EXPECT_EQ(cds.RecordCount(), linhas);
        EXPECT_EQ(f->DBGrid1->Modelo()->rowCount(), linhas);

        // Only the code columns are typed.
        for (int coluna = 0; coluna < f->DBGrid1->Modelo()->columnCount(); ++coluna) {
            const QString nome = f->DBGrid1->CampoDaColuna(coluna);
            const bool editavel = f->DBGrid1->Modelo()->flags(f->DBGrid1->Modelo()->index(0, coluna)) & Qt::ItemIsEditable;
            EXPECT_EQ(editavel, m.Definicao().editaveis.contains(nome, Qt::CaseInsensitive)) << nome.toStdString();
        }
    }
}

TEST_F(CodigosTce, AnErasedUnitCodeIsStoredAsNullAndShownRed)
{
    TFSIMUnidade f;
    ClientDataSet &cds = f.Modulo()->cdsUNIDADE;
    MostraAtiva(f);
    const QString chave = QStringLiteral("SELECT %1 FROM TABUNIDADE WHERE PODER = ? AND ORGAO = ? AND UNIDADE = ?");
    const QVariantList linha = {cds.FieldByName(QStringLiteral("PODER")).AsString(), cds.FieldByName(QStringLiteral("ORGAO")).AsString(),
                                cds.FieldByName(QStringLiteral("UNIDADE")).AsString()};
    ASSERT_FALSE(Consulta(chave.arg(QStringLiteral("CODTCE")), linha).toString().trimmed().isEmpty());
    EXPECT_EQ(Fundo(f, 0, QStringLiteral("CODTCE")), verde);
    EXPECT_EQ(Fundo(f, 0, QStringLiteral("NOME")), QColor(0xDA, 0xDA, 0xC5));  // the odd stripe
    EXPECT_EQ(Fundo(f, 1, QStringLiteral("NOME")), QColor(0xF9, 0xF9, 0xF7));  // the even one

    // Blanks typed over the code, and the law of the unit beside it.
    DigitaCelula(f, 0, QStringLiteral("CODTCE"), QStringLiteral("   "));
    DigitaCelula(f, 0, QStringLiteral("LEI_NUMERO"), QStringLiteral("1234"));
    DigitaCelula(f, 0, QStringLiteral("DT_LEI"), QStringLiteral("15/03/2001"));
    EXPECT_EQ(Fundo(f, 0, QStringLiteral("CODTCE")), vermelho);
    f.DBGrid1->setCurrentIndex(f.DBGrid1->Modelo()->index(1, 0));  // leaving the row posts it
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    cds.First();
    EXPECT_TRUE(cds.FieldByName(QStringLiteral("CODTCE")).IsNull());

    f.BitOkClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_TRUE(Consulta(chave.arg(QStringLiteral("CODTCE")), linha).isNull());
    EXPECT_EQ(Consulta(chave.arg(QStringLiteral("LEI_NUMERO")), linha).toInt(), 1234);
    EXPECT_EQ(Consulta(chave.arg(QStringLiteral("DT_LEI")), linha).toDate(), QDate(2001, 3, 15));
    EXPECT_EQ(Fundo(f, 0, QStringLiteral("CODTCE")), vermelho);

    // Saved without being touched, a null code stays null (the rule changes only what the
    // user erased).
    caixas.limpa();
    f.BitOkClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_TRUE(Consulta(chave.arg(QStringLiteral("CODTCE")), linha).isNull());
}

TEST_F(CodigosTce, F2OnABankAccountFillsItsOrganAndUnitFromTheLookup)
{
    TFRMCCorrente f;
    TDM_CCorrente &m = *f.Modulo();
    ClientDataSet &cds = m.cdsCONTA;
    MostraAtiva(f);
    const QString conta = cds.FieldByName(QStringLiteral("CONTA")).AsString();
    for (const char *campo : {"ORGAO_TCE", "UNIDADE_TCE", "COD_RELACIONAMENTO_TCE"})
        EXPECT_EQ(Fundo(f, 0, QString::fromLatin1(campo)), verde) << campo;
    EXPECT_NE(Fundo(f, 0, QStringLiteral("BANCO")), verde);

    // A unit other than the account's own, picked in the lookup.
    QString orgao, unidade;
    {
        VigiaModal<TFrmPesquisaUnidade> vigia([&](TFrmPesquisaUnidade *p) {
            ClientDataSet &u = p->cdsLocUnidade;
            // The last unit whose code differs from its organ's, so that each lands in its own column.
            for (u.Last(); !u.Bof() && u.FieldByName(QStringLiteral("ORGAO")).AsString() == u.FieldByName(QStringLiteral("UNIDADE")).AsString();)
                u.Prior();
            orgao = u.FieldByName(QStringLiteral("ORGAO")).AsString();
            unidade = u.FieldByName(QStringLiteral("UNIDADE")).AsString();
            p->Ok();
        });
        f.DBGrid1->setFocus();
        Tecla(f.DBGrid1, QEvent::KeyPress, Qt::Key_F2);
        ASSERT_EQ(vigia.Abertos(), 1);
    }
    ASSERT_FALSE(orgao.isEmpty());
    ASSERT_NE(orgao, unidade);
    EXPECT_EQ(cds.State(), DataSetState::Browse);  // posted
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ORGAO_TCE")).AsString(), orgao);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("UNIDADE_TCE")).AsString(), unidade);
    EXPECT_EQ(f.DBGrid1->indexWidget(f.DBGrid1->currentIndex()), nullptr);  // F2 opened no cell editor

    // Cancelled, the lookup changes nothing.
    {
        VigiaModal<TFrmPesquisaUnidade> vigia([](TFrmPesquisaUnidade *p) { p->reject(); });
        EXPECT_TRUE(f.DBGrid1KeyDown(Qt::Key_F2));
        EXPECT_EQ(vigia.Abertos(), 1);
    }
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ORGAO_TCE")).AsString(), orgao);

    f.BitOkClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_EQ(Consulta(QStringLiteral("SELECT ORGAO_TCE FROM DESCON WHERE CONTA = ?"), {conta}).toString(), orgao);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT UNIDADE_TCE FROM DESCON WHERE CONTA = ?"), {conta}).toString(), unidade);

    // One of the three codes missing turns all three red.
    caixas.limpa();
    DigitaCelula(f, 0, QStringLiteral("COD_RELACIONAMENTO_TCE"), QString());
    for (const char *campo : {"ORGAO_TCE", "UNIDADE_TCE", "COD_RELACIONAMENTO_TCE"})
        EXPECT_EQ(Fundo(f, 0, QString::fromLatin1(campo)), vermelho) << campo;

    // A relation code that is not a number is refused with a message; the cell keeps its value.
    DigitaCelula(f, 1, QStringLiteral("COD_RELACIONAMENTO_TCE"), QStringLiteral("abc"));
    EXPECT_EQ(Caixas().size(), 1);
    cds.SetRecNo(2);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("COD_RELACIONAMENTO_TCE")).Value(),
              cds.FieldByName(QStringLiteral("COD_RELACIONAMENTO_TCE")).OldValue());

    // With no account shown, the lookup still opens and nothing changes.
    cds.Cancel();
    cds.CancelUpdates();
    cds.SetFilter(QStringLiteral("CONTA = 'NENHUMA'"));
    cds.SetFiltered(true);
    VigiaModal<TFrmPesquisaUnidade> vigia([](TFrmPesquisaUnidade *p) { p->Ok(); });
    f.DBGrid1KeyDown(Qt::Key_F2);
    EXPECT_EQ(vigia.Abertos(), 1);
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(CodigoUnidadeReceita, TwoDigitsOfEachCourtCode)
{
    struct Caso {
        const char *poder, *unidade, *codigo;
    };
    const Caso casos[] = {{"1", "3", "0103"}, {"01", "003", "0103"}, {"12", "34", "1234"}, {"", "7", "0007"}, {"1-234", "5", "3405"}};
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoUnidadeReceita(QString::fromLatin1(c.poder), QString::fromLatin1(c.unidade)), QString::fromLatin1(c.codigo))
            << c.poder << " " << c.unidade;
}

TEST_F(CodigosTce, TheRevenueUnitStoresTheCourtCodesOfTheUnitChosen)
{
    // The finance department's court codes are "1" (organ) and "3" (budget unit).
    const QVariant poder = Consulta(QStringLiteral("SELECT FIRST 1 O.PODER FROM TABORGAO O WHERE EXISTS (SELECT 1 FROM DESDIS D "
                                                   "WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO AND D.EXTRA = 'N') "
                                                   "ORDER BY O.PODER, O.ORGAO"));
    const QVariant orgao = Consulta(QStringLiteral("SELECT FIRST 1 O.ORGAO FROM TABORGAO O WHERE EXISTS (SELECT 1 FROM DESDIS D "
                                                   "WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO AND D.EXTRA = 'N') "
                                                   "ORDER BY O.PODER, O.ORGAO"));
    Executa(QStringLiteral("UPDATE TABPODER SET CODTCE = '1' WHERE PODER = ?"), {poder});
    Executa(QStringLiteral("UPDATE TABORGAO SET CODTCE = '3' WHERE PODER = ? AND ORGAO = ?"), {poder, orgao});
    const QString nome = Consulta(QStringLiteral("SELECT NOME FROM TABORGAO WHERE PODER = ? AND ORGAO = ?"), {poder, orgao}).toString();
    const QString antes = Consulta(QStringLiteral("SELECT VORNE_REC FROM CADCLI")).toString();
    ASSERT_NE(antes, QStringLiteral("0103"));

    {
        TFrmUnidadeReceita f;
        TDM_UnidadeReceita &m = *f.Modulo();
        MostraAtiva(f);
        EXPECT_FALSE(f.BtnUnidade->isEnabled());  // browse mode
        f.BitAlterarClick();
        EXPECT_TRUE(f.BtnUnidade->isEnabled());
        {
            VigiaModal<TFrmPesquisaUnidadeOrcamentaria> vigia([&](TFrmPesquisaUnidadeOrcamentaria *p) {
                EXPECT_TRUE(p->cdsLocUnidade.Locate(QStringLiteral("PODER;ORGAO"), QVariantList{poder, orgao}));
                p->Ok();
            });
            f.BtnUnidadeClick();
            EXPECT_EQ(vigia.Abertos(), 1);
        }
        EXPECT_EQ(m.cdsEmpresa.FieldByName(QStringLiteral("VORNE_REC")).AsString(), QStringLiteral("0103"));
        EXPECT_EQ(f.DbEdNome->text(), nome);
        EXPECT_EQ(f.focusWidget(), f.DbEdCodigo);

        // A lookup left without a choice keeps the unit.
        {
            VigiaModal<TFrmPesquisaUnidadeOrcamentaria> vigia([](TFrmPesquisaUnidadeOrcamentaria *p) { p->reject(); });
            f.BtnUnidadeClick();
            EXPECT_EQ(vigia.Abertos(), 1);
        }
        EXPECT_EQ(m.cdsEmpresa.FieldByName(QStringLiteral("VORNE_REC")).AsString(), QStringLiteral("0103"));
        EXPECT_EQ(f.DbEdNome->text(), nome);

        f.BitOkClick();
        EXPECT_TRUE(Caixas().isEmpty());
        EXPECT_TRUE(TransacaoFechada());
        EXPECT_FALSE(f.BtnUnidade->isEnabled());
    }
    EXPECT_EQ(Consulta(QStringLiteral("SELECT VORNE_REC FROM CADCLI")).toString(), QStringLiteral("0103"));

    // Reopened, the screen names the unit of the stored codes.
    TFrmUnidadeReceita f;
    EXPECT_EQ(f.Modulo()->cdsEmpresa.FieldByName(QStringLiteral("NOME")).AsString(), nome);

    // A change cancelled leaves the database alone.
    f.BitAlterarClick();
    f.Modulo()->_DefineUnidade(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("OUTRA"));
    f.BitCancelarClick();
    EXPECT_EQ(f.Modulo()->cdsEmpresa.FieldByName(QStringLiteral("VORNE_REC")).AsString(), QStringLiteral("0103"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT VORNE_REC FROM CADCLI")).toString(), QStringLiteral("0103"));
}

}  // namespace
