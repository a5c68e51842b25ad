// A file appears whole or not at all, and a failure says why in Portuguese.
#include "ArquivoInteiro.h"
#include "DiscosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

TEST(CausaErroArquivo, TheCauseInWordsTheUserReads)
{
    struct Caso {
        int erro;
        QFileDevice::FileError tipo;
        const char *causa;
    };
    const Caso casos[] = {
        {ENOSPC, QFileDevice::WriteError, "disco cheio"},
        {EACCES, QFileDevice::OpenError, "sem permissão de gravação"},
        {EPERM, QFileDevice::WriteError, "sem permissão de gravação"},
        {EROFS, QFileDevice::OpenError, "disco somente para leitura"},
        {EIO, QFileDevice::WriteError, "falha do disco (erro de entrada e saída)"},
        {ENOENT, QFileDevice::OpenError, "a pasta não existe"},
        {EMFILE, QFileDevice::OpenError, "arquivos abertos demais"},
        {EDQUOT, QFileDevice::WriteError, "cota de disco do usuário esgotada"},
        {EBUSY, QFileDevice::RemoveError, "arquivo em uso por outro programa"},
        // A number the table does not know is named, never left as an unknown error.
        {EXDEV, QFileDevice::RenameError, "erro do sistema nº 18"},
        // Without the system's error, Qt's kind of error.
        {0, QFileDevice::ResourceError, "disco cheio ou recursos do sistema esgotados"},
        {0, QFileDevice::PermissionsError, "sem permissão de gravação"},
        {0, QFileDevice::RenameError, "o arquivo não pôde receber o seu nome"},
        {0, QFileDevice::UnspecifiedError, "falha de gravação no disco"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CausaErroArquivo(std::error_code(c.erro, std::generic_category()), c.tipo), QString::fromUtf8(c.causa))
            << c.erro << " " << c.tipo;
}

TEST(ArquivoInteiro, TakesItsNameOnlyWhenClosedWhole)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("GE202601.BAS"));
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("do mês passado\r\n");
    }
    // More than one block, so part of it reaches the disk before the file is closed.
    QByteArray linhas;
    for (int i = 0; i < 3000; ++i)
        linhas += QByteArray::number(i).rightJustified(40, '-') + "\r\n";

    ArquivoInteiro a(caminho);
    a.Abre();
    a.Grava(linhas);
    EXPECT_EQ(conteudo(caminho), QByteArray("do mês passado\r\n"));  // the earlier file until the new one is whole
    EXPECT_TRUE(QFile::exists(a.CaminhoTemporario()));
    a.Fecha();
    EXPECT_EQ(conteudo(caminho), linhas);
    EXPECT_FALSE(QFile::exists(a.CaminhoTemporario()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"GE202601.BAS"});
}

TEST(ArquivoInteiro, WhatStopsTheWritingRemovesTheTemporaryFile)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("OD202601.BAS"));
    const QByteArray bloco(100 * 1024, 'x');
    struct Caso {
        const char *nome;
        qint64 limite;  // bytes the disk takes
        int erro;
        qsizetype gravar;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"disco cheio no meio do arquivo", 70000, ENOSPC, bloco.size(), "Erro ao gravar o arquivo %1: disco cheio."},
        {"sem permissão ao fechar", 0, EACCES, 10, "Erro ao gravar o arquivo %1: sem permissão de gravação."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DiscoQueFalha a(caminho, c.limite, c.erro);
        a.Abre();
        try {
            a.Grava(bloco.constData(), c.gravar);
            a.Fecha();
            ADD_FAILURE() << "a falha do disco passou em silêncio";
        } catch (const ErroArquivo &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem).arg(QDir::toNativeSeparators(caminho)));
            EXPECT_EQ(e.Caminho(), caminho);
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
    // Abandoned without a failure: the object going away takes the temporary file with it.
    {
        ArquivoInteiro a(caminho);
        a.Abre();
        a.Grava(bloco);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A disk that notes, at each sync, what was synced and what the final name then held.
class DiscoQueSincroniza : public ArquivoInteiro {
public:
    using ArquivoInteiro::ArquivoInteiro;
    struct Vez {
        bool pasta;
        QByteArray comONome;     // under the final name
        QByteArray temporario;  // under the temporary one
    };
    std::vector<Vez> vezes;

protected:
    std::error_code SincronizaNoDisco(int fd) override
    {
        struct stat st {};
        ::fstat(fd, &st);
        vezes.push_back({S_ISDIR(st.st_mode), conteudo(Caminho()), conteudo(CaminhoTemporario())});
        return ArquivoInteiro::SincronizaNoDisco(fd);
    }
};

TEST(ArquivoInteiro, ReachesTheDiskWholeBeforeItTakesItsNameAndItsNameAfter)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("Kelvro.ini"));
    const QByteArray antes = "[KELVRO]\r\nano=2025\r\n";
    const QByteArray depois = QByteArray("[KELVRO]\r\nano=2026\r\n").repeated(5000);
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(antes);
    }
    DiscoQueSincroniza a(caminho);
    a.Abre();
    a.Grava(depois);
    a.Fecha();
    ASSERT_EQ(a.vezes.size(), 2u) << "the file, then its folder";
    EXPECT_FALSE(a.vezes[0].pasta);
    EXPECT_EQ(a.vezes[0].comONome, antes) << "synced before the rename";
    EXPECT_EQ(a.vezes[0].temporario, depois);
    EXPECT_TRUE(a.vezes[1].pasta);
    EXPECT_EQ(a.vezes[1].comONome, depois) << "the folder synced after the rename";

    // A disk that cannot keep the file: the earlier one stays, and nothing else.
    DiscoQueNaoConfirma b(caminho, EIO);
    b.Abre();
    b.Grava(antes);
    try {
        b.Fecha();
        ADD_FAILURE() << "a failed sync passed in silence";
    } catch (const ErroArquivo &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Erro ao gravar o arquivo %1: falha do disco (erro de entrada e saída).").arg(caminho));
    }
    EXPECT_EQ(conteudo(caminho), depois);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kelvro.ini"});
}

