// The register screen pattern on a small register of the test's own (table AMOSTRA, with a
// check that refuses one name and a table whose rows keep some codes from being deleted) over
// a real embedded database: both saves, deletion, cancel, the count panel and the keyboard.
#include "ApoioRegistros.h"

#include "CadastroBase.h"
#include "ControlesDB.h"
#include "DataSource.h"
#include "SqlProvider.h"
#include "Transacao.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The counted save shows this text when a row is refused; the tests compare the message boxes
// against it.
const QString kErroAmostra = QStringLiteral("Erro ao gravar a amostra!");

// These are the controls the module acts on. They stay null when a test builds the module without
// a screen, and the screen's constructor fills them.
struct TTelaAmostra {
    QObject *EdNome = nullptr;
    QObject *BitOk = nullptr;
    QObject *pnMsg = nullptr;
};

// A register as the pattern builds one: a list chain, an edit chain by key, a Tela record.
class TDM_Amostra : public TDM_Cadastro {
public:
    // The list chain is read-only and sends its count text to pnMsg through the DefineLista
    // callback. The edit chain is keyed by CODIGO. It opens with the parameter unset, so it starts
    // with no row until Abre or AbreTodos runs.
    explicit TDM_Amostra(QObject *dono = nullptr)
        : TDM_Cadastro(dono), dspLista(dm->Conexao), dspAmostra(dm->Conexao)
    {
        dspLista.SetReadOnly(true);
        cdsLista.SetProvider(&dspLista);
        cdsLista.SetCommandText(QStringLiteral("SELECT CODIGO, NOME FROM AMOSTRA ORDER BY CODIGO"));
        DefineLista(cdsLista, [this](const QString &texto) {
            AcaoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUIR"), Tela.pnMsg, texto);
        });
        cdsAmostra.SetProvider(&dspAmostra);
        cdsAmostra.SetCommandText(QStringLiteral("SELECT * FROM AMOSTRA WHERE CODIGO = :CODIGO"));
        dsAmostra.SetDataSet(&cdsAmostra);
        // The key named here is what a failed save reports for each refused row, as
        // FalhasGravacao().chave.
        DefineEdicao(cdsAmostra, QStringLiteral("CODIGO"));
        cdsAmostra.Open();
        cdsLista.Open();
    }

    TTelaAmostra Tela;
    SqlProvider dspLista;
    ClientDataSet cdsLista;
    SqlProvider dspAmostra;
    ClientDataSet cdsAmostra;
    TDataSource dsAmostra;

    // The edit chain over every row, as the code-relation modules keep it.
    void AbreTodos()
    {
        cdsAmostra.Close();
        cdsAmostra.SetCommandText(QStringLiteral("SELECT * FROM AMOSTRA ORDER BY CODIGO"));
        cdsAmostra.Open();
    }
    // The dataset is closed before the parameter is set, so the reopen fetches only that code: one
    // row, or none.
    void Abre(int codigo)
    {
        cdsAmostra.Close();
        cdsAmostra.Params().ParamByName(QStringLiteral("CODIGO")).setValue(codigo);
        cdsAmostra.Open();
    }
    // Muda leaves the dataset in Edit without posting; the caller either posts or leaves the
    // posting to the save. A failed ASSERT here returns from Muda only, not from the test.
    void Muda(int codigo, const QString &nome)
    {
        ASSERT_TRUE(cdsAmostra.Locate(QStringLiteral("CODIGO"), codigo));
        cdsAmostra.Edit();
        cdsAmostra.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
    }

    // After the insert, focus goes to the name, not to the code;
    // CommittedSaveStoresReopensTheListAndSaysNothing checks this.
    void _Inserir()
    {
        InsereRegistro({QStringLiteral("CODIGO")});
        AcaoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), Tela.EdNome);
    }
    bool _Alterar() { return AlteraRegistro(); }
    // A deletion is saved at once by clicking OK through the command, so it takes the screen's
    // gravar action even while the button is disabled.
    void _Excluir()
    {
        if (ExcluiRegistro())
            AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), Tela.BitOk);
    }
    // The committed save is silent on success. The counted save shows a success message or
    // kErroAmostra, and it keeps ErrosGravacao.
    bool _Gravar() { return GravacaoConfirmada(); }
    bool _Confirmar() { return GravacaoContada(kErroAmostra); }
    void _Cancelar() { CancelaAlteracoes(); }

