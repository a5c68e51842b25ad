// The grids whose registers title their columns with the names of the fields, as the suite's
// accountants know them: shown so, not with titles of our own.
#include "ApoioRegistros.h"

#include "DataSetModel.h"
#include "LocalizaLiquidacao.h"
#include "UCCorrente.h"
#include "UFolha.h"
#include "UPesCATEC.h"
#include "URPPSAlocacaoRecursos.h"
#include "URPPSParcelamento.h"
#include "uDM_RPPSAlocacaoRecursos.h"

#include <QTableView>

#include <functional>
#include <memory>

namespace {

// Fixture with no members of its own; whatever setup the windows need comes from BaseRegistros.
class TitulosGrades : public BaseRegistros {};

// The titles of the window's grid, in column order.
QStringList Titulos(QWidget &janela)
{
    // Only the first table view whose model is a DataSetModel is read, so other table views on the
    // window with other kinds of model are passed over.
    for (QTableView *grade : janela.findChildren<QTableView *>()) {
        if (!qobject_cast<DataSetModel *>(grade->model()))
            continue;
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        // Returning inside the loop means a window with two such grids is judged by whichever one
        // findChildren lists first.
        return titulos;
    }
    // A non-fatal failure with an empty list, so the caller's comparison fails as well and the
    // remaining windows are still checked.
    ADD_FAILURE() << "sem grade";
    return {};
}

TEST_F(TitulosGrades, TheRegistersThatTitleColumnsWithTheirNamesShowThem)
{
    // The allocation grid's titles are built at run time: two fixed leading columns, one column
    // per entry of PercentuaisAlocacao named by its first member, then DATA_REF last.
    QStringList alocacao{QStringLiteral("ENTIDADE"), QStringLiteral("DATA_APROV")};
    for (const auto &p : PercentuaisAlocacao())
        alocacao << p.first;
    alocacao << QStringLiteral("DATA_REF");
    struct Caso {
        const char *tela;
        std::function<QWidget *()> cria;
        QStringList titulos;
    };
    // Titles are compared exactly, blanks included, so the liquidation lookup's " LIQUIDAÇÃO" and
    // " PARCELA" keep their leading space.
    const Caso casos[] = {
        {"instalments", [] { return new TFrmRPPSParcelamento; },
         {"ENTIDADE", "NUMERO_LEI", "DATA_PUBL", "NUMERO_TERMO", "DATA_TERMO", "COMPET_PARC", "VALOR_PARCELA",
          "NUMERO_TERMO_REVOG", "DATA_REF", "DATA_REVOG_PARC"}},
        {"resource allocation", [] { return new TFrmRPPSAlocacaoRecursos; }, alocacao},
        {"payroll types", [] { return new TFrmFolha; }, {"CATEC", "TIPO", "TIPO_FOLHA"}},
        {"category search", [] { return new TFrmPesCATEC; }, {"CATEC", "NOME"}},
        {"bank accounts", [] { return new TFRMCCorrente; },
         {"OR", "UO", "COD. TCE", "BANCO", "AGENCIA", "CONTA", "DTLAN", "SALDOINICIAL", "BALCO", "DESCRICAO", "EMP", "ENTIDADE"}},
        {"liquidation lookup", [] { return new TFrmPesquisaLiquidacao; },
         {"EMPENHO", "DATA", " LIQUIDAÇÃO", " PARCELA", "VALOR", "NOME", "INSMF"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tela);
        // The unique_ptr deletes each window before the next case starts, even when an expectation
        // fails.
        std::unique_ptr<QWidget> janela(c.cria());
        janela->show();
        // Lets the events queued by show run before the titles are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(Titulos(*janela), c.titulos);
        janela->close();
    }
}

}  // namespace
