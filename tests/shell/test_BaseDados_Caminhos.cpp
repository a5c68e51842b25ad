/*
 * Tests how the database shell turns short codes into folder and database locations
 * (RetornaCaminho) and how it picks the folder whose settings file is read (LocalizaIni), along
 * with a few facts about the executable and the environment. The fixture makes a temporary folder
 * act as the executable's folder and starts every test with APPDATA and USERDOMAIN unset.
 * Table-driven tests rewrite the settings file for each case before calling the function, so no
 * key carries over between cases. TearDown clears the executable folder, module name and
 * exception-handler installer overrides, and the variable guards restore the environment when the
 * fixture is destroyed.
 */
#include "BaseDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Chaves = std::vector<std::pair<const char *, const char *>>;

// Sets or clears an environment variable for one test and puts the old value back.
class VariavelAmbiente {
public:
    // Records whether the variable was set and its value before changing it, so the destructor can
    // tell a variable that was unset from one that was empty.
    VariavelAmbiente(const char *nome, std::optional<QString> valor)
        : nome_(nome)
    {
        if (qEnvironmentVariableIsSet(nome))
            anterior_ = qEnvironmentVariable(nome);
        define(valor);
    }
    // Puts back the saved state: the old value, or no variable at all if there was none before.
    ~VariavelAmbiente() { define(anterior_); }
    void define(const std::optional<QString> &valor)
    {
        // A disengaged optional removes the variable; an engaged one sets it, even to an empty or
        // blank string.
        if (valor)
            qputenv(nome_, valor->toLocal8Bit());
        else
            qunsetenv(nome_);
    }

private:
    // Only the pointer is kept; the fixture passes string literals, which outlive the object.
    const char *nome_;
    std::optional<QString> anterior_;
};