private:
    // Each type and action pair routes to one command; any other pair is ignored.
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = QVariant())
    {
        if (tipo == QLatin1String("EDIT") && acao == QLatin1String("FOCO"))
            DaFoco(controle);
        else if (tipo == QLatin1String("BOTAO") && acao == QLatin1String("CLICK"))
            Clica(controle);
        else if (tipo == QLatin1String("PANEL") && acao == QLatin1String("ATRIBUIR"))
            AtribuiLegenda(controle, valor);
    }
};

// Its screen: the code and the name move on key press, the note on key release.
class TfrmAmostra : public TfrmCadastro {
public:
    TfrmAmostra()
        : TfrmCadastro(QStringLiteral("frmAmostra"), QStringLiteral("Amostra"), QStringLiteral("::/IDH_Topic1980.htm"), false)
    {
        // The module is created as a child of the form but deleted in the destructor. Qt removes a
        // deleted child from its parent, so the base class does not delete it a second time.
        _DM_Amostra = new TDM_Amostra(this);
        // Each TDBEdit is bound to one field of dsAmostra and added to the register area in order.
        auto campo = [this](const QString &nome, const QString &campo) {
            auto *e = new TDBEdit(AreaCadastro());
            e->setObjectName(nome);
            e->SetDataSource(&_DM_Amostra->dsAmostra);
            e->SetDataField(campo);
            LayoutCadastro()->addWidget(e);
            return e;
        };
        EdCodigo = campo(QStringLiteral("EdCodigo"), QStringLiteral("CODIGO"));
        EdNome = campo(QStringLiteral("EdNome"), QStringLiteral("NOME"));
        EdObs = campo(QStringLiteral("EdObs"), QStringLiteral("OBS"));
        // EdLivre gets no LigaTeclasCampo, so Enter pressed in it reaches the default button.
        EdLivre = new QLineEdit(AreaCadastro());  // a plain edit without the field handlers
        LayoutCadastro()->addWidget(EdLivre);
        pnMsg = new QLabel(AreaCadastro());
        LayoutCadastro()->addWidget(pnMsg);
        // The tab order is the order that Enter, Up and Down move through on the bound fields.
        setTabOrder(EdCodigo, EdNome);
        setTabOrder(EdNome, EdObs);
        setTabOrder(EdObs, EdLivre);
        LigaTeclasCampo(EdCodigo);
        LigaTeclasCampo(EdNome);
        // The true flag makes EdObs move the focus on key release instead of key press.
        LigaTeclasCampo(EdObs, true);

        // Tela can only be filled once the controls exist; BitOk comes from TfrmCadastro.
        _DM_Amostra->Tela = {EdNome, BitOk, pnMsg};
        pnMsg->setText(TextoContagemRegistros(_DM_Amostra->cdsLista.RecordCount()));
        TDM_Amostra *m = _DM_Amostra;
        // The actions capture the module pointer, not the form. The gravar action also counts its
        // calls, so a test can tell whether a save went through the OK button.
        Acoes.inserir = [m] { m->_Inserir(); };
        Acoes.alterar = [m] { return m->_Alterar(); };
        Acoes.excluir = [m] { m->_Excluir(); };
        Acoes.gravar = [this, m] {
            ++gravacoes;
            m->_Gravar();
        };
        Acoes.cancelar = [m] { m->_Cancelar(); };
    }
    ~TfrmAmostra() override { delete _DM_Amostra; }

    TDM_Amostra *_DM_Amostra;
    TDBEdit *EdCodigo;
    TDBEdit *EdNome;
    TDBEdit *EdObs;
    QLineEdit *EdLivre;
    int gravacoes = 0;
};

