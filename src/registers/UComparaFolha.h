// Unit UComparaFolha: "Comparando Liquidações da Folha de Pagamento": the month's payroll
// liquidations (the categories and kinds kept in the payroll-types register) against the
// payroll file of layout 958 ("FP*.CPF"), read into the working table "PRALM_FOLHA.XML" (a
// binary data packet under that name; one left in the XML form is read too).
#pragma once

#include "ClientDataSet.h"
#include "SqlProvider.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEvEditBtn;
class TGradePesquisa;

// The period of a month: from the 1st (the 2nd in January) to its last day.
struct PeriodoFolha {
    QDate inicio;
    QDate fim;
};
PeriodoFolha PeriodoDoMes(int mes, int ano);

// The sum of a field as currency (each value rounded to four decimals).
qint64 SomaEmMoeda(ClientDataSet &cds, const QString &campo);
// "1.234,56"
QString TextoMoeda(qint64 valor);

enum class ResultadoComparacao { Vazio, Conferem, NaoConferem };
ResultadoComparacao ComparaTotais(int linhasLiquidacao, qint64 totalLiquidacao, int linhasArquivo, qint64 totalArquivo);

// Rebuilds the working table at `destino` from the payroll file: one row per line, fields
// split as the payroll import splits them. Raises std::runtime_error naming the line when a
// date or a value cannot be read; the table is written only when every line was read.
void CarregaArquivoFolha(const QString &arquivo, ClientDataSet &cdsDados, const QString &destino);

class TfrmComparaFolha : public QDialog {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TfrmComparaFolha(QWidget *parent = nullptr);
    ~TfrmComparaFolha() override;

    SqlProvider dspLIQ;
    ClientDataSet cdsLIQ;
    ClientDataSet cdsDados;

    TEvEditBtn *EditArq = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnCopiar = nullptr;
    QComboBox *cboMes = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QToolButton *btnAjuda = nullptr;
    QPushButton *btnLimpar = nullptr;
    QPushButton *btnFechar = nullptr;
    TGradePesquisa *GradeLiq = nullptr;
    TGradePesquisa *GradeDados = nullptr;
    QLabel *lblTotalLiq = nullptr;
    QLabel *lblTotalDados = nullptr;
    QLabel *pnResultado = nullptr;

    // The working file "PRALM_FOLHA.XML" of the table-definition folder.
    static QString ArquivoTrabalho();

    void Pesquisar();
    void Processar();
    void Limpar();
    void CopiarArquivo();
    void Ajuda();
    void EditArqBtnClick();
    // Colours and words the result panel after a search or a processing.
    void Comparar();
};
