// Unit UGerarArquivoTXT: the generation screen. The user picks the output folder, the month,
// the responsibility, the kinds of sending and balance, the entity and the files, starts a
// run, follows it, reads its findings and prints the error report, the cover letter and the
// disk label. The screen owns its engine TDM_GerarArquivos and drives it only through the
// engine's public fields and methods; the engine reaches the controls through its Tela
// record, filled here by the controls' names.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDM_GerarArquivos;
class TKelvroDBGrid;

class TfrmGeraArquivoTXT : public QWidget {
    Q_OBJECT

public:
    // FormCreate: builds the controls, creates the engine, binds the grids to the file list
    // and the log, fills the engine's Tela and installs its two callbacks.
    explicit TfrmGeraArquivoTXT(QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXT() override;

    TDM_GerarArquivos &Motor() const { return *_DM_GeraArquivos; }
    // True while "Gerar Arquivos" runs.
    bool EmExecucao() const { return emExecucao_; }

    // The five state icons of the file list (index = STATUS: 0 red cross, 1 green tick,
    // 2 hourglass, 3 blank page, 4 yellow shield with "!"), 16 by 16 pixels.
    static const QImage &IconeStatus(int indice);

    // --- Controls, named as the engine and the parameter file know them -------------------
    QLabel *PTitulo = nullptr;
    QTabWidget *PgGeral = nullptr;
    QWidget *TabGeracao = nullptr;   // page 0 "Geração de Arquivos"
    QWidget *TabArquivos = nullptr;  // page 1 "Escolha os Arquivos"
    QWidget *TabErros = nullptr;     // page 2 "Log de Erros"
    QWidget *TabSQL = nullptr;       // page 3 "SQL do Arquivo"

    QCheckBox *CheckConsolidar = nullptr;
    QLineEdit *EdCaminho = nullptr;
    QToolButton *BtnAbrir = nullptr;
    QComboBox *CboMesSIM = nullptr;
    QComboBox *ComboTipoEnvio = nullptr;
    QComboBox *ComboResponsavel = nullptr;
    QComboBox *ComboTipoBalancete = nullptr;
    QLineEdit *EdMunicipio = nullptr;
    QLineEdit *EdEmpresa = nullptr;
    QLabel *LblNome = nullptr;
    QToolButton *BtnEntidade = nullptr;
    QGroupBox *PnlProgresso = nullptr;  // its bars and texts are what the engine's repaint redraws
    QLabel *Status = nullptr;
    QLabel *LabContaErros = nullptr;
    QProgressBar *ProgParcial = nullptr;
    QProgressBar *ProgTotal = nullptr;
    TKelvroDBGrid *GridList = nullptr;
    QPushButton *btnEtiqueta = nullptr;
    QPushButton *btnOficio = nullptr;
    QCheckBox *CkZipar = nullptr;
    QPushButton *btnGeraArq = nullptr;
    QPushButton *BitParar = nullptr;

    QCheckBox *CheckBAS = nullptr, *CheckORC = nullptr, *CheckBAL = nullptr, *CheckDCR = nullptr, *CheckLCO = nullptr,
              *CheckOSC = nullptr, *CheckDCD = nullptr, *CheckCRD = nullptr, *CheckOUT = nullptr, *CheckOSE = nullptr,
              *CheckCPF = nullptr, *CheckRPP = nullptr, *CheckPAT = nullptr, *CheckCTR = nullptr;
    QCheckBox *CheckTOD = nullptr;      // "Marcar Todos"
    QGroupBox *PnlArquivos = nullptr;   // the 86 file checkboxes; disabled: they follow their groups
    QCheckBox *CheckBoxXML = nullptr;   // "Marcar/Desmarcar Todos."

    QComboBox *ComboFiltroErro = nullptr;
    QComboBox *ComboXML = nullptr;
    TKelvroDBGrid *DBGrid1 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // The file checkbox of a layout by its name ("chgebas101"), any letter case; null if none.
    QCheckBox *CaixaArquivo(const QString &nome) const;

    // --- Handlers -------------------------------------------------------------------------
    void FormShow();
    void FormClose();
    // Ctrl+F10 shows the SQL page, or hides it and goes back to page 0. True when handled.
    bool FormKeyDown(const QKeyEvent &tecla);
    void CboMesSIMChange();
    void CheckBoxXMLClick();
    void CheckTODClick();
    void BtnAbrirClick();
    void BtnEntidadeClick();
    void edMunicipioExit();
    // "Gerar Arquivos": counts and copies the choices, runs the engine; a run that ends by an
    // abort ends here silently, any other failure goes to the application's handler.
    void btnGeraArq1Click();
    void BitParar1Click();
    void GridListDblClick();
    void DBGrid1CellClick(int coluna);
    void DBGrid1KeyUp();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int coluna);
    bool Memo1KeyDown(const QKeyEvent &tecla);
    void ComboFiltroErroChange();
    void ComboXMLChange();
    void btnEtiqueta1Click();
    void BtnOficioClick();
    void btnVisualizar1Click();

    // The body of the engine's _VerificaSeFaz.
    bool ArquivoMarcado(const QString &arquivo, const QString &codigo) const;
    void MontaListaEtiquetas();
    // Fits the log grid's columns to the log's rows (after a run with findings).
    void AjustaColunasLog();
    // Brings Memo1 up to the engine's SQL page: what the run added since it was last shown.
    void MostraPaginaSQL();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaPaginaGeracao();
    void criaPaginaArquivos();
    void criaPaginaErros();
    void criaPaginaSQL();
    void ligaEventos();
    void ligaMotor();
    void repintaProgresso();
    void acompanhaExecucao(bool inicio);
    void seguraProgresso(bool segura);
    std::array<QWidget *, 4> progresso() const;
    std::array<QString, 4> retratoProgresso() const;
    void mostraLinha(const QString &linha);
    void RestauraFiltrosLog();

    std::unique_ptr<TDM_GerarArquivos> _DM_GeraArquivos;
    bool emExecucao_ = false;
    bool mostrada_ = false;
    qsizetype linhasSQLMostradas_ = 0;  // lines of the engine's SQL page that Memo1 holds
    QElapsedTimer listaNaGrade_;         // since the file list last caught up with a run
    std::array<QString, 4> progressoMostrado_;  // what the progress area showed when last drawn
};