class CadastroBase : public BaseRegistros {
protected:
    // Three rows are seeded, with codes 1 to 3. The check refuses the name 'RECUSADO', and the
    // AMOSTRA_USO row points at code 2, so deleting code 2 breaks the foreign key.
    void PreparaBase(fb::Connection &conexao) override
    {
        conexao.executeScript(QStringLiteral(
            "CREATE TABLE AMOSTRA (CODIGO INTEGER NOT NULL, NOME VARCHAR(20), OBS VARCHAR(20),"
            " CONSTRAINT PK_AMOSTRA PRIMARY KEY (CODIGO),"
            " CONSTRAINT CK_AMOSTRA_NOME CHECK (NOME IS NULL OR NOME <> 'RECUSADO'));"
            "CREATE TABLE AMOSTRA_USO (ID INTEGER NOT NULL PRIMARY KEY, CODIGO INTEGER,"
            " CONSTRAINT FK_AMOSTRA_USO FOREIGN KEY (CODIGO) REFERENCES AMOSTRA (CODIGO));"
            "INSERT INTO AMOSTRA (CODIGO, NOME) VALUES (1, 'UM');"
            "INSERT INTO AMOSTRA (CODIGO, NOME) VALUES (2, 'DOIS');"
            "INSERT INTO AMOSTRA (CODIGO, NOME) VALUES (3, 'TRES');"
            "INSERT INTO AMOSTRA_USO (ID, CODIGO) VALUES (1, 2);"
            "COMMIT;"));
    }

    // Reads through its own query rather than the module's datasets, so it shows what was actually
    // committed.
    QString NomeNaBase(int codigo)
    {
        return Consulta(QStringLiteral("SELECT NOME FROM AMOSTRA WHERE CODIGO = ?"), {codigo}).toString();
    }
    long long Linhas() { return Conta(QStringLiteral("SELECT COUNT(*) FROM AMOSTRA")); }

    // The window is made active so that focus changes and key events sent to the focused widget
    // reach it.
    static void Mostra(QWidget &form)
    {
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
    }
};

// --- Counted save ------------------------------------------------------------------------

TEST_F(CadastroBase, CountedSaveWithNothingToApplyCommitsAndClearsTheLastErrorCount)
{
    TDM_Amostra m;
    // ErrosGravacao is shared state; a successful counted save resets it to 0 even when nothing
    // was pending.
    ErrosGravacao = 3;  // what another screen's failed save left
    EXPECT_TRUE(m._Confirmar());
    EXPECT_EQ(ErrosGravacao, 0);
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_TRUE(TransacaoFechada());
}

TEST_F(CadastroBase, CountedSaveWithARefusedRowStoresNothingAndKeepsTheRowsPending)
{
    TDM_Amostra m;
    m.AbreTodos();
    // Row 1 is posted with the refused name. Row 3 stays in Edit, so the save itself must post it
    // before applying.
    m.Muda(1, QStringLiteral("RECUSADO"));
    m.cdsAmostra.Post();
    m.Muda(3, QStringLiteral("TRES NOVO"));  // left in edit mode: the save posts it

    // The check refuses row 1, and the whole transaction is rolled back. So ErrosGravacao is 1,
    // one message shows, both rows are unchanged in the database, and both changes stay pending.
    EXPECT_FALSE(m._Confirmar());
    EXPECT_EQ(ErrosGravacao, 1);
    EXPECT_EQ(Caixas(), QStringList{kErroAmostra});
    EXPECT_TRUE(TransacaoFechada());
    // The row that went through was rolled back with the one refused: both wait for a retry.
    EXPECT_EQ(NomeNaBase(1), QStringLiteral("UM"));
    EXPECT_EQ(NomeNaBase(3), QStringLiteral("TRES"));
    EXPECT_EQ(m.cdsAmostra.ChangeCount(), 2);
    ASSERT_EQ(m.FalhasGravacao().size(), 1u);
    EXPECT_EQ(m.FalhasGravacao().front().chave.toInt(), 1);

    // Mended, the next save stores both.
    caixas.limpa();
    // Editing row 1 again replaces its pending change, so the retry applies two good rows and
    // clears the change log.
    m.Muda(1, QStringLiteral("UM BOM"));
    EXPECT_TRUE(m._Confirmar());
    EXPECT_EQ(ErrosGravacao, 0);
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_EQ(NomeNaBase(1), QStringLiteral("UM BOM"));
    EXPECT_EQ(NomeNaBase(3), QStringLiteral("TRES NOVO"));
    EXPECT_EQ(m.cdsAmostra.ChangeCount(), 0);
}

