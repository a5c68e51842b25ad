// The shared small screens: the backdrop levels of MostraFormComFundo, the wait overlay, the
// folder picker, the editor path and the process starter. No box ever waits: the messenger is
// scripted and every modal form is closed by the test from inside its own event loop.
#include "UCaminhoNotas.h"
#include "UFundo.h"
#include "UOpenDiretorio.h"
#include "aguarde.h"

#include "BaseDados.h"
#include "Cores.h"
#include "EGauge.h"
#include "IniFile.h"
#include "Messenger.h"
#include "TestDatabase.h"
#include "funcoes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include <array>
#include <functional>

namespace {

// A form to host: once shown, it runs the test's action from its own event loop; the action
// must end it (done, close...).
class Hospede : public QDialog {
public:
    explicit Hospede(std::function<void(Hospede &)> acao) : acao_(std::move(acao)) {}
    bool mostrado = false;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        mostrado = true;
        QTimer::singleShot(0, this, [this] { acao_(*this); });
    }

private:
    std::function<void(Hospede &)> acao_;
};

std::array<TFrmFundo *, 5> niveis()
{
    return {FrmFundo, FrmFundo2, FrmFundo3, FrmFundo4, FrmFundo5};
}

int niveisOcupados()
{
    int n = 0;
    for (TFrmFundo *f : niveis())
        n += f ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Backdrop
// ---------------------------------------------------------------------------------------------

TEST(MostraFormComFundo, ReturnsTheHostedFormsResultAndACancelForTheCloseBox)
{
    struct Caso {
        const char *nome;
        std::function<void(Hospede &)> fecha;
        int esperado;
    };
    const Caso casos[] = {
        {"OK", [](Hospede &h) { h.done(mrOk); }, mrOk},
        {"Yes", [](Hospede &h) { h.done(mrYes); }, mrYes},
        {"close box", [](Hospede &h) { h.close(); }, mrCancel},
        {"reject (Esc)", [](Hospede &h) { h.reject(); }, mrCancel},
    };
    for (const Caso &c : casos) {
        int ocupadosDentro = -1;
        Hospede hospede([&](Hospede &h) {
            ocupadosDentro = niveisOcupados();
            c.fecha(h);
        });
        EXPECT_EQ(MostraFormComFundo(&hospede), c.esperado) << c.nome;
        EXPECT_TRUE(hospede.mostrado) << c.nome;
        EXPECT_EQ(ocupadosDentro, 1) << c.nome;
        EXPECT_EQ(niveisOcupados(), 0) << c.nome;  // the level is free again
    }
}

TEST(MostraFormComFundo, FiveLevelsNestAndASixthIsRefused)
{
    std::vector<std::array<bool, 5>> ocupacao;  // which levels are taken, seen from each level
    int resultadoSexto = -1;
    bool sextoMostrado = false;
    Hospede sexto([&](Hospede &h) {
        sextoMostrado = true;
        h.done(mrOk);
    });

    std::function<void(Hospede &, int)> abre = [&](Hospede &h, int nivel) {
        std::array<bool, 5> visto{};
        for (size_t i = 0; i < 5; ++i)
            visto[i] = niveis()[i] != nullptr;
        ocupacao.push_back(visto);
        if (nivel < 5) {
            Hospede proximo([&, nivel](Hospede &p) { abre(p, nivel + 1); });
            // Each level passes its inner result on, plus one, to show the results travel.
            h.done(MostraFormComFundo(&proximo) + 1);
        } else {
            resultadoSexto = MostraFormComFundo(&sexto);
            h.done(mrOk);
        }
    };
    Hospede primeiro([&](Hospede &h) { abre(h, 1); });

    EXPECT_EQ(MostraFormComFundo(&primeiro), mrOk + 4);
    EXPECT_EQ(resultadoSexto, 0);
    EXPECT_FALSE(sextoMostrado);
    ASSERT_EQ(ocupacao.size(), 5u);
    for (size_t nivel = 0; nivel < 5; ++nivel)
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(ocupacao[nivel][i], i <= nivel) << "seen from level " << nivel + 1 << ", level " << i + 1;
    EXPECT_EQ(niveisOcupados(), 0);

    // Every level is free again: a new display starts at the first one.
    int ocupadosDentro = -1;
    Hospede depois([&](Hospede &h) {
        ocupadosDentro = niveisOcupados();
        h.done(mrOk);
    });
    EXPECT_EQ(MostraFormComFundo(&depois), mrOk);
    EXPECT_EQ(ocupadosDentro, 1);
}

TEST(MostraFormComFundo, TheBackdropCoversTheWorkAreaAndLeavesTheFormToItsCaller)
{
    QRect areaFundo;
    double opacidade = 0;
    QString classe;
    auto *hospede = new Hospede([&](Hospede &h) {
        areaFundo = FrmFundo->geometry();
        opacidade = FrmFundo->windowOpacity();
        classe = QString::fromLatin1(FrmFundo->metaObject()->className());
        h.done(mrOk);
    });
    QPointer<Hospede> vivo(hospede);
    EXPECT_EQ(MostraFormComFundo(hospede), mrOk);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(areaFundo, QRect(0, 0, area.width(), area.height()));
    // Opaque over its picture of the screen; translucent only where no picture can be taken.
    EXPECT_NEAR(opacidade, 1.0, 0.01);
    EXPECT_EQ(classe, QStringLiteral("TFrmFundo"));
    ASSERT_FALSE(vivo.isNull());  // the caller frees it
    delete hospede;

    EXPECT_EQ(MostraFormComFundo(nullptr), 0);
    EXPECT_EQ(niveisOcupados(), 0);
}

// What lies under the backdrop stays in view, dimmed, whether or not the window system blends
// translucent windows: the backdrop shows the screen as it was, under its dark colour.
TEST(MostraFormComFundo, TheBackdropShowsTheScreenUnderItDimmed)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget janela;
    janela.setAutoFillBackground(true);
    QPalette paleta = janela.palette();
    paleta.setColor(QPalette::Window, QColor(255, 0, 0));
    janela.setPalette(paleta);
    janela.setGeometry(area);
    janela.show();
    QCoreApplication::processEvents();

    QImage imagem;
    auto *hospede = new Hospede([&](Hospede &h) {
        imagem = FrmFundo->Imagem().toImage();
        h.done(mrOk);
    });
    EXPECT_EQ(MostraFormComFundo(hospede), mrOk);
    delete hospede;
    ASSERT_FALSE(imagem.isNull());
    EXPECT_EQ(imagem.size(), area.size());
    // Red under $535353 at 200/255: the window shows through, darkened.
    const QColor ponto = imagem.pixelColor(area.width() / 2, area.height() / 2);
    const auto mistura = [](int baixo, int cima) { return int(baixo + (cima - baixo) * 200.0 / 255.0 + 0.5); };
    EXPECT_NEAR(ponto.red(), mistura(255, 0x53), 3);
    EXPECT_NEAR(ponto.green(), mistura(0, 0x53), 3);
    EXPECT_NEAR(ponto.blue(), mistura(0, 0x53), 3);
}

