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
#include <QProcess>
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

    // Attachments are numbered in order: the one after this probe's is the module's.
    const long long sonda = NumeroDaConexao(*base.novaConexao());

    MessengerRoteiro caixas;
    {
        Tdm modulo;
        modulo.CdsCliente.Open();
        // The check that the database opens is the connection's own attach, not one before it.
        EXPECT_EQ(NumeroDaConexao(modulo.Conexao), sonda + 1);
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
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r")))
        << m.texto.toStdString();
    EXPECT_EQ(m.tipo, TipoMensagem::Erro);
}

// After the system's text, the message names the configuration file, the database looked for
// and what in the file leads nowhere, so that it can be mended without guessing.
TEST_F(TdmTest, ADatabaseNotFoundNamesTheConfigurationFileAndWhatIsWrongInIt)
{
    QTemporaryDir bases;
    ASSERT_TRUE(QDir(bases.path()).mkpath(QStringLiteral("ARQ2026")));
    ASSERT_TRUE(QDir(bases.path()).mkpath(QStringLiteral("ARQ2027")));
    QFile lixo(QDir(bases.path()).filePath(QStringLiteral("ARQ2027/KELVRO2027.FDB")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é um banco de dados");
    lixo.close();
    const QString ini = QDir(exe.path()).filePath(QStringLiteral("Kelvro.ini"));
    const QString pasta = bases.path() + QLatin1Char('/');
    struct Caso {
        const char *nome;
        QString ano, caminho;  // a null caminho: no Kelvro.ini at all
        QStringList linhas;    // after "Arquivo de configuração: <ini>"
    };
    const Caso casos[] = {
        {"no file", QString(), QString(), {QStringLiteral("O arquivo não existe: sem ele não há ano nem pasta do banco de dados.")}},
        {"no year", QStringLiteral(""), pasta, {QStringLiteral("A chave \"ano\" da seção [KELVRO] está vazia ou não existe.")}},
        {"a year that is not one", QStringLiteral("20x6"), pasta,
         {QStringLiteral("A chave \"ano\" da seção [KELVRO] vale \"20x6\", que não é um ano de quatro algarismos.")}},
        {"no folder", QStringLiteral("2026"), QStringLiteral(""),
         {QStringLiteral("Banco de dados procurado: ARQ2026/KELVRO2026.FDB"),
          QStringLiteral("A chave \"Caminho_Base_Dados\" da seção [KELVRO] está vazia: sem \"Servidor\", é ela que diz a pasta dos "
                         "bancos de dados.")}},
        {"a folder that is not there", QStringLiteral("2026"), bases.path() + QStringLiteral("/NADA/"),
         {QStringLiteral("Banco de dados procurado: %1/NADA/ARQ2026/KELVRO2026.FDB").arg(bases.path()),
          QStringLiteral("A pasta da chave \"Caminho_Base_Dados\" (%1/NADA/) não existe.").arg(bases.path())}},
        {"no final separator", QStringLiteral("2026"), bases.path(),
         {QStringLiteral("Banco de dados procurado: %1ARQ2026/KELVRO2026.FDB").arg(bases.path()),
          QStringLiteral("A chave \"Caminho_Base_Dados\" (%1) não termina com \"/\": a pasta do ano é procurada com o nome dela "
                         "emendado, e não dentro dela.")
              .arg(bases.path())}},
        {"no folder of the year", QStringLiteral("2031"), pasta,
         {QStringLiteral("Banco de dados procurado: %1ARQ2031/KELVRO2031.FDB").arg(pasta),
          QStringLiteral("A pasta do ano (%1ARQ2031) não existe em \"Caminho_Base_Dados\".").arg(pasta)}},
        {"no database in the year's folder", QStringLiteral("2026"), pasta,
         {QStringLiteral("Banco de dados procurado: %1ARQ2026/KELVRO2026.FDB").arg(pasta),
          QStringLiteral("A pasta do ano não tem o arquivo KELVRO2026.FDB.")}},
        {"a file that is no database", QStringLiteral("2027"), pasta,
         {QStringLiteral("Banco de dados procurado: %1ARQ2027/KELVRO2027.FDB").arg(pasta),
          QStringLiteral("O arquivo existe, mas não abriu como banco de dados: ")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ini);
        if (!c.caminho.isNull()) {
            TIniFile kelvro(ini);
            kelvro.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), c.ano);
            kelvro.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), c.caminho);
        }
        Aplicacao::limpaSolicitacao();
        MessengerRoteiro caixas;
        Tdm modulo;
        EXPECT_THROW(modulo.CdsCliente.Open(), EAbort);
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        const QString esperado = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r"
                                                "Arquivo de configuração: ")
                                 + ini + QLatin1Char('\r') + c.linhas.join(QLatin1Char('\r'));
        EXPECT_TRUE(caixas.mostradas().front().texto.startsWith(esperado))
            << caixas.mostradas().front().texto.toStdString() << "\n" << esperado.toStdString();
    }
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

