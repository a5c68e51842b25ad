// What another system user can put in a folder the suite uses (a link, a pipe, a file of their
// own) never makes root's program, nor a third user's, write a file of the victim's outside
// the suite's own, take settings of the planter's choosing, or stop; and what the suite
// creates there is never writable by every user, whatever the umask. Each attacker and each
// third user is a real system user: a child process that drops root's identity.
#include "ArquivoInteiro.h"
#include "ClientDataSet.h"
#include "IniFile.h"
#include "ProgramaTeste.h"
#include "RelatorioModelo.h"
#include "TravaPasta.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kAtacante = 61021;
constexpr uid_t kTerceiro = 61023;
// The group of the shared folder, as scripts/servidor makes it: both users are in it.
constexpr gid_t kGrupo = 61020;
const QByteArray kPlantado = "[KELVRO]\r\nServidor=maquina-do-atacante\r\n[PRALM]\r\nCAMINHOFOLHA=/home/atacante\r\n";
const QByteArray kSegredo = "conteudo do arquivo da vitima\n";

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

using Resultado = ResultadoNoFilho;

// Runs `acao` in a child as the system user `uid` (root when 0), with the shared folder's
// group and the umask given.
Resultado Como(uid_t uid, mode_t mascara, const std::function<QString()> &acao)
{
    return ComoUsuarioNoFilho(uid, kGrupo, mascara, acao);
}

struct Situacao {
    mode_t modo = 0;
    uid_t dono = 0;
    QByteArray conteudo;
    bool operator==(const Situacao &) const = default;
};

Situacao SituacaoDe(const QString &caminho)
{
    struct stat st {};
    ::lstat(nativo(caminho), &st);
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return {st.st_mode, st.st_uid, f.readAll()};
}

enum class Planta { Link, LinkParaAtacante, LinkParaListaDoAtacante, Arquivo, Pipe };
enum class Pasta { Aberta, Grupo };  // 0777 of root's; 2770 of root and the shared group

struct Caso {
    const char *nome;
    Pasta pasta;
    const char *arquivo;  // the name planted in the folder
    Planta planta;
    // What the victim does, given the planted path; what it gives back is checked against
    // the planted settings.
    std::function<QString(const QString &)> vitima;
};

class OutroUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can run a child as another system user";
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_EQ(::chmod(nativo(raiz_.path()), 0755), 0);
        aberta_ = criaPasta(QStringLiteral("aberta"), 0, 0, 0777);
        grupo_ = criaPasta(QStringLiteral("grupo"), 0, kGrupo, 02770);
        const QString atacante = criaPasta(QStringLiteral("atacante"), kAtacante, kAtacante, 0755);
        falso_ = QDir(atacante).filePath(QStringLiteral("falso.ini"));
        escreve(falso_, kPlantado, kAtacante, 0644);
        // A code list of the attacker's making, as the lists are kept (a data packet).
        listaFalsa_ = QDir(atacante).filePath(QStringLiteral("lista.xml"));
        ClientDataSet lista;
        lista.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::String, 20);
        lista.CreateDataSet();
        lista.Append();
        lista.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("maquina-do-atacante"));
        lista.Post();
        lista.SaveToFile(listaFalsa_);
        ASSERT_EQ(::chown(nativo(listaFalsa_), kAtacante, kAtacante), 0);
    }

    QString criaPasta(const QString &nome, uid_t dono, gid_t grupo, mode_t modo)
    {
        const QString p = CriaPastaDe(raiz_.path(), nome, dono, grupo, modo);
        EXPECT_FALSE(p.isEmpty()) << nome.toStdString();
        return p;
    }

    static void escreve(const QString &caminho, const QByteArray &bytes, uid_t dono, mode_t modo)
    {
        ASSERT_TRUE(CriaArquivoDe(caminho, bytes, dono, dono, modo)) << caminho.toStdString();
    }

    // The victim's own file, which nobody else may read or write: root's, or the third user's.
    QString alvoDe(uid_t vitima)
    {
        const QString pasta = criaPasta(QStringLiteral("vitima%1").arg(vitima), vitima, vitima, 0700);
        const QString alvo = QDir(pasta).filePath(QStringLiteral("segredo"));
        escreve(alvo, kSegredo, vitima, 0600);
        return alvo;
    }

    QTemporaryDir raiz_;
    QString aberta_, grupo_, falso_, listaFalsa_;
};