// ---------------------------------------------------------------------------------------------
// Wait overlay
// ---------------------------------------------------------------------------------------------

TEST(Aguarde, TheBarShowsOnlyWhenMaxValueIsNotOne)
{
    {
        Tfrmaguarde aguarde;
        aguarde.show();
        EXPECT_EQ(aguarde.pST->text(), QStringLiteral("Aguarde..."));
        EXPECT_FALSE(aguarde.PROGRESS->isVisible());
        EXPECT_EQ(aguarde.size(), QSize(386, 90));
    }

    Tfrmaguarde aguarde;
    aguarde.pST->setText(QStringLiteral("Montando balancete..."));
    aguarde.PROGRESS->SetMaxValue(40);
    aguarde.show();
    ASSERT_TRUE(aguarde.PROGRESS->isVisible());
    for (int i = 0; i < 10; ++i)
        aguarde.PROGRESS->Add(1);

    // A quarter of the 283-pixel bar: 70.75 rounds to 71.
    TEvGauge &g = *aguarde.PROGRESS;
    ASSERT_EQ(g.size(), QSize(283, 4));
    QImage img(g.size(), QImage::Format_ARGB32);
    g.render(&img);
    EXPECT_EQ(QColor(img.pixel(0, 1)), CorDeTColor(0x00FF80));
    EXPECT_EQ(QColor(img.pixel(70, 1)), CorDeTColor(0x00FF80));
    EXPECT_EQ(QColor(img.pixel(71, 1)), CorDeTColor(0x808040));
    EXPECT_EQ(QColor(img.pixel(282, 3)), CorDeTColor(0x808040));
}

