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

// The columns of a table that the database has, by name.
inline QStringList ColunasDaTabela(fb::Transaction &tx, const QString &tabela)
{
    fb::Statement st(tx, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"));
    st.setParam(0, tabela);
    st.execute();
    QStringList nomes;
    while (st.next())
        nomes << st.value(0).toString();
    return nomes;
}

// One prepared INSERT per table, executed once per row with positional parameters. A column
// the table lacks (a name of the demo's additions on a municipality's schema) is left out
// with its value.
class Tabela {
public:
    Tabela(fb::Transaction &tx, const QString &nome, const QStringList &colunas) : st_(tx, comando(tx, nome, colunas)) {}
    void operator()(std::initializer_list<QVariant> valores)
    {
        int i = 0, p = 0;
        for (const QVariant &v : valores)
            if (usadas_.value(i++, true))
                st_.setParam(p++, v);
        st_.execute();
    }

private:
    QString comando(fb::Transaction &tx, const QString &nome, const QStringList &colunas)
    {
        const QStringList existentes = ColunasDaTabela(tx, nome);
        QStringList escritas;
        for (const QString &c : colunas) {
            usadas_ << existentes.contains(c);
            if (usadas_.last())
                escritas << c;
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(nome, escritas.join(QStringLiteral(", ")), QStringList(escritas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }

    QList<bool> usadas_;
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
