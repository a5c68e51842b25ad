// The cover letter takes its fixed texts from the saved choices (PRALMPARAM.ini) of the year's
// folder, which the group shares (2770) or, in an installation left open, every user may write.
// What another user puts there in its place (a link to a file only a third user may read, a
// fifo, a file every user may change, a file of their own in an open folder) is refused by
// gerasim's cover letter, and the refusal names that file and what is there, never the report
// being printed. The planters are real system users (ProgramaTeste.h, Planta).
#include "DadosDemo.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kDonoDoSegredo = 61123;
constexpr uid_t kColega = 61124;  // in the group that shares the year's folder
constexpr uid_t kDeFora = 61125;  // in no group of the suite
constexpr gid_t kGrupo = 61131;

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

class GeraSimOutroUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can run a program as another system user";
        demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();  // the program attaches on its own
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
        ASSERT_EQ(::chmod(nativo(base.pasta()), 0755), 0);
        ASSERT_EQ(::chmod(nativo(raiz.path()), 0755), 0);
        const QString privada = CriaPastaDe(raiz.path(), QStringLiteral("privada"), kDonoDoSegredo, kDonoDoSegredo, 0700);
        ASSERT_FALSE(privada.isEmpty());
        segredo = QDir(privada).filePath(QStringLiteral("PRALMPARAM.ini"));
        ASSERT_TRUE(CriaArquivoDe(segredo, "[OFICIO]\r\nPREFEITO=SEGREDO\r\n", kDonoDoSegredo, kDonoDoSegredo, 0600));
        doColega = QDir(raiz.path()).filePath(QStringLiteral("PRALMPARAM.ini"));
        ASSERT_TRUE(CriaArquivoDe(doColega, "[OFICIO]\r\nPREFEITO=DO COLEGA\r\n", 0, 0, 0644));
    }

    QString PastaDoAno() const { return QDir(base.pasta()).filePath(QStringLiteral("ARQ2026")); }

    TestDatabase base{2026};
    QTemporaryDir exe, saida, pdf, raiz;
    QString segredo, doColega;
};

TEST_F(GeraSimOutroUsuario, TheCoverLetterNamesTheSavedChoicesItRefused)
{
    struct Caso {
        const char *nome;
        uid_t quem;
        gid_t grupo;
        mode_t pasta;  // the year's folder
        Plantado plantado;
        const char *recusa;  // what the refusal says of the file
    };
    const Caso casos[] = {
        {"a link of a group member's", kColega, kGrupo, 02770, Plantado::Link,
         "no lugar dele há um link (atalho) para outro arquivo"},
        {"a fifo of a group member's", kColega, kGrupo, 02770, Plantado::Fifo, "no lugar dele há um fifo"},
        {"a group member's file every user may write", kColega, kGrupo, 02770, Plantado::ArquivoDeTodos,
         "qualquer usuário do computador pode alterá-lo"},
        {"an outsider's own file in an open folder", kDeFora, 0, 0777, Plantado::ArquivoProprio, "ele é do usuário"},
    };
    const QString ini = QDir(PastaDoAno()).filePath(QStringLiteral("PRALMPARAM.ini"));
    const QString oficio = QDir(pdf.path()).filePath(QStringLiteral("Oficio.pdf"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(::chown(nativo(PastaDoAno()), 0, kGrupo), 0);
        ASSERT_EQ(::chmod(nativo(PastaDoAno()), c.pasta), 0);
        const ResultadoPrograma plantio = Planta(c.quem, c.grupo, c.plantado, ini, c.plantado == Plantado::Link ? segredo : doColega);
        ASSERT_EQ(plantio.codigo, 0) << plantio.saida.toStdString();

        const ResultadoPrograma r =
            ExecutaPrograma(QStringLiteral(GERASIM_EXE),
                            {"--config", exe.path(), "--pasta", saida.path(), "--mes", "01", "--responsavel", "PR", "--entidade", "1",
                             "--municipio", "141", "--grupos", "BAS", "--pdf", pdf.path()});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("O relatório %1 não foi gravado. O arquivo %2 não foi lido: %3")
                                         .arg(oficio, ini, QString::fromUtf8(c.recusa))))
            << r.saida.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("SEGREDO"))) << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(oficio));
        QFile::remove(ini);
    }
}

}  // namespace
