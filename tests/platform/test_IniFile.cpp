#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString caminho(const QString &nome = QStringLiteral("teste.ini")) const { return dir_.filePath(nome); }

    void grava(const QByteArray &bytes, const QString &nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray conteudo(const QString &nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    QTemporaryDir dir_;
};

// One file with the traps of real configuration files: mixed line ends, comments, blank
// lines, quotes, backslashes, odd spacing and repeated names.
const QByteArray kArquivo =
    "solta=fora de seção\r\n"
    "; comentário = não é chave\r\n"
    "[KELVRO]\r\n"
    "Ano=2019\r\n"
    "  Servidor  =  srvdb  \r\n"
    "Caminho_Base_Dados=C:\\KELVRO_8\\DADOS\\\n"
    "Aspas=\"com aspas\"\r\n"
    "Vazio=\r\n"
    ";Comentada=não é chave\r\n"
    "  ; Ano=1000\r\n"
    "linha sem igual\r\n"
    "Igual=a=b\r\n"
    "ano=1999\r\n"
    "\r\n"
    "[ Outra ]\r\n"
    "Chave=outra\r\n"
    "[kelvro]\r\n"
    "Extra=segunda seção de mesmo nome\r\n";

TEST_F(IniFileTest, ReadStringFindsValuesAsWindowsDoes)
{
    grava(kArquivo);
    const TIniFile ini(caminho());
    struct Caso {
        const char *secao;
        const char *chave;
        const char *esperado;
    };
    const Caso casos[] = {
        {"KELVRO", "Ano", "2019"},
        {"kelvro", "ANO", "2019"},           // names without regard to case; first key wins
        {" KELVRO ", " ano ", "2019"},       // requested names are trimmed
        {"KELVRO", "Servidor", "srvdb"},     // blanks around key and value dropped
        {"KELVRO", "Caminho_Base_Dados", "C:\\KELVRO_8\\DADOS\\"}, // LF line end, backslashes kept
        {"KELVRO", "Aspas", "\"com aspas\""}, // quotes kept
        {"KELVRO", "Vazio", ""},             // present but empty: empty, not the default
        {"KELVRO", "Igual", "a=b"},          // split at the first "="
        {"KELVRO", "linha sem igual", "padrão"},
        {"KELVRO", "Chave", "padrão"},       // belongs to another section
        {"KELVRO", "Extra", "padrão"},       // only the first section of a name is read
        {"Outra", "Chave", "outra"},         // "[ Outra ]"
        {"", "solta", "padrão"},             // keys before any section belong to none
        {"KELVRO", "; comentário", "padrão"},
        {"KELVRO", ";Comentada", "padrão"},  // a commented key inside the section
        {"KELVRO", "; Ano", "padrão"},
        {"Nenhuma", "Ano", "padrão"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.secao) + " / " + c.chave);
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QStringLiteral("padrão")),
                  QString::fromUtf8(c.esperado));
    }
}

TEST_F(IniFileTest, ReadSectionListsKeysInFileOrder)
{
    grava(kArquivo);
    const TIniFile ini(caminho());
    EXPECT_EQ(ini.ReadSection(QStringLiteral("kelvro")),
              (QStringList{"Ano", "Servidor", "Caminho_Base_Dados", "Aspas", "Vazio", "Igual", "ano"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Outra")), QStringList{"Chave"});
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("Nenhuma")).isEmpty());

    EXPECT_TRUE(ini.ValueExists(QStringLiteral("KELVRO"), QStringLiteral("VAZIO")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("KELVRO"), QStringLiteral("linha sem igual")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Outra"), QStringLiteral("Ano")));
}

TEST_F(IniFileTest, SectionExistsOnlyWithKeys)
{
    grava("[Vazia]\r\n; só comentário\r\n\r\n[Cheia]\r\nk=v\r\n");
    const TIniFile ini(caminho());
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("CHEIA")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Vazia")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nenhuma")));
}