TEST_F(CadastroBase, CountedSaveLeavesNoTransactionOpenWhenAnExceptionEscapes)
{
    {
        // The apply itself fails inside the transaction.
        TDM_Amostra m;
        m.AbreTodos();
        // A read-only provider makes the apply throw inside the open transaction; the transaction
        // must still be closed and no message shown.
        m.dspAmostra.SetReadOnly(true);
        m.Muda(1, QStringLiteral("OUTRO"));
        EXPECT_THROW(m._Confirmar(), DataSetError);
        EXPECT_TRUE(TransacaoFechada());
        EXPECT_TRUE(Caixas().isEmpty());
    }
    {
        // The post fails before any transaction is opened.
        TDM_Amostra m;
        m.AbreTodos();
        // An appended row with no CODIGO fails NOT NULL at post, before any transaction is
        // started.
        m.cdsAmostra.Append();
        m.cdsAmostra.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("SEM CODIGO"));
        EXPECT_THROW(m._Confirmar(), DataSetError);
        EXPECT_TRUE(TransacaoFechada());
    }
    EXPECT_EQ(NomeNaBase(1), QStringLiteral("UM"));
    EXPECT_EQ(Linhas(), 3);
}

// --- Committed save ----------------------------------------------------------------------

TEST_F(CadastroBase, CommittedSaveStoresReopensTheListAndSaysNothing)
{
    TfrmAmostra f;
    Mostra(f);
    // The count panel is filled at construction from the list's three rows. The screen opens in
    // browse mode with OK disabled.
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 3 Registros encontrados."));
    EXPECT_FALSE(f.BitOk->isEnabled());  // browse mode on show

    f.BitInserirClick();
    EXPECT_TRUE(f.BitOk->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.EdNome);
    Digita(f.EdCodigo, QStringLiteral("10"));
    Digita(f.EdNome, QStringLiteral("DEZ"));
    f.BitOkClick();

    EXPECT_EQ(NomeNaBase(10), QStringLiteral("DEZ"));
    // The panel reads 4 because a committed save reopens the list.
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 4 Registros encontrados."));
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_FALSE(f.BitOk->isEnabled());
}

