// Unit uDM_GerarArquivos: the SIM generation engine.
//
// The engine never calls a control of the generation screen: it holds plain references to
// them in `Tela` and reads and sets them only through AcaoTela, and it asks the screen two
// things through the callbacks the screen installs. So the same engine runs with the real
// form, with widgets that are never shown (tests, the headless run) or with no screen at all
// (every member of Tela null, no callback installed): then its commands do nothing and no
// file counts as ticked.
//
// The class is spread over several files, all members of this one class:
//   uDM_GerarArquivos.cpp         construction, AcaoTela, callbacks, the parameter file
//   uDM_GerarArquivos_Xml.cpp     the working datasets, the log filter, the three reports
//   uDM_GerarArquivos_Gerar.cpp   the run (_Gerar, _MesChange...), the gate, the writer routines
//   uDM_GerarArquivos_<EXT>.cpp   the layout writers of one group
#pragma once

#include "ClientDataSet.h"
#include "funcoes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ArquivoInteiro;
class TravaPasta;
class PastaPresa;
class SqlQuery;

class QCheckBox;
class QObject;

// References to the generation screen's controls, in the screen's order. The screen fills
// each member with its control of the same name; a null member is a control the engine does
// without.
struct TTela {
    QObject *PgGeral = nullptr;             // QTabWidget
    QObject *TabErros = nullptr;            // the error page (a page of PgGeral)
    QObject *LabContaErros = nullptr;       // QLabel
    QObject *ProgTotal = nullptr;           // QProgressBar
    QObject *ProgParcial = nullptr;         // QProgressBar
    QObject *Status = nullptr;              // QLabel
    QObject *EdMunicipio = nullptr;         // QLineEdit
    QObject *EdEmpresa = nullptr;           // QLineEdit
    QObject *CboMesSIM = nullptr;           // QComboBox
    QObject *ComboResponsavel = nullptr;    // QComboBox
    QObject *ComboTipoEnvio = nullptr;      // QComboBox
    QObject *CheckConsolidar = nullptr;     // QCheckBox
    QObject *EdCaminho = nullptr;           // QLineEdit
    QObject *Memo1 = nullptr;               // QPlainTextEdit (the SQL of the run)
    QObject *BtnGeraArq = nullptr;          // buttons
    QObject *BtnEtiqueta = nullptr;
    QObject *BtnOficio = nullptr;
    QObject *BtnVisualizar = nullptr;
    QObject *BitParar = nullptr;
    QObject *CheckCTR = nullptr;            // the group checkboxes
    QObject *CheckRPP = nullptr;
    QObject *CheckPAT = nullptr;
    QObject *CheckCPF = nullptr;
    QObject *CheckOSE = nullptr;
    QObject *CheckOUT = nullptr;
    QObject *CheckCRD = nullptr;
    QObject *CheckDCD = nullptr;
    QObject *CheckOSC = nullptr;
    QObject *CheckLCO = nullptr;
    QObject *CheckDCR = nullptr;
    QObject *CheckBAL = nullptr;
    QObject *CheckBAS = nullptr;
    QObject *CheckORC = nullptr;
    QObject *LblNome = nullptr;             // QLabel: entity code and name
    QObject *CheckTOD = nullptr;            // "Marcar Todos"
    QObject *ComboXML = nullptr;            // QComboBox: file filter of the error page
    QObject *CheckBoxXML = nullptr;         // "Marcar/Desmarcar Todos."
    QObject *ComboFiltroErro = nullptr;     // QComboBox: kind filter of the error page
    QObject *ComboTipoBalancete = nullptr;  // QComboBox

    // Fills every member with the control under `tela` of the member's name, compared
    // without regard to letter case (the screen names its buttons "btnGeraArq"...); a member
    // whose control is not there is left null.
    void Preenche(const QObject *tela);
};

// The client's row of CADCLI that the report headers, the cover letter and the label print.
struct DadosCliente {
    QString CLNT1;   // the client's name
    QString ENDERE;  // address
    QString CGC;     // CNPJ
    QString CID;     // city
    QString PRE;     // the mayor
};

// The log's file, its code and description, in the working file's 60 characters: the six longest
// layouts reach the log, its file filter and the error report cut there ("502 - PUBLICAÇÕES DE
// PROCS. ADMIN. PARA AQUISIÇÕES DE BENS E SE"); the screen's grid shows them whole
// (TDM_GerarArquivos::TipoInteiro).
constexpr int kTamanhoTipoLog = 60;

