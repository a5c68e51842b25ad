// Amounts in a grid column declared with its decimals read as an accountant writes them.
#include "ConfiguracaoRegional.h"
#include "DataSetModel.h"

#include <gtest/gtest.h>

namespace {

TEST(GradeDecimais, AColumnWithDecimalsShowsSeparatorsAndFixedDecimals)
{
    ConfiguracaoRegional::DefineAtual(ConfiguracaoRegional::Brasil());
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Float);
    ds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 10);
    ds.CreateDataSet();
    const QVariant valores[] = {1605157.0, 637227.2, -0.5, QVariant()};
    for (const QVariant &v : valores) {
        ds.Append();
        ds.FieldByName(QStringLiteral("VALOR")).SetValue(v);
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("12"));
        ds.Post();
    }
    DataSetModel modelo;
    modelo.SetDataSet(&ds);
    ColunaGrid valor{QStringLiteral("VALOR"), QStringLiteral(" VALOR")};
    valor.decimais = 2;
    ColunaGrid nome{QStringLiteral("NOME"), QString()};
    nome.decimais = 2;  // a text column is left as it is
    ColunaGrid bruto{QStringLiteral("VALOR"), QString()};
    modelo.SetColunas({valor, nome, bruto});

    const char *esperados[][3] = {
        {"1.605.157,00", "12", "1605157"},
        {"637.227,20", "12", "637227,2"},
        {"-0,50", "12", "-0,5"},
        {"", "12", ""},
    };
    for (int linha = 0; linha < 4; ++linha) {
        for (int coluna = 0; coluna < 3; ++coluna)
            EXPECT_EQ(modelo.data(modelo.index(linha, coluna)).toString(), QString::fromUtf8(esperados[linha][coluna]))
                << linha << "," << coluna;
    }
}

}  // namespace
