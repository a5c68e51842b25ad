#include "UPesquisar.h"

#include "BaseDados.h"
#include "DataSetValue.h"
#include "LugarJanela.h"
#include "Messenger.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

QValidator::State TValidadorMaiusculas::validate(QString &texto, int &) const
{
    texto = texto.toUpper();
    return Acceptable;
}

namespace {

QString tipoDoCampo(DataSetFieldType tipo)
{
    switch (tipo) {
    case DataSetFieldType::String:
        return QStringLiteral("S");
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt:
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
        return QStringLiteral("I");
    default:
        return QString();
    }
}

}  // namespace

TFrmPesquisar::TFrmPesquisar(QWidget *parent)
    : QDialog(parent)
    , DspPesquisa(dm->Conexao)
{
    setObjectName(QStringLiteral("FrmPesquisar"));
    CentraAoMostrar(*this);
    setWindowTitle(QStringLiteral("PRALM"));
    CdsPesquisa.SetProvider(&DspPesquisa);
    CdsPesquisa.SetReadOnly(true);
    // Equality on a number must not become a prefix match when "*" is typed.
    CdsPesquisa.SetFilterOptions(FilterCaseInsensitive | FilterNoPartialCompare);
    CdsPesquisa.OnFilterRecord = [this](ClientDataSet &) { return !semLinhas_; };

    pnlTitulo = new QFrame(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    pnlTitulo->setMinimumHeight(30);
    pnlTitulo->setStyleSheet(QStringLiteral(
        "#pnlTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3f7f, stop:1 #9fb7df); }"
        " QLabel { color: white; }"));
    LabTitulo = new QLabel(QStringLiteral("Pesquisar "), pnlTitulo);
    LabTitulo->setObjectName(QStringLiteral("LabTitulo"));
    QFont negrito = LabTitulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    LabTitulo->setFont(negrito);
    auto *linhaTitulo = new QHBoxLayout(pnlTitulo);
    linhaTitulo->addWidget(LabTitulo);

    lblDica = new QLabel(QStringLiteral("Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar "
                                        "na coluna desejada e digitar)"),
                         this);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->setWordWrap(true);

    EdtFiltro = new QLineEdit(this);
    EdtFiltro->setObjectName(QStringLiteral("EdtFiltro"));
    EdtFiltro->setValidator(new TValidadorMaiusculas(EdtFiltro));
    connect(EdtFiltro, &QLineEdit::textChanged, this, &TFrmPesquisar::Filtra);

    DBGrid1 = new TGradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->Liga(&CdsPesquisa);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (atual.isValid() && atual.column() != anterior.column())
                    EscolheCampo(atual.column());
            });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmPesquisar::Confirmar);

    LabCampo = new QLabel(this);
    LabCampo->setObjectName(QStringLiteral("LabCampo"));

    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmPesquisar::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmPesquisar::reject);

    // Enter anywhere confirms: the form sees the keys before its controls do.
    for (QWidget *w : {static_cast<QWidget *>(EdtFiltro), static_cast<QWidget *>(DBGrid1),
                       static_cast<QWidget *>(btnConfirmar), static_cast<QWidget *>(btnCancelar)})
        w->installEventFilter(this);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(LabCampo, 1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(pnlTitulo);
    coluna->addWidget(lblDica);
    coluna->addWidget(EdtFiltro);
    coluna->addWidget(DBGrid1, 1);
    coluna->addLayout(botoes);
    resize(640, 460);
}

TFrmPesquisar::~TFrmPesquisar()
{
    DBGrid1->Liga(nullptr);
}

void TFrmPesquisar::showEvent(QShowEvent *event)
{
    Abre();
    if (!event->spontaneous())
        AlargaPelaGrade(*this, *DBGrid1);
    QDialog::showEvent(event);
    EdtFiltro->setFocus();
}

void TFrmPesquisar::Abre()
{
    // A filter of the last text typed could name a field the new SELECT does not have.
    CdsPesquisa.SetFiltered(false);
    CdsPesquisa.Close();
    CdsPesquisa.SetCommandText(VarPesqSQL);
    CdsPesquisa.Open();
    if (VarCampoFiltro.trimmed().isEmpty())
        EscolheCampo(qMax(0, DBGrid1->currentIndex().column()));
}

void TFrmPesquisar::EscolheCampo(int coluna)
{
    const QString campo = DBGrid1->CampoDaColuna(coluna);
    DataSetField *f = campo.isEmpty() ? nullptr : CdsPesquisa.FindField(campo);
    if (!f)
        return;
    VarCampoFiltro = f->FieldName();
    VarTipoCampo = tipoDoCampo(f->DataType());
    if (VarTipoCampo.isEmpty())
        LabCampo->setText(QStringLiteral("Pesquisa não disponível para o campo: ") + VarCampoFiltro
                          + QStringLiteral(". Apenas ordenação por Coluna."));
    else
        LabCampo->setText(QStringLiteral("Pesquisando por ") + VarCampoFiltro);
}

void TFrmPesquisar::Filtra(const QString &texto)
{
    CdsPesquisa.SetFiltered(false);
    semLinhas_ = false;
    if (texto.trimmed().isEmpty() || VarTipoCampo.isEmpty() || !CdsPesquisa.Active())
        return;
    const QString campo = QLatin1Char('[') + VarCampoFiltro + QLatin1Char(']');
    const QString expressao = VarTipoCampo == u"S"
        ? campo + QStringLiteral(" LIKE ") + QuotedStr(QLatin1Char('%') + texto + QLatin1Char('%'))
        : campo + QStringLiteral(" = ") + QuotedStr(texto);
    try {
        CdsPesquisa.SetFilter(expressao);
    } catch (const DataSetError &) {
        // A text that is no number of the field's kind: nothing equals it.
        CdsPesquisa.SetFilter(QString());
        semLinhas_ = true;
    }
    CdsPesquisa.SetFiltered(true);
}

void TFrmPesquisar::Confirmar()
{
    if (CdsPesquisa.Active() && !CdsPesquisa.IsEmpty())
        done(mrOk);
}

void TFrmPesquisar::reject()
{
    done(mrCancel);
}

bool TFrmPesquisar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Confirmar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