// A temporary folder stands for the executable's folder; the placeholder "{T}" in keys and
// expected paths is the temporary root.
class CaminhosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz_.isValid());
        // The trailing separator matters: tests compare returned folders with exe_ as is.
        exe_ = raiz() + QStringLiteral("/exe/");
        ASSERT_TRUE(QDir().mkpath(exe_));
        DefineDiretorioExe(exe_);
    }

    void TearDown() override
    {
        // Resetting these to empty and null keeps one test's executable folder, module name or
        // installer from leaking into the next.
        DefineDiretorioExe({});
        DefineModuloBase({});
        DefineInstaladorTratamentoExcecao(nullptr);
    }

    QString raiz() const { return raiz_.path(); }
    // Example: "{T}/fotos/" becomes "<temporary root>/fotos/"; used on both the values written to
    // the file and the expected results.
    QString expande(const char *texto) const { return QString::fromUtf8(texto).replace(QStringLiteral("{T}"), raiz()); }

    // Writes a single [KELVRO] section with CRLF line ends; values are encoded as Latin-1, so keys
    // and paths must stay in that charset. Opening write-only truncates, so each call replaces the
    // earlier file of the same name.
    void escreveIni(const QString &pasta, const Chaves &chaves, const QString &nome = QStringLiteral("Kelvro.ini")) const
    {
        QByteArray texto("[KELVRO]\r\n");
        for (const auto &[chave, valor] : chaves)
            texto += QByteArray(chave) + '=' + expande(valor).toLatin1() + "\r\n";
        QFile f(pasta + nome);
        // An ASSERT inside a void helper returns only from the helper, not from the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    // The usual case: the settings file in the executable folder.
    void escreveIni(const Chaves &chaves) const { escreveIni(exe_, chaves); }

    // A missing or unreadable file gives an empty array, so two missing files compare equal.
    static QByteArray le(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir raiz_;
    QString exe_;
    // Both variables start unset for every test; tests change them through define, and the guards
    // restore the outside values at destruction.
    VariavelAmbiente appData_{"APPDATA", std::nullopt};
    VariavelAmbiente dominio_{"USERDOMAIN", std::nullopt};
};

struct Caso {
    const char *nome;
    Chaves extra; // added to (or replacing) the base keys of the table
    const char *codigo;
    const char *esperado;
};

// Overlays extra on a copy of base: a key already present gets the new value in place, any other
// is appended. Example: kServidor plus SO_Servidor=LINUX keeps the four base keys and adds a
// fifth.
Chaves junta(Chaves base, const Chaves &extra)
{
    for (const auto &[chave, valor] : extra) {
        // Compares key contents, not pointers; the comparison is case-sensitive, so a key
        // differing only in case would be appended as a second entry.
        auto it = std::find_if(base.begin(), base.end(), [&](const auto &p) { return QByteArray(p.first) == chave; });
        if (it != base.end())
            it->second = valor;
        else
            base.emplace_back(chave, valor);
    }
    return base;
}

// The data folder is as this workstation sees it (local separator); the database folder is as
// the Windows server sees it.
const Chaves kServidor = {
    {"Servidor", "srvdb"},
    {"Diretorio_Servidor", "{T}/rede/KELVRO_8/DADOS/"},
    {"Caminho_Base_Dados", "C:\\KELVRO_8\\DADOS\\"},
    {"Ano", "2019"},
};

// With Servidor set, the B codes give "server:folder" in the server's own separators, the D codes
// give the workstation's view of the data folder, and a trailing A or S moves the year back or
// forward. Traced: DA3 is 2019 - 3 = 2016, DS2 is 2019 + 2 = 2021, "b4ax" reads only its first
// three characters and gives 2019 - 4 = 2015.
TEST_F(CaminhosTest, ServerModeCodes)
{
    // Folders that the "last level only" codes need as parents.
    ASSERT_TRUE(QDir().mkpath(raiz() + QStringLiteral("/rede/KELVRO_8/DADOS/ARQ2019")));
    const Caso casos[] = {
        {"D: data folder of the year", {}, "D", "{T}/rede/KELVRO_8/DADOS/ARQ2019/"},
        {"codes in lower case", {}, "d", "{T}/rede/KELVRO_8/DADOS/ARQ2019/"},
        {"DF defaults to the data folder", {}, "DF", "{T}/rede/KELVRO_8/DADOS/FOTOS/"},
        {"DF on its own folder", {{"Diretorio_Servidor_FOTOS", "{T}/fotos/"}}, "DF", "{T}/fotos/FOTOS/"},
        {"B: server, colon, server folder", {}, "B", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2019\\"},
        {"B on a Linux server", {{"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/opt/kelvro_8/dados/"}}, "B",
         "srvdb:/opt/kelvro_8/dados/ARQ2019/"},
        {"SO_Servidor is compared exactly", {{"SO_Servidor", "linux"}}, "B", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2019\\"},
        {"a Linux server leaves the data folder alone", {{"SO_Servidor", "LINUX"}}, "D",
         "{T}/rede/KELVRO_8/DADOS/ARQ2019/"},
        {"BF names the photo database", {{"ServidorFOTOS", "srvf"}, {"Caminho_Base_Fotos", "C:\\FOTOS\\Fotos.fdb"}},
         "BF", "srvf:C:\\FOTOS\\Fotos.fdb"},
        {"BF from a folder", {{"ServidorFOTOS", "srvf"}, {"Caminho_Base_Fotos", "C:\\KELVRO_8\\"}}, "BF",
         "srvf:C:\\KELVRO_8\\FOTOS\\KELVROFOTOS.FDB"},
        {"DA: previous year", {}, "DA", "{T}/rede/KELVRO_8/DADOS/ARQ2018/"},
        {"DA3", {}, "DA3", "{T}/rede/KELVRO_8/DADOS/ARQ2016/"},
        {"DS: next year", {}, "DS", "{T}/rede/KELVRO_8/DADOS/ARQ2020/"},
        {"DS2", {}, "DS2", "{T}/rede/KELVRO_8/DADOS/ARQ2021/"},
        {"BA", {}, "BA", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2018\\"},
        {"BS2", {}, "bs2", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2021\\"},
        {"B2A", {}, "B2A", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2017\\"},
        {"B3A", {}, "B3A", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2016\\"},
        {"B4A by its first three characters", {}, "b4ax", "srvdb:C:\\KELVRO_8\\DADOS\\ARQ2015\\"},
        {"TD from the data folder", {}, "TD", "{T}/rede/KELVRO_8/TABDEF/"},
        {"TD cut at a lower-case kelvro_8", {{"Diretorio_Servidor_TABDEF", "{T}/tab/kelvro_8/dados/"}}, "td",
         "{T}/tab/KELVRO_8/TABDEF/"},
        {"TD without KELVRO_8", {{"Diretorio_Servidor_TABDEF", "{T}/outra"}}, "TD", "{T}/outra/TABDEF/"},
        {"TB defaults to the database server and folder", {}, "TB", "srvdb:C:\\KELVRO_8\\TABDEF\\"},
        {"TB on its own server", {{"ServidorTABDEF", "srvt"}, {"Caminho_Base_Dados_TABDEF", "D:\\TAB\\"}}, "TB",
         "srvt:D:\\TAB\\TABDEF\\"},
        {"TB adds the separator", {{"Caminho_Base_Dados_TABDEF", "D:\\TAB"}}, "TB", "srvdb:D:\\TAB\\TABDEF\\"},
        {"BK", {}, "BK", "C:\\KELVRO_8\\DADOS\\ARQ2019\\"},
        {"BKF", {{"Caminho_Base_Fotos", "C:\\FOTOS\\F.FDB "}}, "BKF", "C:\\FOTOS\\F.FDB"},
        {"BKF from a folder", {{"Caminho_Base_Fotos", "C:\\F\\"}}, "BKF", "C:\\F\\FOTOS\\KELVROFOTOS.FDB"},
        {"BKA", {}, "BKA", "C:\\KELVRO_8\\DADOS\\ARQ2018\\"},
        {"BKT", {}, "BKT", "C:\\KELVRO_8\\DADOS\\ARQ2019\\TEMP\\"},
        {"BKAD", {}, "BKAD", "{T}/rede/KELVRO_8/DADOS/ARQ2019/BCK/"},
        {"BKAB answers on the database folder", {}, "BKAB", "C:\\KELVRO_8\\DADOS\\ARQ2019/BCK/"},
        {"AP", {}, "AP", "{T}/rede/KELVRO_8/DADOS/"},
        {"TPD", {}, "TPD", "{T}/rede/KELVRO_8/DADOS/ARQ2019/TEMP/"},
        {"TPB", {}, "TPB", "C:\\KELVRO_8\\DADOS\\ARQ2019/TEMP/"},
        {"DE", {}, "DE", "{T}/rede/KELVRO_8/DADOS/ARQ2019/EXPORTA/"},
        {"DI", {}, "DI", "{T}/rede/KELVRO_8/DADOS/ARQ2019/IMPORTA/"},
        {"RTM", {}, "RTM", "{T}/rede/KELVRO_8/DADOS/RTM/"},
        {"EXE", {}, "EXE", "{T}/rede/KELVRO_8/"},
        {"EXE without KELVRO_8", {{"Diretorio_Servidor", "{T}/rede/dados"}}, "EXE", "{T}/rede/dados/"},
        {"unknown code", {}, "XYZ", ""},
        {"unknown code beginning like a known one", {}, "BKX", ""},
        {"year not needed, not converted", {{"Ano", "abc"}}, "AP", "{T}/rede/KELVRO_8/DADOS/"},
    };
    // SCOPED_TRACE labels each failure with the case name; the file is rewritten from kServidor
    // plus the case's keys.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        escreveIni(junta(kServidor, c.extra));
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), expande(c.esperado));
    }
}

// Without a Servidor key the codes resolve to paths on this workstation; Diretorio_Servidor is
// present, yet no expected result in these tables uses it.
const Chaves kLocal = {
    {"Caminho_Base_Dados", "{T}/local/kelvro_8/dados/"},
    {"Diretorio_Servidor", "{T}/nao/usado/"},
    {"SO_Servidor", "WINDOWS"},
    {"Ano", "2019"},
};

// In local mode the B and D families give the same folder with the platform separator whatever
// SO_Servidor says, and codes with no local meaning fall back to the TABDEF folder. Example:
// "{T}/local/kelvro_8/dados/" leads to "{T}/local/KELVRO_8/TABDEF/", the level's name upper-cased
// and what follows it dropped.
TEST_F(CaminhosTest, LocalModeCodes)
{
    ASSERT_TRUE(QDir().mkpath(raiz() + QStringLiteral("/local/kelvro_8/dados/ARQ2019")));
    const Caso casos[] = {
        {"B: a file path for this workstation", {}, "B", "{T}/local/kelvro_8/dados/ARQ2019/"},
        {"D", {}, "d", "{T}/local/kelvro_8/dados/ARQ2019/"},
        {"BK", {}, "BK", "{T}/local/kelvro_8/dados/ARQ2019/"},
        {"the platform's separator whatever the server", {{"SO_Servidor", "LINUX"}}, "B",
         "{T}/local/kelvro_8/dados/ARQ2019/"},
        {"BA", {}, "BA", "{T}/local/kelvro_8/dados/ARQ2018/"},
        {"DA2", {}, "DA2", "{T}/local/kelvro_8/dados/ARQ2017/"},
        {"B3A", {}, "B3A", "{T}/local/kelvro_8/dados/ARQ2016/"},
        {"AP", {}, "AP", "{T}/local/kelvro_8/dados/"},
        {"BKAD", {}, "BKAD", "{T}/local/kelvro_8/dados/ARQ2019/BCK/"},
        {"BKAB", {}, "BKAB", "{T}/local/kelvro_8/dados/ARQ2019/BCK/"},
        {"TPD", {}, "TPD", "{T}/local/kelvro_8/dados/ARQ2019/TEMP/"},
        {"TPB", {}, "TPB", "{T}/local/kelvro_8/dados/ARQ2019/TEMP/"},
        {"DE", {}, "DE", "{T}/local/kelvro_8/dados/ARQ2019/EXPORTA/"},
        {"DI", {}, "DI", "{T}/local/kelvro_8/dados/ARQ2019/IMPORTA/"},
        {"RTM", {}, "RTM", "{T}/local/kelvro_8/dados/RTM/"},
        {"EXE", {}, "EXE", "{T}/local/KELVRO_8/"},
        {"unknown code: TABDEF folder", {}, "XYZ", "{T}/local/KELVRO_8/TABDEF/"},
        {"TD", {}, "TD", "{T}/local/KELVRO_8/TABDEF/"},
        {"TB", {}, "tb", "{T}/local/KELVRO_8/TABDEF/"},
        {"DS2 has no numbered meaning here", {}, "DS2", "{T}/local/KELVRO_8/TABDEF/"},
        {"BS", {}, "BS", "{T}/local/KELVRO_8/TABDEF/"},
        {"BKF", {}, "BKF", "{T}/local/KELVRO_8/TABDEF/"},
        {"TABDEF without KELVRO_8", {{"Caminho_Base_Dados", "{T}/base"}}, "TD", "{T}/base/TABDEF/"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        escreveIni(junta(kLocal, c.extra));
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), expande(c.esperado));
    }
}

// Codes for folders the program writes into create them on demand, intermediate levels included.
TEST_F(CaminhosTest, FolderCodesCreateTheirFolders)
{
    struct CasoCriacao {
        const char *codigo;
        const char *criada;
    };
    const CasoCriacao casos[] = {
        {"TD", "{T}/rede/KELVRO_8/TABDEF"},
        {"BKAD", "{T}/rede/KELVRO_8/DADOS/ARQ2019/BCK"},
        {"BKAB", "{T}/rede/KELVRO_8/DADOS/ARQ2019/BCK"}, // created where this workstation sees it
        {"DE", "{T}/rede/KELVRO_8/DADOS/ARQ2019/EXPORTA"},
        {"DI", "{T}/rede/KELVRO_8/DADOS/ARQ2019/IMPORTA"},
    };
    escreveIni(kServidor);
    for (const CasoCriacao &c : casos) {
        SCOPED_TRACE(c.codigo);
        // Removing the whole tree before each case means each creation is observed from nothing
        // and not left over from an earlier code.
        QDir(raiz() + QStringLiteral("/rede")).removeRecursively();
        RetornaCaminho(QString::fromLatin1(c.codigo));
        EXPECT_TRUE(QFileInfo(expande(c.criada)).isDir());
    }
    // Codes that only name a folder create nothing.
    QDir(raiz() + QStringLiteral("/rede")).removeRecursively();
    // These codes only name locations, so the whole tree must still be absent after all of them.
    for (const char *codigo : {"D", "DA", "AP", "EXE", "B", "BKT"})
        RetornaCaminho(QString::fromLatin1(codigo));
    EXPECT_FALSE(QFileInfo::exists(raiz() + QStringLiteral("/rede")));
}

// TPD, TPB and RTM create only their last level: with the data folder's parent missing they throw
// EDiretorioNaoCriado and leave nothing behind.
TEST_F(CaminhosTest, LastLevelCodesNeedTheirParent)
{
    for (const char *codigo : {"TPD", "TPB", "RTM"}) {
        SCOPED_TRACE(codigo);
        // The file is rewritten each pass with the same keys, so a case cannot be affected by
        // something an earlier code created.
        escreveIni(junta(kServidor, {{"Diretorio_Servidor", "{T}/nova/"}}));
        EXPECT_THROW(RetornaCaminho(QString::fromLatin1(codigo)), EDiretorioNaoCriado);
        EXPECT_FALSE(QFileInfo::exists(raiz() + QStringLiteral("/nova")));
    }
    // With the parent there they succeed.
    ASSERT_TRUE(QDir().mkpath(raiz() + QStringLiteral("/nova/ARQ2019")));
    // Traced: "<root>/nova/" plus "ARQ2019" plus "/TEMP/"; RTM sits beside the year folders, not
    // inside one.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TPD")), raiz() + QStringLiteral("/nova/ARQ2019/TEMP/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("RTM")), raiz() + QStringLiteral("/nova/RTM/"));
}

// A plain file where a folder must be created makes creation fail; the exception carries the full
// path with its trailing separator, and its message is fixed text followed by that path.
TEST_F(CaminhosTest, FolderThatCannotBeCreatedRaisesWithItsName)
{
    // A plain file stands where the folder should go.
    QFile arquivo(raiz() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    escreveIni(junta(kLocal, {{"Caminho_Base_Dados", "{T}/arquivo/"}}));
    try {
        RetornaCaminho(QStringLiteral("DE"));
        // FAIL returns from the test, so the checks in the catch run only when the exception is
        // thrown.
        FAIL() << "no exception";
    } catch (const EDiretorioNaoCriado &e) {
        const QString pasta = raiz() + QStringLiteral("/arquivo/ARQ2019/EXPORTA/");
        EXPECT_EQ(e.Diretorio(), pasta);
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Não é possível criar o diretório: ") + pasta);
    }
}

// Both the Ano key and the number after a code's year letter are converted strictly, and the
// message quotes the rejected text: "DAX" gives 'X', "bs1.5" gives '1.5', "DA2B" gives '2B'.
TEST_F(CaminhosTest, NonIntegerYearOrNumberRaisesConversionError)
{
    struct CasoErro {
        Chaves base;
        Chaves extra;
        const char *codigo;
        const char *mensagem;
    };
    const CasoErro casos[] = {
        {kServidor, {{"Ano", "20x9"}}, "D", "'20x9' não é um valor inteiro válido"},
        {kServidor, {}, "DAX", "'X' não é um valor inteiro válido"},
        {kServidor, {}, "bs1.5", "'1.5' não é um valor inteiro válido"},
        {kLocal, {}, "DA2B", "'2B' não é um valor inteiro válido"},
        {kLocal, {{"Ano", ""}}, "B", "'' não é um valor inteiro válido"},
    };
    for (const CasoErro &c : casos) {
        SCOPED_TRACE(c.codigo);
        escreveIni(junta(c.base, c.extra));
        try {
            RetornaCaminho(QString::fromLatin1(c.codigo));
            // ADD_FAILURE rather than FAIL, so a case that does not throw still lets the later
            // cases run.
            ADD_FAILURE() << "no exception";
        } catch (const EConversaoInteiro &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
        }
    }
}

// With no settings file, local mode applies with every key empty: AP needs no year and yields an
// empty path, while B needs the year, whose conversion throws.
TEST_F(CaminhosTest, MissingIniWorksInLocalModeOnEmptyFolders)
{
    EXPECT_EQ(RetornaCaminho(QStringLiteral("AP")), QString());
    EXPECT_THROW(RetornaCaminho(QStringLiteral("B")), EConversaoInteiro);
}

// Both the file name and the key names are matched without regard to case.
TEST_F(CaminhosTest, IniNameAndKeysIgnoreCase)
{
    escreveIni(exe_, {{"SERVIDOR", "srvdb"}, {"caminho_base_dados", "C:\\B\\"}, {"ANO", "2019"}},
               QStringLiteral("KELVRO.INI"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("srvdb:C:\\B\\ARQ2019\\"));
}

// ---- LocalizaIni ----------------------------------------------------------------------------

TEST_F(CaminhosTest, LocalizaIniUsesTheExecutableFolderWithoutTerminalServices)
{
    // APPDATA is set but the file has no TERMINAL_SERVICES key, so the executable folder serves
    // and nothing is created under APPDATA.
    appData_.define(raiz() + QStringLiteral("/appdata"));
    escreveIni({{"Ano", "2019"}});
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), exe_);
    EXPECT_FALSE(QFileInfo::exists(raiz() + QStringLiteral("/appdata")));
}

// Only the value S, after trimming blanks, selects a per-user copy: " S " does, while "s", "N" and
// "SIM" do not. When chosen, the file is copied byte for byte into a folder under APPDATA.
TEST_F(CaminhosTest, LocalizaIniTerminalServicesValues)
{
    struct CasoTs {
        const char *valor;
        bool porUsuario;
    };
    const CasoTs casos[] = {{"S", true}, {" S ", true}, {"s", false}, {"N", false}, {"SIM", false}};
    const QString usuario = raiz() + QStringLiteral("/appdata/Vextral/KELVRO_8/");
    appData_.define(raiz() + QStringLiteral("/appdata"));
    for (const CasoTs &c : casos) {
        SCOPED_TRACE(c.valor);
        // Clearing the user folder each pass keeps a copy made by one case from making a later
        // case pass.
        QDir(raiz() + QStringLiteral("/appdata")).removeRecursively();
        // Written by hand: the INI writer would trim the blanks of " S ".
        QFile f(exe_ + QStringLiteral("Kelvro.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[KELVRO]\r\nTERMINAL_SERVICES=") + c.valor + "\r\nAno=2019\r\n");
        f.close();

        // The name is asked in lower case while the file on disk is mixed case, so the lookup
        // ignores case here too.
        EXPECT_EQ(LocalizaIni(QStringLiteral("kelvro.ini")), c.porUsuario ? usuario : exe_);
        EXPECT_EQ(QFileInfo::exists(usuario + QStringLiteral("Kelvro.ini")), c.porUsuario);
        if (c.porUsuario) {
            EXPECT_EQ(le(usuario + QStringLiteral("Kelvro.ini")), le(exe_ + QStringLiteral("Kelvro.ini")));
        }
    }
}

// TERMINAL_SERVICES=S is not enough: with APPDATA unset, or only blanks, the executable folder
// serves.
TEST_F(CaminhosTest, LocalizaIniWithoutAppDataUsesTheExecutableFolder)
{
    escreveIni({{"TERMINAL_SERVICES", "S"}});
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), exe_);
    appData_.define(QStringLiteral("   "));
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), exe_);
}

