// Message boxes, their Qt make-up, the help file, the version text and the file routines.
#include "BaseDados.h"
#include "QtImpressao.h"
#include "funcoes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

// --- Message boxes through the messenger -----------------------------------------------------

TEST(MensagemOk, OneOkButtonAndTheTitleOfItsType)
{
    const struct {
        TipoMensagem tipo;
        const char *titulo;
    } casos[] = {
        {TipoMensagem::Advertencia, "Atenção"},
        {TipoMensagem::Erro, "Erro"},
        {TipoMensagem::Informacao, "Informação"},
        {TipoMensagem::Pergunta, "Confirmação"},
    };
    for (const auto &c : casos) {
        MessengerRoteiro caixas;
        MensagemOk(QStringLiteral("Alteração Salva Com Sucesso!"), c.tipo);
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        const PedidoMensagem &m = caixas.mostradas().front();
        EXPECT_EQ(m.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(m.texto, QStringLiteral("Alteração Salva Com Sucesso!"));
        EXPECT_EQ(m.tipo, c.tipo);
        EXPECT_EQ(m.botoes, std::vector<int>{mrOk});
        EXPECT_TRUE(m.legendas.isEmpty());
    }
    MessengerRoteiro caixas;
    MensagemOk(QStringLiteral("x"));
    EXPECT_EQ(caixas.mostradas().front().tipo, TipoMensagem::Advertencia);  // the engine's default
}

TEST(MensagemPergunta, ReturnsTheCodesTheCallersTest)
{
    EXPECT_EQ(int(mrOk), 1);
    EXPECT_EQ(int(mrCancel), 2);
    EXPECT_EQ(int(mrYes), 6);
    EXPECT_EQ(int(mrNo), 7);

    const struct {
        unsigned botoes;
        int resposta;  // what the user presses (mrNone: closes the box)
        int esperado;
        int padrao;    // the default button's result
    } casos[] = {
        {mbYesNo, mrYes, mrYes, mrYes},
        {mbYesNo, mrNo, mrNo, mrYes},
        {mbYesNo, mrNone, mrCancel, mrYes},
        {mbYesNoCancel, mrCancel, mrCancel, mrYes},
        {mbOKCancel, mrOk, mrOk, mrOk},
        {mbAbortRetryIgnore, mrIgnore, mrIgnore, mrRetry},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "botoes " << c.botoes << " resposta " << c.resposta);
        MessengerRoteiro caixas;
        caixas.responde(c.resposta);
        EXPECT_EQ(MensagemPergunta(QStringLiteral("Confirma?"), TipoMensagem::Pergunta, c.botoes), c.esperado);
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        const PedidoMensagem &m = caixas.mostradas().front();
        EXPECT_EQ(m.titulo, QStringLiteral("Confirmação"));
        EXPECT_EQ(m.botoes, OrdemBotoes(c.botoes));
        ASSERT_GE(m.botaoPadrao, 0);
        ASSERT_LT(size_t(m.botaoPadrao), m.botoes.size());
        EXPECT_EQ(m.botoes[size_t(m.botaoPadrao)], c.padrao);
    }
}

TEST(OrdemBotoes, IsTheOrderOfTheBoxThatShowsThem)
{
    for (unsigned botoes : {unsigned(mbOK), mbYesNo, mbYesNoCancel, mbOKCancel, mbAbortRetryIgnore}) {
        SCOPED_TRACE(botoes);
        const std::vector<int> ordem = OrdemBotoes(botoes);
        PedidoMensagem p;
        p.botoes = ordem;
        std::unique_ptr<QMessageBox> caixa(CriaCaixaMensagem(p));
        const auto *grupo = caixa->findChild<QDialogButtonBox *>();
        ASSERT_NE(grupo, nullptr);
        // Pressing the buttons from left to right answers in the order the request lists them.
        std::vector<int> naTela;
        for (int i = 0; i < grupo->layout()->count(); ++i) {
            if (auto *b = qobject_cast<QAbstractButton *>(grupo->layout()->itemAt(i)->widget())) {
                b->click();
                naTela.push_back(ResultadoCaixaMensagem(*caixa));
            }
        }
        EXPECT_EQ(naTela, ordem);
    }
}