// Files that take their names together: every one on the disk before any takes its name, then
// the folder once. One the disk does not take is discarded, its error given back, and the others
// are named whole.
TEST(ArquivoInteiro, FilesNamedTogetherAreAllOnTheDiskBeforeAnyTakesItsName)
{
    QTemporaryDir dir;
    struct Vez {
        bool pasta;
        QStringList comNome;  // the three final names that were there
    };
    std::vector<Vez> vezes;
    const QStringList nomes{"AA202601.BAS", "BB202601.BAS", "CC202601.BAS"};
    class Disco : public ArquivoInteiro {
    public:
        Disco(const QString &caminho, std::function<std::error_code(int)> sincroniza)
            : ArquivoInteiro(caminho), sincroniza_(std::move(sincroniza))
        {
        }

    protected:
        std::error_code SincronizaNoDisco(int fd) override
        {
            const std::error_code erro = sincroniza_(fd);
            return erro ? erro : ArquivoInteiro::SincronizaNoDisco(fd);
        }

    private:
        std::function<std::error_code(int)> sincroniza_;
    };
    std::vector<std::unique_ptr<Disco>> arquivos;
    for (const QString &nome : nomes) {
        const bool falha = nome.startsWith(u"BB");
        arquivos.push_back(std::make_unique<Disco>(dir.filePath(nome), [&, falha](int fd) -> std::error_code {
            struct stat st {};
            ::fstat(fd, &st);
            Vez v{S_ISDIR(st.st_mode), {}};
            for (const QString &n : nomes)
                if (QFileInfo::exists(dir.filePath(n)))
                    v.comNome << n;
            vezes.push_back(v);
            return falha && !v.pasta ? std::error_code(EIO, std::generic_category()) : std::error_code();
        }));
        arquivos.back()->Abre();
        arquivos.back()->Grava(nome.toLatin1());
        arquivos.back()->Conclui();
    }
    const std::vector<ErroArquivo> erros = ArquivoInteiro::NomeiaJuntos({arquivos[0].get(), arquivos[1].get(), arquivos[2].get()});

    ASSERT_EQ(vezes.size(), 4u) << "each file, then the folder once";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(vezes[i].pasta);
        EXPECT_TRUE(vezes[i].comNome.isEmpty()) << "named before every file was on the disk: " << vezes[i].comNome.join(u' ').toStdString();
    }
    EXPECT_TRUE(vezes[3].pasta);
    EXPECT_EQ(vezes[3].comNome, (QStringList{"AA202601.BAS", "CC202601.BAS"}));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].Caminho(), dir.filePath(QStringLiteral("BB202601.BAS")));
    EXPECT_EQ(erros[0].Causa(), QStringLiteral("falha do disco (erro de entrada e saída)"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"AA202601.BAS", "CC202601.BAS"}));
    EXPECT_EQ(conteudo(dir.filePath(QStringLiteral("CC202601.BAS"))), QByteArray("CC202601.BAS"));
    EXPECT_EQ(arquivos[2]->Tamanho(), 12);
}

