// The pralm executable as the suite's main module starts it: without a display it writes its
// status panels and ends; under a virtual X server it draws its main window into a picture.
// The program is copied beside a Kelvro.ini of the test's own, since it reads the file from
// its own folder. The picture stays in the build folder (artefatos/principal.png) to be looked at.
#include "test_Principal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace {

struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

class ProgramaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString construido = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/pralm"));
        ASSERT_TRUE(QFileInfo(construido).isExecutable()) << "pralm not built: " << construido.toStdString();
        programa = QDir(ambiente.exe.path()).filePath(QStringLiteral("pralm"));
        ASSERT_TRUE(QFile::copy(construido, programa));
    }

    Execucao Executa(const QString &executavel, const QStringList &argumentos, const QProcessEnvironment &ambienteProcesso)
    {
        QProcess processo;
        processo.setProcessEnvironment(ambienteProcesso);
        processo.start(executavel, argumentos);
        Execucao e;
        // A guard against a program that waits for a click, not a measure of speed.
        if (!processo.waitForFinished(180000)) {
            processo.kill();
            processo.waitForFinished();
            e.erros = QStringLiteral("did not end");
            return e;
        }
        e.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        e.saida = QString::fromUtf8(processo.readAllStandardOutput());
        e.erros = QString::fromUtf8(processo.readAllStandardError());
        return e;
    }

    AmbientePrincipal ambiente{true};
    QString programa;
};

TEST_F(ProgramaTest, WithoutADisplayItWritesThePanelsAndEndsWithTheLaunchChecksVerdict)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
    };
    const Caso casos[] = {
        {{"ok", "DEMO"}, 0},
        {{"OK", "DEMO"}, 1},
        {{}, 1},
    };
    QProcessEnvironment semTela = QProcessEnvironment::systemEnvironment();
    semTela.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    semTela.remove(QStringLiteral("PRALM_CAPTURA"));
    for (const Caso &c : casos) {
        const Execucao e = Executa(programa, c.argumentos, semTela);
        const std::string rotulo = c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(e.codigo, c.codigo) << rotulo << "\n" << e.erros.toStdString();
        const QStringList linhas = e.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 4) << rotulo << "\n" << e.saida.toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("Exercício: 2026"));
        EXPECT_EQ(linhas[1], QStringLiteral("Cliente: Município de ") + demo::NomeMunicipio());
        EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("Versão : "))) << linhas[2].toStdString();
        EXPECT_EQ(linhas[3], QStringLiteral("Usuário: ") + c.argumentos.value(1));
        EXPECT_EQ(e.erros.contains(QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !")), c.codigo != 0)
            << rotulo;
    }
}

TEST_F(ProgramaTest, WithoutItsDatabaseTheProgramEndsAfterOneMessage)
{
    QTemporaryDir vazio;
    ambiente.EscreveKelvro(QStringLiteral("2031"), vazio.path());
    QProcessEnvironment semTela = QProcessEnvironment::systemEnvironment();
    semTela.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Execucao e = Executa(programa, {QStringLiteral("ok"), QStringLiteral("DEMO")}, semTela);
    EXPECT_EQ(e.codigo, 1) << e.erros.toStdString();
    EXPECT_EQ(e.erros.count(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")), 1)
        << e.erros.toStdString();
    EXPECT_FALSE(e.saida.contains(QStringLiteral("Cliente: Município")));
}

TEST_F(ProgramaTest, UnderAVirtualScreenTheMainWindowIsDrawn)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";

    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString imagem = QDir(pasta).filePath(QStringLiteral("principal.png"));
    QFile::remove(imagem);

    QProcessEnvironment comTela = QProcessEnvironment::systemEnvironment();
    comTela.remove(QStringLiteral("QT_QPA_PLATFORM"));
    comTela.insert(QStringLiteral("PRALM_CAPTURA"), imagem);
    const Execucao e = Executa(xvfb,
                               {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"), programa,
                                QStringLiteral("ok"), QStringLiteral("DEMO")},
                               comTela);
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();

    const QImage quadro(imagem);
    ASSERT_FALSE(quadro.isNull()) << imagem.toStdString();
    EXPECT_GE(quadro.width(), 800);
    EXPECT_GE(quadro.height(), 500);
    // Not blank: the black header, the teal launcher bar and the white of the year are there,
    // among the many shades of text drawn with anti-aliasing.
    QSet<QRgb> cores;
    for (int y = 0; y < quadro.height(); y += 2) {
        for (int x = 0; x < quadro.width(); x += 2)
            cores.insert(quadro.pixel(x, y) & 0xFFFFFF);
    }
    EXPECT_TRUE(cores.contains(qRgb(0, 0, 0) & 0xFFFFFF));
    EXPECT_TRUE(cores.contains(qRgb(0, 128, 128) & 0xFFFFFF));
    EXPECT_TRUE(cores.contains(qRgb(255, 255, 255) & 0xFFFFFF));
    EXPECT_GT(cores.size(), 20);
}

}  // namespace
