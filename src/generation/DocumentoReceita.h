// How a receipt was paid and who paid it, as the revenue-receipt files 401 and 403 write it.
#pragma once

#include <QString>

struct DocumentoReceita {
    QString meio;       // means: "1" cheque, "2" bank document, "9" cash
    QString banco;      // the bank, "9999" for the cash box
    QString documento;  // the cheque with its check digit, or the entry number
    QString tipo;       // contributor's kind: "1" CNPJ, "2" CPF, "6" named, "7" anyone
    QString cpfCnpj;    // contributor's document, or the entry when there is none
    QString nome;       // contributor's name, "DIVERSOS CONTRIBUINTES" when blank
};

// orcamentaria: layout 401 (budget revenue) rather than 403 (extra-budget). balcoConta is the
// ledger code of the bank account, cheque the cheque as typed, nlanc the entry number, insmf
// and nome the contributor's CPF or CNPJ and name.
DocumentoReceita DocumentoDaReceita(bool orcamentaria, const QString &balcoConta, const QString &banco, const QString &cheque,
                                    const QString &nlanc, const QString &insmf, const QString &nome);