class TDM_GerarArquivos {
public:
    TDM_GerarArquivos();
    ~TDM_GerarArquivos();
    TDM_GerarArquivos(const TDM_GerarArquivos &) = delete;
    TDM_GerarArquivos &operator=(const TDM_GerarArquivos &) = delete;

    // =========================================================================================
    // Screen interface (uDM_GerarArquivos.cpp)
    // =========================================================================================
    TTela Tela;

    // Installed by the screen: repaint the screen now; is the checkbox of a file ticked
    // (file text such as "GE.BAS", code such as "101"). Not installed: nothing is repainted
    // and no file is ticked.
    std::function<void()> _AtualizaTela;
    // Milliseconds between two repaints of the screen while a run goes.
    int RitmoRepintura = 200;
    std::function<bool(const QString &arquivo, const QString &codigo)> _VerificaSeFaz;
    // The SQL page of the last run, line by line: for each query the run opened, a blank
    // line, the heading of its layout, a blank line and the SQL. The screen shows it in Memo1
    // when the page is shown (the text box is never filled query by query while a run goes).
    const QStringList &PaginaSQL() const { return paginaSQL_; }

    // The name of a file's checkbox: "ch" + characters 1-2 of the file text + characters 4-6
    // + the code ("GE.BAS", "101" -> "chGEBAS101"); the screen's names are in lower case.
    static QString NomeCaixaArquivo(const QString &arquivo, const QString &codigo);
    // A file as the log keeps it ("502 - ... DE BENS E SE") with its layout's code and whole
    // description; a text of no layout as it is.
    static QString TipoInteiro(const QString &tipo);
    // The body the screen gives _VerificaSeFaz: the tick state of the checkbox under `tela`
    // whose name is NomeCaixaArquivo without regard to letter case; false when there is none.
    static bool CaixaArquivoMarcada(const QObject *tela, const QString &arquivo, const QString &codigo);
    // The first check box under `tela`, in the order findChildren lists them, whose name is
    // `nome` without regard to letter case; null when there is none.
    static QCheckBox *CaixaDeNome(const QObject *tela, const QString &nome);

    // Choices the screen copies into the engine before a run. Of the texts, only
    // _ComboResponsavel and _ComboTipoEnvio are read (by the per-file gate); the run reads
    // everything else from the controls themselves.
    QString _CboMesSim;
    QString _ComboResponsavel;
    QString _ComboTipoEnvio;
    QString _ComboTipoBalancete;
    QString _EdMunicipio;
    QString _EdEmpresa;
    QString _CodMunicipio;     // municipality code, field 2 of the lines
    int _QtdProc = 0;          // ticked file checkboxes: the total of the overall progress bar
    QString _ListaEtiquetas;   // " | GEBAS101 | ORBAS103 ...": the files for the disk label
    bool _Parar = false;       // stop request ("Cancelar"), honoured when a file is closed
    QString _VarBlocoNotas;    // the text editor that opens a generated file

    // =========================================================================================
    // Parameter file "PRALMPARAM.ini", section "PRALM", in the year's data folder
    // (uDM_GerarArquivos.cpp)
    // =========================================================================================
    // Writes the screen's choices. A key whose control the engine does not hold is left as it
    // is in the file, so a run without a screen never wipes the user's choices.
    void _GravaINI();
    // Reads every key with its default and sets its control (the municipality code also into
    // _CodMunicipio, BLOCO_NOTAS into _VarBlocoNotas). Setting a combo's index runs no change
    // handler; ticking or clearing a group checkbox runs its click handler.
    void _LeIni();
    // The file's full path (RetornaCaminho("D") + "PRALMPARAM.ini", any letter case).
    static QString ArquivoParametros();

    // =========================================================================================
    // Working datasets (uDM_GerarArquivos_Xml.cpp)
    // =========================================================================================
    ClientDataSet CdsLOG;       // "LOG_ERROS.XML": one row per finding of the run
    ClientDataSet cdsOficio;    // "DOC_OFICIO.XML": cover-letter rows, in CODIGO, ORDEM order
    ClientDataSet cdsEnt;       // "DOC_ENTIDADE.XML": the entities of the run
    ClientDataSet CdsLista;     // "LISTA_ARQUIVOS.XML": the files of the run
    ClientDataSet cdsEtiqueta;  // "DOC_ETIQUETA.XML": the disk label, at most one row