// A user copy already there, even under a name in other case, is used as it stands: not
// overwritten, no second file added, and RetornaCaminho then reads its year 2020 and its database
// folder.
TEST_F(CaminhosTest, LocalizaIniKeepsAnExistingUserCopy)
{
    appData_.define(raiz() + QStringLiteral("/appdata"));
    const QString usuario = raiz() + QStringLiteral("/appdata/Vextral/KELVRO_8/");
    ASSERT_TRUE(QDir().mkpath(usuario));
    escreveIni({{"TERMINAL_SERVICES", "S"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\EXE\\"}, {"Ano", "2019"}});
    escreveIni(usuario, {{"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\USUARIO\\"}, {"Ano", "2020"}},
               QStringLiteral("kelvro.INI"));
    const QByteArray copia = le(usuario + QStringLiteral("kelvro.INI"));

    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), usuario);
    EXPECT_EQ(le(usuario + QStringLiteral("kelvro.INI")), copia);
    EXPECT_EQ(QDir(usuario).entryList(QDir::Files), QStringList{"kelvro.INI"});
    // RetornaCaminho reads the user's copy.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("srv:C:\\USUARIO\\ARQ2020\\"));
}

// For the domain this test sets, blanks around it ignored, the user folder adds the name of the
// folder above the executable's, its space turned into an underscore; another domain gets the
// plain user folder.
TEST_F(CaminhosTest, LocalizaIniPerInstallationFolderForTheDomain)
{
    const QString exe = raiz() + QStringLiteral("/Cliente Um/PRALM/");
    ASSERT_TRUE(QDir().mkpath(exe));
    DefineDiretorioExe(exe);
    escreveIni(exe, {{"TERMINAL_SERVICES", "S"}});
    appData_.define(raiz() + QStringLiteral("/appdata"));
    dominio_.define(QStringLiteral(" duverarov "));
    const QString usuario = raiz() + QStringLiteral("/appdata/Vextral/Cliente_Um/KELVRO_8/");
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), usuario);
    EXPECT_TRUE(QFileInfo::exists(usuario + QStringLiteral("Kelvro.ini")));

    dominio_.define(QStringLiteral("OUTRO"));
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), raiz() + QStringLiteral("/appdata/Vextral/KELVRO_8/"));
}