TEST_F(OutroUsuario, WhatAnotherUserPlantsNeitherLeadsNorHoldsRootsNorAThirdUsersProgram)
{
    const auto gravaIni = [](const QString &p) {
        TIniFile(p).WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QStringLiteral("/home/vitima"));
        return QString();
    };
    const auto leIni = [](const QString &p) {
        return TIniFile(p).ReadString(QStringLiteral("KELVRO"), QStringLiteral("Servidor"), QString()) +
               TIniFile(p).ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QString());
    };
    const auto reservaPasta = [](const QString &p) {
        const PastaReservada r = ReservaPastaDaGeracao(QFileInfo(p).absolutePath(), QFileInfo(p).fileName(), UsoDaPasta{});
        if (!r.trava)
            throw std::runtime_error(r.recusa.toStdString());
        return QString();
    };
    const auto leLista = [](const QString &p) {
        ClientDataSet lista;
        lista.LoadFromFile(p);
        return lista.FieldByName(QStringLiteral("CODIGO")).AsString();
    };
    const auto gravaPdf = [](const QString &p) {
        relatorio::Documento doc;
        doc.titulo = QStringLiteral("Relatório");
        doc.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        doc.paginas.resize(1);
        relatorio::GravaPdf(doc, p);
        return QString();
    };
    const Caso casos[] = {
        {"a link in the shared folder where the saved choices are written", Pasta::Grupo, "PRALMPARAM.ini", Planta::Link, gravaIni},
        {"a link in the shared folder to settings of the attacker's", Pasta::Grupo, "PRALMPARAM.ini", Planta::LinkParaAtacante, leIni},
        {"a link to settings of the attacker's in an open folder", Pasta::Aberta, "Kelvro.ini", Planta::LinkParaAtacante, leIni},
        {"settings of the attacker's own in an open folder", Pasta::Aberta, "Kelvro.ini", Planta::Arquivo, leIni},
        {"a link in the shared folder to a code list of the attacker's", Pasta::Grupo, "TABELA.XML", Planta::LinkParaListaDoAtacante,
         leLista},
        {"a pipe where the settings are read", Pasta::Aberta, "Kelvro.ini", Planta::Pipe, leIni},
        {"a pipe where the generation's lock is taken", Pasta::Aberta, "PRALM_GERACAO.LCK", Planta::Pipe, reservaPasta},
        {"a pipe in place of a file the run has written and counts", Pasta::Aberta, "PAAAA202601.BAL", Planta::Pipe,
         [](const QString &p) { return QString::number(ContaLinhasArquivo(p)); }},
        {"a link where a report is written", Pasta::Aberta, "Relatorio.pdf", Planta::Link, gravaPdf},
    };
    for (const uid_t vitima : {uid_t(0), kTerceiro}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (vitima == 0 ? ", against root" : ", against a third user"));
            const QString alvo = alvoDe(vitima);
            const Situacao antes = SituacaoDe(alvo);
            const QString pasta = c.pasta == Pasta::Aberta ? aberta_ : grupo_;
            const QString plantado = QDir(pasta).filePath(QString::fromLatin1(c.arquivo));
            const Resultado planta = Como(kAtacante, 022, [&] {
                const QByteArray p = nativo(plantado);
                ::unlink(p);
                switch (c.planta) {
                case Planta::Link:
                    return QString::number(::symlink(nativo(alvo), p));
                case Planta::LinkParaAtacante:
                    return QString::number(::symlink(nativo(falso_), p));
                case Planta::LinkParaListaDoAtacante:
                    return QString::number(::symlink(nativo(listaFalsa_), p));
                case Planta::Pipe:
                    return QString::number(::mkfifo(p, 0644));
                case Planta::Arquivo:
                    break;
                }
                QFile f(plantado);
                return QString::number(f.open(QIODevice::WriteOnly) && f.write(kPlantado) == kPlantado.size() ? 0 : -1);
            });
            ASSERT_EQ(planta.status, 0);
            ASSERT_EQ(planta.texto, QStringLiteral("0"));

            const Resultado r = Como(vitima, 022, [&] { return c.vitima(plantado); });
            EXPECT_TRUE(WIFEXITED(r.status)) << "the victim's program was held or killed (signal " << WTERMSIG(r.status) << ")";
            EXPECT_TRUE(SituacaoDe(alvo) == antes) << "the victim's own file was changed";
            EXPECT_FALSE(r.texto.contains(QStringLiteral("maquina-do-atacante"))) << r.texto.toStdString();
            EXPECT_FALSE(r.texto.contains(QStringLiteral("/home/atacante"))) << r.texto.toStdString();
            if (WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) {
                EXPECT_TRUE(r.texto.contains(QDir::toNativeSeparators(plantado))) << "a refusal names the file: " << r.texto.toStdString();
            }
            ::unlink(nativo(plantado));
            QDir(QFileInfo(alvo).absolutePath()).removeRecursively();
        }
    }
}