    // The folder of the working files: the executable's folder, or, where that folder cannot
    // be written, the per-user data folder. Fixed when the engine is created; ends with "/".
    const QString &PastaXML() const { return pastaXML_; }
    // The full path of a working file ("LOG_ERROS.XML") in that folder.
    QString CaminhoXML(const QString &nome) const;

    // Deletes "DOC_ENTIDADE.XML", "DOC_OFICIO.XML", "LOG_ERROS.XML" and "DOC_ETIQUETA.XML",
    // each when present; "LISTA_ARQUIVOS.XML" stays. Files another run holds are left alone.
    void _ApagaXML();

    // The log filter from the kind combo and the file combo (both handlers do the same).
    void _ComboFiltroErroChange();
    void _ComboXmlChange();
    // The filter text: kind index 0 "Erros", 1 "Advertências", anything else both; file text
    // "TODOS" or a TIPO of the log (quoted, apostrophes doubled).
    static QString FiltroLog(int indiceTipo, const QString &arquivo);

    // =========================================================================================
    // Reports (uDM_GerarArquivos_Xml.cpp; models and drawing in Relatorios.h)
    // =========================================================================================
    // With no file name: a maximised preview at 100 % from which the user prints or saves a
    // PDF (without a screen, the PDF goes to the user's documents folder, named after the report).
    // With a file name: the PDF is written there and nothing is shown.
    void _ImprimirErros(const QString &arquivoPdf = QString());     // over CdsLOG as filtered
    void _ImprimirEtiqueta(const QString &arquivoPdf = QString());  // message when no label row
    void _ImprimirOficio(const QString &arquivoPdf = QString());    // reloads DOC_OFICIO.XML

    // The client's row, read through dm->CdsCliente (opened for the purpose when it was not).
    static DadosCliente LeCliente();

    // =========================================================================================
    // The run (uDM_GerarArquivos_Gerar.cpp)
    // =========================================================================================
    void _Gerar();
    void _MesChange(const QString &texto);

    // The run saves the screen's choices in the parameter file (_GravaINI) when this is set, as
    // the screen's run does; a run without the screen (gerasim) leaves them as they are.
    bool GuardaEscolhas = true;
    // Set by a run that did not end after it had the folder to itself: what the folder still
    // holds of an earlier run of the same month (the warning shown), or empty.
    QString AvisoArquivosAnteriores;
    // The last run got past every refusal (its output folder and working files to itself, its
    // entities chosen), so the working files and the reports printed from them are its own,
    // also when it stopped half-way. False for a run refused before it wrote anything: what the
    // working files hold then is an earlier run's, or another's.
    bool ExecucaoIniciada() const { return execucaoIniciada_; }
    void _MarcarTodosPorExtensao(bool op);

    // -----------------------------------------------------------------------------------------
    // Run values read by the screen and the writers
    // -----------------------------------------------------------------------------------------
    QString VarMes;            // "01".."12" (the budget month "00" is held as "01")
    QString SDtIni, SDtFim;    // first and last day of the month as quoted date literals
    QString PREFIXO;           // year and month, the middle of every file name
    QString DataREF, DataINC, DataDOC;
    QString VarTipoBal;        // "C", "P" or "G" while the balance group runs
    QString FILTRO_EMPRESAS;   // the run's entity codes, whole numbers joined by commas
    QString CodOrgaoTCE, CodUnidaTCE;  // court codes of the revenue budget unit
    QString Lote;              // batch number of the run
    QString Barra = QStringLiteral(",");
    QString VarWHERE;
    QString _PathMES;          // output folder of the run, ending with a separator
    int ErrosGeral = 0;
    bool ARQUIVOEXPORTAR = false;

    // Totals one layout keeps for a check in another. A check is made only against a total
    // written in the same run (LayoutsEscritos).
    double ValorCampo12Arq301 = 0;
    double ValorCampo17Arq612 = 0;
    double ValorCampo17Arq612_AN = 0, ValorCampo17Arq612_AC = 0, ValorCampo17Arq612_AD = 0;
    double ValorCampo17Arq612_IN = 0, ValorCampo17Arq612_IC = 0, ValorCampo17Arq612_ID = 0;
    double ValorCampo17Arq612_PN = 0, ValorCampo17Arq612_PC = 0, ValorCampo17Arq612_PD = 0;
    double ValorCampo30Arq302 = 0, ValorCampo34Arq302 = 0;
    QSet<QString> LayoutsEscritos;  // codes of the layouts written with lines in this run
    // 612 went through its gate in this run, so its payroll totals are this run's (zeros when
    // it had no liquidation): the payroll file is compared with them only then.
    bool Totais612DaExecucao = false;

