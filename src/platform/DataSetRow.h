// One record's values packed in one block of memory.
//
// A dataset read from a large query holds hundreds of thousands of records; a value kept as a
// QVariant costs 32 bytes before its text, and every text its own allocation in UTF-16. Here a
// record is one allocation: a table of offsets, then each value as a one-byte kind followed by
// its bytes (numbers as they are, texts in Latin-1 when they fit it, else in UTF-16). Values
// come back as the QVariant they went in as, NULLs and empty texts kept apart.
#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// A value on its way into a row: a QVariant, or a text whose bytes are already Latin-1 (a
// query's Windows-1252 text without the bytes 0x80..0x9F reads the same in Latin-1), packed as
// it is, without becoming a QString first. The bytes must outlive the row's construction.
struct DataSetCell {
    QVariant value;
    const char *latin1 = nullptr;  // the text, when not null
    qsizetype latin1Size = 0;
};

class DataSetRow {
public:
    DataSetRow() = default;
    explicit DataSetRow(const std::vector<QVariant> &values);
    explicit DataSetRow(const std::vector<DataSetCell> &cells);
    DataSetRow(const DataSetRow &other);
    DataSetRow &operator=(const DataSetRow &other);
    DataSetRow(DataSetRow &&) noexcept = default;
    DataSetRow &operator=(DataSetRow &&) noexcept = default;

    size_t size() const;
    bool empty() const { return size() == 0; }
    void clear() { data_.reset(); }

    // The value of field i; std::out_of_range past the last field.
    QVariant at(size_t i) const;
    QVariant operator[](size_t i) const { return at(i); }
    // Field i's text when it holds one (a null QString for QString()): what at(i).toString()
    // gives, without the QVariant; written into text's own buffer when text alone holds it and
    // it has the room. False when it holds anything else.
    bool textAt(size_t i, QString &text) const;
    std::vector<QVariant> toVector() const;

    // Bytes held by the block, for the dataset's own accounting and its tests.
    size_t bytes() const;

private:
    const std::uint8_t *cell(size_t i) const;

    std::unique_ptr<std::uint8_t[]> data_;
};
