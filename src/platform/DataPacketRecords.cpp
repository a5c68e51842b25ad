#include "DataPacketRecords.h"

#include "ClientDataSet.h"

namespace datapacket {

namespace {

[[noreturn]] void badPacket(const QString &form, const QString &why)
{
    throw DataSetError(QStringLiteral("Pacote de dados %1 inválido: %2").arg(form, why));
}

}  // namespace

void CheckStatus(int status, int record, const QString &form)
{
    constexpr int known = kRecOriginal | kRecDeleted | kRecInserted | kRecModified | kRecUnused | kRecDetailUpdate;
    if (status & ~known)
        badPacket(form, QStringLiteral("o registro %1 tem a situação %2%3, com bits que o formato não define")
                            .arg(record)
                            .arg(status)
                            .arg(status >= 0 ? QStringLiteral(" (0x%1)").arg(QString::number(status, 16).toUpper()) : QString()));
}

void ApplyChangeLog(std::vector<Record> &records, const std::vector<quint32> &triples, const QString &form)
{
    if (triples.size() % 3)
        badPacket(form, QStringLiteral("registro de alterações malformado"));
    const quint32 count = quint32(records.size());
    std::vector<bool> logged(records.size(), false);
    std::vector<quint32> replacedBy(records.size(), 0);
    for (size_t i = 0; i < triples.size(); i += 3) {
        const quint32 rec = triples[i], replaced = triples[i + 1], status = triples[i + 2];
        if (rec < 1 || rec > count)
            badPacket(form, QStringLiteral("o registro de alterações cita o registro %1 e o pacote tem %2").arg(rec).arg(count));
        // A new version of a record is always stored after the version it replaces.
        if (replaced >= rec)
            badPacket(form, QStringLiteral("no registro de alterações o registro %1 substitui o %2, que não vem antes dele")
                                .arg(rec)
                                .arg(replaced));
        // The log and the records must tell the same story: a record the log calls changed
        // while it says it was read as it is would be taken for one, and the record it
        // "replaces" dropped from the rows.
        Record &current = records[rec - 1];
        if (logged[rec - 1])
            badPacket(form, QStringLiteral("o registro %1 aparece duas vezes no registro de alterações").arg(rec));
        logged[rec - 1] = true;
        if (quint32(current.status) != status)
            badPacket(form, QStringLiteral("o registro de alterações diz que o registro %1 tem a situação %2 e ele tem a situação %3")
                                .arg(rec)
                                .arg(status)
                                .arg(current.status));
        if (replaced > 0) {
            Record &old = records[replaced - 1];
            // Only a deletion replaces a record read as it is; nothing replaces a deleted or an
            // unused one.
            const bool replaceable = (old.status != 0 || (current.status & kRecDeleted)) && !(old.status & (kRecDeleted | kRecUnused));
            if (!replaceable)
                badPacket(form, QStringLiteral("no registro de alterações o registro %1 substitui o registro %2, que tem a situação %3")
                                    .arg(rec)
                                    .arg(replaced)
                                    .arg(old.status));
            if (replacedBy[replaced - 1])
                badPacket(form, QStringLiteral("no registro de alterações os registros %1 e %2 substituem o mesmo registro %3")
                                    .arg(replacedBy[replaced - 1])
                                    .arg(rec)
                                    .arg(replaced));
            replacedBy[replaced - 1] = rec;
            current.replaces = int(replaced);
            old.superseded = true;
        }
    }
    // Every change is in the log, and every original has its change: otherwise a row would be
    // shown without its change, or an original hidden with no current version in its place.
    for (size_t r = 0; r < records.size(); ++r) {
        const int status = records[r].status;
        if ((status & kRecOriginal) && !records[r].superseded)
            badPacket(form, QStringLiteral("o registro %1 é o original de uma alteração que o registro de alterações não traz").arg(r + 1));
        if ((status & (kRecDeleted | kRecInserted | kRecModified)) && !logged[r])
            badPacket(form, QStringLiteral("o registro %1 tem a situação %2 e o registro de alterações não o traz").arg(r + 1).arg(status));
    }
}

std::vector<std::vector<QVariant>> CurrentRows(std::vector<Record> &records, const DataSetFieldDefs &defs, const QString &form)
{
    // Records in file order: what a change repeats from the record it replaces is known by then.
    int lastOriginal = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        Record &rec = records[r];
        for (size_t i = 0; i < rec.values.size(); ++i) {
            if (!rec.unchanged[i])
                continue;
            if (rec.replaces == 0)
                rec.replaces = lastOriginal;
            if (rec.replaces == 0)
                badPacket(form, QStringLiteral("o registro %1 repete valores de um original que o pacote não tem").arg(r + 1));
            rec.values[i] = records[size_t(rec.replaces - 1)].values[i];
        }
        if (rec.status & kRecOriginal)
            lastOriginal = int(r + 1);
    }
    std::vector<std::vector<QVariant>> rows;
    for (size_t r = 0; r < records.size(); ++r) {
        Record &rec = records[r];
        if ((rec.status & (kRecOriginal | kRecDeleted | kRecUnused)) || rec.superseded)
            continue;
        // A text wider than its field would be cut by the next edit and could not be written
        // back the same: the file is not what its own description says.
        for (int i = 0; i < defs.Count() && size_t(i) < rec.values.size(); ++i) {
            const DataSetFieldDef &def = defs[i];
            if (def.type != DataSetFieldType::String || def.size <= 0)
                continue;
            const qsizetype length = rec.values[size_t(i)].toString().size();
            if (length > def.size)
                badPacket(form, QStringLiteral("o valor do campo '%1' no registro %2 tem %3 caracteres e o campo admite no máximo %4")
                                    .arg(def.name)
                                    .arg(r + 1)
                                    .arg(length)
                                    .arg(def.size));
        }
        rows.push_back(std::move(rec.values));
    }
    return rows;
}

}  // namespace datapacket
