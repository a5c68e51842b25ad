// Files the suite reads from folders other users write too: the payroll files (the import
// screen and importafolha alike), the payroll comparison's external file, a code list's text,
// the managers' file and the file copied to the export folder. Another user of the computer,
// in the shared folder's group or outside it, puts there a link to a file of a third user's
// that only that user may read, or a fifo, or a plain file of their own. Root's program reads
// nothing through the link (its target would go to the database, or a copy, for all to read),
// is never held at the fifo, names each for what it is, and reads the plain file as any other.
// The planters are real system users (ProgramaTeste.h, Planta).
#include "ApoioRegistros.h"

#include "Abort.h"
#include "Cp1252.h"
#include "EEdBtn.h"
#include "ListasTCE.h"
#include "ProgramaTeste.h"
#include "UComparaFolha.h"
#include "UImportaFolha.h"
#include "UImportaXML.h"
#include "uCopiaArquivo.h"
#include "uDM_Gestores.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kDonoDoSegredo = 61120;  // whose private file the link leads to
constexpr uid_t kColega = 61121;         // in the shared folder's group
constexpr uid_t kDeFora = 61122;         // in no group of the suite
constexpr gid_t kGrupo = 61130;          // the group that shares the year's folder (2770)

const QString kSegredo = QStringLiteral("SEGREDO");
const QString kDoColega = QStringLiteral("DO COLEGA");

QByteArray nativo(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

// What the user was told, and what the reading left where others may read it.
struct Visto {
    QString mensagem;
    QString guardado;
};

struct Leitor {
    const char *nome;
    const char *arquivo;                                      // the name it reads
    std::function<QByteArray(const QString &marca)> conteudo;  // a file it takes, with the mark in it
    std::function<Visto(const QString &caminho)> le;
    bool guardaOConteudo;  // whether what it keeps shows the mark (the managers' file is refused by its layout)
};

class LeituraOutroUsuario : public BaseRegistros {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can run a program as another system user";
        BaseRegistros::SetUp();
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_EQ(::chmod(nativo(raiz_.path()), 0755), 0);
        compartilhada_ = criaPasta(QStringLiteral("compartilhada"), 0, kGrupo, 02770);
        aberta_ = criaPasta(QStringLiteral("aberta"), 0, 0, 0777);
        privada_ = criaPasta(QStringLiteral("privada"), kDonoDoSegredo, kDonoDoSegredo, 0700);
        origens_ = criaPasta(QStringLiteral("origens"), 0, 0, 0755);
        exportacao_ = criaPasta(QStringLiteral("exportacao"), 0, 0, 0700);
    }

    QString criaPasta(const QString &nome, uid_t dono, gid_t grupo, mode_t modo)
    {
        const QString pasta = CriaPastaDe(raiz_.path(), nome, dono, grupo, modo);
        EXPECT_FALSE(pasta.isEmpty()) << nome.toStdString();
        return pasta;
    }

    // The month's dismissals as stored: the pensioners' names.
    QString Desligamentos()
    {
        return Consulta(QStringLiteral("SELECT LIST(NOMEPENSIO, '|') FROM SIM952 WHERE DTREFEDOCU = '202601'")).toString();
    }

    QTemporaryDir raiz_;
    QString compartilhada_, aberta_, privada_, origens_, exportacao_;
};

