// The pension-fund registers on the demo municipality's database: each register's mandatory
// checks (one table for all of them), the all-or-nothing save, the delete that the database
// refuses, the cancel after a failed save, and the launcher's dispatch.
#include "ApoioRegistros.h"
#include "CadastroRPPS.h"
#include "CadastroRPPSColegiado.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "UListaManual.h"
#include "UPesquisar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// A record that passes every check of its register, and one row per check: the field made
// empty (or given `valor`), the control that must get the focus and the message.
struct Falta {
    const char *campo;
    QVariant valor;  // invalid: the field is cleared
    const char *controle;
    const char *mensagem;
    const char *campoLimpo = nullptr;  // a field the refusal clears (else a value given stays)
    std::pair<const char *, QVariant> tambem = {nullptr, {}};  // a field given beside it
};

const char *const kMsgExtincao =
    "Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!";

struct RegistroRPPS {
    const char *nome;
    int codigo;  // the launcher's item
    std::vector<std::pair<const char *, QVariant>> valido;
    std::vector<Falta> faltas;
};

void PrintTo(const RegistroRPPS &r, std::ostream *os) { *os << r.nome; }

const QDate kData(2026, 1, 20);

std::vector<RegistroRPPS> Registros()
{
    return {
        {"Legislacao",
         970,
         {{"NUM_INSTR_LEGAL", 9001},
          {"FUNCAO", QStringLiteral("3")},
          {"TIPO", QStringLiteral("P")},
          {"DATA_PUBL", kData},
          {"EMENTA", QStringLiteral("Extingue o Conselho Fiscal")}},
         {{"NUM_INSTR_LEGAL", {}, "NumInstr", "Campo Numero de Instrução Obrigatório!"},
          {"FUNCAO", {}, "ComboFuncao", "Campo Função Obrigatório!"},
          {"TIPO", {}, "ComboTipo", "Campo Tipo Obrigatório!"},
          {"DATA_PUBL", {}, "DataPublic", "Campo Data da Publicação Obrigatório!"},
          {"EMENTA", {}, "Ementa", "Campo Ementa Obrigatório!"},
          {"EMENTA", QStringLiteral("   "), "Ementa", "Campo Ementa Obrigatório!"}}},
        // Checked in this order, not the tab order; an amount of zero is filled (an empty amount
        // edit: test_RPPSInvestimento.cpp).
        {"Investimento",
         967,
         {{"ENTIDADE", 1},
          {"COD_INVEST", 77},
          {"CNPJ_FUNDO", QStringLiteral("11.222.333/0001-81")},
          {"ALOCACAO", QStringLiteral("203")},
          {"DATA_REF", kData},
          {"DESCR_INVEST", QStringLiteral("Fundo de ações")},
          {"COD_CONTA", QStringLiteral("001004")},
          {"VALOR_APLIC", 0.0}},
         {{"ENTIDADE", {}, "CodEnt", "Campo Entidade Obrigatório!"},
          {"COD_INVEST", {}, "Codigo", "Campo Código do Investimento Obrigatório!"},
          {"CNPJ_FUNDO", {}, "CNPJFundo", "Campo CNPJ do Fundo Obrigatório!"},
          {"ALOCACAO", {}, "ComboAloca", "Campo Alocação Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"},
          {"DESCR_INVEST", {}, "Descricao", "Campo Descrição Obrigatório!"},
          {"DESCR_INVEST", QStringLiteral("  "), "Descricao", "Campo Descrição Obrigatório!"},
          {"COD_CONTA", {}, "CodConta", "Campo Conta Bancaria Obrigatório!"}}},
        // The term, the amount and the revocation are optional.
        {"Parcelamento",
         972,
         {{"ENTIDADE", 1},
          {"NUMERO_LEI", QStringLiteral("77/2026")},
          {"DATA_PUBL", kData},
          {"COMPET_PARC", QStringLiteral("Janeiro a março de 2025")},
          {"DATA_REF", kData}},
         {{"ENTIDADE", {}, "CodEnt", "Campo Entidade Obrigatório!"},
          {"NUMERO_LEI", {}, "NumeroLei", "Campo Numero Lei Obrigatório!"},
          {"DATA_PUBL", {}, "DataPublic", "Campo Data da Publicação Obrigatório!"},
          {"COMPET_PARC", {}, "CompetParc", "Campo Competencias Parceladas Obrigatório!"},
          {"COMPET_PARC", QStringLiteral("   "), "CompetParc", "Campo Competencias Parceladas Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data de Referencia Obrigatório!"}}},
        // Every percentage may stay empty.
        {"AlocacaoRecursos",
         971,
         {{"ENTIDADE", 1}, {"DATA_APROV", kData}, {"DATA_REF", kData}},
         {{"ENTIDADE", {}, "CodEnt", "Campo Entidade Obrigatório!"},
          {"DATA_APROV", {}, "DataAprov", "Data de Aprovação Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"}}},
        {"Comite",
         965,
         {{"ENTIDADE", 1},
          {"COD_COMITE", 50},
          {"CPF_GESTOR", QStringLiteral("529.982.247-25")},
          {"DATA_CRIACAO", kData},
          {"DATA_REF", kData},
          {"NUM_INSTR_LEGAL", 45},
          {"DATA_EXTINCAO", kData}},  // a date without its instrument is accepted
         {{"ENTIDADE", {}, "CodEnt", "Campo Entidade Obrigatório!"},
          {"COD_COMITE", {}, "Codigo", "Campo Código do Comitê Obrigatório!"},
          {"CPF_GESTOR", {}, "CPFGestor", "Campo CPF Gestor Obrigatório!"},
          {"DATA_CRIACAO", {}, "DataCria", "Campo Data da Criação Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"},
          {"NUM_INSTR_LEGAL", {}, "InstrLeg", "Campo Instrução Legal Obrigatório!"},
          {"DATA_EXTINCAO", {}, "DataExt", kMsgExtincao, nullptr, {"NUM_INSTR_LEGAL_EXTINCAO", 512}}}},
        {"ComiteMembro",
         966,
         {{"COD_COMITE", 1},
          {"COD_MEMBRO", 9},
          {"CPF", QStringLiteral("529.982.247-25")},
          {"NOME", QStringLiteral("Conceição Araújo")},
          {"DATA_ADMISSAO", kData},
          {"DATA_REF", kData},
          {"NUM_INSTR_LEGAL", 45}},
         {{"COD_COMITE", {}, "CodComite", "Campo Código do Comitê Obrigatório!"},
          {"COD_MEMBRO", {}, "Codigo", "Campo Código do Membro Obrigatório!"},
          {"CPF", {}, "CPF", "Campo CPF do Membro Obrigatório!"},
          {"CPF", QStringLiteral("111.111.111-11"), "CPF", "CPF do Membro Inválido!"},  // the text stays
          {"NOME", {}, "Nome", "Campo Nome do Membro Obrigatório!"},
          {"DATA_ADMISSAO", {}, "DataAdm", "Campo Data da Admissão Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"},
          {"NUM_INSTR_LEGAL", {}, "InstrLeg", "Campo Instrução Legal Obrigatório!"}}},
        {"Conselho",
         968,
         {{"ENTIDADE", 1},
          {"COD_CONSELHO", 50},
          {"CPF_GESTOR", QStringLiteral("529.982.247-25")},
          {"TIPO_CONSELHO", QStringLiteral("A")},
          {"DATA_CRIACAO", kData},
          {"DATA_REF", kData},
          {"NUM_INSTR_LEGAL", 45}},
         {{"ENTIDADE", {}, "CodEnt", "Campo Entidade Obrigatório!"},
          {"COD_CONSELHO", {}, "Codigo", "Campo Código do Conselho Obrigatório!"},
          {"CPF_GESTOR", {}, "CPFGestor", "Campo CPF Gestor Obrigatório!"},
          {"DATA_CRIACAO", {}, "DataCria", "Campo Data da Criação Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"},
          {"NUM_INSTR_LEGAL", {}, "InstrLeg", "Campo Instrução Legal Obrigatório!"},
          {"TIPO_CONSELHO", {}, "ComboTipo", "Campo Tipo de Conselho Obrigatório!"},
          {"DATA_EXTINCAO", {}, "DataExt", kMsgExtincao, nullptr, {"NUM_INSTR_LEGAL_EXTINCAO", 512}}}},
        {"ConselhoMembro",
         969,
         {{"COD_CONSELHO", 1},
          {"COD_MEMBROS", 9},
          {"CPF", QStringLiteral("529.982.247-25")},
          {"TIPO_REPRES", QStringLiteral("9")},
          {"NOME", QStringLiteral("João Conceição")},
          {"DATA_ADMISSAO", kData},
          {"DATA_REF", kData}},
         {{"COD_CONSELHO", {}, "CodConselho", "Campo Código do Conselho Obrigatório!"},
          {"COD_MEMBROS", {}, "Codigo", "Campo Código do Membro Obrigatório!"},
          {"CPF", {}, "CPF", "Campo CPF do Membro Obrigatório!"},
          {"CPF", QStringLiteral("111.111.111-11"), "CPF", "CPF do Membro Inválido!", "CPF"},  // cleared
          {"TIPO_REPRES", {}, "ComboTipo", "Campo Representatividade do Conselho Obrigatório!"},
          {"NOME", {}, "Nome", "Campo Nome do Membro Obrigatório!"},
          {"DATA_ADMISSAO", {}, "DataAdm", "Campo Data da Admissão Obrigatório!"},
          {"DATA_REF", {}, "DataRef", "Campo Data Referencia Obrigatório!"}}},
    };
}