TEST_F(CadastroBase, CommittedSaveOfADuplicateKeyRollsBackAndShowsTheTranslatedError)
{
    TfrmAmostra f;
    Mostra(f);
    f.BitInserirClick();
    // Code 1 already exists, so the primary key refuses the insert.
    Digita(f.EdCodigo, QStringLiteral("1"));
    Digita(f.EdNome, QStringLiteral("DUPLICADO"));
    f.BitOkClick();

    ASSERT_EQ(Caixas().size(), 1);  // the translation, no success and no second message
    EXPECT_TRUE(Caixas().front().startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...")))
        << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(NomeNaBase(1), QStringLiteral("UM"));
    EXPECT_EQ(Linhas(), 3);
    // One pending change is kept so the user can correct the code and save again.
    EXPECT_EQ(f._DM_Amostra->cdsAmostra.ChangeCount(), 1);  // still there to be mended
}

TEST_F(CadastroBase, CommittedSaveIsAllOrNothing)
{
    TDM_Amostra m;
    m.AbreTodos();
    m.Muda(3, QStringLiteral("TRES NOVO"));
    m.cdsAmostra.Post();
    m.cdsAmostra.Append();
    // The update of row 3 is posted and valid, but code 2 is taken, so neither row is stored and
    // both stay pending.
    m.cdsAmostra.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(2);  // taken
    EXPECT_FALSE(m._Gravar());
    EXPECT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(NomeNaBase(3), QStringLiteral("TRES"));
    EXPECT_EQ(m.cdsAmostra.ChangeCount(), 2);
}

TEST_F(CadastroBase, APostErrorIsShownOnceAndTheSaveStopsThere)
{
    TfrmAmostra f;
    Mostra(f);
    f.BitInserirClick();
    // With no code typed, the post fails on the NOT NULL column, and only that error shows.
    Digita(f.EdNome, QStringLiteral("SEM CODIGO"));
    f.BitOkClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_EQ(Caixas().front(), QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Linhas(), 3);
}

// --- Deletion and cancel -----------------------------------------------------------------

TEST_F(CadastroBase, DeletingSavesAtOnceAndARefusedDeletionComesBack)
{
    TfrmAmostra f;
    Mostra(f);
    TDM_Amostra &m = *f._DM_Amostra;

    // On an empty edit dataset nothing happens.
    f.BitExcluirClick();
    EXPECT_EQ(f.gravacoes, 0);
    EXPECT_TRUE(Caixas().isEmpty());

    // Code 2 is in use elsewhere: the database refuses, the record comes back.
    m.Abre(2);
    f.BitExcluirClick();
    EXPECT_EQ(f.gravacoes, 1);  // through the OK button, disabled as it is in browse mode
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Erro de chave estrangeira:")));
    EXPECT_EQ(m.cdsAmostra.RecordCount(), 1);
    EXPECT_EQ(m.cdsAmostra.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 2);
    EXPECT_EQ(m.cdsAmostra.ChangeCount(), 0);
    EXPECT_EQ(NomeNaBase(2), QStringLiteral("DOIS"));
    EXPECT_TRUE(TransacaoFechada());

    // Code 3 goes without a question.
    caixas.limpa();
    m.Abre(3);
    f.BitExcluirClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Linhas(), 2);
    // The list was reopened after the deletion, so the panel shows the two rows left.
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 2 Registros encontrados."));
}

TEST_F(CadastroBase, CancelDropsTheInsertAndEveryPendingChange)
{
    TDM_Amostra m;
    m.AbreTodos();
    m.Muda(1, QStringLiteral("MUDADO"));
    m.cdsAmostra.Post();
    m.cdsAmostra.Append();
    m.cdsAmostra.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(9);
    // A transaction is left open on purpose; cancelling must close it as well as drop the posted
    // edit and the unposted append.
    ControlaTransacao(QStringLiteral("BEGIN"));

    m._Cancelar();
    EXPECT_EQ(m.cdsAmostra.State(), DataSetState::Browse);
    EXPECT_EQ(m.cdsAmostra.ChangeCount(), 0);
    EXPECT_EQ(m.cdsAmostra.RecordCount(), 3);
    ASSERT_TRUE(m.cdsAmostra.Locate(QStringLiteral("CODIGO"), 1));
    EXPECT_EQ(m.cdsAmostra.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("UM"));
    EXPECT_TRUE(TransacaoFechada());

    // A later save has nothing to store.
    EXPECT_TRUE(m._Gravar());
    EXPECT_EQ(Linhas(), 3);
    EXPECT_EQ(NomeNaBase(1), QStringLiteral("UM"));
}

TEST_F(CadastroBase, ChangeIsRefusedOnAnEmptyEditDataset)
{
    TfrmAmostra f;
    Mostra(f);
    // The edit dataset is still empty here, so Alterar keeps browse mode.
    f.BitAlterarClick();
    EXPECT_FALSE(f.BitOk->isEnabled());  // still browsing
    f._DM_Amostra->Abre(1);
    f.BitAlterarClick();
    EXPECT_TRUE(f.BitOk->isEnabled());
    EXPECT_EQ(f._DM_Amostra->cdsAmostra.State(), DataSetState::Edit);
}