// When the user folder cannot be made because a file stands at APPDATA, or there is no file to
// copy, the executable folder serves.
TEST_F(CaminhosTest, LocalizaIniFallsBackWhenTheCopyFails)
{
    escreveIni({{"TERMINAL_SERVICES", "S"}});
    QFile arquivo(raiz() + QStringLiteral("/appdata"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)); // a file where the folder should be
    arquivo.close();
    appData_.define(raiz() + QStringLiteral("/appdata"));
    EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), exe_);
    // Nothing to copy either.
    QFile::remove(raiz() + QStringLiteral("/appdata"));
    EXPECT_EQ(LocalizaIni(QStringLiteral("Outro.ini")), exe_);
}

// The user's copy goes only into a folder of the user's alone: one another system user owns or
// may write (a folder an environment of somebody else's names) gets no copy, and the program's
// own settings serve.
TEST_F(CaminhosTest, LocalizaIniPutsNoCopyInAFolderOfSomebodyElses)
{
    // Giving a folder to another owner needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder to another user";
    escreveIni({{"TERMINAL_SERVICES", "S"}});
    appData_.define(raiz() + QStringLiteral("/appdata"));
    const QString usuario = raiz() + QStringLiteral("/appdata/Vextral/KELVRO_8/");
    // Two refused folders: one owned by another user id with mode 0755, and one owned by root,
    // which here is the running user, but writable by all.
    struct Caso {
        const char *nome;
        uid_t dono;
        mode_t modo;
    } const casos[] = {
        {"de outro usuário", 61190, 0755},
        {"que todos gravam", 0, 0777},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(raiz() + QStringLiteral("/appdata")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(usuario));
        ASSERT_EQ(::chown(QFile::encodeName(usuario).constData(), c.dono, c.dono), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(usuario).constData(), c.modo), 0);
        EXPECT_EQ(LocalizaIni(QStringLiteral("Kelvro.ini")), exe_);
        // Nothing may be copied into a refused folder.
        EXPECT_TRUE(QDir(usuario).entryList(QDir::Files).isEmpty());
    }
}