class RppsCadastros : public BaseRegistros {
protected:
    // The register's screen as the launcher makes it, shown.
    std::unique_ptr<TFrmRPPSCadastro> Abre(int codigo)
    {
        for (const ItemListaManual &i : ItensListaManual()) {
            if (i.codigo == codigo && i.cria) {
                std::unique_ptr<TFrmRPPSCadastro> f(qobject_cast<TFrmRPPSCadastro *>(i.cria(nullptr)));
                f->show();
                return f;
            }
        }
        ADD_FAILURE() << "sem tela para " << codigo;
        return nullptr;
    }

    static void Preenche(ClientDataSet &cds, const std::vector<std::pair<const char *, QVariant>> &valores)
    {
        for (const auto &[campo, valor] : valores)
            cds.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    }

    // The edit of a field on the screen.
    static TDBEdit *Campo(QWidget *janela, const char *campo)
    {
        for (TDBEdit *e : janela->findChildren<TDBEdit *>()) {
            if (e->DataField() == QString::fromLatin1(campo))
                return e;
        }
        return nullptr;
    }

    // A click as the mouse gives it: the press moves the focus first, as on a real screen.
    static void Clica(QWidget *alvo, QPoint ponto = {})
    {
        if (ponto.isNull())
            ponto = alvo->rect().center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, QPointF(ponto), QPointF(alvo->mapToGlobal(ponto)), Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(alvo, &evento);
        }
        QApplication::processEvents();
    }

    static QString Foco(QWidget *janela)
    {
        QWidget *w = janela->focusWidget();
        // A date edit's inner parts hand the focus to the edit itself.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
};

