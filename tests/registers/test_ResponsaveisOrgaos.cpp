// The responsible-person and organs registers on the demo municipality's database: the one
// responsible row made on an empty table, the search, the kinds of entity and the powers of
// the organs, and saves the database refuses.
#include "ApoioRegistros.h"

#include "Abort.h"
#include "ControlesDB.h"
#include "KelvroDBGrid.h"
#include "UOrgaoSIM.h"
#include "UResponsaveis.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using Registros = BaseRegistros;

// --- responsible person -----------------------------------------------------------------

TEST_F(Registros, OnAnEmptyTableTheResponsibleRowIsMadeAndStoredOnlyBySaving)
{
    Executa(QStringLiteral("DELETE FROM PRALM_RESP"));
    {
        // Closed without saving, the screen leaves the table empty.
        TfrmResponsaveis f;
        EXPECT_EQ(f.Modulo()->cdsResp.RecordCount(), 1);
        EXPECT_EQ(f.Modulo()->cdsResp.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_RESP")), 0);

    TfrmResponsaveis f;
    TDM_Responsaveis &m = *f.Modulo();
    MostraAtiva(f);
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 0 Registros encontrados."));
    EXPECT_FALSE(f.BitInserir->isVisible());
    EXPECT_FALSE(f.BitExcluir->isVisible());
    EXPECT_EQ(f.BitSair->text(), QStringLiteral("Sai&r"));
    EXPECT_FALSE(f.DbEdit9->isEnabled());  // browse mode

    f.PagMan->setCurrentIndex(1);
    f.BitAlterarClick();
    EXPECT_EQ(f.PagMan->currentIndex(), 0);
    EXPECT_EQ(f.focusWidget(), f.DbEdit9);
    // Enter moves along the three groups, the accountant's CRC before the name.
    Digita(f.DbEdit9, QStringLiteral("12345678909"));
    QWidget *ordem[] = {f.DbEdGestorNome, f.CboGestorCargo, f.DbEdContCpf, f.DbEdContCrc, f.DbEdContNome,
                        f.DbEdEmpCnpj,    f.DbEdEmpNome,    f.DbEdInfCpf,  f.DbEdInfNome, f.DbEdInfCnpj, f.DbEdInfEmpresa};
    for (QWidget *proximo : ordem) {
        TeclaNoFoco(&f, Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    Escreve(f.DbEdGestorNome, QStringLiteral("ANTONIA DE SOUSA"));
    Escolhe(f.CboGestorCargo, QStringLiteral("00"));
    Escreve(f.DbEdContCrc, QStringLiteral("CE012345O"));
    Escreve(f.DbEdInfEmpresa, QStringLiteral("ASSESSORIA D'ÁVILA"));
    f.BitOkClick();

    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_RESP")), 1);
    const std::pair<const char *, const char *> esperados[] = {{"GESTOR_CPF", "12345678909"},
                                                               {"GESTOR_NOME", "ANTONIA DE SOUSA"},
                                                               {"GESTOR_CARGO", "00"},
                                                               {"CONT_CRC", "CE012345O"},
                                                               {"INF_EMPRESA", "ASSESSORIA D'ÁVILA"}};
    for (const auto &[campo, valor] : esperados)
        EXPECT_EQ(Consulta(QStringLiteral("SELECT %1 FROM PRALM_RESP WHERE CODIGO = 1").arg(QLatin1String(campo))).toString(),
                  QString::fromUtf8(valor))
            << campo;
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: 1 Registros encontrados."));
    EXPECT_EQ(m.cdsResp.ChangeCount(), 0);
}

TEST_F(Registros, ACancelledFirstRowIsDiscarded)
{
    Executa(QStringLiteral("DELETE FROM PRALM_RESP"));
    TfrmResponsaveis f;
    MostraAtiva(f);
    f.BitAlterarClick();
    Digita(f.DbEdit9, QStringLiteral("111"));
    f.BitCancelarClick();
    EXPECT_EQ(f.Modulo()->cdsResp.RecordCount(), 0);
    f.BitAlterarClick();  // nothing left to change
    EXPECT_FALSE(f.DbEdit9->isEnabled());
    f.BitOkClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_RESP")), 0);
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(Registros, AResponsibleRowTheDatabaseRefusesIsShownRolledBackAndKept)
{
    Executa(QStringLiteral("DELETE FROM PRALM_RESP"));
    TfrmResponsaveis f;
    TDM_Responsaveis &m = *f.Modulo();
    MostraAtiva(f);
    // Someone else stores the row first.
    Executa(QStringLiteral("INSERT INTO PRALM_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'OUTRO USUARIO')"));
    f.BitAlterarClick();
    Digita(f.DbEdGestorNome, QStringLiteral("MEU NOME"));
    f.BitOkClick();

    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!"))) << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Consulta(QStringLiteral("SELECT GESTOR_NOME FROM PRALM_RESP WHERE CODIGO = 1")).toString(), QStringLiteral("OUTRO USUARIO"));
    EXPECT_EQ(m.cdsResp.ChangeCount(), 1);
    EXPECT_EQ(m.cdsResp.FieldByName(QStringLiteral("GESTOR_NOME")).AsString(), QStringLiteral("MEU NOME"));
}

TEST_F(Registros, TheResponsibleSearchBindsItsText)
{
    TfrmResponsaveis f;
    TDM_Responsaveis &m = *f.Modulo();
    const long long total = Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_RESP"));
    ASSERT_EQ(total, 1);  // the demo's responsible person
    const QString nome = Consulta(QStringLiteral("SELECT GESTOR_NOME FROM PRALM_RESP")).toString();
    struct Caso {
        QString texto;
        int opcao;
        int linhas;
    };
    const Caso casos[] = {{QStringLiteral("   "), 1, 1},        {nome.mid(2, 5), 1, 1},   {QStringLiteral("' OR '1'='1"), 1, 0},
                          {QStringLiteral("1"), 0, 1},          {QStringLiteral("2"), 0, 0}, {QString(), 0, 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        m._Pesquisa(c.texto, c.opcao);
        EXPECT_EQ(m.cdsLista.RecordCount(), c.linhas);
        EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.linhas));
    }
    EXPECT_ANY_THROW(m._Pesquisa(QStringLiteral("abc"), 0));
    EXPECT_TRUE(Caixas().isEmpty());
}

// --- organs -----------------------------------------------------------------------------

TEST_F(Registros, EachKindOfEntityStoresItsCourtCode)
{
    TfrmOrgaoSIM f;
    TDM_OrgaoSIM &m = *f.Modulo();
    ClientDataSet &cds = m.cdsEmpresa;
    MostraAtiva(f);
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(Conta(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"))));
    ASSERT_EQ(f.CboTipoTce->count(), 21);
    EXPECT_THROW(cds.Append(), EAbort);  // entities are never added here

    // Every item gives its code, and every code shows its item.
    f.BitAlterarClick();
    EXPECT_EQ(f.focusWidget(), f.DbEdBairro);
    // Enter moves on along the record page and never saves.
    for (QWidget *proximo : {static_cast<QWidget *>(f.DbEdCep), static_cast<QWidget *>(f.DbEdFone)}) {
        TeclaNoFoco(&f, Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    for (int i = 0; i < f.CboTipoTce->count(); ++i) {
        const ItemTipoTce &item = ItensTipoTce()[size_t(i)];
        EXPECT_EQ(f.CboTipoTce->itemText(i), QString::fromUtf8(item.texto));
        Escolhe(f.CboTipoTce, QString::number(item.valor));
        cds.UpdateRecord();  // the controls write their fields, as a post makes them
        EXPECT_EQ(cds.FieldByName(QStringLiteral("TIPO_TCE")).AsInteger(), item.valor) << item.texto;
    }
    // The kind and the power chosen are stored.
    const int empresa = cds.FieldByName(QStringLiteral("EMPRESA")).AsInteger();
    Escolhe(f.CboTipoTce, QStringLiteral("99"));
    const QString outroPoder =
        Consulta(QStringLiteral("SELECT FIRST 1 PODER FROM TABPODER WHERE PODER <> ? ORDER BY PODER"), {cds.FieldByName(QStringLiteral("PODER")).AsString()})
            .toString();
    Escolhe(f.CboPoder, outroPoder);
    Escreve(f.DbEdBairro, QStringLiteral("Centro Histórico"));
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Consulta(QStringLiteral("SELECT TIPO_TCE FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toInt(), 99);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT PODER FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(), outroPoder);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT BAIRRO FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(),
              QStringLiteral("Centro Histórico"));
    EXPECT_FALSE(f.DbEdBairro->isEnabled());

    // A stored code shows its item: the demo's health fund is a special fund (4).
    ASSERT_TRUE(cds.Locate(QStringLiteral("EMPRESA"), 3));
    EXPECT_EQ(f.CboTipoTce->currentText(), QStringLiteral("FUNDO ESPECIAL"));
    EXPECT_EQ(f.CboPoder->Value(), cds.FieldByName(QStringLiteral("PODER")).AsString());

    // The powers' combo lists every power by name and code.
    EXPECT_EQ(f.CboPoder->count(), Conta(QStringLiteral("SELECT COUNT(*) FROM TABPODER")));
    // A save without a change commits nothing and says nothing.
    caixas.limpa();
    f.BitAlterarClick();
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
}

TEST_F(Registros, AnOrgansNameErasedIsRefusedAsARequiredFieldAndTheEditStays)
{
    TfrmOrgaoSIM f;
    ClientDataSet &cds = f.Modulo()->cdsEmpresa;
    MostraAtiva(f);
    const int empresa = cds.FieldByName(QStringLiteral("EMPRESA")).AsInteger();
    const QString nome = Consulta(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString();
    ASSERT_FALSE(nome.trimmed().isEmpty());
    f.BitAlterarClick();
    for (const QString &digitado : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(digitado.size());
        caixas.limpa();
        f.DbEdNome->setFocus();
        f.DbEdNome->selectAll();
        Tecla(f.DbEdNome, QEvent::KeyPress, Qt::Key_Backspace);
        Digita(f.DbEdNome, digitado);
        f.DbEdBairro->setFocus();
        f.BitOkClick();
        ASSERT_EQ(Caixas().size(), 1);
        EXPECT_EQ(Caixas().front(), QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        EXPECT_TRUE(TransacaoFechada());
        EXPECT_EQ(Consulta(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(), nome);
        // Still editing, with what was typed.
        EXPECT_EQ(cds.State(), DataSetState::Edit);
        EXPECT_TRUE(f.DbEdNome->isEnabled());
        EXPECT_EQ(f.DbEdNome->text(), digitado);
    }
    caixas.limpa();
    Escreve(f.DbEdNome, QStringLiteral("PREFEITURA MUNICIPAL"));
    f.DbEdBairro->setFocus();
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Consulta(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(),
              QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_FALSE(f.DbEdNome->isEnabled());
}

TEST_F(Registros, AnOrganTheDatabaseRefusesIsShownRolledBackAndKept)
{
    TfrmOrgaoSIM f;
    ClientDataSet &cds = f.Modulo()->cdsEmpresa;
    MostraAtiva(f);
    const int empresa = cds.FieldByName(QStringLiteral("EMPRESA")).AsInteger();
    const QString poder = Consulta(QStringLiteral("SELECT PODER FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString();

    // A power that no longer exists: the foreign key refuses it.
    f.BitAlterarClick();
    cds.FieldByName(QStringLiteral("PODER")).SetAsString(QStringLiteral("ZZ"));
    Escreve(f.DbEdBairro, QStringLiteral("NOVO BAIRRO"));
    f.BitOkClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Erro de chave estrangeira:"))) << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Consulta(QStringLiteral("SELECT PODER FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(), poder);
    EXPECT_NE(Consulta(QStringLiteral("SELECT BAIRRO FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(), QStringLiteral("NOVO BAIRRO"));
    EXPECT_EQ(cds.ChangeCount(), 1);

    // Mended, the same row goes through.
    caixas.limpa();
    f.BitAlterarClick();
    Escolhe(f.CboPoder, poder);
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Consulta(QStringLiteral("SELECT BAIRRO FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa}).toString(), QStringLiteral("NOVO BAIRRO"));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

}  // namespace