// Together one LocalizaIni and one RetornaCaminho count two installs; with the module name this
// test sets second, blanks around it ignored, LocalizaIni installs nothing.
TEST_F(CaminhosTest, LocalizaIniInstallsTheExceptionHandlerExceptOnTheServerModule)
{
    int instalacoes = 0;
    DefineInstaladorTratamentoExcecao([&] { ++instalacoes; });
    DefineModuloBase(QStringLiteral("pralm"));
    LocalizaIni(QStringLiteral("Kelvro.ini"));
    RetornaCaminho(QStringLiteral("AP"));
    EXPECT_EQ(instalacoes, 2);

    DefineModuloBase(QStringLiteral(" TAVIM_Servidor "));
    LocalizaIni(QStringLiteral("Kelvro.ini"));
    EXPECT_EQ(instalacoes, 2);
}

// ---- Facts about the executable and the environment -----------------------------------------

TEST_F(CaminhosTest, RealExecutableNameAndFolder)
{
    // Without the override, DiretorioExe reports the real folder of this test program, ending in
    // the platform separator.
    DefineDiretorioExe({});
    EXPECT_EQ(ModuloBase(), QStringLiteral("test_basedados"));
    EXPECT_TRUE(DiretorioExe().endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo::exists(DiretorioExe() + QStringLiteral("test_basedados")));
}