class ChecagensRPPS : public RppsCadastros, public ::testing::WithParamInterface<RegistroRPPS> {};

TEST_P(ChecagensRPPS, EachMissingFieldStopsTheSaveWithItsMessageAndFocus)
{
    const RegistroRPPS &r = GetParam();
    auto f = Abre(r.codigo);
    ASSERT_TRUE(f);
    ClientDataSet &cds = f->Modulo()->Dados();
    const int linhas = cds.RecordCount();
    for (const Falta &falta : r.faltas) {
        SCOPED_TRACE(falta.mensagem);
        caixas.limpa();
        f->BtnIncluirClick();
        Preenche(cds, r.valido);
        cds.FieldByName(QString::fromLatin1(falta.campo)).SetValue(falta.valor);
        if (falta.tambem.first)
            cds.FieldByName(QString::fromLatin1(falta.tambem.first)).SetValue(falta.tambem.second);
        f->BtnConfirmaClick();
        EXPECT_EQ(Caixas(), QStringList{QString::fromUtf8(falta.mensagem)});
        EXPECT_EQ(Foco(f.get()), QString::fromLatin1(falta.controle));
        EXPECT_EQ(cds.State(), DataSetState::Insert);  // nothing posted
        if (falta.campoLimpo)
            EXPECT_TRUE(cds.FieldByName(QString::fromLatin1(falta.campoLimpo)).IsNull());
        else if (falta.valor.isValid())
            EXPECT_EQ(cds.FieldByName(QString::fromLatin1(falta.campo)).Value(), falta.valor);
        EXPECT_FALSE(f->BtnIncluir->isEnabled());  // still editing
        f->BtnFecharClick();
        EXPECT_EQ(cds.RecordCount(), linhas);
        EXPECT_EQ(cds.ChangeCount(), 0);
    }

    // Every check passed: saved, browse mode again.
    caixas.limpa();
    f->BtnIncluirClick();
    EXPECT_EQ(f->BtnFechar->text(), QStringLiteral("Cancelar"));
    Preenche(cds, r.valido);
    f->BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_TRUE(f->BtnIncluir->isEnabled());
    EXPECT_FALSE(f->BtnConfirma->isEnabled());
    EXPECT_EQ(f->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(TransacaoFechada());
    const QString tabela = cds.CommandText().section(QLatin1Char(' '), 4, 4);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from ") + tabela), linhas + 1);
}

INSTANTIATE_TEST_SUITE_P(Registros, ChecagensRPPS, ::testing::ValuesIn(Registros()),
                         [](const auto &info) { return std::string(info.param.nome); });

// Two pending changes whose second is refused: nothing reaches the database and both stay
// pending; once the second is mended, one confirm stores both.
TEST_F(RppsCadastros, TheSaveIsAllOrNothing)
{
    auto f = Abre(970);
    ClientDataSet &cds = f->Modulo()->Dados();
    const QVariant ementa = Consulta(QStringLiteral("select EMENTA from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 512"));

    ASSERT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 512));
    ASSERT_TRUE(f->Modulo()->_Alterar());
    cds.FieldByName(QStringLiteral("EMENTA")).SetAsString(QStringLiteral("Nova ementa"));
    cds.Post();
    f->BtnIncluirClick();
    Preenche(cds, Registros().front().valido);
    cds.FieldByName(QStringLiteral("NUM_INSTR_LEGAL")).SetAsInteger(45);  // already there
    caixas.limpa();
    f->BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Erro ao Gravar o Registro!")});
    EXPECT_EQ(ErrosGravacao, 1);
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Consulta(QStringLiteral("select EMENTA from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 512")), ementa);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 9001")), 0);
    EXPECT_FALSE(f->BtnIncluir->isEnabled());  // the screen stays in edit mode

    caixas.limpa();
    cds.Edit();
    cds.FieldByName(QStringLiteral("NUM_INSTR_LEGAL")).SetAsInteger(9001);
    f->BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(Consulta(QStringLiteral("select EMENTA from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 512")).toString(),
              QStringLiteral("Nova ementa"));
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 9001")), 1);
}