// --- Keyboard ----------------------------------------------------------------------------

TEST_F(CadastroBase, EnterMovesTheFocusAndNeverPressesTheDefaultButton)
{
    TfrmAmostra f;
    Mostra(f);
    f.BitInserirClick();
    f.BitOk->setDefault(true);  // even with a default button, Enter in a field only moves on

    f.EdCodigo->setFocus();
    // Return from EdCodigo moves to EdNome along the tab order; Up moves back and Down forward.
    TeclaNoFoco(&f, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdNome);
    TeclaNoFoco(&f, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.EdCodigo);
    TeclaNoFoco(&f, Qt::Key_Down);
    EXPECT_EQ(f.focusWidget(), f.EdNome);
    // Into the field that moves on release: the release of the key that brought the focus
    // there does not move it again.
    TeclaNoFoco(&f, Qt::Key_Enter);
    EXPECT_EQ(f.focusWidget(), f.EdObs);

    // There the press alone does not move; the release does.
    Tecla(f.EdObs, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.EdObs);
    Tecla(f.EdObs, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.EdNome);

    // None of these keys saved or left insert mode, even though OK is the default button.
    EXPECT_EQ(f.gravacoes, 0);
    EXPECT_EQ(f._DM_Amostra->cdsAmostra.State(), DataSetState::Insert);

    // The same key in an edit without the handlers reaches the default button.
    f.EdLivre->setFocus();
    TeclaNoFoco(&f, Qt::Key_Return);
    EXPECT_EQ(f.gravacoes, 1);
}

TEST_F(CadastroBase, TheFormHandlerMovesOnEnterAnywhere)
{
    QDialog d;
    auto *layout = new QVBoxLayout(&d);
    auto *a = new QLineEdit(&d);
    auto *b = new QLineEdit(&d);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), &d);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(ok);
    ok->setDefault(true);
    int cliques = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++cliques; });
    // The form-wide handler turns Enter into a move to the next field anywhere in the dialog;
    // arrow keys are left alone and the default button is not clicked.
    LigaTeclasFormulario(&d);
    Mostra(d);

    a->setFocus();
    TeclaNoFoco(&d, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), b);
    TeclaNoFoco(&d, Qt::Key_Down);  // only Enter belongs to this style
    EXPECT_EQ(d.focusWidget(), b);
    EXPECT_EQ(cliques, 0);
}

// --- Control commands --------------------------------------------------------------------

// The commands made public for the test.
struct Comandos : TDM_Cadastro {
    using TDM_Cadastro::AtribuiLegenda;
    using TDM_Cadastro::AtribuiTexto;
    using TDM_Cadastro::Clica;
    using TDM_Cadastro::DaFoco;
    using TDM_Cadastro::MudaPagina;
    using TDM_Cadastro::PegaTexto;
};

