#include "uDM_Folha.h"

#include "BaseDados.h"
#include "Transacao.h"
#include "funcoes.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kSqlFolha = QStringLiteral("SELECT CATEC, TIPO, TIPO_FOLHA FROM PRALM_FOLHA ORDER BY CATEC, TIPO, TIPO_FOLHA");

}  // namespace

QString CategoriaParaGravar(const QString &textoDoCampo)
{
    QString categoria = textoDoCampo;
    categoria.replace(QLatin1Char(' '), QLatin1Char('_'));
    return categoria;
}

TDM_Folha::TDM_Folha(QObject *dono) : TDM_Cadastro(dono), dspFOLHA(dm->Conexao)
{
    dspFOLHA.SetUpdateTableName(QStringLiteral("PRALM_FOLHA"));
    cdsFOLHA.SetProvider(&dspFOLHA);
    cdsFOLHA.SetCommandText(kSqlFolha);
    DefineEdicao(cdsFOLHA, QStringLiteral("CATEC"));
    DefineLista(cdsFOLHA, {});
}

TDM_Folha::~TDM_Folha() { cdsFOLHA.Close(); }

void TDM_Folha::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor, QVariant *resultado)
{
    if (tipo == QLatin1String("EDIT")) {
        if (acao == QLatin1String("FOCO"))
            DaFoco(controle);
        else if (acao == QLatin1String("ATRIBUIR"))
            AtribuiTexto(controle, valor);
        else if (acao == QLatin1String("PEGA_TEXTO") && resultado) {
            // A masked edit is read as it shows itself: every blank position as "_".
            auto *edit = qobject_cast<QLineEdit *>(controle);
            *resultado = edit && !edit->inputMask().isEmpty() ? edit->displayText() : PegaTexto(controle);
        }
    } else if (tipo == QLatin1String("COMBO")) {
        auto *combo = qobject_cast<QComboBox *>(controle);
        if (!combo)
            return;
        if (acao == QLatin1String("FOCO"))
            DaFoco(controle);
        else if (acao == QLatin1String("PEGA_VALUE") && resultado)
            *resultado = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
        else if (acao == QLatin1String("MUDA_INDEX"))
            combo->setCurrentIndex(valor.toInt());
    }
}

void TDM_Folha::Grava()
{
    // A refused save is shown translated by the save itself; the list then drops what the
    // database did not take, so that it shows what is really stored.
    if (!GravacaoConfirmada()) {
        CancelaAlteracoes();
        ReabreLista();
    }
}

void TDM_Folha::_Inserir()
{
    QVariant tipo, tipoFolha, categoria;
    AcaoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_VALUE"), Tela.cboTipo, {}, &tipo);
    if (tipo.toString().isEmpty()) {
        MensagemOk(QStringLiteral("Selecione um Tipo de Folha de Pagamento!"));
        AcaoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), Tela.cboTipo);
        return;
    }
    AcaoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_VALUE"), Tela.cboTipo_Folha, {}, &tipoFolha);
    if (tipoFolha.toString().isEmpty()) {
        MensagemOk(QStringLiteral("Selecione o Tipo da Folha de Pagamento!"));
        AcaoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), Tela.cboTipo_Folha);
        return;
    }
    ReabreLista();
    AcaoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"), Tela.edCATEC, {}, &categoria);
    const QString catec = CategoriaParaGravar(categoria.toString());
    const QVariantList chave{catec, tipo, tipoFolha};
    if (cdsFOLHA.Locate(QStringLiteral("CATEC;TIPO;TIPO_FOLHA"), chave))
        cdsFOLHA.Edit();
    else
        cdsFOLHA.Insert();
    cdsFOLHA.FieldByName(QStringLiteral("CATEC")).SetAsString(catec);
    cdsFOLHA.FieldByName(QStringLiteral("TIPO")).SetAsString(tipo.toString());
    cdsFOLHA.FieldByName(QStringLiteral("TIPO_FOLHA")).SetAsString(tipoFolha.toString());
    Grava();
    AcaoTela(QStringLiteral("EDIT"), QStringLiteral("ATRIBUIR"), Tela.edCATEC, QString());
    AcaoTela(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), Tela.cboTipo, -1);
    AcaoTela(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), Tela.cboTipo_Folha, -1);
}

void TDM_Folha::_Excluir()
{
    if (!cdsFOLHA.IsEmpty())
        cdsFOLHA.Delete();
    Grava();
}