// An error after BEGIN (here the apply refusing outright) rolls the transaction back before it
// goes on to the application's handler: no later COMMIT can carry half a save.
TEST_F(RppsCadastros, AnErrorAfterBeginRollsBackAndGoesOn)
{
    auto f = Abre(970);
    ClientDataSet &cds = f->Modulo()->Dados();
    f->BtnIncluirClick();
    Preenche(cds, Registros().front().valido);
    f->Modulo()->Provedor().SetReadOnly(true);
    EXPECT_THROW(f->BtnConfirmaClick(), DataSetError);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_FALSE(f->BtnIncluir->isEnabled());
}

// Cancel after a refused save drops every pending change: nothing looks saved that is not.
TEST_F(RppsCadastros, CancelAfterAFailedSaveLeavesNothingPending)
{
    auto f = Abre(970);
    ClientDataSet &cds = f->Modulo()->Dados();
    const int linhas = cds.RecordCount();
    f->BtnIncluirClick();
    Preenche(cds, Registros().front().valido);
    cds.FieldByName(QStringLiteral("NUM_INSTR_LEGAL")).SetAsInteger(45);
    f->BtnConfirmaClick();
    ASSERT_EQ(cds.ChangeCount(), 1);
    f->BtnFecharClick();
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(cds.RecordCount(), linhas);
    EXPECT_TRUE(f->BtnIncluir->isEnabled());
    EXPECT_EQ(f->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_TRUE(f->isVisible());

    // In browse mode the same button closes the screen.
    f->BtnFecharClick();
    EXPECT_FALSE(f->isVisible());
}

// An instrument a committee still names cannot go: the row comes back and the error is shown;
// so does a row whose deletion fails outright; answered No, nothing happens; an unused one is
// deleted without a message.
TEST_F(RppsCadastros, DeleteAsksAndARefusedDeletionBringsTheRowBack)
{
    auto f = Abre(970);
    ClientDataSet &cds = f->Modulo()->Dados();
    const int linhas = cds.RecordCount();

    ASSERT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 1034));
    caixas.responde(mrNo);
    f->BtnExcluirClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Deseja realmente Excluir o Registro?")});
    EXPECT_EQ(cds.RecordCount(), linhas);

    ASSERT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 45));
    caixas.limpa();
    caixas.responde(mrYes);
    f->BtnExcluirClick();
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Deseja realmente Excluir o Registro?"),
                                     QStringLiteral("Erro ao Excluir o Registro!")}));
    EXPECT_EQ(cds.RecordCount(), linhas);
    // The row refused is still the one at hand: a second "Excluir" would not take another.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NUM_INSTR_LEGAL")).AsInteger(), 45);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 45")), 1);

    // A deletion whose apply fails outright: the row is back, as the database still holds it.
    ASSERT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 1034));
    f->Modulo()->Provedor().SetReadOnly(true);
    caixas.limpa();
    caixas.responde(mrYes);
    EXPECT_THROW(f->BtnExcluirClick(), DataSetError);
    f->Modulo()->Provedor().SetReadOnly(false);
    EXPECT_EQ(cds.RecordCount(), linhas);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(TransacaoFechada());

    ASSERT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 1034));
    caixas.limpa();
    caixas.responde(mrYes);
    f->BtnExcluirClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Deseja realmente Excluir o Registro?")});
    EXPECT_EQ(cds.RecordCount(), linhas - 1);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 1034")), 0);
}

TEST_F(RppsCadastros, AlterAndDeleteOnAnEmptyTableSaySo)
{
    Executa(QStringLiteral("delete from RPPS_COMITE_MEMBROS"));
    Executa(QStringLiteral("delete from RPPS_COMITE"));
    Executa(QStringLiteral("delete from RPPS_CONSELHO"));
    Executa(QStringLiteral("delete from RPPS_LEGISLACAO"));
    auto f = Abre(970);
    f->BtnAlterarClick();
    f->BtnExcluirClick();
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Não há Registros para Alterar!"),
                                     QStringLiteral("Não há Registros para Excluir!")}));
    EXPECT_TRUE(f->BtnIncluir->isEnabled());
}