TEST(ComandosAcaoTela, EachCommandActsOnItsKindOfControlAndIgnoresTheOthers)
{
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *paginas = new QTabWidget(&janela);
    auto *p0 = new QWidget;
    auto *p1 = new QWidget;
    paginas->addTab(p0, QStringLiteral("0"));
    paginas->addTab(p1, QStringLiteral("1"));
    auto *campo = new QLineEdit(p1);
    auto *rotulo = new QLabel(&janela);
    auto *botao = new QPushButton(&janela);
    layout->addWidget(paginas);
    layout->addWidget(rotulo);
    layout->addWidget(botao);
    janela.show();

    // A field on a page not shown is brought forward with its page.
    Comandos::DaFoco(campo);
    // DaFoco switches the tab widget to the page holding the field before focusing it.
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_EQ(janela.focusWidget(), campo);

    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    // Clica clicks the button even when it is disabled; the click is counted.
    botao->setEnabled(false);
    Comandos::Clica(botao);
    EXPECT_EQ(cliques, 1);

    Comandos::AtribuiLegenda(rotulo, QStringLiteral(".: 5 Registros encontrados."));
    EXPECT_EQ(rotulo->text(), QStringLiteral(".: 5 Registros encontrados."));
    Comandos::AtribuiTexto(campo, QStringLiteral("  texto  "));
    EXPECT_EQ(campo->text(), QStringLiteral("  texto  "));
    // PegaTexto trims the text while the field keeps its spaces: "  texto  " reads back as
    // "texto".
    EXPECT_EQ(Comandos::PegaTexto(campo), QStringLiteral("texto"));
    Comandos::MudaPagina(paginas, 0);
    EXPECT_EQ(paginas->currentIndex(), 0);

    // Controls of another kind, or none: nothing, and no failure.
    Comandos::Clica(rotulo);
    Comandos::AtribuiTexto(rotulo, QStringLiteral("x"));
    Comandos::MudaPagina(campo, 1);
    Comandos::DaFoco(nullptr);
    EXPECT_EQ(rotulo->text(), QStringLiteral(".: 5 Registros encontrados."));
    EXPECT_EQ(Comandos::PegaTexto(rotulo), QString());
    EXPECT_EQ(TextoContagemRegistros(0), QStringLiteral(".: 0 Registros encontrados."));
}

// --- Striping ----------------------------------------------------------------------------

TEST(PinturaListrada, RowsTakeTheColourOfTheirRecordNumberAndTheMarkedCellTheSelection)
{
    struct Caso {
        CoresListra cores;
        TColor impar, par, selecao;
    };
    const Caso casos[] = {
        {kCoresCodigosTce, 0xC5DADA, 0xF7F9F9, 0x9CDEF7},
        {kCoresRelacoes, 0xC5DADA, 0xF7F9F9, 0x6CB6FF},
        {kCoresCategoria, 0xE6EFEF, 0xEFF7F7, 0x9CDEF7},
        {kCoresComparaFolha, 0xC5DADA, 0xD2E6D2, 0x6CB6FF},
    };
    for (const Caso &c : casos) {
        TPinturaListrada pintura(c.cores);
        // The row index starts at 0 for record 1, so even indices take the odd colour. A selected
        // cell takes the selection colour whatever its row.
        EXPECT_EQ(pintura.CorDaCelula(0, false), CorDeTColor(c.impar));  // record 1
        EXPECT_EQ(pintura.CorDaCelula(1, false), CorDeTColor(c.par));
        EXPECT_EQ(pintura.CorDaCelula(2, false), CorDeTColor(c.impar));
        EXPECT_EQ(pintura.CorDaCelula(1, true), CorDeTColor(c.selecao));
    }

    // Drawn in a grid: the selected cell on the selection colour, the others striped.
    QStandardItemModel modelo(3, 1);
    for (int i = 0; i < 3; ++i)
        modelo.setItem(i, 0, new QStandardItem(QStringLiteral("linha %1").arg(i + 1)));
    QTableView grade;
    grade.setModel(&modelo);
    grade.setItemDelegate(new TPinturaListrada(kCoresRelacoes, &grade));
    grade.setShowGrid(false);
    grade.resize(300, 200);
    grade.show();
    grade.selectRow(1);
    // Each row is sampled 3 pixels left of its right edge at its vertical centre, away from the
    // text drawn at the left; only row 1, the selected one, shows the selection colour.
    const QImage imagem = grade.viewport()->grab().toImage();
    auto fundo = [&](int linha) {
        const QRect r = grade.visualRect(modelo.index(linha, 0));
        return QColor(imagem.pixel(r.right() - 3, r.center().y()));
    };
    EXPECT_EQ(fundo(0), CorDeTColor(0xC5DADA));
    EXPECT_EQ(fundo(1), CorDeTColor(0x6CB6FF));
    EXPECT_EQ(fundo(2), CorDeTColor(0xC5DADA));
}

}  // namespace