TEST_F(IniFileTest, ReadIntegerAndReadBoolFallBackOnNonNumbers)
{
    struct Caso {
        const char *valor;
        int inteiro; // with default 42
        bool logico; // with default true
    };
    const Caso casos[] = {
        {"12", 12, true},       {"-7", -7, true},       {"+3", 3, true},
        {"0", 0, false},        {"$1F", 31, true},      {"0x10", 16, true},
        {"", 42, true},         {"abc", 42, true},      {"12abc", 42, true},
        {"1.5", 42, true},      {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},         {"2147483648", 42, true},
        {"99999999999", 42, true}, {"$", 42, true},     {"-", 42, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        grava(QByteArray("[S]\r\nk=") + c.valor + "\r\n");
        const TIniFile ini(caminho());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 42), c.inteiro);
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("k"), true), c.logico);
    }
    const TIniFile ini(caminho());
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("ausente"), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("ausente"), -1), -1);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    TIniFile ini(caminho());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("S")));
    ini.EraseSection(QStringLiteral("S"));
    ini.DeleteKey(QStringLiteral("S"), QStringLiteral("k"));
    EXPECT_FALSE(QFile::exists(caminho())) << "erasing nothing must not create the file";

    ini.WriteString(QStringLiteral("PRALM"), QStringLiteral("Mes"), QStringLiteral("03"));
    ini.WriteInteger(QStringLiteral("PRALM"), QStringLiteral("Entidade"), -5);
    ini.WriteBool(QStringLiteral("Grupos"), QStringLiteral("BAS"), true);
    ini.WriteBool(QStringLiteral("Grupos"), QStringLiteral("CON"), false);
    EXPECT_EQ(conteudo(), QByteArray("[PRALM]\r\nMes=03\r\nEntidade=-5\r\n[Grupos]\r\nBAS=1\r\nCON=0\r\n"));
}

TEST_F(IniFileTest, WriteChangesOnlyItsLine)
{
    // Lines no case touches; each row gives the rest of the file after the write.
    const QByteArray cabeca =
        "; configuração do sistema\r\n"
        "[PRALM]\r\n"
        "  Pasta = C:\\SIM\\  \r\n"
        "; mês de referência\r\n";
    const QByteArray original = cabeca + "MES=01\r\n\r\n\r\n[Outra]\r\nx = 1\r\n";
    struct Caso {
        const char *nome;
        const char *secao;
        const char *chave;
        const char *valor;
        QByteArray depoisDaCabeca;
    };
    const Caso casos[] = {
        {"existing key keeps the file's spelling", "pralm", "mes", "02", "MES=02\r\n\r\n\r\n[Outra]\r\nx = 1\r\n"},
        {"new key before the blank lines closing its section", "PRALM", "Entidade", "7",
         "MES=01\r\nEntidade=7\r\n\r\n\r\n[Outra]\r\nx = 1\r\n"},
        {"new key in the last section", "Outra", "y", "2", "MES=01\r\n\r\n\r\n[Outra]\r\nx = 1\r\ny=2\r\n"},
        {"new section at the end", "Nova", "z", "", "MES=01\r\n\r\n\r\n[Outra]\r\nx = 1\r\n[Nova]\r\nz=\r\n"},
        {"value written raw", "Outra", "X", "\"a;b\" \\n", "MES=01\r\n\r\n\r\n[Outra]\r\nx=\"a;b\" \\n\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(original);
        TIniFile ini(caminho());
        ini.WriteString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QString::fromUtf8(c.valor));
        EXPECT_EQ(conteudo(), cabeca + c.depoisDaCabeca);
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QStringLiteral("?")),
                  QString::fromUtf8(c.valor).trimmed());
    }
}

TEST_F(IniFileTest, LineFeedFileIsWrittenBackWithCrLf)
{
    grava("[S]\na=1\nb=2");
    TIniFile ini(caminho());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("9"));
    EXPECT_EQ(conteudo(), QByteArray("[S]\r\na=9\r\nb=2\r\n"));
}