// The exit checks bind what was typed: a quote in a CPF and a code that is not a number ("1-")
// take the "not found" path, each register clearing its field or keeping it as it does, and
// the manager's name label showing the manager found or nothing.
TEST_F(RppsCadastros, ExitChecksBindWhatWasTypedAndClearOrKeepAsEachRegisterDoes)
{
    const QString cpfGestor = Consulta(QStringLiteral("select first 1 INSMF from DESFOR where CODTIP = '02' order by CODIF")).toString();
    const QString nomeGestor = Consulta(QStringLiteral("select NOME from DESFOR where INSMF = ?"), {cpfGestor}).toString();
    struct Caso {
        int tela;
        const char *campo;     // the field typed into
        QString texto;
        bool achado;
        bool limpa;            // the check clears the field when not found
        const char *rotulo;    // the name label it sets (nullptr: none)
        QString nome;          // what the label then shows
    };
    const Caso casos[] = {
        {965, "CPF_GESTOR", QStringLiteral("529'982"), false, false, "LabForFun", QString()},
        {965, "CPF_GESTOR", cpfGestor, true, false, "LabForFun", nomeGestor},
        {965, "ENTIDADE", QStringLiteral("1-"), false, true, nullptr, {}},
        {965, "ENTIDADE", QStringLiteral("1"), true, false, nullptr, {}},
        {965, "NUM_INSTR_LEGAL", QStringLiteral("4'5"), false, true, nullptr, {}},
        {965, "NUM_INSTR_LEGAL_EXTINCAO", QStringLiteral("512"), true, false, nullptr, {}},
        {966, "COD_COMITE", QStringLiteral("1-"), false, true, nullptr, {}},
        {966, "COD_COMITE", QStringLiteral("1"), true, false, nullptr, {}},
        {966, "NUM_INSTR_LEGAL", QStringLiteral("9999"), false, true, nullptr, {}},
        {968, "CPF_GESTOR", QStringLiteral("529'982"), false, true, "LabForFun", QString()},
        {968, "CPF_GESTOR", cpfGestor, true, false, "LabForFun", nomeGestor},
        {968, "ENTIDADE", QStringLiteral("1-"), false, true, nullptr, {}},
        {968, "NUM_INSTR_LEGAL_EXTINCAO", QStringLiteral("7'"), false, true, nullptr, {}},
        {969, "COD_CONSELHO", QStringLiteral("1-"), false, false, nullptr, {}},
        {969, "COD_CONSELHO", QStringLiteral("2"), true, false, nullptr, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.tela) + " " + c.campo + " " + c.texto.toStdString());
        auto f = Abre(c.tela);
        ClientDataSet &cds = f->Modulo()->Dados();
        f->BtnIncluirClick();
        TDBEdit *edit = nullptr;
        for (TDBEdit *e : f->findChildren<TDBEdit *>()) {
            if (e->DataField() == QString::fromLatin1(c.campo))
                edit = e;
        }
        ASSERT_TRUE(edit);
        // The field of a code holds what the edit shows only when that is a number; otherwise it
        // keeps an earlier code, which a check that clears must drop.
        DataSetField &campo = cds.FieldByName(QString::fromLatin1(c.campo));
        const bool numero = campo.DataType() == DataSetFieldType::String || TDM_RPPSCadastro::CodigoInteiro(c.texto).isValid();
        campo.SetAsString(numero ? c.texto : QStringLiteral("77"));
        edit->setText(c.texto);
        QString pesquisa;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<TFrmPesquisar *>(QApplication::activeModalWidget())) {
                pesquisa = d->LabTitulo->text();
                d->reject();
            }
        });
        caixas.limpa();
        ASSERT_TRUE(edit->OnExit);
        edit->OnExit(edit);
        QApplication::processEvents();
        EXPECT_TRUE(Caixas().isEmpty());
        EXPECT_EQ(pesquisa.isEmpty(), c.achado);
        EXPECT_EQ(campo.IsNull(), c.limpa);
        if (c.rotulo)
            EXPECT_EQ(f->findChild<QLabel *>(QString::fromLatin1(c.rotulo))->text(), c.nome);
        EXPECT_TRUE(TransacaoFechada());
    }
}

