/*
 * Opens its rows through a read-only provider of its own, and runs statements without rows
 * straight on the provider's connection, binding each dataset parameter by name.
 */
#include "SqlQuery.h"

SqlQuery::SqlQuery(fb::Connection &conn) : provider_(conn)
{
    provider_.SetReadOnly(true);
    SetProvider(&provider_);
    SetReadOnly(true);
}

void SqlQuery::SetSQL(const QString &sql)
{
    if (Active())
        Close();
    SetCommandText(sql);
}

long long SqlQuery::ExecSQL()
{
    if (Active())
        Close();
    fb::Statement st(provider_.Connection(), CommandText());
    for (int i = 0; i < Params().Count(); ++i)
        st.setParam(Params()[i].name(), Params()[i].value());
    st.execute();
    return st.rowsAffected();
}
