// Unit PrincipalPRALM: the main window of the program. An MDI frame with a black header that
// shows the exercise year, the launcher bar on the left, the main menu and a four-panel status
// bar. The suite's main module starts the program with two arguments: "ok" and the user's name.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QMdiArea;
class QMenuBar;
class QStatusBar;
class QToolButton;
class SqlQuery;
class TEvFocusColor;
class Tdm;

// One group of the launcher bar: a title that opens and closes it, over its buttons.
class TGrupoLancador : public QWidget {
    Q_OBJECT

public:
    TGrupoLancador(const QString &titulo, QWidget *parent);

    QToolButton *Titulo = nullptr;

    // A button bound to the action: it shows the action's caption, follows its enabled state
    // and runs it.
    QToolButton *AdicionaBotao(QAction *acao);
    // A button that only shows the action's caption and stays disabled.
    QToolButton *AdicionaBotaoInativo(QAction *acao);
    QList<QToolButton *> Botoes() const;

    void Abre();
    void Fecha();
    bool Aberto() const;

private:
    QWidget *conteudo_ = nullptr;
};

class TFrmPrincipalPRALM : public QMainWindow {
    Q_OBJECT

public:
    // FormCreate: creates the connection module dm (it connects when first used) and the
    // query Qr on its connection; the arguments come from the command line.
    explicit TFrmPrincipalPRALM(QWidget *parent = nullptr);
    // Frees the MDI children first (they may still use dm), then Qr, then dm.
    ~TFrmPrincipalPRALM() override;

    // The start-up arguments after the program's name: "ok" and the user's name.
    QStringList Argumentos;

    // The screens of the generation and register layers, which build on this one, are made by
    // the makers the program's main gives here; an action stays disabled until it has one.
    // DefineTela: a dialog shown modally over the dimmed backdrop and freed when it closes
    // (the register and relation actions, the works register, payroll import and payroll
    // comparison menu entries). DefineTelaMdi: a maximised MDI child (AcGerar, AcCadRPPS).
    // Any other action throws std::invalid_argument.
    using FabricaDialogo = std::function<QDialog *()>;
    using FabricaTela = std::function<QWidget *()>;
    void DefineTela(QAction *acao, FabricaDialogo fabrica);
    void DefineTelaMdi(QAction *acao, FabricaTela fabrica);

    // FormShow: runs once, when the window is first shown. The launch check, the version and
    // user panels, the year from "Kelvro.ini", then the year and client from CADCLI (what the
    // query raises passes on). A wrong first argument shows its message and asks the program
    // to end; the rest still runs.
    void FormShow();

    // The text of status panel 0 (year), 1 (client), 2 (version) or 3 (user).
    QString Painel(int indice) const;

    // "Sair": closes and frees the active MDI child; with none, ends the program.
    void SpeedButton1Click();
    void BitHelpClick();
    void AcGerarExecute();
    void AcCadRPPSExecute();
    void AcUtilEditorExecute();
    void CaminhodoEditordeTextoBlocodeNotas1Click();
    void AcertaCadastrosDuplicadorFornecedores1Click();

    // Launcher bar actions (each bound to the button of the same caption).
    QAction *AcGerar = nullptr;
    QAction *AcCadDadosOrgaos = nullptr;
    QAction *AcCadGestores = nullptr;
    QAction *AcCadResponsavel = nullptr;
    QAction *AcCadObras = nullptr;
    QAction *AcCadDiarias = nullptr;
    QAction *AcCadRPPS = nullptr;
    QAction *AcRelExtra = nullptr;
    QAction *AcRelFonteRecurso = nullptr;  // its launcher button stays disabled
    QAction *AcRelConta = nullptr;
    QAction *AcRelUnidOrcRec = nullptr;
    QAction *AcRelFolha = nullptr;
    QAction *AcRelOrgaos = nullptr;
    QAction *AcRelUnidGestora = nullptr;
    QAction *AcRelUnidOrc = nullptr;
    QAction *AcUtilEditor = nullptr;

    // Main menu entries that do something; the others are there and do nothing.
    QAction *ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1 = nullptr;
    QAction *ImportaoArquivosdaFolhadePagto1 = nullptr;
    QAction *CompararArquivoExternodaFolhadePagamento1 = nullptr;
    QAction *CaminhodoEditordeTextoBlocodeNotas1 = nullptr;
    QAction *AcertaCadastrosDuplicadorFornecedores1 = nullptr;

    QMenuBar *MainMenu1 = nullptr;
    QFrame *PanelTopo = nullptr;  // black header band
    QLabel *LabANO1 = nullptr;    // the year in white
    QLabel *LabANO2 = nullptr;    // its dark grey shadow
    QToolButton *SpeedButton1 = nullptr;  // "Sair"
    QFrame *PanelLancador = nullptr;
    QWidget *RzGroupBar1 = nullptr;
    TGrupoLancador *GrupoGerar = nullptr;
    TGrupoLancador *GrupoCadastros = nullptr;
    TGrupoLancador *GrupoRelacionamentos = nullptr;
    TGrupoLancador *GrupoUtilitarios = nullptr;
    QToolButton *BitHelp = nullptr;
    QMdiArea *AreaMdi = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    TEvFocusColor *EvFocusColor1 = nullptr;

    std::unique_ptr<SqlQuery> Qr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Abertura {
        FabricaDialogo dialogo;
        FabricaTela tela;
    };

    QAction *CriaAcao(const char *nome, const QString &legenda);
    void CriaMenu();
    void CriaLayout();
    void Abre(QAction *acao);
    void MostraTelaComFundo(const FabricaDialogo &fabrica);
    void AbreFilhoMdi(const FabricaTela &fabrica);

    std::unique_ptr<Tdm> modulo_;
    std::map<QAction *, Abertura> aberturas_;
    QLabel *paineis_[4] = {};
    bool mostrado_ = false;
};

extern TFrmPrincipalPRALM *FrmPrincipalPRALM;

// The program's icon, which every window of it shows.
QIcon IconePrograma();
