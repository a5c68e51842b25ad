// The SIM layouts, in the order a run writes them: the one table that the engine, the
// generation screen (its file checkboxes) and the disk label read.
#pragma once

#include <QString>

#include <vector>

struct LayoutSIM {
    int ordem;           // position in the run
    const char *codigo;  // "101"
    const char *arquivo; // "GE.BAS": two letters, a point, the group's extension
    const char16_t *descricao;  // as the status line, the file list, the log and the cover letter show it
    const char *grupo;   // the group checkbox ("CheckBAS")
    const char16_t *legenda;    // caption of the file checkbox; empty for the balances without one
    const char16_t *dica;       // hint of the file checkbox, where it has one

    QString Codigo() const { return QString::fromLatin1(codigo); }
    QString Arquivo() const { return QString::fromLatin1(arquivo); }
    QString Descricao() const { return QString::fromUtf16(descricao); }
    QString Grupo() const { return QString::fromLatin1(grupo); }
    QString Legenda() const { return QString::fromUtf16(legenda); }
    QString Dica() const { return QString::fromUtf16(dica); }
    bool TemCaixa() const { return legenda[0] != 0; }
    QString Extensao() const { return Arquivo().mid(3); }  // "BAS"
    // Name of the file checkbox: "ch" + letters + extension + code, in lower case.
    QString NomeCaixa() const;
    // The file's name for a run: the two letters, the year and month, the extension.
    QString NomeArquivo(const QString &prefixo) const;
};

// Every layout, in run order (90).
const std::vector<LayoutSIM> &LayoutsSIM();
// The layout of a code, or nullptr.
const LayoutSIM *LayoutPorCodigo(const QString &codigo);
// The fourteen group checkboxes, in the order the screen shows them.
const std::vector<const char *> &GruposSIM();
