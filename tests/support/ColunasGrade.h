// What a grid sized to its content must show: every column's title and texts whole, unless the
// columns together are wider than the grid, when the widest are narrowed to one common width
// and all of them fit in the grid's visible width.
#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

inline void EsperaColunasNaGrade(const QTableView &grade, const char *onde)
{
    SCOPED_TRACE(onde);
    const QAbstractItemModel *m = grade.model();
    ASSERT_NE(m, nullptr);
    int total = 0, maisLarga = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        total += grade.columnWidth(c);
        maisLarga = std::max(maisLarga, grade.columnWidth(c));
    }
    for (int c = 0; c < m->columnCount(); ++c) {
        const int largura = grade.columnWidth(c);
        int precisa = grade.horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < m->rowCount(); ++r)
            precisa = std::max(precisa, grade.fontMetrics().horizontalAdvance(m->index(r, c).data().toString()));
        // Whole, or one of the widest, narrowed so that all fit.
        if (largura < precisa) {
            EXPECT_EQ(largura, maisLarga) << "column " << c << " cut below the others";
            EXPECT_LE(total, grade.viewport()->width()) << "column " << c << " cut yet the columns overflow";
        }
    }
}