// ---------------------------------------------------------------------------------------------
// Folder picker
// ---------------------------------------------------------------------------------------------

class OpenDiretorioTest : public ::testing::Test {
protected:
    QString pasta(const QString &relativa = QString()) const
    {
        return QDir::toNativeSeparators(QDir(raiz.path()).filePath(relativa)) + QDir::separator();
    }
    QStringList mensagens() const
    {
        QStringList out;
        for (const PedidoMensagem &m : caixas.mostradas())
            out << m.texto;
        return out;
    }

    QTemporaryDir raiz;
    MessengerRoteiro caixas;
    TfrmOpenDiretorio picker;
    const QString invalido = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");
};

TEST_F(OpenDiretorioTest, SelecionarTakesAnExistingFolderWithItsSeparator)
{
    picker.AlteraSelecao(raiz.path());
    EXPECT_EQ(picker.RzStatusBar1->currentMessage(), pasta());
    picker.Selecionar();
    EXPECT_EQ(picker.DiretorioSelecionado, pasta());
    EXPECT_EQ(picker.result(), mrOk);
    EXPECT_TRUE(caixas.mostradas().empty());

    // A path that already ends with a separator gets no second one.
    picker.AlteraSelecao(raiz.path() + QStringLiteral("/"));
    EXPECT_EQ(picker.Caminho(), pasta());

    picker.Sair();
    EXPECT_TRUE(picker.DiretorioSelecionado.isEmpty());
    EXPECT_EQ(picker.result(), mrCancel);
}

TEST_F(OpenDiretorioTest, TheTreeOpensOnTheDocumentsFolderWithoutChoosingIt)
{
    const QModelIndex documentos = picker.Modelo->index(PastaDocumentos());
    ASSERT_TRUE(documentos.isValid());
    for (QModelIndex i = documentos.parent(); i.isValid(); i = i.parent())
        EXPECT_TRUE(picker.RzShellTree1->isExpanded(i)) << picker.Modelo->filePath(i).toStdString();
    EXPECT_TRUE(picker.Caminho().isEmpty());
}

TEST_F(OpenDiretorioTest, ItOpensAtTheFieldsFolderChosenOrElseAtTheDocumentsFolder)
{
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("Saida/2026")));
    const QString saida = QDir(raiz.path()).filePath(QStringLiteral("Saida/2026"));
    // The field's folder, as typed or with its separator: shown and chosen.
    for (const QString &campo : {saida, saida + QStringLiteral("/")}) {
        TfrmOpenDiretorio seletor;
        seletor.AbreEm(campo);
        EXPECT_EQ(seletor.Caminho(), pasta(QStringLiteral("Saida/2026"))) << campo.toStdString();
        EXPECT_EQ(seletor.RzShellTree1->currentIndex(), seletor.Modelo->index(saida));
        EXPECT_TRUE(seletor.RzShellTree1->isExpanded(seletor.Modelo->index(raiz.path())));
    }
    // A blank field, a folder that does not exist, a relative text: the documents folder, not
    // chosen.
    for (const QString &campo : {QString(), QDir(raiz.path()).filePath(QStringLiteral("Nada")), QStringLiteral("Saida")}) {
        TfrmOpenDiretorio seletor;
        seletor.AbreEm(campo);
        EXPECT_EQ(QDir::cleanPath(seletor.PastaInicial()), QDir::cleanPath(PastaDocumentos())) << campo.toStdString();
        EXPECT_TRUE(seletor.Caminho().isEmpty()) << campo.toStdString();
    }
}

