// Field formatting for the SIM text files and the small text helpers the generator, the
// registers and the payroll exchange share. Plain functions without state, at global scope
// because every caller uses them unqualified.
//
// Positions count from the first character; a width or count of 0 or less gives an empty
// result where a routine cuts and no filling where it fills. "Trim" here removes the leading
// and trailing characters whose code is 32 or less, never Unicode spaces such as U+00A0.
#pragma once

#include "Messenger.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// --- Text fields and cleaning ---------------------------------------------------------------

// The quoted SIM text field: quotes, apostrophes, backslashes and carriage returns become
// spaces, hyphens go, accents are stripped, ASCII upper-cased, trimmed, reduced to the court's
// character set and cut to `largura`. A blank text gives `largura` spaces between the quotes;
// a shorter text is not padded.
QString CampoTexto(const QString &texto, int largura);

// Apostrophes, double quotes, backslashes, slashes and carriage returns become spaces, hyphens
// go, accents are stripped, ASCII upper-cased, trimmed. Other signs stay.
QString LimpaTexto(const QString &texto);

// Keeps only "0"-"9", "A"-"Z", the space and / \ - _ ( ) $ @ % & . in their order.
QString CaracteresPermitidos(const QString &texto);

// Replaces the accented Latin letters of the court's table by their plain letters.
QString TiraAcentos(const QString &texto);

// --- Codes and zero filling (all fill with "0") ----------------------------------------------

// LimpaTexto, then the first `largura` characters or zeros in front up to `largura`.
QString TextoLimpoZeros(int largura, const QString &texto);
// As TextoLimpoZeros, but the text is only trimmed.
QString TextoZerosEsquerda(int largura, const QString &texto);
// Zeros in front up to `largura`; a longer text comes back whole, untrimmed.
QString ZerosEsquerda(const QString &texto, int largura);
// The first `largura` characters, then zeros behind up to `largura`; no trimming.
QString ZerosDireita(int largura, const QString &texto);
// Points and spaces removed, then ZerosEsquerda.
QString TiraPontosZeros(const QString &texto, int largura);
// Only the decimal digits, zeros in front up to `largura`; with more digits, the last `largura`.
QString NumeroZerosEsquerda(const QString &texto, int largura);
// Only the characters "0" to "9".
QString SoDigitos(const QString &texto);
// Same result as SoDigitos.
QString SoNumeros(const QString &texto);
// True when the text occurs inside "0123456789"; false for an empty text.
bool EhDigito(const QString &texto);

// --- Dates, amounts and check digits ---------------------------------------------------------

// A null or invalid date stands for "no date" and gives "0". The time of day never shows.
QString DataAAAAMMDD(const QDate &data);
QString DataAAAAMMDD(const QDateTime &dataHora);
QString DataAAAAMM(const QDate &data);
QString DataAAAAMM(const QDateTime &dataHora);
QString DataAA(const QDate &data);
QString DataAA(const QDateTime &dataHora);

// Fixed-point text with exactly `decimais` decimals (a negative count means 0), "." as the
// separator, no thousands grouping, half away from zero on the value's shortest decimal text.
// A value that rounds to zero is "0.00", never "-0.00".
QString ValorComPonto(double valor, int decimais);
// The value rounded as ValorComPonto rounds it.
double ArredondaDecimais(double valor, int decimais);
// The amount laid out in Brazilian form ("." thousands, "," decimals) by a picture such as
// "###.###.##0,00", right-aligned to the picture's length; a longer result is not cut.
QString FormataMascara(const QString &mascara, double valor);
// An amount written with "." as the decimal point (whatever the machine's number format), in
// ten-thousandths: currency's four decimals. False when the text is not such a number.
bool LeValorMoeda(const QString &texto, qint64 &valor);
// Modulo-11 check digit ("0" to "9") of the decimal digits of the text.
QString DigitoModulo11(const QString &texto);
// The last day of the month; month 0 gives 31 (the day before 1 January). Throws
// std::invalid_argument for a month above 12 or a year the calendar cannot hold.
quint16 UltimoDiaMes(quint16 mes, quint16 ano);

// --- Small text helpers ----------------------------------------------------------------------

// True when the text is empty or only spaces (code 32).
bool EstaVazio(const QString &texto);
QString TiraEspacos(const QString &texto);
QString TiraEspacosEsquerda(const QString &texto);
// Trailing spaces removed; a text made only of spaces keeps one.
QString TiraEspacosDireita(const QString &texto);
QString Espacos(int quantidade);
QString RepeteCaractere(int quantidade, QChar caractere);
// Spaces behind up to `largura`, or the first `largura` characters.
QString CompletaEspacos(const QString &texto, int largura);
// The last `quantidade` characters, or the whole text when it is not longer.
QString Direita(const QString &texto, int quantidade);
QString MaiusculasAscii(const QString &texto);
QString SeEntao(bool condicao, const QString &seVerdadeiro, const QString &seFalso);

// --- Account codes ---------------------------------------------------------------------------

// The account code the court's plan expects for `estado` ("CE" from the generator, "SP" with
// the 2010 plan change); other states get the account unchanged. Exact, case-sensitive
// comparisons; the result may keep non-digits of the account.
QString ConverteConta(const QString &conta, const QString &estado, const QString &ano);