TEST_F(CaminhosTest, DiretorioExeOverrideGetsItsSeparator)
{
    // An override given without a trailing separator gets one, so it matches exe_.
    DefineDiretorioExe(raiz() + QStringLiteral("/exe"));
    EXPECT_EQ(DiretorioExe(), exe_);
}

// A symbolic link to a folder counts as a folder; a plain file, a missing path and an empty string
// do not.
TEST_F(CaminhosTest, DiretorioExisteFollowsLinks)
{
    ASSERT_TRUE(QFile::link(exe_, raiz() + QStringLiteral("/atalho")));
    EXPECT_TRUE(DiretorioExiste(exe_));
    EXPECT_TRUE(DiretorioExiste(raiz() + QStringLiteral("/atalho")));
    escreveIni({});
    EXPECT_FALSE(DiretorioExiste(exe_ + QStringLiteral("Kelvro.ini")));
    EXPECT_FALSE(DiretorioExiste(raiz() + QStringLiteral("/nao_existe")));
    EXPECT_FALSE(DiretorioExiste(QString()));
}

TEST_F(CaminhosTest, LeVariavelAmbiente)
{
    // The value comes back unchanged; once the variable is removed, an empty string comes back.
    appData_.define(QStringLiteral("C:\\Users\\ana\\AppData"));
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("APPDATA")), QStringLiteral("C:\\Users\\ana\\AppData"));
    appData_.define(std::nullopt);
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("APPDATA")), QString());
}

} // namespace
