// The packed record of the client dataset: every value comes back as the QVariant it went in as.
#include "DataSetRow.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

TEST(DataSetRowTest, EveryKindOfValueComesBackAsItWent)
{
    struct Caso {
        const char *nome;
        QVariant valor;
    };
    const Caso casos[] = {
        {"NULL", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"Latin-1 text", QVariant(QStringLiteral("Conceição ÿ"))},
        {"text beyond Latin-1", QVariant(QStringLiteral("€ 10 – Ω 😀"))},
        {"text with a NUL", QVariant(QString(QStringLiteral("a\0b").data(), 3))},
        {"small integer", QVariant(qlonglong(-7))},
        {"32-bit edge", QVariant(qlonglong(std::numeric_limits<qint32>::min()))},
        {"beyond 32 bits", QVariant(qlonglong(1) << 40)},
        {"largest integer", QVariant(std::numeric_limits<qlonglong>::max())},
        {"int", QVariant(int(-123456))},
        {"double", QVariant(1234.5678)},
        {"negative zero", QVariant(-0.0)},
        {"false", QVariant(false)},
        {"true", QVariant(true)},
        {"date", QVariant(QDate(2026, 2, 28))},
        {"invalid date", QVariant(QDate())},
        {"midnight", QVariant(QTime(0, 0))},
        {"time", QVariant(QTime(23, 59, 59, 999))},
        {"invalid time", QVariant(QTime())},
        {"date and time", QVariant(QDateTime(QDate(2026, 1, 31), QTime(8, 30)))},
        {"bytes", QVariant(QByteArray("\x00\xFF\x80", 3))},
        {"empty bytes", QVariant(QByteArray(""))},
        {"null bytes", QVariant(QByteArray())},
    };
    std::vector<QVariant> todos;
    for (const Caso &c : casos)
        todos.push_back(c.valor);
    const DataSetRow row(todos);
    ASSERT_EQ(row.size(), todos.size());
    for (size_t i = 0; i < todos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const QVariant lido = row.at(i);
        EXPECT_EQ(lido.isValid(), todos[i].isValid());
        EXPECT_EQ(lido.typeId(), todos[i].typeId());
        EXPECT_EQ(lido.isNull(), todos[i].isNull());
        EXPECT_EQ(lido, todos[i]);
    }
    // Copies are deep and independent; a moved-from row is empty.
    DataSetRow copia(row);
    EXPECT_EQ(copia.toVector(), row.toVector());
    DataSetRow movida(std::move(copia));
    EXPECT_TRUE(copia.empty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
    EXPECT_EQ(movida.at(3), QVariant(QStringLiteral("Conceição ÿ")));
    EXPECT_THROW(row.at(todos.size()), std::out_of_range);
    EXPECT_TRUE(DataSetRow(std::vector<QVariant>{}).empty());
}

// What makes a large query fit in memory: a text that fits Latin-1 takes one byte a character,
// a number its own width; no per-value allocation.
TEST(DataSetRowTest, TextsTakeOneByteACharacterWhenTheyCan)
{
    auto tamanho = [](const QVariant &v) { return DataSetRow(std::vector<QVariant>{v}).bytes(); };
    const QString ascii(100, QLatin1Char('a'));
    EXPECT_EQ(tamanho(ascii + QStringLiteral("ç")) - tamanho(ascii), 1u);
    EXPECT_EQ(tamanho(ascii + QStringLiteral("€")) - tamanho(ascii), 102u);  // the whole text in UTF-16
    EXPECT_LE(tamanho(QVariant(qlonglong(42))), tamanho(QVariant(qlonglong(1) << 40)));
    EXPECT_LT(tamanho(ascii), 2 * size_t(ascii.size()));
}

}  // namespace