TEST(MensagemBotoes, CaptionsGoToTheFirstButtonsInTheOrderShown)
{
    MessengerRoteiro caixas;
    caixas.responde(mrNo);
    const int r = MensagemBotoes(QStringLiteral("Gerar os arquivos?"), TipoMensagem::Pergunta, mbYesNoCancel,
                                 {QStringLiteral("Gerar todos"), QStringLiteral("Somente este arquivo do mês")}, mrNo);
    EXPECT_EQ(r, mrNo);
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    const PedidoMensagem &m = caixas.mostradas().front();
    EXPECT_EQ(m.titulo, QStringLiteral("Confirmação"));
    EXPECT_EQ(m.botoes, OrdemBotoes(mbYesNoCancel));
    // Two captions for three buttons: the third keeps the platform's; captions hold 20 characters.
    EXPECT_EQ(m.legendas, QStringList({QStringLiteral("Gerar todos"), QStringLiteral("Somente este arquivo")}));
    EXPECT_EQ(m.botoes[size_t(m.botaoPadrao)], mrNo);

    // The real box: the first two buttons in the order shown carry the captions.
    std::unique_ptr<QMessageBox> caixa(CriaCaixaMensagem(m));
    const auto *grupo = caixa->findChild<QDialogButtonBox *>();
    QStringList textos;
    for (int i = 0; i < grupo->layout()->count(); ++i) {
        if (auto *b = qobject_cast<QAbstractButton *>(grupo->layout()->itemAt(i)->widget()))
            textos << b->text();
    }
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos.mid(0, 2), m.legendas);
    EXPECT_FALSE(m.legendas.contains(textos.at(2)));
    EXPECT_FALSE(textos.at(2).isEmpty());
    EXPECT_EQ(caixa->defaultButton(), caixa->button(QMessageBox::No));
}

TEST(MensagemBotoes, TitleFromTheCallerOrTheTypeAndAnUnknownDefault)
{
    MessengerRoteiro caixas;
    MensagemBotoes(QStringLiteral("a"), TipoMensagem::Erro, mbOKCancel, {}, mrNone, 0, QStringLiteral("Exportação"));
    MensagemBotoes(QStringLiteral("b"), TipoMensagem::Advertencia, mbOKCancel, {}, mrYes);
    ASSERT_EQ(caixas.mostradas().size(), 2u);
    EXPECT_EQ(caixas.mostradas()[0].titulo, QStringLiteral("Exportação"));
    EXPECT_EQ(caixas.mostradas()[1].titulo, QStringLiteral("Atenção"));
    // No Yes button: the default falls back to OK.
    const PedidoMensagem &m = caixas.mostradas()[1];
    EXPECT_EQ(m.botoes[size_t(m.botaoPadrao)], mrOk);
}

// A value read from a file is quoted whole up to 60 characters; beyond, it is cut and its
// length said, never split inside a character outside the basic plane.
TEST(ValorNaMensagem, LongValuesAreCutWithTheirLength)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    const struct {
        QString valor, texto;
    } casos[] = {
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("20x6"), QStringLiteral("\"20x6\"")},
        {QString(60, QLatin1Char('9')), QLatin1Char('"') + QString(60, QLatin1Char('9')) + QLatin1Char('"')},
        {QString(100000, QLatin1Char('9')), QLatin1Char('"') + QString(60, QLatin1Char('9')) + QStringLiteral("...\" (100000 caracteres)")},
        {QString(59, QLatin1Char('a')) + emoji + QStringLiteral("b"),
         QLatin1Char('"') + QString(59, QLatin1Char('a')) + QStringLiteral("...\" (62 caracteres)")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorNaMensagem(c.valor), c.texto) << c.valor.left(70).toStdString();
}

// --- The Qt presenter's box --------------------------------------------------------------------