// A umask of 0 (a service, a careless login script) must not leave what the suite writes
// open to every user's writing: settings, output files, the working files and the locks.
TEST_F(OutroUsuario, WhatTheSuiteCreatesIsNeverWritableByEveryUserWhateverTheUmask)
{
    const auto modo = [](const QString &p) {
        struct stat st {};
        return ::lstat(nativo(p), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QStringLiteral("ausente");
    };
    struct Criacao {
        const char *nome;
        Pasta pasta;
        std::function<void(const QString &)> cria;
        const char *esperado;  // the mode, in octal
    };
    const Criacao criacoes[] = {
        {"Kelvro.ini", Pasta::Aberta,
         [](const QString &p) { TIniFile(p).WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QStringLiteral("2026")); }, "644"},
        {"PRALMPARAM.ini", Pasta::Grupo,
         [](const QString &p) { TIniFile(p).WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QStringLiteral("x")); },
         "664"},
        {"PAAAA202601.BAL", Pasta::Aberta,
         [](const QString &p) {
             ArquivoInteiro a(p);
             a.Abre();
             a.Grava(QByteArray("linha\r\n"));
             a.Fecha();
         },
         "644"},
    };
    for (const uid_t vitima : {uid_t(0), kTerceiro}) {
        for (const Criacao &c : criacoes) {
            SCOPED_TRACE(std::string(c.nome) + (vitima == 0 ? ", by root" : ", by a third user"));
            const QString p = QDir(c.pasta == Pasta::Aberta ? aberta_ : grupo_).filePath(QString::fromLatin1(c.nome));
            const Resultado r = Como(vitima, 0, [&] {
                c.cria(p);
                return modo(p);
            });
            EXPECT_EQ(r.texto.toStdString(), c.esperado);
            ::unlink(nativo(p));
        }
        // The lock lives as long as its holder: its mode is seen while held.
        const Resultado trava = Como(vitima, 0, [&] {
            const PastaReservada r = ReservaPastaDaGeracao(aberta_, QStringLiteral("PRALM_GERACAO.LCK"), UsoDaPasta{});
            return r.trava ? modo(r.trava->Arquivo()) : r.recusa;
        });
        EXPECT_EQ(trava.texto.toStdString(), "644") << (vitima == 0 ? "root" : "third user");
    }
}

}  // namespace
