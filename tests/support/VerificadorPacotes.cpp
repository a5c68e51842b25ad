/*
 * Runs the checker script cdsbin.py under python3 and compares the dataset's rows with the
 * checker's. Le has the script read a packet and parses the JSON it prints. Escreve hands the
 * script a JSON description through a temporary file beside the target. ComoJson and Linhas render
 * a ClientDataSet's rows in the checker's value format. MesmoValor and DiferencaLinhas then
 * compare those rows with expected ones and report the first difference.
 */
#include "VerificadorPacotes.h"

#include "ClientDataSet.h"
#include "Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QProcess>

#include <limits>

namespace verificador {

QString PastaAmostras()
{
    // cleanPath folds the ".." so the folder beside the source tree is named without it.
    return QDir::cleanPath(QStringLiteral(PRALM_SOURCE_DIR "/../shared/packets"));
}

QString FaltaAmostras()
{
    // Checked in order (folder, script, python3), and only the first missing one is named.
    const QDir pasta(PastaAmostras());
    if (!pasta.exists())
        return pasta.path() + QStringLiteral(" (the samples and cdsbin.py, kept beside the clone)");
    if (!QFileInfo::exists(pasta.filePath(QStringLiteral("cdsbin.py"))))
        return pasta.filePath(QStringLiteral("cdsbin.py"));
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return QStringLiteral("python3, which runs cdsbin.py");
    return {};
}

QJsonObject LeJson(const QString &arquivo)
{
    QFile f(arquivo);
    // An unreadable file gives an empty object, as does JSON whose top level is not an object.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

Leitura Le(const QString &arquivo, bool estrito)
{
    Leitura l;
    QProcess p;
    QStringList argumentos = {QDir(PastaAmostras()).filePath(QStringLiteral("cdsbin.py")), QStringLiteral("read"), arquivo};
    if (estrito)
        argumentos << QStringLiteral("--strict");
    p.start(QStringLiteral("python3"), argumentos);
    // A generous bound: the machine may be loaded, and the checker only reads a small file.
    if (!p.waitForFinished(300000)) {
        // Killed and then waited for, so the process has ended before the QProcess goes out of
        // scope.
        p.kill();
        p.waitForFinished();
        l.erro = QStringLiteral("cdsbin.py não terminou: ") + p.errorString();
        return l;
    }
    const QByteArray saida = p.readAllStandardOutput();
    // A crash counts as a refusal just as a nonzero exit code does, and the script's standard
    // error is kept for the message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        l.erro = QStringLiteral("cdsbin.py saiu com %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
        return l;
    }
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(saida, &erro);
    if (erro.error != QJsonParseError::NoError) {
        l.erro = QStringLiteral("saída de cdsbin.py que não é JSON: ") + erro.errorString();
        return l;
    }
    l.ok = true;
    l.pacote = doc.object();
    return l;
}

QString Escreve(const QJsonObject &descricao, const QString &arquivo)
{
    // The description goes to the target's name plus ".json" (for example "x.bin" becomes
    // "x.bin.json"), overwriting any earlier one.
    const QString json = arquivo + QStringLiteral(".json");
    {
        // The inner scope closes the file, so the script reads the whole description and not a
        // partly flushed one.
        QFile f(json);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return f.errorString();
        f.write(QJsonDocument(descricao).toJson());
    }
    QProcess p;
    p.start(QStringLiteral("python3"), {QDir(PastaAmostras()).filePath(QStringLiteral("cdsbin.py")), QStringLiteral("write"), json, arquivo});
    const bool terminou = p.waitForFinished(300000);
    // Removed before the outcome is checked, so no description is left behind, even on timeout or
    // failure.
    QFile::remove(json);
    if (!terminou) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("cdsbin.py não terminou: ") + p.errorString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("cdsbin.py saiu com %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
    return {};
}

QStringList Campos(const QJsonObject &pacote)
{
    QStringList campos;
    for (const QJsonValue &v : pacote.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject f = v.toObject();
        QString largura;
        for (const QJsonValue &p : f.value(QStringLiteral("props")).toArray()) {
            // If a field carries several WIDTH properties, the last one wins. For example,
            // {"name":"NOME","type_name":"string","size":40} with WIDTH 30 gives "NOME string 40
            // WIDTH 30".
            if (p.toObject().value(QStringLiteral("name")).toString() == u"WIDTH")
                largura = QStringLiteral(" WIDTH %1").arg(p.toObject().value(QStringLiteral("value")).toInt());
        }
        campos << QStringLiteral("%1 %2 %3%4")
                      .arg(f.value(QStringLiteral("name")).toString(), f.value(QStringLiteral("type_name")).toString())
                      .arg(f.value(QStringLiteral("size")).toInt())
                      .arg(largura);
    }
    return campos;
}

QString Estrutura(const QJsonObject &pacote)
{
    QJsonArray propriedades;
    for (const QJsonValue &p : pacote.value(QStringLiteral("dataset_props")).toArray()) {
        // The change log is dropped because it ties records together, not fields, and would make
        // equal structures differ.
        if (p.toObject().value(QStringLiteral("name")).toString() != u"CHANGE_LOG")
            propriedades.append(p);
    }
    const QJsonObject estrutura{{QStringLiteral("fields"), pacote.value(QStringLiteral("fields"))},
                                {QStringLiteral("dataset_props"), propriedades}};
    return QString::fromUtf8(QJsonDocument(estrutura).toJson(QJsonDocument::Compact));
}

namespace {

QString Hora(const QTime &t)
{
    // Milliseconds are shown only when nonzero: 10:05:00.000 gives "10:05:00", and 10:05:00.250
    // gives "10:05:00.250".
    return t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
}

}  // namespace

QJsonValue ComoJson(const DataSetField &campo)
{
    if (campo.IsNull())
        return QJsonValue::Null;
    switch (campo.DataType()) {
    case DataSetFieldType::String: return campo.AsString();
    // A memo's text is re-encoded to Windows-1252 bytes before base64, while a blob's raw bytes go
    // to base64 unchanged.
    case DataSetFieldType::Memo: return QString::fromLatin1(cp1252::encode(campo.AsString()).toBase64());
    case DataSetFieldType::Blob: return QString::fromLatin1(campo.Value().toByteArray().toBase64());
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::Integer:
    case DataSetFieldType::LargeInt: return campo.AsLargeInt();
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    // Currency and BCD values pass through a double, as the checker's numbers do.
    case DataSetFieldType::BCD: return campo.AsFloat();
    case DataSetFieldType::Boolean: return campo.AsBoolean();
    case DataSetFieldType::Date: return campo.AsDate().toString(Qt::ISODate);
    case DataSetFieldType::Time: return Hora(campo.AsTime());
    case DataSetFieldType::DateTime: return campo.AsDateTime().date().toString(Qt::ISODate) + QLatin1Char('T') + Hora(campo.AsDateTime().time());
    }
    // Reached only for a type that no case above handles.
    return campo.AsString();
}

QJsonArray Linhas(ClientDataSet &ds)
{
    QJsonArray linhas;
    // Starts from the first row and leaves the dataset at Eof.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QJsonObject linha;
        for (int i = 0; i < ds.FieldCount(); ++i)
            linha.insert(ds.Fields(i).FieldName(), ComoJson(ds.Fields(i)));
        linhas.append(linha);
    }
    return linhas;
}

bool MesmoValor(const QJsonValue &a, const QJsonValue &b)
{
    // The checker cannot tell which record a changed value repeats: any value will do.
    if (a.toObject().value(QStringLiteral("notchanged")).toBool())
        return !b.isNull() && !b.isUndefined();
    if (a.isDouble() && b.isDouble()) {
        // The sentinel flags a value that is not an exact integer. So 3 and 3.0 compare as
        // integers, while 0.1 falls through to the double comparison.
        constexpr qint64 nenhum = std::numeric_limits<qint64>::min();
        const qint64 i = a.toInteger(nenhum), j = b.toInteger(nenhum);
        if (i != nenhum && j != nenhum)
            return i == j;
        return a.toDouble() == b.toDouble();
    }
    return a == b;
}

QString DiferencaLinhas(const QJsonArray &esperadas, const QJsonArray &lidas)
{
    // The value is wrapped in an array because a QJsonDocument cannot hold a bare scalar.
    auto texto = [](const QJsonValue &v) { return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)); };
    // A count mismatch is reported before any field, with every row that was read.
    if (esperadas.size() != lidas.size())
        return QStringLiteral("%1 linhas esperadas, %2 lidas: %3").arg(esperadas.size()).arg(lidas.size()).arg(texto(lidas));
    for (qsizetype r = 0; r < esperadas.size(); ++r) {
        const QJsonObject e = esperadas[r].toObject(), l = lidas[r].toObject();
        // keys() come sorted, so the order in which fields were inserted does not matter, only
        // their names.
        if (e.keys() != l.keys())
            return QStringLiteral("linha %1: campos %2 e %3").arg(r + 1).arg(texto(e), texto(l));
        for (const QString &campo : e.keys()) {
            // Only the expected side may carry {"notchanged": true}, since it is passed as
            // MesmoValor's first argument. Row numbers are reported from 1.
            if (!MesmoValor(e.value(campo), l.value(campo)))
                return QStringLiteral("linha %1, campo %2: esperado %3, lido %4").arg(r + 1).arg(campo, texto(e.value(campo)), texto(l.value(campo)));
        }
    }
    return {};
}

}  // namespace verificador
