/*
 * Builds the liquidation lookup on the generic lookup form. The base query joins the liquidations
 * view to the commitments and the suppliers, restricted to element "14", and the dialog first
 * lists every such liquidation in a fixed order. The constructor puts a grid of filters above the
 * result grid and wires the search button and Enter in the two text filters to Pesquisar.
 * Pesquisar rebuilds the command from the base text, adding one AND clause per filled filter,
 * binds each value as a parameter and reopens cdsLocLiq. That is the lookup's own dataset, so the
 * chosen row can still be read after the dialog returns.
 */
#include "LocalizaLiquidacao.h"

#include "EDateEd.h"
#include "funcoes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The base command ends inside its WHERE clause so that Pesquisar can append " AND (...)" clauses
// directly after it. The ORDER BY is kept apart and always added last.
const QString kSqlBase = QStringLiteral(
    "SELECT S.NEMPG, V.DATAE, V.PKEMP, V.NUMSUB, S.VADEM, D.NOME, D.INSMF FROM VIEWLIQ V "
    "INNER JOIN DESPES S ON S.PKEMP=V.PKEMP INNER JOIN DESFOR D ON S.CODIF=D.CODIF WHERE S.ELEMENTO LIKE '14'");
// One database always lists the liquidations in one order.
const QString kOrdem = QStringLiteral(" ORDER BY V.PKEMP, V.NUMSUB");

}  // namespace

// Each pair maps a query field to its grid title, and VADEM is shown with two decimals. The first
// command is the unfiltered base plus the order.
TFrmPesquisaLiquidacao::TFrmPesquisaLiquidacao(QWidget *parent)
    : TFrmLocaliza(QStringLiteral("FrmPesquisaLiquidacao"), QStringLiteral("Pesquisa"),
                   QStringLiteral("Pesquisa de Liquidações"), true, kSqlBase + kOrdem,
                   {{QStringLiteral("NEMPG"), QStringLiteral("EMPENHO")},
                    {QStringLiteral("DATAE"), QStringLiteral("DATA")},
                    {QStringLiteral("PKEMP"), QStringLiteral(" LIQUIDAÇÃO")},
                    {QStringLiteral("NUMSUB"), QStringLiteral(" PARCELA")},
                    {.campo = QStringLiteral("VADEM"), .titulo = QStringLiteral("VALOR"), .decimais = 2},
                    {QStringLiteral("NOME"), QStringLiteral("NOME")},
                    {QStringLiteral("INSMF"), QStringLiteral("INSMF")}},
                   parent)
{
    auto *filtros = new QGridLayout;
    edEmpenho = new QLineEdit(this);
    edEmpenho->setObjectName(QStringLiteral("edEmpenho"));
    edNome = new QLineEdit(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    edDataIni = new TEvDateEdit(this);
    edDataIni->setObjectName(QStringLiteral("edDataIni"));
    edDataFim = new TEvDateEdit(this);
    edDataFim->setObjectName(QStringLiteral("edDataFim"));
    for (TEvDateEdit *d : {edDataIni, edDataFim})
        d->SetShowButton(true);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);

    filtros->addWidget(new QLabel(QStringLiteral("Empenho:"), this), 0, 0);
    filtros->addWidget(edEmpenho, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Nome:"), this), 0, 2);
    filtros->addWidget(edNome, 0, 3, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    filtros->addWidget(edDataIni, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("até"), this), 1, 2);
    filtros->addWidget(edDataFim, 1, 3);
    filtros->addWidget(btnPesquisar, 1, 5);
    // The cast requires the base form's top layout to be a QVBoxLayout. Inserting at index 1 puts
    // the filters right after its first item.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, filtros);
    resize(720, 460);

    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmPesquisaLiquidacao::Pesquisar);
    // Enter in a filter searches (the search button is the filters' default).
    for (QLineEdit *e : {edEmpenho, edNome})
        connect(e, &QLineEdit::returnPressed, this, &TFrmPesquisaLiquidacao::Pesquisar);
}

void TFrmPesquisaLiquidacao::Pesquisar()
{
    const QString empenho = edEmpenho->text().trimmed();
    const QString nome = edNome->text().trimmed();
    const QDate inicio = edDataIni->DateValue();
    const QDate fim = edDataFim->DateValue();
    // For example, a start date with an empty end date gives periodo false, so no date clause is
    // added and every date is listed.
    const bool periodo = inicio.isValid() && fim.isValid();
    // Every filter typed is a bound value.
    QString sql = kSqlBase + QLatin1Char(' ');
    if (!empenho.isEmpty())
        sql += QStringLiteral(" AND (S.NEMPG = :NEMPG) ");
    // The name matches anywhere in the supplier's name: typing "SILVA" binds "%SILVA%". A % or _
    // typed inside the name also acts as a wildcard.
    if (!nome.isEmpty())
        sql += QStringLiteral(" AND (D.NOME LIKE :NOME) ");
    if (periodo)
        sql += QStringLiteral(" AND (V.DATAE >= :DATAINI and       V.DATAE <= :DATAFIM) ");
    // The dataset is closed before its command text changes, so the new text and parameters take
    // effect on the next Open.
    cdsLocLiq.Close();
    cdsLocLiq.SetCommandText(sql + kOrdem);
    // Parameters are set after SetCommandText, and each one only when its clause was appended, so
    // ParamByName is asked only for names the command holds.
    if (!empenho.isEmpty())
        cdsLocLiq.Params().ParamByName(QStringLiteral("NEMPG")).setValue(empenho);
    if (!nome.isEmpty())
        cdsLocLiq.Params().ParamByName(QStringLiteral("NOME")).setValue(QLatin1Char('%') + nome + QLatin1Char('%'));
    if (periodo) {
        cdsLocLiq.Params().ParamByName(QStringLiteral("DATAINI")).setValue(inicio);
        cdsLocLiq.Params().ParamByName(QStringLiteral("DATAFIM")).setValue(fim);
    }
    cdsLocLiq.Open();
}