// A member's invalid CPF, when the CPF or the name is left: both screens say so and send the
// focus back; the committee's keeps what was typed, the council's clears it.
TEST_F(RppsCadastros, LeavingAMembersFieldWithAnInvalidCpf)
{
    struct Caso {
        int tela;
        const char *deixado;  // the field left
        bool limpa;
    };
    for (const Caso &c : {Caso{966, "CPF", false}, Caso{966, "NOME", false}, Caso{969, "CPF", true},
                          Caso{969, "NOME", true}}) {
        SCOPED_TRACE(std::to_string(c.tela) + " " + c.deixado);
        auto f = Abre(c.tela);
        ClientDataSet &cds = f->Modulo()->Dados();
        f->BtnIncluirClick();
        cds.FieldByName(QStringLiteral("CPF")).SetAsString(QStringLiteral("111.111.111-11"));
        TDBEdit *deixado = nullptr;
        for (TDBEdit *e : f->findChildren<TDBEdit *>()) {
            if (e->DataField() == QString::fromLatin1(c.deixado))
                deixado = e;
        }
        ASSERT_TRUE(deixado && deixado->OnExit);
        caixas.limpa();
        deixado->OnExit(deixado);
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("CPF do Membro Inválido!")});
        EXPECT_EQ(Foco(f.get()), QStringLiteral("CPF"));
        EXPECT_EQ(cds.FieldByName(QStringLiteral("CPF")).IsNull(), c.limpa);

        // A valid CPF, or none, passes without a word.
        for (const QString &cpf : {QStringLiteral("529.982.247-25"), QString()}) {
            cds.FieldByName(QStringLiteral("CPF")).SetAsString(cpf);
            caixas.limpa();
            deixado->OnExit(deixado);
            EXPECT_TRUE(Caixas().isEmpty());
        }
    }
}

// With two identical rows in the table, a change and a deletion each touch one of them.
TEST_F(RppsCadastros, ChangesAndDeletionsTouchOneOfTwoIdenticalRows)
{
    for (int i = 0; i < 2; ++i)
        Executa(QStringLiteral("insert into RPPS_CONSELHO_MEMBROS (COD_MEMBROS, COD_CONSELHO, CPF, TIPO_REPRES, NOME, "
                               "DATA_ADMISSAO, DATA_REF) values (7, 2, '529.982.247-25', '9', 'Gêmeo', '2026-01-02', "
                               "'2026-01-31')"));
    auto f = Abre(969);
    ClientDataSet &cds = f->Modulo()->Dados();
    const auto conta = [&](const char *nome) {
        return Conta(QStringLiteral("select count(*) from RPPS_CONSELHO_MEMBROS where NOME = ?"), {QString::fromUtf8(nome)});
    };

    ASSERT_TRUE(cds.Locate(QStringLiteral("NOME"), QStringLiteral("Gêmeo")));
    f->BtnAlterarClick();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Gêmea"));
    f->BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_EQ(conta("Gêmeo"), 1);
    EXPECT_EQ(conta("Gêmea"), 1);

    ASSERT_TRUE(cds.Locate(QStringLiteral("NOME"), QStringLiteral("Gêmeo")));
    caixas.responde(mrYes);
    f->BtnExcluirClick();
    EXPECT_EQ(conta("Gêmeo"), 0);
    EXPECT_EQ(conta("Gêmea"), 1);
}

// The manager's name beside the CPF is the one of the committee at hand, blank when its CPF is
// no manager's; a new row or another CPF dropped with "Cancelar" gives the row at hand's back.
TEST_F(RppsCadastros, TheManagersNameFollowsTheRowAtHand)
{
    Executa(QStringLiteral("insert into RPPS_COMITE (COD_COMITE, ENTIDADE, CPF_GESTOR, DATA_REF) values (2, 1, "
                           "'000.000.001-91', '2026-01-31')"));
    Executa(QStringLiteral("insert into DESFOR (CODIF, NOME, INSMF, CODTIP) values (98001, 'OUTRA GESTORA', '529.982.247-25', '02')"));
    const QString nome = Consulta(QStringLiteral("select d.NOME from DESFOR d join RPPS_COMITE c on c.CPF_GESTOR = d.INSMF "
                                                 "where c.COD_COMITE = 1 and d.CODTIP = '02'"))
                             .toString();
    ASSERT_FALSE(nome.isEmpty());
    for (int tela : {965, 968}) {
        SCOPED_TRACE(tela);
        if (tela == 968)
            Executa(QStringLiteral("insert into RPPS_CONSELHO (COD_CONSELHO, ENTIDADE, CPF_GESTOR, DATA_REF) values (3, 1, "
                                   "'000.000.001-91', '2026-01-31')"));
        auto f = Abre(tela);
        ClientDataSet &cds = f->Modulo()->Dados();
        auto *rotulo = f->findChild<QLabel *>(QStringLiteral("LabForFun"));
        const QString codigo = tela == 965 ? QStringLiteral("COD_COMITE") : QStringLiteral("COD_CONSELHO");
        // The row shown when the screen opens (the demo's first) names its manager before any move.
        ASSERT_EQ(cds.FieldByName(codigo).AsInteger(), 1);
        EXPECT_EQ(rotulo->text(), nome);
        ASSERT_TRUE(cds.Locate(codigo, 1));
        EXPECT_EQ(rotulo->text(), nome);
        ASSERT_TRUE(cds.Locate(codigo, tela == 965 ? 2 : 3));
        EXPECT_EQ(rotulo->text(), QString());
        ASSERT_TRUE(cds.Locate(codigo, 1));
        EXPECT_EQ(rotulo->text(), nome);

        f->BtnIncluirClick();
        EXPECT_EQ(rotulo->text(), QString());
        f->BtnFecharClick();
        EXPECT_EQ(cds.FieldByName(codigo).AsInteger(), 1);
        EXPECT_EQ(rotulo->text(), nome);
        f->BtnAlterarClick();
        cds.FieldByName(QStringLiteral("CPF_GESTOR")).SetAsString(QStringLiteral("529.982.247-25"));
        qobject_cast<TFrmRPPSColegiado *>(f.get())->CPFGestorExit();
        EXPECT_EQ(rotulo->text(), QStringLiteral("OUTRA GESTORA"));
        f->BtnFecharClick();
        EXPECT_EQ(rotulo->text(), nome);
        EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(u'|').toStdString();
    }
}

