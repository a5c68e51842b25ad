// The partnership files (.OSC): placeholders that go through the gate and the run, find no
// record and leave no file behind.
#include "AmbienteGeracao.h"
#include "MunicipioTeste.h"

#include <QDir>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

const QStringList kArquivosOSC = {"PC202603.OSC", "PP202603.OSC", "CC202603.OSC", "MS202603.OSC",
                                  "OC202603.OSC", "DS202603.OSC", "PS202603.OSC"};

TEST(ArquivosOSC, GateOfThePlaceholdersAndNoFileLeftBehind)
{
    AmbienteGeracao amb(false);
    amb.Executa(QString::fromUtf8(kMunicipioTeste));
    struct Caso {
        const char *resp, *entidade, *envio;
        bool passa;
    };
    const Caso casos[] = {
        {"PR", "1", "X", true}, {"PR", "1", "A", true}, {"CA", "2", "E", true}, {"UG", "3", "E", true},
        {"PR", "1", "M", false}, {"CA", "2", "O", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.resp) + " " + c.envio);
        ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QString::fromLatin1(c.resp), QString::fromLatin1(c.entidade), {QStringLiteral("OSC")},
                             false, QString::fromLatin1(c.envio)));
        QStringList esperado;
        if (c.passa)
            for (const QString &a : kArquivosOSC)
                esperado << a + QStringLiteral(":3:0");
        EXPECT_EQ(amb.Lista(), esperado);
        EXPECT_TRUE(QDir(amb.saida.path() + QStringLiteral("/PAAAA")).entryList({QStringLiteral("*.OSC")}, QDir::Files).isEmpty());
        EXPECT_TRUE(amb.Log().isEmpty());
        EXPECT_TRUE(amb.motor->cdsOficio.IsEmpty());
        EXPECT_EQ(amb.UltimaMensagem(), QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
        // Each file that passed shows its heading and the query it asked in the SQL page.
        const QString sql = amb.motor->PaginaSQL().join(QLatin1Char('\n'));
        EXPECT_EQ(sql.count(QStringLiteral("-- ############ 5")), c.passa ? 7 : 0);
        if (c.passa)
            EXPECT_TRUE(sql.contains(QStringLiteral("-- ############ 533 - COMISSÕES DAS PARCERIAS (CC202603.OSC) ############")));
    }
}

}  // namespace