    // A field of the payroll files (uDM_GerarArquivos_CPF.cpp): its column and how it is
    // written: CampoTexto of the width, the stored text as it is, or that text in quotes.
    enum class FormatoFolha { Texto, ComoGuardado, EntreAspas };
    struct CampoFolha {
        const char *coluna;
        FormatoFolha formato;
        int largura;
    };

private:
    friend class TDM_GerarArquivosTeste;
    friend class MotorTeste;

    // The control-command routine: kind ("PAGE", "BARRA", "LABEL", "EDIT", "COMBO",
    // "CHECKBOX", "MEMO", "BOTAO"), action, control, value and result. A kind or action it
    // does not know, a null control or a control of another class does nothing and leaves
    // the result as it was.
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                  QVariant &resultado);
    // AcaoTela for a reading action; an invalid QVariant when nothing was read.
    QVariant LeTela(const QString &tipo, const QString &acao, QObject *controle);
    // The callbacks, when installed. AtualizaTela repaints at most once per RitmoRepintura (the
    // writers call it at every file and record); AtualizaTelaAgora repaints at once, where the
    // run stops to tell the user something.
    void AtualizaTela();
    void AtualizaTelaAgora();
    bool VerificaSeFaz(const QString &arquivo, const QString &codigo);

    // Working datasets: the field definitions of each, and the recreation a run does at its
    // start (delete the file, define the fields, create the empty dataset, save it).
    static void DefineCampos(const QString &nomeArquivo, DataSetFieldDefs &defs);
    void PreparaDatasets();  // fields, file names and order, once, when the engine is created
    void RecriaXML(ClientDataSet &cds, const QString &nomeArquivo);
    void FiltraLog();

    QString pastaXML_;

    // -----------------------------------------------------------------------------------------
    // The run (uDM_GerarArquivos_Gerar.cpp)
    // -----------------------------------------------------------------------------------------
    void Tela_(const char *tipo, const char *acao, QObject *controle, const QVariant &valor = QVariant());
    QString TextoCombo(QObject *combo);
    int IndiceCombo(QObject *combo);
    bool Marcada(QObject *caixa);
    QString TextoEdit(QObject *edit);
    QObject *CaixaGrupo(const char *nome) const;
    void MarcaGrupos(bool orcamento, bool op);
    [[noreturn]] void Recusa(const QString &mensagem, QObject *foco, const char *tipoFoco);
    void ValidaParametros();
    SqlQuery &AbreQuery(const QString &sql);
    QString PegaCaminho();
    void AdicionaEntidade(const QString &codigo, const QString &nome);
    void SelecionaEntidades();
    void IniciaExecucao();
    void ExecutaGeracao();
    // Takes the output folder for this run alone (refused with a message while another run
    // writes into it) and clears what runs cut short left there.
    void ReservaPasta();
    // The working files are the engine's from the start of its first run until it is destroyed
    // (the screen closed): the screen shows and prints its run's log, cover letter and label
    // from them after the run, and their datasets write them once more as they close. Refused
    // with a message while another engine holds them; true when taken now, false when the
    // engine held them already.
    bool ReservaArquivosTrabalho();
    // The working files' lock for a moment's use, when nobody holds it (null otherwise).
    std::unique_ptr<TravaPasta> TravaTrabalhoSeLivre() const;
    // The warning of a run that did not end: the month's files in the folder that this run did
    // not write. Empty when there are none.
    QString ArquivosDeOutraExecucao() const;
    void ExecutaGrupos();
    void MontaEtiqueta();
    void ProcessaMensagens();
    // ProcessaMensagens at most once per RitmoRepintura.
    void ProcessaMensagensNoRitmo();

    // -----------------------------------------------------------------------------------------
    // The gate and the writer skeleton (uDM_GerarArquivos_Arquivo.cpp)
    // -----------------------------------------------------------------------------------------
    bool VerificaArquivo(const QString &codigo, const QString &arquivo, const QString &resp1, const QString &resp2,
                         const QString &resp3, const QString &envio1, const QString &envio2, const QString &envio3,
                         const QString &envio4, const QString &descricao);
    // The gate's responsibility and send-type tests alone, on the choices copied by the screen.
    bool PassaResponsavelEnvio(const QStringList &responsaveis, const QStringList &envios) const;
    void AbreSQLArquivo(const QString &sql);
    // The query on the SQL page under the heading of the current file.
    void AcrescentaPaginaSQL(const QString &sql);
    void IniciaBarra();
    void GravaLinha(const QString &linha);
    void EscreveBytes();
    void ReportaCaractereInvalido(const QString &linha, qsizetype posicao);
    const QString &LinhaAtual();  // LinhaATUAL, joined from the last line's fields when needed
    // Joins the formatted fields into a line, reports values that would break it, writes it
    // and logs the findings of the record's values with it.
    void GravaCampos(const QStringList &campos);
    void ValidaTamanhoMinimo(int seq, const QString &id, const QString &valor, const QString &solucao);
    void AdicionaErro(int seq, const QString &id, const QString &erro, const QString &corrigir, const QString &solucao);
    void ArquivoObrigatorioVazio(const QString &solucao);
    void ProximoRegistro();
    void AdicionaOficio(int ordem, const QString &obs, double valor);
    void GravaOficio();
    // Writes the cover-letter rows of the run to DOC_OFICIO.XML when some are not there yet.
    void GravaOficioXML();
    void FechaArquivo();
    // Runs part of a run so that, whatever stops it, the file being written is not left behind
    // cut short: its temporary file goes, and a finding names the file and the cause. The
    // exception goes on.
    void ProtegeArquivo(const std::function<void()> &passo);
    void AbandonaArquivo(std::exception_ptr motivo);
    // Gives the files the run closed whole their names, together (ArquivoInteiro::NomeiaJuntos):
    // the run ends with each of them under its name or, where the disk failed it, absent with
    // a finding that says so.
    void NomeiaArquivosConcluidos();
    // The finding of a file that did not reach the disk, and where the files write it: in the
    // log, naming the file and the cause.
    void AchadoArquivoNaoGravado(const QString &caminho, const QString &causa);
    void AtualizaListaArquivos();
    void SubstituiLinhaLista(int status);
    void AcrescentaLinhaLista(int status, int linhas, const QString &tamanho);
    void CarregaGestor(const QString &codLo);
    void LeGestor(const QString &codLo);
    QString DescricaoContaExtra(const QString &conta, const QString &descricaoPadrao);

    // Helpers of the writers (uDM_GerarArquivos_BAS.cpp)
    DataSetField &CampoAux(const char *nome) const;
    QString Campo(const char *nome) const;
    QDate CampoData(const char *nome) const;
    double CampoValor(const char *nome) const;
    QStringList PrefixoLinha(const QString &municipio) const;
    QStringList PrefixoLinha() const;
    QStringList PrefixoSemAno() const;  // layout code and municipality only
    QStringList PrefixoSemAno(const QString &municipio) const;
    static QString Codigo2(const QString &valor);
    // A code zero-filled to its width and quoted: CampoTexto(TextoLimpoZeros(largura, valor), largura).
    static QString CodigoZeros(const QString &valor, int largura);
    // A value between double quotes exactly as it is, with no cleaning.
    static QString EntreAspas(const QString &valor);
    // A managing-unit code as a whole number in decimal; a code that is not one is a finding on
    // its field (blocking the run when asked) and an empty field. A blank code is an empty
    // field, and a finding too when `vazioEhAchado`.
    QString CodigoInteiro(const QString &valor, int seq, const QString &id, bool bloqueia, bool vazioEhAchado = false);
    // The whole number of a trimmed text in decimal; a text that is not one (a blank one
    // included) is a finding `erro` on its field with its value and `solucao` (blocking the run
    // when asked) and an empty field.
    QString InteiroOuAchado(const QString &texto, int seq, const QString &id, const QString &erro, const QString &solucao,
                            bool bloqueia);
    // A register column the court wants as a whole number, read as text so that one blank or
    // non-numeric value cannot stop the query and with it the rest of the month: its number, or
    // an empty field and a finding on the record ("O <oQue> ... NÃO É UM NÚMERO INTEIRO"). An
    // empty column (NULL) is an empty field, as a cast to an integer makes it.
    QString InteiroDoCadastro(const char *campo, int seq, const QString &id, const QString &oQue, const QString &solucao);
    void AdicionaErroCampo(int seq, const QString &id, const QString &erro, const QString &solucao);
    QString FiltroEntidades() const;
    // The skeleton around one layout's records: query, empty result (state 3 or the mandatory
    // finding), one call per record, the cover-letter row and the closing.
    void EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro,
                        const QString &solucaoObrigatorio = QString());
    // The same with the layout's own cover-letter rows, added after the last record.
    void EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro, const std::function<void()> &oficio,
                        const QString &solucaoObrigatorio = QString());
    // The same with the closing of the writer's own: `vazio` when no line was written (an empty
    // result, or every record skipped), else `oficio` adds the cover-letter rows. A null
    // `vazio` gives state 3, a null `oficio` the row ORDEM 1 with VALOR 0.
    void EscreveArquivo(const QString &sql, const std::function<void()> &porRegistro, const std::function<void()> &vazio,
                        const std::function<void()> &oficio);

    // Writers of the basic registers
    void GeraArquivo101();
    void GeraArquivo103();
    void GeraArquivo104();
    void GeraArquivo106();
    void GeraArquivo107();
    void GeraArquivo108();
    void GeraArquivo109();

    // Writers of the assets (uDM_GerarArquivos_PAT.cpp) and their helpers
    QString NumeroTexto(const char *nome) const;  // a number as text with a decimal point
    QStringList PrefixoBem() const;               // code, municipality and the asset's code
    QString MesMovimento() const;                 // year and month of the movement
    QStringList CamposGestor() const;             // CPF, entry, bond and appointment
    QStringList CamposBemUnidade();
    bool PortaoBens(const QString &codigo, const QString &arquivo, const QString &descricao);
    QString SqlBensIncorporados() const;
    void GeraArquivo980();
    void GeraArquivo981();
    void GeraArquivo982();
    void GeraArquivo983();
    void GeraArquivo984();

    // Writers of the pension fund (uDM_GerarArquivos_RPP.cpp) and their helpers
    bool PortaoRPPS(const QString &codigo, const QString &arquivo, bool mensal, const QString &descricao);
    QString DentroDoMes(const QString &coluna) const;  // the column's date within the run's month
    QString NoMes(const QString &coluna) const;        // the same, as a further condition
    QStringList OrgaoUnidadeRPPS() const;
    QString CodigoRPPS(const char *nome) const;        // a committee's or council's code, two characters
    QString CpfRPPS(const char *nome) const;
    QString DataRPPS(const char *nome) const;
    void ArquivoRPPSSemDados();
    void GeraArquivo965();
    void GeraArquivo966();
    void GeraArquivo967();
    void GeraArquivo968();
    void GeraArquivo969();
    void GeraArquivo970();
    void GeraArquivo971();
    void GeraArquivo972();
    void GeraArquivo973();
    void GeraArquivo974();

    // Writers of the payroll (uDM_GerarArquivos_CPF.cpp) and their helpers
    // The query of a payroll table's rows of the run's municipality and month (both bound), its
    // columns in field order and ordered by them, with `extra` after the filter.
    QString SqlFolha(const QString &tabela, const std::vector<CampoFolha> &campos, const QString &extra);
    void GravaCamposFolha(const std::vector<CampoFolha> &campos);
    void FiltroItensDaCamara();  // VarWHERE of IR.CPF and ER.CPF
    void GeraArquivo951();
    void GeraArquivo952();
    void GeraArquivo953();
    void GeraArquivo954();
    void GeraArquivo955();
    void GeraArquivo956();
    void GeraArquivo957();
    void GeraArquivo958();
    void GeraArquivo959();

    // Writer of the control file (uDM_GerarArquivos_CTR.cpp)
    void GeraArquivo999();

    // Writers of the revenue receipts (uDM_GerarArquivos_DCR.cpp)
    void GeraArquivo401();
    void GeraArquivo402();
    void GeraArquivo403();
    void GeraArquivo404();
    // The check of 401's total against the total of field 12 of 301, made when 301 was written
    // in this run.
    void ConfereTotalCom301(qint64 centavos401);

    // Writers of procurement and contracts (uDM_GerarArquivos_LCO.cpp)
    void GeraArquivo501();
    void GeraArquivo502();
    void GeraArquivo503();
    void GeraArquivo504();
    void GeraArquivo505();
    void GeraArquivo506();
    void GeraArquivo507();
    void GeraArquivo511();
    void GeraArquivo513();
    // A code of the court's lists, or a blank field and a finding naming the record and the
    // value when the value is not on the list.
    QString CodigoDaLista(const QString &codigo, int seq, const QString &id, const QString &registro, const QString &valor);

    // Placeholders of the partnerships (uDM_GerarArquivos_OSC.cpp)
    void GeraArquivo531();
    void GeraArquivo532();
    void GeraArquivo533();
    void GeraArquivo534();
    void GeraArquivo535();
    void GeraArquivo536();
    void GeraArquivo537();
    void GeraMarcadorOSC(const QString &codigo, const QString &arquivo, const QString &descricao);

    // Writers of the additional credits (uDM_GerarArquivos_CRD.cpp)
    void GeraArquivo701();
    void GeraArquivo702();
    void GeraArquivo703();
    void GeraArquivo704();
    void GeraArquivo705();
    QString SqlCreditos(const QString &colunas, const QString &filtro, const QString &ordem) const;
    QStringList BlocoDotacao() const;
    int SequenciaDoDia(const QDate &dia);

    // Writers of the daily allowances and transfers (uDM_GerarArquivos_OUT.cpp) and of the
    // works (uDM_GerarArquivos_OSE.cpp)
    void GeraArquivo805();
    void GeraArquivo807();
    void GeraArquivo901();
    void GeraArquivo902();
    void GeraArquivo903();

    // Writers of the expense documents (uDM_GerarArquivos_DCD.cpp, _DCD2.cpp)
    void GeraArquivo601();
    void GeraArquivo602();
    void GeraArquivo603();
    void GeraArquivo604();
    void GeraArquivo605();
    void GeraArquivo606();
    void GeraArquivo607();
    void GeraArquivo609();
    void GeraArquivo610();
    void GeraArquivo611();
    void GeraArquivo612();
    void GeraArquivo613();
    void GeraArquivo614();
    void GeraArquivo615();
    // Their shared pieces: the commitment number and the year-month of the record, the log
    // identification of its commitment, the period filter of a date column.
    QString NumeroEmpenho() const;
    QString AnoMes() const;
    QString IdEmpenho(const QString &meio) const;
    QString Periodo(const QString &coluna) const;
    // The month's period on the payments of a query joined to the procedure SITUACAO.
    QString PeriodoPagamentosComSituacao() const;

    // Writers of the budget (uDM_GerarArquivos_ORC.cpp)
    bool PortaOrcamento(const QString &codigo, const QString &arquivo, const QString &descricao);
    static QStringList EspecificacaoFonte(const QString &especificacao);
    void VerificaOrgaoUnidade(const QString &orgao, const QString &unidade);
    QStringList CamposProjeto();
    void GeraArquivo200();
    void GeraArquivo201();
    void GeraArquivo202();
    void GeraArquivo203();
    void GeraArquivo204();
    void GeraArquivo205();

    // Writers of the budget trial balances (uDM_GerarArquivos_BAL.cpp)
    bool PortaBalancete(const QString &codigo, const QString &arquivo, const QString &resp1, const QString &resp2,
                        const QString &descricao);
    QStringList PrefixoBalancete(const QString &orgao, const QString &unidade) const;
    void GeraArquivo301();
    void GeraArquivo302();
    void GeraArquivo303();
    void GeraArquivo304();

    // Writers of the accounting trial balances (uDM_GerarArquivos_BAL.cpp) and their helpers.
    // A balance is written as a nature letter and an amount without sign. The whole chart and
    // the bank accounts (305, 306) call a positive balance a debit; the revenue and expense
    // accounts (307, 308), whose balances are credits minus debits, call it a credit.
    enum class RegraSaldo { DevedorPositivo, CredorPositivo };
    struct SaldoComNatureza {
        QString natureza;  // "D" or "C"
        QString valor;     // the amount with two decimals, never negative
        double quantia;    // the same amount as a number
    };
    // NULL counts as zero; the sign is read on the balance as currency (four decimals).
    static SaldoComNatureza NaturezaSaldo(const QVariant &saldo, RegraSaldo regra);
    // The natures and amounts of the record's SALDO_INICIAL and SALDO_FINAL, kept in CACHE1 and
    // CacheVALOR1, CACHE2 and CacheVALOR2; the natures come back as their quoted fields.
    std::pair<SaldoComNatureza, SaldoComNatureza> SaldosDoRegistro(RegraSaldo regra);
    // The managing unit of 305 and 306: what this run's basic registers left in VarUG, or else
    // what they would have left for this run's choices (uDM_GerarArquivos_BAS.cpp).
    QString UnidadeGestoraDaExecucao();
    QString AnoMesReferencia() const;  // the reference year and month as a number, "202603"
    void GeraArquivo305();
    void GeraArquivo306();
    void GeraArquivo307();
    void GeraArquivo308();

    // Per-file state
    QString CodARQ, DescrARQ, NomeARQ, STATUS_TXT, LinhaATUAL;
    std::unique_ptr<ArquivoInteiro> ArqTXT;  // the file being written, from the gate to FechaArquivo
    // The files closed whole that wait for their names (NomeiaArquivosConcluidos), each with
    // what the list and the findings name it by.
    struct ArquivoConcluido {
        std::unique_ptr<ArquivoInteiro> arquivo;
        QString nome, codigo, descricao;
    };
    std::vector<ArquivoConcluido> porNomear_;
    qint64 tamanhoConcluido_ = 0;  // the bytes of the file linhasContadasDe_ names
    std::unique_ptr<PastaPresa> pastaDoMes_;   // the output folder, held as long as its lock
    std::unique_ptr<TravaPasta> travaPasta_;   // held from the folder check to the end of the run
    std::unique_ptr<TravaPasta> travaTrabalho_;  // the working files (ReservaArquivosTrabalho)
    bool execucaoIniciada_ = false;
    QSet<QString> arquivosDaExecucao_;        // names of the files this run closed whole
    // Makes the file object of a path; tests put a failing disk here.
    std::function<std::unique_ptr<ArquivoInteiro>(const QString &caminho)> criaArquivo_;
    int Quant = 0;
    double CacheVALOR = 0, CacheVALOR1 = 0, CacheVALOR2 = 0;
    QString CACHE, CACHE1, CACHE2, CACHE3, CACHE4, CACHE5, CACHE6, VarUO, VarOR, VarUG, VarFROM;
    bool VarUGDaExecucao = false;  // VarUG was set by a basic-register line of this run
    QString VarNOME, VarCPF, VarINGRESSO, VarVINCULO, VarNOMEACAO;
    QString TipoERRO;
    bool ComErros = false;
    int QtdErros = 0;
    QStringList ErrosTabelas;  // files with findings, as the error page's file filter lists them
    int linhasArquivo_ = 0;    // lines written to the open file
    // The two fields every line of a file opens with (PrefixoSemAno), and what they came from.
    mutable QStringList prefixo_;
    mutable QString prefixoDe_, prefixoMunicipio_;
    // Line ends of the bytes written to the open file, counted as they go: the file list shows
    // the count a reader of the closed file would make, without reading the file back.
    ContadorLinhas contadorLinhas_;
    QString linhasContadasDe_;  // the file closed whole whose count contadorLinhas_ holds
    QByteArray bytesLinha_;    // the line being written, in the file's code page
    QStringList camposLinha_;  // its fields
    bool linhaMontada_ = true; // LinhaATUAL holds the joined fields
    int registrosLidos_ = 0;
    struct OficioPendente {
        int ordem;
        QString obs;
        double valor;
    };
    std::vector<OficioPendente> oficioPendente_;
    bool oficioPorGravar_ = false;  // cover-letter rows not yet in DOC_OFICIO.XML
    struct Achado {
        int seq;
        QString id, erro, corrigir, solucao;
        bool bloqueia;
    };
    std::vector<Achado> achadosPendentes_;  // findings of the record being written
    QElapsedTimer repintura_;
    QElapsedTimer barraParcial_;  // the last move of the file's bar by the records (ProximoRegistro)
    QElapsedTimer eventos_;  // the last pass through the window messages (ProcessaMensagensNoRitmo)
    QStringList paginaSQL_;
    std::unique_ptr<SqlQuery> Qr;
    struct Gestor {
        QString cpf, nome, ingresso, vinculo, nomeacao;
    };
    QHash<QString, Gestor> gestoresDaExecucao_;  // managers read by CarregaGestor in this run, by unit
    mutable QHash<const char *, DataSetField *> camposAux_;  // fields of dm->cdsAux by the writers' literals
};