TEST(CaixaMensagem, IconTitleTextAndResult)
{
    const struct {
        TipoMensagem tipo;
        QMessageBox::Icon icone;
    } casos[] = {
        {TipoMensagem::Informacao, QMessageBox::Information},
        {TipoMensagem::Advertencia, QMessageBox::Warning},
        {TipoMensagem::Erro, QMessageBox::Critical},
        {TipoMensagem::Pergunta, QMessageBox::Question},
    };
    for (const auto &c : casos) {
        PedidoMensagem p;
        p.titulo = QStringLiteral("Atenção");
        // Carriage returns of the suite's texts become line breaks; markup-like text stays text.
        p.texto = QStringLiteral("O Valor Informado de: <5%>\r\rVerifique.\r\nFim");
        p.tipo = c.tipo;
        p.botoes = OrdemBotoes(mbYesNo);
        p.botaoPadrao = 0;
        std::unique_ptr<QMessageBox> caixa(CriaCaixaMensagem(p));
        EXPECT_EQ(caixa->icon(), c.icone);
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Atenção"));
        EXPECT_EQ(caixa->text(), QStringLiteral("O Valor Informado de: <5%>\n\nVerifique.\nFim"));
        EXPECT_EQ(caixa->textFormat(), Qt::PlainText);
        EXPECT_EQ(ResultadoCaixaMensagem(*caixa), mrCancel);  // closed without a button
        caixa->button(QMessageBox::Yes)->click();
        EXPECT_EQ(ResultadoCaixaMensagem(*caixa), mrYes);
    }
}

// After a signal the program answers its boxes on standard error as Esc answers them on the
// screen: the same answer for every set of buttons, a box that Esc does not close included.
TEST(CaixaMensagem, TheAnswerWithoutAScreenIsTheAnswerOfEsc)
{
    const struct {
        const char *nome;
        unsigned botoes;
    } casos[] = {
        {"OK", mbOK},
        {"Sim/Não", mbYes | mbNo},
        {"Sim/Não/Cancelar", mbYes | mbNo | mbCancel},
        {"OK/Cancelar", mbOK | mbCancel},
        {"Anular/Repetir/Ignorar", mbAbort | mbRetry | mbIgnore},
        {"Repetir/Cancelar", mbRetry | mbCancel},
        {"Sim/OK, que Esc não fecha", mbYes | mbOK},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        PedidoMensagem p;
        p.texto = QStringLiteral("Gravar as alterações?");
        p.tipo = TipoMensagem::Pergunta;
        p.botoes = OrdemBotoes(c.botoes);
        std::unique_ptr<QMessageBox> caixa(CriaCaixaMensagem(p));
        caixa->show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(caixa.get(), &esc);
        EXPECT_EQ(RespostaDeEsc(p), ResultadoCaixaMensagem(*caixa));
    }
}

// --- Help ------------------------------------------------------------------------------------

class Navegador : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abre(const QUrl &url) { abertos << url; }
};

class AjudaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        for (const char *esquema : {"file", "ms-its"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &navegador, "abre");
    }
    void TearDown() override
    {
        for (const char *esquema : {"file", "ms-its"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
        DefineDiretorioExe(QString());
    }
    QTemporaryDir exe;
    Navegador navegador;
};

TEST_F(AjudaTest, WithoutTheHelpFileAWarningAndNothingOpens)
{
    MessengerRoteiro caixas;
    AbreAjuda(QStringLiteral("::/IDH_Topic1990.htm"));
    EXPECT_TRUE(navegador.abertos.isEmpty());
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    const PedidoMensagem &m = caixas.mostradas().front();
    EXPECT_EQ(m.titulo, QStringLiteral("Arquivo de Ajuda"));
    EXPECT_EQ(m.tipo, TipoMensagem::Advertencia);
    EXPECT_EQ(m.texto, QStringLiteral("O Arquivo de Ajuda do KELVRO 8.0 (KELVRO9.chm), \r\nNão foi Encontrado, Faça uma "
                                      "Atualização do Item \"Arquivo de Ajuda do KELVRO 8.0\"."));
    EXPECT_EQ(m.botoes, std::vector<int>{mrOk});
}

TEST_F(AjudaTest, TheHelpFileBesideTheExecutableOpensWhateverItsCase)
{
    const QString arquivo = QDir(exe.path()).filePath(QStringLiteral("KELVRO9.CHM"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    MessengerRoteiro caixas;
    AbreAjuda(QStringLiteral("::/IDH_Topic1980.htm"));
    EXPECT_TRUE(caixas.mostradas().empty());
    ASSERT_EQ(navegador.abertos.size(), 1);
    const QUrl &url = navegador.abertos.front();
    if (url.scheme() == u"ms-its") {
        EXPECT_TRUE(url.toString().endsWith(QStringLiteral("::/IDH_Topic1980.htm")));
    } else {
        EXPECT_EQ(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(arquivo).canonicalFilePath());
    }
}

// --- Version ---------------------------------------------------------------------------------

TEST(VersaoExe, FourNumbersFromTheApplicationVersion)
{
    const QString antes = QCoreApplication::applicationVersion();
    const struct {
        const char *versao;
        const char *esperado;
    } casos[] = {
        {"1.0.0", "1.0.0.0"},
        {"2.3.4.5", "2.3.4.5"},
        {"", "0.0.0.0"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2-beta", "1.2.0.0"},
        {"70000.1", "65535.1.0.0"},
    };
    for (const auto &c : casos) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.versao));
        EXPECT_EQ(VersaoExe(), QString::fromLatin1(c.esperado)) << c.versao;
    }
    QCoreApplication::setApplicationVersion(antes);
}

// --- Files -----------------------------------------------------------------------------------

void Escreve(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(conteudo);
}

TEST(ContaLinhasArquivo, CountsLinesLikeATextFileReader)
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("ARQ.TXT"));
    const struct {
        QByteArray conteudo;
        int linhas;
    } casos[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"a\r\n\r\n", 2},
        {"a\nb\n", 2},
        {"a\rb", 2},
        {"\r\n", 1},
        {"a\r", 1},
        {"\n\n", 2},
        {"a\r\rb\n\rc", 5},
    };
    for (const auto &c : casos) {
        Escreve(caminho, c.conteudo);
        EXPECT_EQ(ContaLinhasArquivo(caminho), c.linhas) << testing::PrintToString(c.conteudo.toStdString());
        // Given as a run writes it, in pieces cut anywhere (a CR LF cut in two is still one end).
        for (qsizetype corte = 0; corte <= c.conteudo.size(); ++corte) {
            ContadorLinhas contador;
            contador.Conta(c.conteudo.constData(), corte);
            contador.Conta(c.conteudo.constData() + corte, c.conteudo.size() - corte);
            EXPECT_EQ(contador.Total(), c.linhas) << testing::PrintToString(c.conteudo.toStdString()) << " cut at " << corte;
        }
    }

    // A long file crosses the reading blocks; a CR LF split between two blocks is one end.
    QByteArray longo;
    while (longo.size() < 65535)
        longo += "x";
    longo += "\r\n";
    for (int i = 0; i < 20000; ++i)
        longo += "\"1\",\"linha\"\r\n";
    Escreve(caminho, longo);
    EXPECT_EQ(ContaLinhasArquivo(caminho), 20001);

    EXPECT_THROW(ContaLinhasArquivo(QDir(pasta.path()).filePath(QStringLiteral("NAOEXISTE.TXT"))), std::runtime_error);
}

TEST(ApagaArquivos, DeletesTheFilesOfTheMaskOnly)
{
    QTemporaryDir pasta;
    const QDir d(pasta.path());
    for (const char *nome : {"LOG_ERROS.XML", "doc_oficio.xml", "LEIA.TXT", "SEMEXTENSAO", ".oculto.xml"})
        Escreve(d.filePath(QString::fromLatin1(nome)), "x");
    ASSERT_TRUE(d.mkdir(QStringLiteral("PASTA.XML")));

    ApagaArquivos(d.filePath(QStringLiteral("*.XML")));
    QStringList restam = d.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(restam, QStringList({QStringLiteral(".oculto.xml"), QStringLiteral("LEIA.TXT"), QStringLiteral("PASTA.XML"),
                                   QStringLiteral("SEMEXTENSAO")}));

    // "*.*" means every file, with an extension or without.
    ApagaArquivos(d.filePath(QStringLiteral("*.*")));
    restam = d.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(restam, QStringList({QStringLiteral(".oculto.xml"), QStringLiteral("PASTA.XML")}));

    // A folder that does not exist: nothing to do, nothing raised.
    EXPECT_NO_THROW(ApagaArquivos(d.filePath(QStringLiteral("NADA/*.XML"))));
}

}  // namespace

// Readable failures: show QStrings as UTF-8 in quotes.
#include "test_Mensagens.moc"