TEST(ArquivoInteiro, AnEarlierFileIsDeletedButNeverAFolder)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("OR202601.BAS"));
    const QString pasta = dir.filePath(QStringLiteral("UO202601.BAS"));
    QFile(arquivo).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkdir(pasta));
    ArquivoInteiro::Apaga(arquivo);
    ArquivoInteiro::Apaga(arquivo);  // nothing left to delete is no failure
    EXPECT_FALSE(QFile::exists(arquivo));
    try {
        ArquivoInteiro::Apaga(pasta);
        ADD_FAILURE() << "a pasta foi aceita";
    } catch (const ErroArquivo &e) {
        EXPECT_EQ(e.Causa(), QStringLiteral("existe uma pasta com este nome"));
        // The folder in the way is the one named, not some file.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("A pasta %1 está no lugar do arquivo a gravar: apague-a ou dê outro nome a ela.")
                      .arg(QDir::toNativeSeparators(pasta)));
    }
    EXPECT_TRUE(QFileInfo(pasta).isDir());

    // Written whole under a folder's name, the file cannot take it: a failure, not a file left
    // as ".parcial".
    ArquivoInteiro a(pasta);
    a.Abre();
    a.Grava(QByteArray("linha\r\n"));
    try {
        a.Fecha();
        ADD_FAILURE() << "a troca de nome falhou em silêncio";
    } catch (const ErroArquivo &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível concluir o arquivo "))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(a.CaminhoTemporario()));
    EXPECT_TRUE(QFileInfo(pasta).isDir());
}

TEST(ArquivoInteiro, TwoWritersOfOneNameNeverWriteIntoEachOther)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("BD202601.BAL"));
    QByteArray primeiro, segundo;
    for (int i = 0; i < 4000; ++i) {
        primeiro += "1," + QByteArray::number(i) + "\r\n";
        segundo += "2," + QByteArray::number(i) + ",x\r\n";
    }
    ArquivoInteiro a(caminho);
    ArquivoInteiro b(caminho);
    a.Abre();
    b.Abre();
    EXPECT_NE(a.CaminhoTemporario(), b.CaminhoTemporario());
    // Interleaved, as two programs writing at once.
    for (qsizetype i = 0; i < segundo.size(); i += 1000) {
        a.Grava(primeiro.mid(i, 1000));
        b.Grava(segundo.mid(i, 1000));
    }
    a.Fecha();
    EXPECT_EQ(conteudo(caminho), primeiro);
    b.Fecha();
    EXPECT_EQ(conteudo(caminho), segundo);  // the later one whole, never a mixture
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"BD202601.BAL"});
}

// A writer whose temporary names are the test's: each try takes the next part of the list.
class NomesEscolhidos : public ArquivoInteiro {
public:
    NomesEscolhidos(const QString &caminho, std::vector<quint32> partes) : ArquivoInteiro(caminho), partes_(std::move(partes)) {}
    static QString Nome(const QString &caminho, quint32 parte)
    {
        return caminho + QStringLiteral(".%1.parcial").arg(parte, 8, 16, QLatin1Char('0'));
    }

protected:
    quint32 ParteDoNome() override { return partes_.at(usadas_++); }

private:
    std::vector<quint32> partes_;
    size_t usadas_ = 0;
};

TEST(ArquivoInteiro, ALinkOfATemporaryNameIsNeverWrittenThrough)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("GE202601.BAS"));
    const QString alvo = dir.filePath(QStringLiteral("outro.txt"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é da geração\n");
    }
    // Under the first name the writer tries, the temporary file of another program writing the
    // same file; under the second, a link; the third is free. Neither is written into, nor
    // followed, nor taken for the file.
    const QString deOutro = NomesEscolhidos::Nome(caminho, 0x0000abcd);
    {
        QFile f(deOutro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"101\",\"141\",\"de outro programa\"\r\n");
    }
    const QString link = NomesEscolhidos::Nome(caminho, 0x0000abce);
    ASSERT_TRUE(QFile::link(alvo, link));
    // And a link under the name the temporary files of earlier versions had.
    ASSERT_TRUE(QFile::link(alvo, caminho + QStringLiteral(".parcial")));
    NomesEscolhidos a(caminho, {0x0000abcd, 0x0000abce, 0x0000abcf});
    a.Abre();
    EXPECT_EQ(a.CaminhoTemporario(), NomesEscolhidos::Nome(caminho, 0x0000abcf));
    a.Grava(QByteArray("\"101\",\"141\"\r\n"));
    a.Fecha();
    EXPECT_EQ(conteudo(alvo), QByteArray("não é da geração\n"));
    EXPECT_EQ(conteudo(deOutro), QByteArray("\"101\",\"141\",\"de outro programa\"\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo(caminho).isSymLink());
    EXPECT_EQ(conteudo(caminho), QByteArray("\"101\",\"141\"\r\n"));

    // Nor is a folder of that name in the way.
    const QString outro = dir.filePath(QStringLiteral("OD202601.BAS"));
    ASSERT_TRUE(QDir().mkdir(outro + QStringLiteral(".parcial")));
    ASSERT_TRUE(QDir().mkdir(NomesEscolhidos::Nome(outro, 1)));
    NomesEscolhidos b(outro, {1, 2});
    b.Abre();
    b.Fecha();
    EXPECT_TRUE(QFileInfo(outro).isFile());
    EXPECT_TRUE(QFileInfo(NomesEscolhidos::Nome(outro, 1)).isDir());
}

TEST(ArquivoInteiro, AbandonedTemporaryFilesGoButNotFoldersNorOtherFiles)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    for (const char *nome : {"GE202601.BAS.0123abcd.parcial", "GE202601.BAS", "notas.parcial", "OR202601.BAS.parcial"})
        QFile(d.filePath(QString::fromLatin1(nome))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(d.mkdir(QStringLiteral("UO202601.BAS.89abcdef.parcial")));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("GE202601.BAS")), d.filePath(QStringLiteral("CB202601.BAS.fedcba98.parcial"))));
    EXPECT_EQ(ArquivoInteiro::ApagaTemporariosAbandonados(dir.path()), 2);
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"GE202601.BAS", "OR202601.BAS.parcial", "UO202601.BAS.89abcdef.parcial", "notas.parcial"}));
}