// Under the sanitizers the second program is a helper whose leaks are not the subject (the
// leak checker also fails there at the exit of a process with the engine's threads).
QProcessEnvironment semLeakSanitizer(QProcessEnvironment ambiente)
{
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return ambiente;
}

// Runs the second program and returns its exit code; its output lands in `saida`.
int rodaSegundoPrograma(const QStringList &argumentos, QString &saida, QProcessEnvironment ambiente)
{
    QProcess p;
    p.setProcessEnvironment(semLeakSanitizer(ambiente));
    p.start(QStringLiteral(SEGUNDO_PROGRAMA), argumentos);
    if (!p.waitForFinished(60000))
        return -1;
    saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// With the main window open on a year, a second program of the suite opens the same year's
// database, reads and writes it, and each sees what the other wrote. The second program sets
// up its engine by itself, as a program the user starts does: it inherits only the engine
// folder (this test program's own, PRALM_PASTA_MOTOR), not the root and lock folder made in it.
TEST_F(TdmTest, TwoProgramsWorkOnOneYearsDatabaseAtOnce)
{
    TestDatabase base(2026);
    demo::GeraBaseDemo(base.conexao(), 2026, 1);
    base.conexao().close();
    escreveKelvro(QStringLiteral("2026"), base.pasta());

    MessengerRoteiro caixas;
    Tdm modulo;
    modulo.CdsCliente.Open();
    modulo.Conexao.startTransaction();  // a register being edited
    fb::Statement marca(modulo.Conexao, QStringLiteral("UPDATE CADCLI SET CID = 'PRIMEIRO'"));
    marca.execute();
    modulo.Conexao.commit();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("FIREBIRD"));
    ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
    QString saida;
    ASSERT_EQ(rodaSegundoPrograma({QStringLiteral("le"), exe.path(), QStringLiteral("SEGUNDO")}, saida, ambiente), 0)
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(demo::NomeMunicipio())) << saida.toStdString();

    modulo.CdsCliente.Close();
    modulo.CdsCliente.Open();
    EXPECT_EQ(modulo.CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString().trimmed(), QStringLiteral("SEGUNDO"));
    EXPECT_EQ(modulo.CdsCliente.FieldByName(QStringLiteral("CID")).AsString().trimmed(), QStringLiteral("PRIMEIRO"));
    EXPECT_TRUE(caixas.mostradas().empty());
    modulo.Conexao.close();
}

// A database that another program's engine holds alone (one that does not share its files)
// is reported as in use, not as missing, and the program that holds it is named.
TEST_F(TdmTest, ADatabaseHeldByAnEngineThatDoesNotShareIsInUse)
{
    TestDatabase base(2026);
    base.conexao().close();
    escreveKelvro(QStringLiteral("2026"), base.pasta());

    QTemporaryDir raiz;
    ASSERT_TRUE(fb::makeEngineRoot(raiz.path(), {QStringLiteral("ServerMode = Super")}));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz.path());
    QProcess outro;
    outro.setProcessEnvironment(semLeakSanitizer(ambiente));
    outro.start(QStringLiteral(SEGUNDO_PROGRAMA), {QStringLiteral("segura"), base.arquivo()});
    ASSERT_TRUE(outro.waitForReadyRead(120000)) << outro.readAllStandardError().toStdString();
    ASSERT_EQ(outro.readAllStandardOutput().trimmed(), QByteArray("pronto"));

    MessengerRoteiro caixas;
    {
        Tdm modulo;
        EXPECT_THROW(modulo.CdsCliente.Open(), EAbort);
        EXPECT_FALSE(modulo.Conexao.connected());
    }
    EXPECT_TRUE(Aplicacao::terminoSolicitado());
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas().front().titulo, QStringLiteral("Erro na Base de Dados"));
    // The system's own words, then who holds the file, as the system shows its lock.
    const QString texto = caixas.mostradas().front().texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Base de Dados do sistema em uso por outro programa !!! A base de dados ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("está presa neste computador pelo programa segundo_programa (processo %1) do usuário root")
                                   .arg(outro.processId())))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" O Sistema será finalizado."))) << texto.toStdString();

    outro.closeWriteChannel();
    EXPECT_TRUE(outro.waitForFinished(120000));
    EXPECT_EQ(outro.exitCode(), 0) << outro.readAllStandardError().toStdString();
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