// The file dialogs start where the field points, whatever its case, else in the documents
// folder (never in the working folder, which a relative or blank text would give).
TEST(InicioDialogo, TheFieldsFolderOrFileElseTheDocumentsFolder)
{
    QTemporaryDir raiz;
    const QString arquivo = QDir(raiz.path()).filePath(QStringLiteral("FP202601.CPF"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Caso {
        QString campo;
        QString esperado;
    };
    const Caso casos[] = {
        {QString(), PastaDocumentos()},
        {QStringLiteral("   "), PastaDocumentos()},
        {raiz.path(), raiz.path()},
        {QStringLiteral("  ") + raiz.path() + QStringLiteral(" "), raiz.path()},
        {arquivo, arquivo},
        {QDir(raiz.path()).filePath(QStringLiteral("novo.exe")), QDir(raiz.path()).filePath(QStringLiteral("novo.exe"))},
        {QDir(raiz.path()).filePath(QStringLiteral("Nada/FP.CPF")), PastaDocumentos()},
        // A field that keeps its text in upper case: the folder and file as the disk has them.
        {arquivo.toUpper(), arquivo},
        {QDir(raiz.path()).filePath(QStringLiteral("novo.txt")).toUpper(), QDir(raiz.path()).filePath(QStringLiteral("NOVO.TXT"))},
        {QStringLiteral("FP202601.CPF"), PastaDocumentos()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(InicioDialogo(c.campo), c.esperado) << '"' << c.campo.toStdString() << '"';
}

TEST_F(OpenDiretorioTest, TheTreeSelectionSetsTheStatusBar)
{
    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("Saida")));
    const QModelIndex i = picker.Modelo->index(QDir(raiz.path()).filePath(QStringLiteral("Saida")));
    ASSERT_TRUE(i.isValid());
    picker.RzShellTree1->setCurrentIndex(i);
    EXPECT_EQ(picker.Caminho(), pasta(QStringLiteral("Saida")));
}

TEST_F(OpenDiretorioTest, InvalidChoicesAreRefusedWithTheMessage)
{
    picker.Selecionar();  // nothing chosen yet
    picker.AlteraSelecao(QStringLiteral("\\"));
    EXPECT_EQ(picker.Caminho(), QStringLiteral("\\"));
    picker.Selecionar();  // the bare root mark
    picker.AlteraSelecao(QDir(raiz.path()).filePath(QStringLiteral("naoexiste")));
    picker.Selecionar();
    picker.DeletarPasta();
    picker.NovaPasta(QStringLiteral("Nova Pasta"));  // no folder to create it in
    EXPECT_EQ(mensagens(), QStringList(5, invalido));
    EXPECT_TRUE(picker.DiretorioSelecionado.isEmpty());
    EXPECT_EQ(picker.result(), 0);  // still open
    EXPECT_FALSE(QDir(QStringLiteral("Nova Pasta")).exists());  // nothing landed in the working folder
}

TEST_F(OpenDiretorioTest, NewFoldersAreCreatedOnceAndOnlyEmptyOnesDeleted)
{
    picker.AlteraSelecao(raiz.path());
    picker.NovaPasta(QStringLiteral("Nova Pasta"));
    EXPECT_TRUE(QDir(raiz.path()).exists(QStringLiteral("Nova Pasta")));
    picker.NovaPasta(QStringLiteral("Nova Pasta"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Diretório Já Existe!")});
    picker.NovaPasta(QStringLiteral("2026/Janeiro"));  // every missing level
    EXPECT_TRUE(QDir(raiz.path()).exists(QStringLiteral("2026/Janeiro")));

    caixas.limpa();
    picker.AlteraSelecao(QDir(raiz.path()).filePath(QStringLiteral("2026")));
    picker.DeletarPasta();  // not empty: silently kept
    EXPECT_TRUE(QDir(raiz.path()).exists(QStringLiteral("2026")));
    picker.AlteraSelecao(QDir(raiz.path()).filePath(QStringLiteral("Nova Pasta")));
    picker.DeletarPasta();
    EXPECT_FALSE(QDir(raiz.path()).exists(QStringLiteral("Nova Pasta")));
    EXPECT_TRUE(caixas.mostradas().empty());
}

// ---------------------------------------------------------------------------------------------
// Editor path
// ---------------------------------------------------------------------------------------------

class CaminhoNotasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), dados.path());
        ASSERT_TRUE(QDir(dados.path()).mkpath(QStringLiteral("ARQ2026")));
    }
    void TearDown() override { DefineDiretorioExe(QString()); }

    QString parametros() const { return QDir(dados.path()).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini")); }

    QTemporaryDir exe;
    QTemporaryDir dados;
    MessengerRoteiro caixas;
};

TEST_F(CaminhoNotasTest, SalvarWritesTheKeyAndShowingReadsItBack)
{
    // Another key of the file is left as it was.
    TIniFile(parametros()).WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QStringLiteral("C:\\FOLHA\\"));
    const QString editor = QStringLiteral("C:\\Arquivos de Programas\\Notepad++\\notepad++.exe");
    {
        TfrmCaminhoNotas form;
        form.show();
        EXPECT_TRUE(form.edCaminho->text().isEmpty());
        form.edCaminho->setText(editor);
        form.Salvar();
        EXPECT_TRUE(form.isVisible());  // the form stays open
    }
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas().front().texto, QStringLiteral("Parâmetro Salvo Com Sucesso!"));

    const TIniFile ini(parametros());
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("BLOCO_NOTAS"), QString()), editor);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QString()), QStringLiteral("C:\\FOLHA\\"));
    EXPECT_EQ(TfrmCaminhoNotas::CaminhoGravado(), editor);

    TfrmCaminhoNotas outra;
    outra.show();
    EXPECT_EQ(outra.edCaminho->text(), editor);

    // Help: there is no help file beside this executable, which AbreAjuda reports.
    caixas.limpa();
    outra.spHelp->click();
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas().front().titulo, QStringLiteral("Arquivo de Ajuda"));
}

