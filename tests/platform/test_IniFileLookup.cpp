#include "FileLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(raiz()).mkpath(QStringLiteral("Dados/arq2019")));
        cria(QStringLiteral("Kelvro.ini"));
        cria(QStringLiteral("Dados/arq2019/PralmParam.INI"));
    }

    QString raiz() const { return dir_.path(); }

    void cria(const QString &relativo) const
    {
        QFile f(raiz() + u'/' + relativo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir_;
};

TEST_F(FileLookupTest, LocalizaArquivoIgnoresCase)
{
    const QString real = raiz() + QStringLiteral("/Kelvro.ini");
    for (const char *nome : {"Kelvro.ini", "KELVRO.INI", "kelvro.ini", "kElVrO.InI"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(LocalizaArquivo(raiz(), QString::fromLatin1(nome)), real);
        EXPECT_EQ(LocalizaArquivo(raiz() + u'/', QString::fromLatin1(nome)), real);
    }
}

TEST_F(FileLookupTest, LocalizaArquivoGivesTheSpellingAskedWhenNothingMatches)
{
    EXPECT_EQ(LocalizaArquivo(raiz(), QStringLiteral("Novo.INI")), raiz() + QStringLiteral("/Novo.INI"));
    EXPECT_EQ(LocalizaArquivo(raiz() + QStringLiteral("/nao_existe"), QStringLiteral("a.ini")),
              raiz() + QStringLiteral("/nao_existe/a.ini"));
}

TEST_F(FileLookupTest, LocalizaArquivoPrefersTheExactSpelling)
{
    cria(QStringLiteral("KELVRO.INI"));
    cria(QStringLiteral("kelvro.ini"));
    EXPECT_EQ(LocalizaArquivo(raiz(), QStringLiteral("kelvro.ini")), raiz() + QStringLiteral("/kelvro.ini"));
    EXPECT_EQ(LocalizaArquivo(raiz(), QStringLiteral("KELVRO.INI")), raiz() + QStringLiteral("/KELVRO.INI"));
    // No exact match: always the same one of the others.
    const QString escolhido = LocalizaArquivo(raiz(), QStringLiteral("Kelvro.INI"));
    EXPECT_EQ(LocalizaArquivo(raiz(), QStringLiteral("Kelvro.INI")), escolhido);
    EXPECT_TRUE(QFile::exists(escolhido));
}

TEST_F(FileLookupTest, LocalizaCaminhoMatchesEveryLevel)
{
    struct Caso {
        const char *pedido;
        const char *esperado;
    };
    const Caso casos[] = {
        {"/DADOS/ARQ2019/PRALMPARAM.ini", "/Dados/arq2019/PralmParam.INI"},
        {"/dados/Arq2019/", "/Dados/arq2019/"},              // trailing separator kept
        {"/DADOS/novo/x.ini", "/Dados/novo/x.ini"},          // missing part kept as asked
        {"/Dados/arq2019/PralmParam.INI", "/Dados/arq2019/PralmParam.INI"},
        {"/Outra/ARQ2019/a.ini", "/Outra/ARQ2019/a.ini"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        EXPECT_EQ(LocalizaCaminho(raiz() + QString::fromLatin1(c.pedido)), raiz() + QString::fromLatin1(c.esperado));
    }
}

TEST_F(FileLookupTest, LocalizaCaminhoWorksOnRelativePaths)
{
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(raiz()));
    EXPECT_EQ(LocalizaCaminho(QStringLiteral("dados/ARQ2019/pralmparam.ini")),
              QStringLiteral("Dados/arq2019/PralmParam.INI"));
    EXPECT_EQ(LocalizaCaminho(QStringLiteral("KELVRO.INI")), QStringLiteral("Kelvro.ini"));
    QDir::setCurrent(anterior);
}

} // namespace
