// The checker of binary data packets made apart from this project, kept with its samples beside
// the source tree (../shared/packets): each NAME.bin has NAME.expected.json with the rows a
// correct reader shows, and cdsbin.py prints its own reading of any packet. The tests hold the
// dataset's reader and writer against it.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class ClientDataSet;
class DataSetField;

namespace verificador {

// The folder of the samples and of cdsbin.py.
QString PastaAmostras();
// What a test of the samples lacks on this machine (the folder, cdsbin.py, python3), empty when
// nothing: a clone without the folder beside it skips those tests, saying so.
QString FaltaAmostras();

// cdsbin.py read FILE --strict: the packet's fields and rows as the checker sees them, or, in
// `erro`, why it refused the packet (exit code and what it printed). Not strict, the checker
// reads through what it only warns about (a header size that does not match, say).
struct Leitura {
    bool ok = false;
    QString erro;
    QJsonObject pacote;  // "fields", "rows", "records", "header"
};
Leitura Le(const QString &arquivo, bool estrito = true);

QJsonObject LeJson(const QString &arquivo);

// cdsbin.py write: the packet of a JSON description (the shape of the samples' .expected.json,
// with "header", "fields", "dataset_props" and "rows") written to `arquivo` by the checker's own
// writer. Empty when written; otherwise why not.
QString Escreve(const QJsonObject &descricao, const QString &arquivo);

// The fields of a packet as the checker describes them: "NAME TYPE SIZE", and " WIDTH n" when
// the field carries one.
QStringList Campos(const QJsonObject &pacote);
// The whole description as the checker reads it, as compact JSON: each field with its type,
// size, attributes and properties, then the packet's properties (the change log left out, since
// it ties records and not fields).
QString Estrutura(const QJsonObject &pacote);

// A field's value written as the checker writes it (NULL as null, dates "yyyy-mm-dd", times
// "hh:mm:ss[.zzz]", memos and blobs in base64 of their Windows-1252 bytes).
QJsonValue ComoJson(const DataSetField &campo);
// The dataset's rows, each an object of field name and value, in the dataset's order.
QJsonArray Linhas(ClientDataSet &ds);
// Equal as the checker's values: numbers by value (whole numbers exactly), the rest as JSON; an
// expected {"notchanged": true} (a value the checker cannot settle) matches any value.
bool MesmoValor(const QJsonValue &a, const QJsonValue &b);
// Empty when the rows are equal; otherwise what differs first.
QString DiferencaLinhas(const QJsonArray &esperadas, const QJsonArray &lidas);

}  // namespace verificador

// Skips the test when the samples are missing, naming what is missing.
#define PULA_SEM_AMOSTRAS()                                                                  \
    do {                                                                                     \
        const QString falta_ = verificador::FaltaAmostras();                                 \
        if (!falta_.isEmpty())                                                               \
            GTEST_SKIP() << "the packet samples are not here: " << falta_.toStdString();     \
    } while (false)
