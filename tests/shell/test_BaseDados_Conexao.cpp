// The connection data module against a real year database laid out as the suite lays it out.
#include "BaseDados.h"

#include "Abort.h"
#include "Aplicacao.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "Messenger.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TdmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        Aplicacao::limpaSolicitacao();
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
    }
    void TearDown() override
    {
        DefineDiretorioExe(QString());
        Aplicacao::limpaSolicitacao();
    }

    // Kelvro.ini in local mode, its databases under `base`.
    void escreveKelvro(const QString &ano, const QString &base)
    {
        EscreveKelvroLocal(exe.path(), ano, base);
    }

    QTemporaryDir exe;
};

TEST_F(TdmTest, TheFirstDatasetOpensTheYearsDatabase)
{
    TestDatabase base(2026);
    demo::GeraBaseDemo(base.conexao(), 2026, 1);
    base.conexao().close();
    escreveKelvro(QStringLiteral("2026"), base.pasta());

    MessengerRoteiro caixas;
    {
        Tdm modulo;
        modulo.CdsCliente.Open();
        EXPECT_EQ(AnoExercicio, QStringLiteral("2026"));
        EXPECT_TRUE(modulo.Conexao.connected());
        EXPECT_EQ(QDir::cleanPath(modulo.Conexao.params().location), QDir::cleanPath(base.arquivo()));
        EXPECT_EQ(modulo.CdsCliente.RecordCount(), 1);
        EXPECT_TRUE(modulo.CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString().contains(demo::NomeMunicipio()));

        // The managers dataset takes its kind as a bound parameter.
        modulo.cdsGestor.Params().ParamByName(QStringLiteral("TIPO")).setValue(QStringLiteral("1' OR '1"));
        modulo.cdsGestor.Open();
        EXPECT_EQ(modulo.cdsGestor.RecordCount(), 0);
        modulo.Conexao.close();
    }
    EXPECT_TRUE(caixas.mostradas().empty());
    EXPECT_TRUE(AnoExercicio.isEmpty());  // cleared when the module goes
    EXPECT_FALSE(Aplicacao::terminoSolicitado());
}

TEST_F(TdmTest, AMissingDatabaseEndsTheProgramWithoutAConnectionAttempt)
{
    QTemporaryDir vazio;
    escreveKelvro(QStringLiteral("2031"), vazio.path());

    MessengerRoteiro caixas;
    Tdm modulo;
    EXPECT_THROW(modulo.CdsCliente.Open(), EAbort);
    EXPECT_FALSE(modulo.Conexao.connected());
    EXPECT_TRUE(Aplicacao::terminoSolicitado());
    ASSERT_EQ(caixas.mostradas().size(), 1u);  // one box, not a second one from the connect
    const PedidoMensagem &m = caixas.mostradas().front();
    EXPECT_EQ(m.titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(m.texto, QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    EXPECT_EQ(m.tipo, TipoMensagem::Erro);
}

TEST_F(TdmTest, BaseDadosExisteAnswersWithoutMessagesOrErrors)
{
    TestDatabase base(2026);
    base.conexao().close();
    escreveKelvro(QStringLiteral("2026"), base.pasta());
    QFile lixo(QDir(base.pasta()).filePath(QStringLiteral("ARQ2026/LIXO.FDB")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é uma base de dados");
    lixo.close();

    MessengerRoteiro caixas;
    Tdm modulo;
    struct Caso {
        const char *arquivo;
        const char *tipo;
        bool existe;
    };
    const Caso casos[] = {
        {"KELVRO2026.FDB", "D", true},
        {"KELVRO2026.FDB", "B", true},
        {"KELVRO2025.FDB", "D", false},  // another year
        {"LIXO.FDB", "D", false},        // a file that is not a database
        {"KELVRO2026.FDB", "DA", false}, // ARQ2025 has nothing
    };
    for (const Caso &c : casos)
        EXPECT_EQ(modulo.BaseDadosExiste(QString::fromUtf8(c.arquivo), QString::fromUtf8(c.tipo)), c.existe) << c.arquivo << " " << c.tipo;

    // A year that is not a number makes RetornaCaminho raise: still just "no".
    escreveKelvro(QStringLiteral("dois mil"), base.pasta());
    EXPECT_FALSE(modulo.BaseDadosExiste(QStringLiteral("KELVRO2026.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(caixas.mostradas().empty());
}

TEST_F(TdmTest, TheDatabaseUserCanBeOverridden)
{
    escreveKelvro(QStringLiteral("2026"), exe.path());
    EXPECT_EQ(Tdm::ParametrosConexao().user, QStringLiteral("JORCMAANQI1"));
    EXPECT_EQ(Tdm::ParametrosConexao().password, QStringLiteral("kvot"));
    EXPECT_EQ(Tdm::ParametrosConexao().charset, QStringLiteral("WIN1252"));

    TIniFile ini(QDir(exe.path()).filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("User_Name"), QStringLiteral("CONTADOR"));
    EXPECT_EQ(Tdm::ParametrosConexao().user, QStringLiteral("CONTADOR"));

    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", "segredo");
    EXPECT_EQ(Tdm::ParametrosConexao().user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(Tdm::ParametrosConexao().password, QStringLiteral("segredo"));
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
}

}  // namespace
