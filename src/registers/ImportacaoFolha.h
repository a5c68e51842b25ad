// The import of the month's nine payroll files (".CPF", layouts 951 to 959) into the tables
// SIM951 ... SIM959, without a screen: the import screen and the tests drive it alike.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace fb {
class Connection;
}

// One of the nine files: its prefix, its table, the line the screen shows for it and the
// columns its fields go to, in field order.
struct ArquivoFolha {
    QString prefixo;
    QString tabela;
    QString descricao;
    QStringList colunas;
    // The field (counted from 1) stored exactly as read; 0 when every field is cleaned.
    int campoComoLido = 0;
};

// The nine files in the order they are imported.
const std::vector<ArquivoFolha> &ArquivosFolha();

// The file's full name: the folder, as given, joined as a path (with or without a final
// separator) with prefix + year + two-digit month + ".CPF".
QString NomeArquivoFolha(const QString &pasta, const QString &prefixo, int ano, int mes);

// The reference of the month's rows (column DTREFEDOCU): year and month, "yyyymm".
QString ReferenciaFolha(int ano, int mes);

// The month combo's items of the payroll screens: "01 - Janeiro" ... "12 - Dezembro".
QStringList ItensMesFolha();

// A field as it is stored: without its first comma (the payroll system's files are read
// that way) and without surrounding blanks.
QString LimpaCampoFolha(const QString &campo);

enum class SituacaoArquivoFolha {
    Importado,     // every line stored (none for an empty file): signed ✓ and counted
    Ausente,       // no such file
    JaImportado,   // the month is in the table and its rows are to be kept: left out
    Erro,          // nothing of the file stored; the table is as it was
};

struct ResultadoArquivoFolha {
    SituacaoArquivoFolha situacao = SituacaoArquivoFolha::Ausente;
    int registros = 0;  // rows stored (0 unless Importado)
    QString arquivo;    // the full name looked for
    QString erro;       // Erro: what went wrong, naming the file and the line
};

class TImportacaoFolha {
public:
    // Ano and Mes make the file names and the reference; ExcluirImportados replaces the
    // month's rows of a table whose file is there (otherwise such a file is left out).
    TImportacaoFolha(fb::Connection &conexao, int Ano, int Mes, bool ExcluirImportados);

    // One file (index into ArquivosFolha) in one transaction: the month's old rows go and
    // the file's rows come in together, or nothing changes.
    ResultadoArquivoFolha ImportaArquivo(size_t indice, const QString &pasta);

    // The nine files in order; stops after the first file in error (the files before it
    // stay stored). Depois is called after every file with its index and result.
    std::vector<ResultadoArquivoFolha> Importa(
        const QString &pasta, const std::function<void(size_t, const ResultadoArquivoFolha &)> &Depois = {});

private:
    fb::Connection &conexao_;
    int ano_;
    int mes_;
    bool excluir_;
};