// Notepad's "UTF-8" adds a byte-order mark; old editors end lines with CR alone.
TEST_F(IniFileTest, ByteOrderMarkAndEveryLineEndAreRead)
{
    struct Caso {
        const char *nome;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"CR LF", "[KELVRO]\r\nAno=2026\r\nCaminho=C:\\DADOS\\Concei\xE7\xE3o\r\n"},
        {"LF", "[KELVRO]\nAno=2026\nCaminho=C:\\DADOS\\Concei\xE7\xE3o\n"},
        {"CR", "[KELVRO]\rAno=2026\rCaminho=C:\\DADOS\\Concei\xE7\xE3o\r"},
        {"mixed, no last line end", "[KELVRO]\rAno=2026\nCaminho=C:\\DADOS\\Concei\xE7\xE3o"},
        {"byte-order mark, CR LF", "\xEF\xBB\xBF[KELVRO]\r\nAno=2026\r\nCaminho=C:\\DADOS\\Concei\xC3\xA7\xC3\xA3o\r\n"},
        {"byte-order mark, CR", "\xEF\xBB\xBF[KELVRO]\rAno=2026\rCaminho=C:\\DADOS\\Concei\xC3\xA7\xC3\xA3o\r"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(c.bytes);
        TIniFile ini(caminho());
        EXPECT_EQ(ini.ReadSection(QStringLiteral("KELVRO")), (QStringList{"Ano", "Caminho"}));
        EXPECT_EQ(ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Ano"), {}), QStringLiteral("2026"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("Caminho"), {}), QStringLiteral("C:\\DADOS\\Conceição"));
        // A write keeps every line and gives the file the suite's own form.
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Ano"), QStringLiteral("2027"));
        EXPECT_EQ(conteudo(), QByteArray("[KELVRO]\r\nAno=2027\r\nCaminho=C:\\DADOS\\Concei\xE7\xE3o\r\n"));
    }
}

TEST_F(IniFileTest, TextIsWindows1252)
{
    // "Conceição" and the euro sign, with a byte that has no character (0x81) elsewhere in the
    // file: it must come back unchanged after a write.
    grava("[Munic\xEDpio]\r\nNome=Concei\xE7\xE3o \x80\r\nOutro=\x81\r\n");
    TIniFile ini(caminho());
    EXPECT_EQ(ini.ReadString(QStringLiteral("MUNICíPIO"), QStringLiteral("nome"), {}),
              QStringLiteral("Conceição €"));
    ini.WriteString(QStringLiteral("Município"), QStringLiteral("Novo"), QStringLiteral("São Luís – MA"));
    EXPECT_EQ(conteudo(), QByteArray("[Munic\xEDpio]\r\nNome=Concei\xE7\xE3o \x80\r\nOutro=\x81\r\nNovo=S\xE3o Lu\xEDs \x96 MA\r\n"));
}

TEST_F(IniFileTest, TextThatWouldNotReadBackIsRefusedAndFileKept)
{
    const QByteArray original("[S]\r\nk=v\r\n");
    struct Caso {
        const char *nome;
        QString secao;
        QString chave;
        QString valor;
    };
    const Caso casos[] = {
        {"character outside the code page", "S", "k", QStringLiteral("Ω ohm")},
        {"line break in the value", "S", "k", QStringLiteral("a\r\n[Injetada]")},
        {"line break in the key", "S", QStringLiteral("a\nb"), "v"},
        {"equals sign in the key", "S", QStringLiteral("a=b"), "v"},
        {"key read as a comment", "S", QStringLiteral(";k"), "v"},
        {"empty key", "S", QString(), "v"},
        {"empty section", QString(), "k", "v"},
        {"section outside the code page", QStringLiteral("Seção ✓"), "k", "v"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(original);
        TIniFile ini(caminho());
        EXPECT_THROW(ini.WriteString(c.secao, c.chave, c.valor), std::runtime_error);
        EXPECT_EQ(conteudo(), original);
    }
}

TEST_F(IniFileTest, EncodingErrorMessageIsForTheUser)
{
    TIniFile ini(caminho());
    try {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("Ω"));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Não é possível gravar \"Ω\" no arquivo "))) << e.what();
        EXPECT_TRUE(msg.contains(QStringLiteral("Windows-1252"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(caminho()));
}

TEST_F(IniFileTest, WriteIntoMissingFolderThrows)
{
    TIniFile ini(caminho(QStringLiteral("nao/existe.ini")));
    EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), std::runtime_error);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    const QByteArray original =
        "[A]\r\na=1\r\n\r\n"
        "[B]\r\n; do B\r\nb=2\r\nc=3\r\n\r\n"
        "[C]\r\nc=4\r\n"
        "[b]\r\nd=5\r\n";
    grava(original);
    TIniFile ini(caminho());
    ini.DeleteKey(QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\na=1\r\n\r\n[B]\r\n; do B\r\nc=3\r\n\r\n[C]\r\nc=4\r\n[b]\r\nd=5\r\n"));
    ini.DeleteKey(QStringLiteral("B"), QStringLiteral("ausente"));
    ini.DeleteKey(QStringLiteral("Z"), QStringLiteral("c"));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\na=1\r\n\r\n[B]\r\n; do B\r\nc=3\r\n\r\n[C]\r\nc=4\r\n[b]\r\nd=5\r\n"));

    // Both sections named B go, so that the second cannot surface in place of the first.
    ini.EraseSection(QStringLiteral("B"));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\na=1\r\n\r\n[C]\r\nc=4\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("d"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST_F(IniFileTest, EveryCallSeesChangesMadeByOtherPrograms)
{
    grava("[S]\r\nk=1\r\n");
    TIniFile ini(caminho());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 1);
    grava("[S]\r\nk=2\r\noutro=x\r\n");
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 2);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("3"));
    EXPECT_EQ(conteudo(), QByteArray("[S]\r\nk=3\r\noutro=x\r\n"));
}

