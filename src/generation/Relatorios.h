// The three reports of a generation run, built as report models from the working datasets:
// the error report over the log, the cover letter (ofício) over the cover-letter rows and the
// entities, and the disk label.
#pragma once

#include "RelatorioModelo.h"
#include "uDM_GerarArquivos.h"

#include <QDate>
#include <QStringList>

// The cover letter's texts that belong to the installation rather than to the data: the name
// above the mayor's caption and the addressee block.
struct TextosOficio {
    QString nomePrefeito;
    QStringList destinatario;
};

// The error report ("Relatorio"): landscape; the log's rows in their current filter and order,
// grouped by TIPO and, inside, by ID.
relatorio::Documento MontaRelatorioErros(const ClientDataSet &log, const DadosCliente &cliente, const QString &ano);

// The cover letter ("RelOficio"): portrait; the rows grouped by TIPO and ARQUIVO in the
// dataset's order, then the entities of the run and the closing. `data` is the printing date.
relatorio::Documento MontaRelOficio(const ClientDataSet &oficio, const ClientDataSet &entidades,
                                    const DadosCliente &cliente, const QDate &data, const TextosOficio &textos);

// The disk label ("RelEtiqueta"): one page, two labels from the first row; a blank page when
// there is no row.
relatorio::Documento MontaRelEtiqueta(const ClientDataSet &etiqueta);

// The cover letter's band rules: a detail line only for the further totals of a layout; the
// file line's value only for a positive total or for the first named total.
bool ppDetailBandOficioBeforePrint(int ordem);
bool ppGroupHeaderOficioBeforePrint(double valor, int ordem);

// "Endereço: " + ENDERE (or "Não Informado") + " - CNPJ: " + CGC.
QString LinhaEndereco(const DadosCliente &cliente);
// The date as the cover letter prints it after the city: ", 5 de março de 2026".
QString DataPorExtenso(const QDate &data);
// An amount as the cover letter prints it: "1.234,56", "-0,50".
QString ValorOficio(double valor);
