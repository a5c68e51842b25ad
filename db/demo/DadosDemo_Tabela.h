// Pieces the demo generator's files share: one prepared INSERT per table, and column lists
// written as one text. Included by the db/demo sources only.
#pragma once

#include "FbDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <vector>

namespace demo {

// One prepared INSERT per table, executed once per row with positional parameters.
class Tabela {
public:
    Tabela(fb::Transaction &tx, const QString &nome, const QStringList &colunas)
        : st_(tx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(nome, colunas.join(QStringLiteral(", ")), QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
    {
    }
    void operator()(std::initializer_list<QVariant> valores)
    {
        int i = 0;
        for (const QVariant &v : valores)
            st_.setParam(i++, v);
        st_.execute();
    }

private:
    fb::Statement st_;
};

// The rows of a query, each as its values in column order.
inline std::vector<QVariantList> Linhas(fb::Transaction &tx, const QString &sql)
{
    fb::Statement st(tx, sql);
    st.execute();
    std::vector<QVariantList> r;
    while (st.next()) {
        QVariantList l;
        for (int i = 0; i < st.columnCount(); ++i)
            l << st.value(i);
        r.push_back(l);
    }
    return r;
}

inline QStringList colunas(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace demo