// Tab leaves the code fields of the committee members as any other field: each value typed
// lands in its own field.
TEST_F(RppsCadastros, TabMovesFromTheCodeFieldsToTheNextField)
{
    for (int tela : {966, 969}) {
        SCOPED_TRACE(tela);
        auto f = Abre(tela);
        MostraAtiva(*f);
        f->BtnIncluirClick();
        const char *comite = tela == 966 ? "COD_COMITE" : "COD_CONSELHO";
        const char *membro = tela == 966 ? "COD_MEMBRO" : "COD_MEMBROS";
        ASSERT_EQ(f->focusWidget(), Campo(f.get(), comite));
        Digita(f->focusWidget(), QStringLiteral("1"));
        TeclaNoFoco(f.get(), Qt::Key_Tab);
        ASSERT_EQ(f->focusWidget(), Campo(f.get(), membro));
        Digita(f->focusWidget(), QStringLiteral("7"));
        TeclaNoFoco(f.get(), Qt::Key_Tab);
        EXPECT_EQ(f->focusWidget(), Campo(f.get(), "CPF"));
        Digita(f->focusWidget(), QStringLiteral("52998224725"));
        EXPECT_EQ(Campo(f.get(), comite)->text(), QStringLiteral("1"));
        EXPECT_EQ(Campo(f.get(), membro)->text(), QStringLiteral("7"));
        EXPECT_EQ(Campo(f.get(), "CPF")->text(), QStringLiteral("52998224725"));
        EXPECT_TRUE(Caixas().isEmpty());
        f->BtnFecharClick();
    }
}

// "Cancelar" leaves edit mode whatever the fields hold: a code no lookup finds, a CPF that
// is no one's. The click on it runs no exit check, so no lookup or message comes up between
// the click and the cancel; nothing reaches the database.
TEST_F(RppsCadastros, CancelLeavesEditModeWhateverTheFieldsHold)
{
    struct Caso {
        int tela;
        std::vector<std::pair<const char *, QString>> digitados;  // the last keeps the focus
    };
    const Caso casos[] = {
        {965, {{"ENTIDADE", QStringLiteral("1")}, {"COD_COMITE", QStringLiteral("9")}, {"CPF_GESTOR", QStringLiteral("12345678900")}}},
        {965, {{"ENTIDADE", QStringLiteral("999")}}},
        {966, {{"COD_COMITE", QStringLiteral("999")}}},
        {966, {{"CPF", QStringLiteral("11111111111")}}},
        {967, {{"ENTIDADE", QStringLiteral("1")}, {"CNPJ_FUNDO", QStringLiteral("99.999.999/9999-99")}}},
        {968, {{"NUM_INSTR_LEGAL", QStringLiteral("9999")}}},
        {969, {{"CPF", QStringLiteral("11111111111")}}},
        {971, {{"ENTIDADE", QStringLiteral("999")}}},
        {972, {{"ENTIDADE", QStringLiteral("999")}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tela);
        auto f = Abre(c.tela);
        MostraAtiva(*f);
        ClientDataSet &cds = f->Modulo()->Dados();
        const int linhas = cds.RecordCount();
        f->BtnIncluirClick();
        int pesquisas = 0;
        QTimer vigia;  // a lookup that comes up is counted and closed
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<TFrmPesquisar *>(QApplication::activeModalWidget()); d && d->isVisible()) {
                ++pesquisas;
                d->reject();
            }
        });
        vigia.start(5);
        for (const auto &[campo, texto] : c.digitados) {
            TDBEdit *e = Campo(f.get(), campo);
            ASSERT_TRUE(e) << campo;
            Escreve(e, texto);
        }
        pesquisas = 0;
        caixas.limpa();
        Clica(f->BtnFechar);
        vigia.stop();
        EXPECT_EQ(pesquisas, 0);
        EXPECT_TRUE(Caixas().isEmpty());
        EXPECT_TRUE(f->BtnIncluir->isEnabled());  // browse mode
        EXPECT_EQ(f->BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(cds.RecordCount(), linhas);
        EXPECT_EQ(cds.ChangeCount(), 0);
        EXPECT_TRUE(TransacaoFechada());
    }
}

