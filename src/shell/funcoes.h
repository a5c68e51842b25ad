// Field formatting for the SIM text files and the small text helpers the generator, the
// registers and the payroll exchange share. Plain functions without state, at global scope
// because every caller uses them unqualified.
//
// Positions count from the first character; a width or count of 0 or less gives an empty
// result where a routine cuts and no filling where it fills. "Trim" here removes the leading
// and trailing characters whose code is 32 or less, never Unicode spaces such as U+00A0.
#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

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
