// The start-up data modules: made in their fixed order, freed the other way round.
#include "ModulosIniciais.h"

#include "Abort.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

QStringList registro;  // "+Name" when a module is made, "-Name" when it goes

// Stands for a register data module: notes when it is made and freed, and may raise as a
// module does when its first dataset finds no database.
struct ModuloFalso {
    explicit ModuloFalso(QString nome, bool falha = false) : nome_(std::move(nome))
    {
        if (falha)
            Abort();
        registro << QLatin1Char('+') + nome_;
    }
    ~ModuloFalso() { registro << QLatin1Char('-') + nome_; }
    QString nome_;
};

struct ModuloVazio {
    ModuloVazio() { registro << QStringLiteral("+vazio"); }
};

const QStringList kOrdem{
    QStringLiteral("TDM_RPPSParcelamento"), QStringLiteral("TDM_Folha"),     QStringLiteral("TDM_UnidadeReceita"),
    QStringLiteral("TDM_RelacionaFonteRecurso"), QStringLiteral("TDM_CCorrente"), QStringLiteral("TDM_SIMPoder"),
    QStringLiteral("TDM_SIMUnidade"), QStringLiteral("TDM_SIMUOrcamentaria"), QStringLiteral("TDM_OrgaoSIM"),
};

// Gives every class a maker, last class first, so the order of creation cannot come from the
// order of definition. `falha` names a class whose module raises.
void DefineTodos(TModulosIniciais &modulos, const QString &falha = QString())
{
    for (auto nome = kOrdem.crbegin(); nome != kOrdem.crend(); ++nome) {
        const QString classe = *nome;
        modulos.Define(classe, [classe, falha] { return std::make_shared<ModuloFalso>(classe, classe == falha); });
    }
}

QStringList Marcados(QChar sinal, QStringList nomes)
{
    for (QString &n : nomes)
        n.prepend(sinal);
    return nomes;
}

class ModulosIniciaisTest : public ::testing::Test {
protected:
    void SetUp() override { registro.clear(); }
};

TEST_F(ModulosIniciaisTest, TheNineModulesAreMadeInTheirOrderAndFreedTheOtherWayRound)
{
    EXPECT_EQ(TModulosIniciais::Ordem(), kOrdem);
    {
        TModulosIniciais modulos;
        DefineTodos(modulos);
        modulos.Cria();
        EXPECT_EQ(modulos.Quantidade(), 9);
        EXPECT_EQ(registro, Marcados(u'+', kOrdem));
        registro.clear();
    }
    QStringList inverso = kOrdem;
    std::reverse(inverso.begin(), inverso.end());
    EXPECT_EQ(registro, Marcados(u'-', inverso));
}

TEST_F(ModulosIniciaisTest, AModuleWithoutAMakerStopsTheStartBeforeAnyIsMade)
{
    TModulosIniciais modulos;
    for (const QString &classe : kOrdem) {
        if (classe != QStringLiteral("TDM_SIMPoder"))
            modulos.Define<ModuloVazio>(classe);
    }
    try {
        modulos.Cria();
        FAIL() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("TDM_SIMPoder"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(registro.isEmpty());
    EXPECT_EQ(modulos.Quantidade(), 0);

    EXPECT_THROW(modulos.Define(QStringLiteral("TDM_Gestores"), [] { return std::make_shared<int>(0); }),
                 std::invalid_argument);
}

// A missing database raises in the first module that opens a dataset: the start-up ends there.
TEST_F(ModulosIniciaisTest, AModuleThatRaisesEndsTheCreationThere)
{
    TModulosIniciais modulos;
    DefineTodos(modulos, QStringLiteral("TDM_UnidadeReceita"));
    EXPECT_THROW(modulos.Cria(), EAbort);
    EXPECT_EQ(modulos.Quantidade(), 2);
    EXPECT_EQ(registro, Marcados(u'+', kOrdem.mid(0, 2)));
}

}  // namespace