TEST(ArquivoInteiro, ARealFullDiskIsNamedAndLeavesNothing)
{
    DiscoPequeno disco(8);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    const QString caminho = QDir(disco.Pasta()).filePath(QStringLiteral("GE202601.BAS"));
    ArquivoInteiro a(caminho);
    a.Abre();
    try {
        a.Grava(QByteArray(20 * 1024, 'x'));
        a.Fecha();
        ADD_FAILURE() << "o disco cheio passou em silêncio";
    } catch (const ErroArquivo &e) {
        EXPECT_EQ(e.Causa(), QStringLiteral("disco cheio"));
    }
    EXPECT_TRUE(QDir(disco.Pasta()).entryList(QDir::Files).isEmpty());
}

// What stands under a file's name is read, left as missing, or refused and named for what it
// is, by both readings: the settings' (whose owner must also be trusted) and a picked file's.
TEST(ArquivoInteiro, WhatIsInAFilesPlaceIsNamedForWhatItIs)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir dir(pasta.path());
    QFile alvo(dir.filePath(QStringLiteral("alvo")));
    ASSERT_TRUE(alvo.open(QIODevice::WriteOnly));
    alvo.write("conteudo");
    alvo.close();
    struct Caso {
        const char *nome;
        std::function<bool(const QByteArray &caminho)> poe;  // false when it cannot be made here
        const char *recusa;                                   // empty: read, or missing
        const char *lido;                                     // what is read; null when nothing
    };
    const Caso casos[] = {
        {"nothing", [](const QByteArray &) { return true; }, "", nullptr},
        {"a plain file", [&](const QByteArray &c) { return QFile::copy(alvo.fileName(), QFile::decodeName(c)); }, "", "conteudo"},
        {"a link to a plain file", [&](const QByteArray &c) { return ::symlink(QFile::encodeName(alvo.fileName()), c) == 0; },
         "no lugar dele há um link (atalho) para outro arquivo", nullptr},
        {"a link that leads nowhere", [](const QByteArray &c) { return ::symlink("/nao/existe", c) == 0; },
         "no lugar dele há um link (atalho)", nullptr},
        {"a fifo", [](const QByteArray &c) { return ::mkfifo(c, 0644) == 0; }, "no lugar dele há um fifo (pipe com nome)", nullptr},
        {"a folder", [](const QByteArray &c) { return ::mkdir(c, 0755) == 0; }, "no lugar dele há uma pasta", nullptr},
        {"a device", [](const QByteArray &c) { return ::mknod(c, S_IFCHR | 0644, makedev(1, 3)) == 0; },
         "no lugar dele há um dispositivo", nullptr},
    };
    using Leitura = std::optional<QByteArray> (*)(const QString &);
    for (const Leitura le : {Leitura(&ArquivoInteiro::LeConfiavel), Leitura(&ArquivoInteiro::LeArquivoComum)}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            const QString caminho = dir.filePath(QStringLiteral("lido.ini"));
            if (!c.poe(QFile::encodeName(caminho))) {
                EXPECT_EQ(errno, EPERM) << "only a device may be refused to this user";
                continue;
            }
            try {
                const std::optional<QByteArray> lido = le(caminho);
                EXPECT_EQ(*c.recusa, '\0') << "read";
                EXPECT_EQ(lido.has_value(), c.lido != nullptr);
                if (lido && c.lido) {
                    EXPECT_EQ(*lido, QByteArray(c.lido));
                }
            } catch (const ErroArquivo &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                    QStringLiteral("O arquivo %1 não foi lido: %2").arg(caminho, QString::fromUtf8(c.recusa))))
                    << e.what();
                EXPECT_NE(*c.recusa, '\0') << e.what();
            }
            QFile::remove(caminho);
            QDir().rmdir(caminho);
        }
    }
}

}  // namespace
