// What the two packet readers share: the records of a packet as stored, with their statuses,
// turned into the rows the dataset shows. A packet saved with its changes pending holds, beside
// the current records, the originals of changed records and the deleted ones; both forms must
// show the same rows for the same data, so both go through here.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class DataSetFieldDefs;

namespace datapacket {

// Record statuses, the same numbers in both forms (the XML form's RowState).
constexpr int kRecOriginal = 0x01;
constexpr int kRecDeleted = 0x02;
constexpr int kRecInserted = 0x04;
constexpr int kRecModified = 0x08;
constexpr int kRecUnused = 0x20;
constexpr int kRecDetailUpdate = 0x40;  // a detail's update: the record is shown as it is

// Refuses a status with a bit no packet defines (0xFF for 0x00): read anyway, the record would
// be taken for deleted or an original, hidden, and gone from the file at the next save.
// `record` counts from 1.
void CheckStatus(int status, int record, const QString &form);

struct Record {
    int status = 0;
    std::vector<QVariant> values;
    std::vector<bool> unchanged;  // the value is the original's
    int replaces = 0;             // 1-based record this one replaces, always an earlier one (0: none known)
    bool superseded = false;
};

// Ties the records by the change log (triples: record, the record it replaces, status; records
// counted from 1). `form` names the packet's form in the messages ("XML", "binário"). A log that
// contradicts the records is refused, naming the record: an entry whose status is not its
// record's, a record logged twice or replaced twice, a change replacing a record read as it is
// (a deletion aside) or a deleted one, an original without its change, a change not logged.
void ApplyChangeLog(std::vector<Record> &records, const std::vector<quint32> &triples, const QString &form);

// The rows shown: originals, deleted, unused and superseded records left out; an unchanged value
// taken from the record it replaces or, without a change log, from the nearest original before it.
// A text of a row wider than its field is refused, naming the record as it stands in the file
// (originals counted), as every refusal of either form names it.
std::vector<std::vector<QVariant>> CurrentRows(std::vector<Record> &records, const DataSetFieldDefs &defs, const QString &form);

}  // namespace datapacket
