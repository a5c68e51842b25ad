// The pension-fund registers on the demo municipality's database: each register's mandatory
// checks (one table for all of them), the all-or-nothing save, the delete that the database
// refuses, the cancel after a failed save, and the launcher's dispatch.
#include "ApoioRegistros.h"
#include "CadastroRPPS.h"
#include "UListaManual.h"

#include <QApplication>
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
    const char *campoLimpo = nullptr;  // a field the refusal clears
};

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
        f->BtnConfirmaClick();
        EXPECT_EQ(Caixas(), QStringList{QString::fromUtf8(falta.mensagem)});
        EXPECT_EQ(Foco(f.get()), QString::fromLatin1(falta.controle));
        EXPECT_EQ(cds.State(), DataSetState::Insert);  // nothing posted
        if (falta.campoLimpo)
            EXPECT_TRUE(cds.FieldByName(QString::fromLatin1(falta.campoLimpo)).IsNull());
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
// answered No, nothing happens; an unused one is deleted without a message.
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
    EXPECT_TRUE(cds.Locate(QStringLiteral("NUM_INSTR_LEGAL"), 45));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = 45")), 1);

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