// A date typed after a click anywhere in the empty mask starts at the day: the approval date
// stored is the one typed. A year before 1900 is refused and the edit keeps the focus.
TEST_F(RppsCadastros, ADateTypedAfterAClickInItsMaskStartsAtTheDay)
{
    auto f = Abre(971);
    MostraAtiva(*f);
    ClientDataSet &cds = f->Modulo()->Dados();
    f->BtnIncluirClick();
    Digita(f->focusWidget(), QStringLiteral("1"));
    TeclaNoFoco(f.get(), Qt::Key_Tab);
    auto *aprovacao = f->findChild<TEvDBDateEdit *>(QStringLiteral("DataAprov"));
    ASSERT_EQ(f->focusWidget(), aprovacao);
    Clica(aprovacao, QPoint(aprovacao->width() * 2 / 3, aprovacao->height() / 2));  // in the year
    Digita(aprovacao, QStringLiteral("01042026"));
    EXPECT_EQ(aprovacao->text(), QStringLiteral("01/04/2026"));

    auto *referencia = f->findChild<TEvDBDateEdit *>(QStringLiteral("DataRef"));
    referencia->setFocus();
    Digita(referencia, QStringLiteral("3012"));
    referencia->setCursorPosition(6);
    Digita(referencia, QStringLiteral("0104"));  // the year 0104, typed where the user put it
    EXPECT_EQ(referencia->text(), QStringLiteral("30/12/0104"));
    aprovacao->setFocus();
    EXPECT_EQ(f->focusWidget(), referencia);  // refused
    referencia->selectAll();
    Digita(referencia, QStringLiteral("30042026"));

    f->BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_EQ(Consulta(QStringLiteral("select DATA_APROV from RPPS_ALOCACAO_RECURSOS where DATA_REF = '2026-04-30'")).toDate(),
              QDate(2026, 4, 1));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

// The launcher: a register opens modally, an item still in development says so, a code it
// does not know and a double click without a selection are answered.
TEST_F(RppsCadastros, TheLauncherDispatchesByTheItemsCode)
{
    TFrmListaManual lista;
    lista.show();
    ASSERT_EQ(lista.ListaManual->topLevelItemCount(), 10);
    auto item = [&](const QString &inicio) {
        for (int i = 0; i < lista.ListaManual->topLevelItemCount(); ++i) {
            if (lista.ListaManual->topLevelItem(i)->text(0).startsWith(inicio))
                return lista.ListaManual->topLevelItem(i);
        }
        return static_cast<QTreeWidgetItem *>(nullptr);
    };
    lista.ListaManual->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("999 - Outro")}));

    struct Caso {
        const char *item;  // nullptr: nothing selected
        const char *abre;  // object name of the screen that opens
        const char *mensagem;
    };
    const Caso casos[] = {
        {"965", "FrmRPPSComite", nullptr},
        {"970", "FrmRPPSLegislacao", nullptr},
        {"967", "FrmRPPSInvestimento", nullptr},
        {"971", "FrmRPPSAlocacaoRecursos", nullptr},
        {"972", "FrmRPPSParcelamento", nullptr},
        {"973", nullptr, "Em Desenvolvimento. Aguarde nova versão!"},
        {"974", nullptr, "Em Desenvolvimento. Aguarde nova versão!"},
        {"999", nullptr, "Item de Menu não Encontrado. Contate o Suporte!"},
        {nullptr, nullptr, "Clique duas vezes para abrir o item escolhido!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item ? c.item : "sem seleção");
        caixas.limpa();
        lista.ListaManual->clearSelection();
        lista.ListaManual->setCurrentItem(nullptr);
        if (c.item)
            lista.ListaManual->setCurrentItem(item(QString::fromLatin1(c.item)));
        QString aberta;
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                aberta = modal->objectName();
                modal->close();
            }
        });
        lista.ListaManualDblClick();
        QApplication::processEvents();
        EXPECT_EQ(aberta, c.abre ? QString::fromLatin1(c.abre) : QString());
        EXPECT_EQ(Caixas(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
}

}  // namespace
