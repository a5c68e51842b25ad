// Every text field of the registers bound to a text column takes no more characters than the
// column holds, in edit mode as the user types: what the screen shows is what the row stores.
#include "ApoioRegistros.h"

#include "CadastroBase.h"
#include "CadastroRPPS.h"
#include "UCadDiarias.h"
#include "UCadObras.h"
#include "UGestores.h"
#include "UListaManual.h"
#include "UOrgaoSIM.h"
#include "UResponsaveis.h"
#include "UUnidadeReceita.h"

#include <QClipboard>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

class CamposTexto : public BaseRegistros {};

// Include where the screen lets the user include, else change the record shown.
void EntraEmEdicao(QWidget &tela)
{
    if (auto *r = qobject_cast<TFrmRPPSCadastro *>(&tela)) {
        r->BtnIncluirClick();
        return;
    }
    if (auto *c = qobject_cast<TfrmCadastro *>(&tela)) {
        for (QPushButton *b : {c->BitInserir, c->BitAlterar})
            if (b && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
    }
    for (QPushButton *b : tela.findChildren<QPushButton *>())
        if (b->text().remove(u'&') == u"Alterar" && b->isVisible() && b->isEnabled()) {
            b->click();
            return;
        }
}

int TamanhoTexto(const DataSetField *f)
{
    return f && f->DataType() == DataSetFieldType::String ? f->Size() : 0;
}

TEST_F(CamposTexto, EveryTextFieldOfTheRegistersTakesWhatItsColumnHolds)
{
    AnoExercicio = QStringLiteral("2026");
    std::vector<std::pair<QString, std::function<QWidget *()>>> telas = {
        {QStringLiteral("orgaos"), [] { return new TfrmOrgaoSIM; }},
        {QStringLiteral("responsaveis"), [] { return new TfrmResponsaveis; }},
        {QStringLiteral("gestores"), [] { return new TfrmGestores; }},
        {QStringLiteral("obras"), [] { return new TFrmCadObras; }},
        {QStringLiteral("diarias"), [] { return new TFrmCadDiarias; }},
        {QStringLiteral("unidade de receita"), [] { return new TFrmUnidadeReceita; }},
    };
    for (const ItemListaManual &i : ItensListaManual())
        if (i.cria)
            telas.emplace_back(QString::number(i.codigo), [&i] { return i.cria(nullptr); });
    int vistos = 0;
    for (const auto &[nome, cria] : telas) {
        SCOPED_TRACE(nome.toStdString());
        std::unique_ptr<QWidget> tela(cria());
        MostraAtiva(*tela);
        EntraEmEdicao(*tela);
        for (TDBEdit *e : tela->findChildren<TDBEdit *>()) {
            const int coluna = TamanhoTexto(e->Field());
            if (coluna == 0)
                continue;
            ++vistos;
            SCOPED_TRACE(e->objectName().toStdString());
            if (e->SoDigitos() > 0)
                EXPECT_LE(e->SoDigitos(), coluna);
            else
                EXPECT_LE(e->maxLength(), coluna);
        }
        for (TDBMemo *m : tela->findChildren<TDBMemo *>()) {
            const int coluna = TamanhoTexto(m->Field());
            if (coluna == 0)
                continue;
            ++vistos;
            SCOPED_TRACE(m->objectName().toStdString());
            EXPECT_GT(m->Limite(), 0);
            EXPECT_LE(m->Limite(), coluna);
        }
        tela->close();
    }
    EXPECT_GT(vistos, 50);
}

// The organ's e-mail holds 20 characters: a longer address pasted or typed shows as the row
// stores it, its first 20.
TEST_F(CamposTexto, ALongerEmailShowsWhatTheOrganStores)
{
    TfrmOrgaoSIM f;
    ClientDataSet &cds = f.Modulo()->cdsEmpresa;
    MostraAtiva(f);
    f.BitAlterarClick();
    f.DbEdEmail->setFocus();
    f.DbEdEmail->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("contato@camara.sjj.ce.gov.br"));
    f.DbEdEmail->paste();
    EXPECT_EQ(f.DbEdEmail->text(), QStringLiteral("contato@camara.sjj.c"));
    Escreve(f.DbEdEmail, QStringLiteral("secretaria@camara.sjj.ce.gov.br"));
    EXPECT_EQ(f.DbEdEmail->text(), QStringLiteral("secretaria@camara.sj"));
    f.DbEdBairro->setFocus();
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(u'|').toStdString();
    EXPECT_EQ(Consulta(QStringLiteral("SELECT EMAIL_EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"),
                       {cds.FieldByName(QStringLiteral("EMPRESA")).AsInteger()})
                  .toString(),
              f.DbEdEmail->text());
}

}  // namespace
