// The headless run as a script sees it: its exit code and what it prints.
#include "DadosDemo.h"
#include "TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GeraSim, TheExitCodeTellsSuccessFindingsAndFailureApart)
{
    QTemporaryDir exe;
    QTemporaryDir saida;
    TestDatabase base{2026};
    demo::GeraBaseDemo(base.conexao(), 2026, 1);
    base.conexao().close();  // the program attaches on its own
    EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());

    struct Caso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *diz;
        bool gravou;  // says where the files are
    };
    const Caso casos[] = {
        // Sending "A" leaves out the extra-budget accounts, the demo's only finding.
        {"sem achados", {"--envio", "A"}, 0, "Arquivos Gerados Com Sucesso!", true},
        {"com achados", {"--envio", "X"}, 3, "A CONTA NÃO FOI PARAMETRIZADA.", true},
        {"recusada", {"--municipio", "1234"}, 1,
         "A geração não foi concluída: O Código do Município deve ter três algarismos (por exemplo 057)!", false},
        {"argumentos", {"--mes", "13"}, 2, "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList args{"--config", exe.path(), "--pasta", saida.path(), "--mes", "01", "--responsavel", "PR",
                         "--entidade", "1", "--municipio", "141", "--grupos", "BAS"};
        args += c.argumentos;  // a repeated option: the last one counts
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(GERASIM_EXE), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString saidaTexto = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.codigo) << saidaTexto.toStdString();
        EXPECT_TRUE(saidaTexto.contains(QString::fromUtf8(c.diz))) << saidaTexto.toStdString();
        EXPECT_EQ(saidaTexto.contains(QStringLiteral("Arquivos gravados em")), c.gravou) << saidaTexto.toStdString();
    }
}

}  // namespace