// ---------------------------------------------------------------------------------------------
// Screen side (funcoes_Tela.cpp): message boxes, help, edit and browse modes, grid sorting and
// sizing, the executable's version and small file routines. Main thread only.
// ---------------------------------------------------------------------------------------------

class ClientDataSet;
class QMessageBox;
class QTableView;
class QWidget;

// The buttons a box offers, combined with |.
enum BotaoMensagem : unsigned {
    mbYes = 0x01,
    mbNo = 0x02,
    mbOK = 0x04,
    mbCancel = 0x08,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
};
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr unsigned mbOKCancel = mbOK | mbCancel;
constexpr unsigned mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The title a box of that type gets when the caller gives none ("Atenção", "Erro"...).
QString TituloMensagem(TipoMensagem tipo);

// The modal results of the buttons in the order this platform lays them out in a box.
std::vector<int> OrdemBotoes(unsigned botoes);

// A box with an OK button only.
void MensagemOk(const QString &mensagem, TipoMensagem tipo = TipoMensagem::Advertencia);

// Returns the modal result of the button pressed (mrYes 6, mrNo 7, mrOK 1, mrCancel 2...);
// a box closed without a button answers mrCancel. The default button is OK, else Yes, else
// Retry. The help context is accepted for the callers' sake: there is no context help.
int MensagemPergunta(const QString &mensagem, TipoMensagem tipo, unsigned botoes, int contextoAjuda = 0);

// As MensagemPergunta with captions of the caller's (each cut to 20 characters) given to the
// first buttons in the order they are shown; buttons beyond the captions keep the platform's
// text. `padrao` is the modal result of the default button; an empty title takes the type's.
int MensagemBotoes(const QString &mensagem, TipoMensagem tipo, unsigned botoes, const QStringList &legendas,
                   int padrao, int contextoAjuda = 0, const QString &titulo = QString());

// The real message box for a request (icon, title, buttons, captions, default), not shown.
// The presenter below execs it; it is exposed so that its make-up can be checked.
QMessageBox *CriaCaixaMensagem(const PedidoMensagem &pedido, QWidget *pai = nullptr);
// The modal result of a box made by CriaCaixaMensagem after it closed (mrCancel when no
// button was pressed).
int ResultadoCaixaMensagem(const QMessageBox &caixa);

// Makes the messenger show real message boxes. The program's main calls it once; tests never
// do, they script the messenger instead.
void InstalaApresentadorMensagensQt();

// A window closed by the program's end (a system shutdown, a closed session), not by its user:
// the code that opened it does not take the close for the user's cancel.
void MarcaFechadaPeloFimDoPrograma(QWidget &janela);
bool FechadaPeloFimDoPrograma(const QWidget &janela);

// Opens a topic ("::/IDH_Topic1980.htm") of the help file "Kelvro9.chm" beside the
// executable in the desktop's viewer; without the file, says so in a warning box.
void AbreAjuda(const QString &topico);

// Edit mode (insert or edit started) and browse mode (form shown, after a save or a cancel)
// of a register form: every control of the form is enabled, disabled, coloured or cleared by
// its kind and its "tag" property (66 never edited, 55 used in one mode only, 99 special);
// a grid with the "imeName" property "LIBERA" stays usable while editing, and the button
// named BTNFECHAR stays enabled while browsing.
void LiberaCampos(QWidget *form);
void BloqueiaCampos(QWidget *form);

// Replaces the dataset's indexes by "idx<campo>Asc" and "idx<campo>Dec" and selects the
// ascending one.
void CriaIndicesAscDesc(ClientDataSet &cds, const QString &campo);
// A grid's title click: sorts an active dataset by the field ascending, or reverses the order
// when it is already sorted by that field; then moves to the first record. Nothing happens
// for a null or closed dataset.
void OrdenaPorColuna(ClientDataSet *cds, const QString &campo);
// Column widths from the contents: 10 pixels per character of the column title when the
// title is longer than every value of the field in the same position, else 8 pixels per
// character of the longest value. Leaves the dataset on its first record.
void AjustaColunas(QTableView *grade, ClientDataSet &cds);

// The executable's version as four numbers joined by "." ("1.0.0.0"), from the application
// version the program's main sets; "0.0.0.0" when none is set.
QString VersaoExe();

// The folder the file dialogs open in: the user's documents folder, or the home folder where
// there is none (a dialog given a folder that does not exist opens in the working folder).
QString PastaDocumentos();
// Where a file or folder dialog opens for a field: the folder the field holds, or the file it
// holds when that file's folder exists (so the dialog shows it chosen), as the disk spells
// them (an upper-case field finds them too); the documents folder when the field is blank or
// names nothing that exists.
QString InicioDialogo(const QString &campo);

// The number of lines of a text file (CR LF, LF or CR end a line; a last line without an end
// counts). Throws std::runtime_error when the file cannot be read.
int ContaLinhasArquivo(const QString &caminho);

// The same count over bytes given piece by piece, as they are written.
class ContadorLinhas {
public:
    void Conta(const char *bytes, qsizetype n);
    int Total() const { return linhaAberta_ ? linhas_ + 1 : linhas_; }

private:
    int linhas_ = 0;
    bool linhaAberta_ = false;
    bool depoisDeCR_ = false;
};

// Deletes the ordinary files that match the mask ("C:\\Pasta\\*.XML"; the name is matched
// without regard to case, hidden files left alone); a file that cannot be deleted is skipped.
void ApagaArquivos(const QString &mascara);
