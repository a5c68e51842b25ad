// The court's lists of valid codes, kept in local files: "EXTRA_ORC" (extra-budget account
// codes) and "FONTE_RECURSO" (resource-source codes). Each list is a client-dataset packet
// with the fields CODIGO (20) and DESCRICAO (250), read in the XML or the binary form and written
// in the binary form, which the suite's other programs read; only a list created because its file
// was missing is written, empty, in the XML form. Each has a fixed-width text twin: one line per
// code, the code in 20 characters and the description in 250, no separator, Windows-1252, CR LF.
// The twin is what the court's people send and what the import reads.
//
// Also the SQL of the extra-budget accounts that the relation screen and the twin read.
#pragma once

#include "ClientDataSet.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}

inline const QString kListaExtraOrc = QStringLiteral("EXTRA_ORC");
inline const QString kListaFonteRecurso = QStringLiteral("FONTE_RECURSO");

constexpr int kLarguraCodigoLista = 20;
constexpr int kLarguraDescricaoLista = 250;

// A file that is not a code list this system reads (a data packet, XML or binary, with CODIGO
// and DESCRICAO whose texts fit their widths). what() is the message for the user; the file
// has not been touched.
class EListaInvalida : public std::runtime_error {
public:
    EListaInvalida(const QString &arquivo, const QString &motivo);
    const QString &Arquivo() const { return arquivo_; }

private:
    QString arquivo_;
};

// "PRALM_EXTRA_ORC.XML", "PRALM_FONTE_RECURSO.XML".
QString NomeArquivoLista(const QString &lista);
// The list's file in the table-definition folder (RetornaCaminho "TD").
QString ArquivoListaTce(const QString &lista);
// The list file's name with "TXT" in place of its last three characters, in the same folder.
QString ArquivoTextoLista(const QString &arquivoLista);

// CODIGO and DESCRICAO, fixed-length text of 20 and 250.
void DefineEstruturaLista(ClientDataSet &cds);
// The list of the file, in code order. A file that cannot be read as a list raises
// EListaInvalida and leaves cds closed; the file stays as it was.
void CarregaLista(ClientDataSet &cds, const QString &arquivo);
// A new empty list opened in cds and written to the file in the XML form (its folder made
// when missing).
void CriaListaVazia(ClientDataSet &cds, const QString &arquivo);
// The list written whole over the file in the binary form, or, when that fails, the old file
// left as it was (raises DataSetError).
void GravaLista(ClientDataSet &cds, const QString &arquivo);

// A code and its description.
using CodigoDescricao = std::pair<QString, QString>;

// A list of these rows written over the file in the binary form (its folder made when
// missing); cds holds it afterwards, open, in code order.
void GravaListaDeLinhas(ClientDataSet &cds, const QString &arquivo, const std::vector<CodigoDescricao> &linhas);

// One line of the text twin, without its line end: 270 characters, each control character (a
// line break, a tab, a NUL, or one of the five of the bytes Windows-1252 leaves undefined) a space.
QString LinhaTextoLista(const QString &codigo, const QString &descricao);

// The court codes the extra-budget accounts hold (blank ones left out), each with the
// description of the first account that holds it, in ledger-code order.
std::vector<CodigoDescricao> CodigosExtraEmUso(fb::Connection &conexao);

// A character of a code or a description that the list file cannot hold: one Windows-1252, the
// code page of the list and of its text twin, does not have ("Ω", which would come back as "?"),
// one of the five that stand for the bytes it leaves without a character (the list would be
// refused when read again), or a NUL (which would end the text).
struct CaractereRecusado {
    QString campo;      // "CODIGO" or "DESCRICAO"
    QString caractere;  // two UTF-16 units for one outside the basic plane
};
// The first such character of the row, the code looked at first.
std::optional<CaractereRecusado> CaractereQueAListaNaoGuarda(const QString &codigo, const QString &descricao);
// The same words for every such character: "A linha 3 (código "100030000") tem no campo DESCRICAO
// o caractere "Ω" (U+03A9), que a lista e o seu arquivo TXT, em Windows-1252, não guardam."; one
// that does not show is named by its number alone ("o caractere U+0081").
QString TextoCaractereRecusado(int linha, const QString &codigo, const CaractereRecusado &c);

// A text twin refused for a character of a row: what() names the line, code, field and character.
class ECaractereRecusado : public std::runtime_error {
public:
    explicit ECaractereRecusado(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Writes the text twin: every row of the list in its order, one without a code or with the code
// of another too, then the extras whose code the list lacks (each once; one without a code left
// out), the codes compared as the import reads them back. A control character is written as a
// space (LinhaTextoLista). The file appears whole or not at all (raises ErroArquivo); a row with
// a character the twin cannot hold writes nothing and raises ECaractereRecusado naming its line.
void GravaTextoLista(ClientDataSet &lista, const QString &arquivoTxt, const std::vector<CodigoDescricao> &extras = {});

// Rebuilds the list file from a text twin: every non-blank line a row (characters 1-20 the
// code, 21-270 the description, both trimmed; what a line holds past column 270 left out), a
// line without a code and two lines of one code as well. The whole list is replaced, or, on any
// error (an unreadable file, a file saved in UTF-8 or UTF-16, one part UTF-8 and another
// Windows-1252, a NUL, a byte that is no Windows-1252 character, named with its line),
// nothing is: the old file stays. `progresso` is told the total of lines first (linha 0), then each line read.
// Returns the number of rows imported. Raises std::exception with the reason.
int ImportaTextoLista(const QString &arquivoTxt, const QString &arquivoLista,
                      const std::function<void(int linha, int total)> &progresso = {});

// --- the extra-budget accounts ----------------------------------------------------------
//
// An account counts as extra-budget when an extra-budget expense allocation (DESDIS) or an
// extra-budget revenue item (RECDIS) points at it. Each account comes once, whatever number of
// allocations and items it has, with the least managing unit and revenue code among them.

// The relation grid's command; `filtro` goes after the WHERE's own condition (" AND ...").
QString SqlGradeRelacaoExtra(const QString &filtro);
// The filter of "Mostrar Somente os NÃO preenchidos".
inline const QString kFiltroExtraNaoPreenchidos = QStringLiteral(" AND (EXTRA.BALCO_TCE = '' OR EXTRA.BALCO_TCE IS NULL) ");
