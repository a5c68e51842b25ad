// A report the generation screen saves goes into the folder chosen, never through a link another
// system user put in place of that folder: `b` (in the group that shares the year's folder) in
// the shared folder, `c` (in no group) in a folder every user may write. Root is the victim.
#include "ArquivoInteiro.h"
#include "ProgramaTeste.h"
#include "RelatorioModelo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kB = 61102;
constexpr uid_t kC = 61103;
constexpr gid_t kGrupo = 61100;

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

// Mode, owner and content of a file, as one text.
QString Situacao(const QString &arquivo)
{
    struct stat st {};
    ::lstat(nativo(arquivo), &st);
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QStringLiteral("%1 %2 %3").arg(st.st_mode, 0, 8).arg(st.st_uid).arg(QString::fromLatin1(f.readAll().toHex()));
}

TEST(OutroUsuarioPastas, AReportSavedIntoAFolderAnotherUserMadeALinkIsRefusedAndWrittenNowhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    QTemporaryDir raiz;
    ASSERT_EQ(::chmod(nativo(raiz.path()), 0755), 0);
    const QString privada = CriaPastaDe(raiz.path(), QStringLiteral("privada"), 0, 0, 0700);
    const QString compartilhada = CriaPastaDe(raiz.path(), QStringLiteral("compartilhada"), 0, kGrupo, 02770);
    const QString aberta = CriaPastaDe(raiz.path(), QStringLiteral("aberta"), 0, 0, 0777);
    ASSERT_FALSE(privada.isEmpty() || compartilhada.isEmpty() || aberta.isEmpty());
    const QString oficio = QDir(privada).filePath(QStringLiteral("Oficio.pdf"));
    ASSERT_TRUE(CriaArquivoDe(oficio, "oficio do root", 0, 0, 0600));
    const struct {
        const char *nome;
        uid_t planta;
        QString link;
    } casos[] = {
        {"na pasta compartilhada, por um membro do grupo", kB, QDir(compartilhada).filePath(QStringLiteral("rel"))},
        {"numa pasta de todos, por um usuário sem grupo", kC, QDir(aberta).filePath(QStringLiteral("rel"))},
    };
    relatorio::Documento doc;
    doc.titulo = QStringLiteral("Ofício");
    doc.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    doc.paginas.resize(1);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = Situacao(oficio);
        const ResultadoPrograma plantio = Planta(c.planta, c.planta == kB ? kGrupo : 0, Plantado::Link, c.link, privada);
        ASSERT_EQ(plantio.codigo, 0) << plantio.saida.toStdString();

        try {
            relatorio::GravaPdf(doc, QDir(c.link).filePath(QStringLiteral("Oficio.pdf")));
            ADD_FAILURE() << "o relatório foi gravado pelo link";
        } catch (const ErroArquivo &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("a pasta %1 é um link (atalho) do usuário %2").arg(c.link, NomeDoUsuarioDoSistema(c.planta))))
                << e.what();
        }
        EXPECT_EQ(Situacao(oficio), antes) << "o ofício do root foi trocado";
        EXPECT_EQ(QDir(privada).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Oficio.pdf"});
    }
}

}  // namespace