TEST_F(CaminhoNotasTest, APathTheFileCannotHoldIsReportedAndNotStored)
{
    TIniFile(parametros()).WriteString(QStringLiteral("PRALM"), QStringLiteral("BLOCO_NOTAS"), QStringLiteral("C:\\velho.exe"));
    TfrmCaminhoNotas form;
    form.edCaminho->setText(QStringLiteral("C:\\编辑器\\editor.exe"));
    form.Salvar();
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas().front().tipo, TipoMensagem::Erro);
    EXPECT_NE(caixas.mostradas().front().texto, QStringLiteral("Parâmetro Salvo Com Sucesso!"));
    EXPECT_EQ(TfrmCaminhoNotas::CaminhoGravado(), QStringLiteral("C:\\velho.exe"));
}

// ---------------------------------------------------------------------------------------------
// Process starter
// ---------------------------------------------------------------------------------------------

TEST(ExecutaComando, EachArgumentReachesTheProgramWhole)
{
    QTemporaryDir dir;
    const QString script = QDir(dir.path()).filePath(QStringLiteral("mostra args.sh"));
    const QString saida = QDir(dir.path()).filePath(QStringLiteral("args.bin"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every argument after the first ends with a NUL; the file appears whole at the end.
        f.write("#!/bin/sh\nout=\"$1\"; shift\nprintf '%s\\0' \"$@\" > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QStringList argumentos = {
        QStringLiteral("/dados/SIM 2026/Arquivo Gerado.BAS"),
        QStringLiteral("aspas \"duplas\" e 'simples'"),
        QStringLiteral("$(touch invadido); `touch invadido` & | ; *"),
        QString(),
    };
    ASSERT_TRUE(ExecutaComando(script, QStringList{saida} + argumentos));

    // The program runs on its own: wait for its file (not a timing check, just an upper bound).
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(saida) && relogio.elapsed() < 120000)
        QThread::msleep(20);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> recebidos = f.readAll().split('\0');
    ASSERT_FALSE(recebidos.isEmpty());
    recebidos.removeLast();  // after the last NUL
    QStringList texto;
    for (const QByteArray &a : recebidos)
        texto << QString::fromUtf8(a);
    EXPECT_EQ(texto, argumentos);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("invadido"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("invadido")));

    EXPECT_FALSE(ExecutaComando(QDir(dir.path()).filePath(QStringLiteral("nao existe"))));
}

}  // namespace