// A batch keeps the file as it was until it is saved whole: what a reader sees is either the
// file before the batch or the file with every change of it.
TEST_F(IniFileTest, BatchIsSavedWholeOrNotAtAll)
{
    const QByteArray original("; parâmetros\r\n[S]\r\nk=1\r\n\r\n[T]\r\nx=9\r\n");
    const QByteArray comLote("; parâmetros\r\n[S]\r\nk=2\r\nnovo=1\r\n\r\n[N]\r\nz=0\r\n");
    enum class Fim { Salva, Cancela, Descarta, RecusadaESalva };
    struct Caso {
        const char *nome;
        Fim fim;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"saved", Fim::Salva, comLote},
        {"cancelled", Fim::Cancela, original},
        {"object gone without saving", Fim::Descarta, original},
        // The refused write changes nothing; the others of the batch are still saved together.
        {"one write refused, then saved", Fim::RecusadaESalva, comLote},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(original);
        {
            TIniFile ini(caminho());
            ini.BeginUpdate();
            EXPECT_TRUE(ini.Updating());
            ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"));
            ini.WriteBool(QStringLiteral("S"), QStringLiteral("novo"), true);
            ini.EraseSection(QStringLiteral("T"));
            ini.WriteInteger(QStringLiteral("N"), QStringLiteral("z"), 0);
            if (c.fim == Fim::RecusadaESalva) {
                EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("Ω")), std::runtime_error);
            }
            // Reads of the batch see its changes; the file does not have them yet.
            EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 2);
            EXPECT_FALSE(ini.SectionExists(QStringLiteral("T")));
            EXPECT_EQ(conteudo(), original);
            if (c.fim == Fim::Salva || c.fim == Fim::RecusadaESalva)
                ini.UpdateFile();
            else if (c.fim == Fim::Cancela)
                ini.CancelUpdate();
            if (c.fim != Fim::Descarta) {
                EXPECT_FALSE(ini.Updating());
            }
        }
        EXPECT_EQ(conteudo(), c.esperado);
    }
}

TEST_F(IniFileTest, BatchSaveThatFailsThrowsAndEndsTheBatch)
{
    TIniFile ini(caminho(QStringLiteral("nao/existe.ini")));
    ini.BeginUpdate();
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
    EXPECT_FALSE(ini.Updating());
}

TEST_F(IniFileTest, FileNameIsMatchedWithoutRegardToCase)
{
    grava("[KELVRO]\r\nano=2019\r\n", QStringLiteral("Kelvro.ini"));
    TIniFile ini(caminho(QStringLiteral("KELVRO.INI")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("ano"), {}), QStringLiteral("2019"));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2020"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Kelvro.ini"});
    EXPECT_EQ(conteudo(QStringLiteral("Kelvro.ini")), QByteArray("[KELVRO]\r\nano=2020\r\n"));
}

} // namespace