TEST_F(LeituraOutroUsuario, NoFileIsReadThroughALinkOrAFifoAnotherUserPutsInItsPlace)
{
    const auto desligamento = [](const QString &marca) {
        return QStringLiteral("\"952\",\"141\",\"202600\",\"01\",\"02\",\"52998224725\",\"C\",\"J\",\"0003/2011\",\"004/2026\",\"O\",\"P\","
                              "\"20260112\",\"20260113\",\"11144477735\",\"%1\",\"Rua A 1\",\"8835110000\",\"202601\"\r\n")
            .arg(marca)
            .toLatin1();
    };
    const QString lista = QDir(raiz_.path()).filePath(QStringLiteral("LISTA.XML"));
    const Leitor leitores[] = {
        {"importafolha", "DS202601.CPF", desligamento,
         [&](const QString &caminho) {
             const ResultadoPrograma r = ExecutaPrograma(
                 QStringLiteral(IMPORTAFOLHA_EXE), {"--config", exe_.path(), "--pasta", QFileInfo(caminho).path(), "--mes", "01"});
             return Visto{r.saida, Desligamentos()};
         },
         true},
        {"the payroll import screen", "DS202601.CPF", desligamento,
         [&](const QString &caminho) {
             TfrmImportaFolha tela;
             tela.EdDiretorio->setText(QFileInfo(caminho).path());
             tela.CboMes->setCurrentIndex(0);
             tela.BtnImportar->click();
             return Visto{Caixas().join(u'\n'), Desligamentos()};
         },
         true},
        {"the payroll comparison's external file", "FP202601.CPF",
         [](const QString &marca) {
             return QStringLiteral("\"958\",\"%1\",\"202600\",\"01\",\"02\",\"202601\",\"1\",\"20260131\",\"202601\",\"1234.56\"\r\n")
                 .arg(marca)
                 .toLatin1();
         },
         [&](const QString &caminho) {
             TfrmComparaFolha tela;
             tela.EditArq->setText(caminho);
             tela.btnProcessar->click();
             QStringList municipios;
             if (tela.cdsDados.Active())
                 for (tela.cdsDados.First(); !tela.cdsDados.Eof(); tela.cdsDados.Next())
                     municipios << tela.cdsDados.FieldByName(QStringLiteral("MUN")).AsString();
             return Visto{Caixas().join(u'\n'), municipios.join(u'|')};
         },
         true},
        {"a code list's text", "LISTA.TXT",
         [](const QString &marca) { return cp1252::encode(LinhaTextoLista(marca, QStringLiteral("Descrição")) + QStringLiteral("\r\n")); },
         [&](const QString &caminho) {
             ClientDataSet vazia;
             CriaListaVazia(vazia, lista);
             TFrmImportaXML tela;
             tela.PathTXT = caminho;
             tela.PathXML = lista;
             tela.show();
             tela.Importa();
             ClientDataSet lida;
             CarregaLista(lida, lista);
             QStringList codigos;
             for (lida.First(); !lida.Eof(); lida.Next())
                 codigos << lida.FieldByName(QStringLiteral("CODIGO")).AsString();
             return Visto{Caixas().join(u'\n'), codigos.join(u'|')};
         },
         true},
        {"the managers' file", "GE.BAS", [](const QString &marca) { return marca.toLatin1() + "\r\n"; },
         [&](const QString &caminho) {
             TDM_Gestores gestores;
             try {
                 gestores._Importar(caminho);
             } catch (const EAbort &) {
             }
             return Visto{Caixas().join(u'\n'), Consulta(QStringLiteral("SELECT LIST(NOME, '|') FROM PRALM_GEST")).toString()};
         },
         false},
        {"the copy to the export folder", "FP202601.CPF", [](const QString &marca) { return marca.toLatin1(); },
         [&](const QString &caminho) {
             const QString destino = QDir(exportacao_).filePath(QStringLiteral("FP202601.CPF"));
             QFile::remove(destino);
             TfrmCopiaArquivo copia(caminho, destino);
             copia.btnCopiar->click();
             QFile copiado(destino);
             return Visto{Caixas().join(u'\n'), copiado.open(QIODevice::ReadOnly) ? QString::fromLatin1(copiado.readAll()) : QString()};
         },
         true},
    };
    struct Plantador {
        const char *quem;
        uid_t uid;
        gid_t grupo;
        QString pasta;
    };
    const Plantador plantadores[] = {
        {"a member of the group, in the shared folder", kColega, kGrupo, compartilhada_},
        {"a user outside the group, in a folder every user may write", kDeFora, 0, aberta_},
    };
    struct Plantio {
        const char *oque;
        Plantado plantado;
        const char *nomeado;  // how a refusal names it; empty when it is read
    };
    const Plantio plantios[] = {
        {"a link to a file only its owner may read", Plantado::Link, "link (atalho)"},
        {"a fifo", Plantado::Fifo, "fifo"},
        {"a plain file of their own", Plantado::ArquivoProprio, ""},
    };
    for (const Leitor &leitor : leitores) {
        const QString segredo = QDir(privada_).filePath(QString::fromLatin1(leitor.arquivo));
        ASSERT_TRUE(CriaArquivoDe(segredo, leitor.conteudo(kSegredo), kDonoDoSegredo, kDonoDoSegredo, 0600));
        const QString doColega = QDir(origens_).filePath(QString::fromLatin1(leitor.arquivo));
        ASSERT_TRUE(CriaArquivoDe(doColega, leitor.conteudo(kDoColega), 0, 0, 0644));
        for (const Plantador &p : plantadores) {
            for (const Plantio &planta : plantios) {
                SCOPED_TRACE(std::string(leitor.nome) + ": " + p.quem + " puts " + planta.oque);
                const QString plantado = QDir(p.pasta).filePath(QString::fromLatin1(leitor.arquivo));
                const ResultadoPrograma plantio =
                    Planta(p.uid, p.grupo, planta.plantado, plantado, planta.plantado == Plantado::Link ? segredo : doColega);
                ASSERT_EQ(plantio.codigo, 0) << plantio.saida.toStdString();
                caixas.limpa();
                // Each reading starts from a month not imported: rows an earlier reading stored
                // would show the mark whatever this one did, and an import keeps a month it
                // finds already there.
                Executa(QStringLiteral("DELETE FROM SIM952 WHERE DTREFEDOCU = '202601'"));

                const Visto v = leitor.le(plantado);
                EXPECT_FALSE(v.guardado.contains(kSegredo)) << v.guardado.toStdString();
                EXPECT_FALSE(v.mensagem.contains(kSegredo)) << v.mensagem.toStdString();
                if (*planta.nomeado) {
                    EXPECT_TRUE(v.mensagem.contains(QStringLiteral("O arquivo %1 não foi lido: no lugar dele há um %2")
                                                        .arg(QDir::toNativeSeparators(plantado), QString::fromUtf8(planta.nomeado))))
                        << v.mensagem.toStdString();
                } else {
                    EXPECT_FALSE(v.mensagem.contains(QStringLiteral("não foi lido"))) << v.mensagem.toStdString();
                    if (leitor.guardaOConteudo) {
                        EXPECT_TRUE(v.guardado.contains(kDoColega)) << v.guardado.toStdString();
                    }
                }
                QFile::remove(plantado);
            }
        }
    }
}

}  // namespace
