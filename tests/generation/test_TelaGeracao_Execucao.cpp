// The generation screen on the demo municipality's database: the entity lookup, a whole run
// of a month started from the screen, a refused run, a run that fails, and "Cancelar" pressed
// while the run goes.
#include "test_TelaGeracao.h"

#include "ColunasGrade.h"
#include "KelvroDBGrid.h"
#include "LocalizaEmpresa.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace telageracao;

QStringList textos(const MessengerRoteiro &caixas)
{
    QStringList t;
    for (const PedidoMensagem &m : caixas.mostradas())
        t << m.texto;
    return t;
}

// Every opaque pixel of the state icon is on the grid at `origem` (viewport coordinates).
bool iconeDesenhado(const QImage &grade, const QPoint &origem, int estado)
{
    const QImage &icone = TfrmGeraArquivoTXT::IconeStatus(estado);
    int opacos = 0;
    for (int y = 0; y < icone.height(); ++y)
        for (int x = 0; x < icone.width(); ++x) {
            const QRgb p = icone.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            ++opacos;
            if ((grade.pixel(origem + QPoint(x, y)) & 0xFFFFFF) != (p & 0xFFFFFF))
                return false;
        }
    return opacos > 0;
}

// ---------------------------------------------------------------------------------------------
// Entity lookup
// ---------------------------------------------------------------------------------------------

TEST_F(TelaComBanco, TheEntityLookupFillsTheEntityAndTheThreeDigitMunicipality)
{
    TfrmGeraArquivoTXT f;
    f.show();
    f.EdMunicipio->setText(QStringLiteral("9"));
    f.EdEmpresa->setText(QStringLiteral("7"));
    f.LblNome->setText(QStringLiteral("antes"));

    // Cancelled: nothing but the focus changes.
    EXPECT_TRUE(comDialogo<TFrmPesquisaEmpresa>([&] { f.BtnEntidade->click(); }, [](TFrmPesquisaEmpresa &d) { d.btnVoltar->click(); }));
    EXPECT_EQ(f.EdMunicipio->text(), QStringLiteral("9"));
    EXPECT_EQ(f.EdEmpresa->text(), QStringLiteral("7"));
    EXPECT_EQ(f.LblNome->text(), QStringLiteral("antes"));

    QString nome;
    EXPECT_TRUE(comDialogo<TFrmPesquisaEmpresa>([&] { f.BtnEntidade->click(); }, [&](TFrmPesquisaEmpresa &d) {
        ASSERT_TRUE(d.cdsLocEmpresa.Locate(QStringLiteral("EMPRESA"), 2));
        nome = d.cdsLocEmpresa.FieldByName(QStringLiteral("NOME")).AsString();
        d.btnOk->click();
    }));
    const QString municipio = QStringLiteral("%1").arg(demo::CodigoMunicipioTce(), 3, 10, QLatin1Char('0'));
    EXPECT_EQ(f.EdMunicipio->text(), municipio);
    EXPECT_EQ(f.Motor()._CodMunicipio, municipio);
    EXPECT_EQ(f.EdEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(f.LblNome->text(), QStringLiteral("2 - ") + nome);
    EXPECT_TRUE(caixas.mostradas().empty());
}

// ---------------------------------------------------------------------------------------------
// A whole run
// ---------------------------------------------------------------------------------------------

TEST_F(TelaComBanco, AWholeRunOfTheDemoMonthFromTheScreen)
{
    TfrmGeraArquivoTXT f;
    f.resize(1280, 800);
    f.show();
    escolheDemo(f);
    TDM_GerarArquivos &m = f.Motor();
    // The small month runs in less than a few paces: without a pace, every file lets the
    // events through.
    m.RitmoRepintura = 0;

    // What the screen shows while the run goes, seen whenever the run lets events through.
    std::set<QString> estados;
    std::set<int> partes;
    bool botoesDuranteExecucao = true;
    QTimer amostra;
    amostra.setInterval(0);
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        if (!f.EmExecucao())
            return;
        estados.insert(f.Status->text());
        partes.insert(f.ProgTotal->value());
        if (!f.Status->text().isEmpty())
            botoesDuranteExecucao = botoesDuranteExecucao && !f.btnGeraArq->isEnabled() && f.BitParar->isEnabled() &&
                                    !f.btnEtiqueta->isEnabled() && !f.btnOficio->isEnabled();
    });
    amostra.start();
    f.btnGeraArq->click();
    amostra.stop();

    EXPECT_FALSE(f.EmExecucao());
    EXPECT_GT(estados.size(), 3u);
    EXPECT_GT(partes.size(), 3u);
    EXPECT_TRUE(botoesDuranteExecucao);

    // The demo month has findings: the error page shows the log saved by the run.
    ASSERT_GT(m.ErrosGeral, 0);
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")});
    EXPECT_EQ(f.PgGeral->currentIndex(), 2);
    EXPECT_TRUE(f.PgGeral->isTabVisible(2));
    EXPECT_FALSE(f.PgGeral->isTabVisible(3));
    EXPECT_FALSE(f.btnVisualizar->isHidden());
    EXPECT_TRUE(f.btnVisualizar->isEnabled());
    EXPECT_EQ(f.LabContaErros->text(), m.ErrosGeral > 1 ? QStringLiteral("%1 Erros Encontrados.").arg(m.ErrosGeral)
                                                         : QStringLiteral("1 Erro Encontrado."));
    ClientDataSet salvo;
    salvo.LoadFromFile(m.CaminhoXML(QStringLiteral("LOG_ERROS.XML")));
    EXPECT_EQ(salvo.RecordCount(), m.ErrosGeral);
    EXPECT_EQ(m.CdsLOG.RecordCount(), m.ErrosGeral);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), m.ErrosGeral);
    std::set<QString> tipos;
    for (m.CdsLOG.First(); !m.CdsLOG.Eof(); m.CdsLOG.Next())
        tipos.insert(m.CdsLOG.FieldByName(QStringLiteral("TIPO")).AsString());
    // The file list's columns show their texts, all within the screen's width; the log's show
    // their titles and the files' names whole, the grid scrolling sideways.
    EsperaColunasNaGrade(*f.GridList, "file list");
    for (int c = 0; c < f.DBGrid1->model()->columnCount(); ++c)
        EXPECT_GE(f.DBGrid1->columnWidth(c), f.DBGrid1->horizontalHeader()->sectionSizeHint(c)) << c;
    const int tipo = f.DBGrid1->Modelo().ColunaDoCampo(QStringLiteral("TIPO"));
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
        EXPECT_GE(f.DBGrid1->columnWidth(tipo),
                  f.DBGrid1->fontMetrics().horizontalAdvance(f.DBGrid1->model()->index(r, tipo).data().toString()))
            << r;
    ASSERT_EQ(f.ComboXML->count(), int(tipos.size()) + 1);
    for (int i = 1; i < f.ComboXML->count(); ++i)
        EXPECT_TRUE(tipos.count(f.ComboXML->itemText(i))) << f.ComboXML->itemText(i).toStdString();

    // The file list, with its icons; the print buttons follow what the run produced.
    ClientDataSet &lista = m.CdsLista;
    ASSERT_GT(lista.RecordCount(), 0);
    EXPECT_EQ(f.GridList->model()->rowCount(), lista.RecordCount());
    ASSERT_TRUE(lista.Locate(QStringLiteral("NOME"), QStringLiteral("GE202601.BAS")));
    EXPECT_LE(lista.FieldByName(QStringLiteral("STATUS")).AsInteger(), 1);
    EXPECT_TRUE(f.btnEtiqueta->isEnabled());
    EXPECT_TRUE(f.btnOficio->isEnabled());
    EXPECT_TRUE(f.btnGeraArq->isEnabled());
    EXPECT_TRUE(f.BitParar->isEnabled());
    EXPECT_EQ(f.ProgTotal->value(), f.ProgTotal->maximum());
    EXPECT_TRUE(f.Status->text().isEmpty());
    // The SQL of the run reaches the text box when its page is shown (Ctrl+F10), whole.
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    ASSERT_FALSE(m.PaginaSQL().isEmpty());
    f.PgGeral->setTabVisible(f.PgGeral->indexOf(f.TabSQL), true);
    f.PgGeral->setCurrentWidget(f.TabSQL);
    EXPECT_EQ(f.Memo1->toPlainText(), m.PaginaSQL().join(QLatin1Char('\n')));

    f.PgGeral->setCurrentIndex(0);
    lista.First();
    f.GridList->scrollToTop();
    QCoreApplication::processEvents();
    const QImage grade = f.GridList->viewport()->grab().toImage();
    for (int linha = 0; linha < qMin(3, f.GridList->model()->rowCount()); ++linha) {
        const QRect celula = f.GridList->visualRect(f.GridList->model()->index(linha, 0));
        const int estado = f.GridList->model()->index(linha, 0).data().toInt();
        EXPECT_TRUE(iconeDesenhado(grade, celula.topLeft() + QPoint(1, 1), estado)) << "linha " << linha;
    }
    f.PgGeral->setCurrentIndex(2);
    m.CdsLOG.First();
    f.DBGrid1->scrollToTop();
    QCoreApplication::processEvents();
    const QImage log = f.DBGrid1->viewport()->grab().toImage();
    const QRect primeira = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 0));
    EXPECT_TRUE(iconeDesenhado(log, primeira.topLeft() + QPoint(22, 0), 0));

    // Every line carries the municipality's three digits as field 2.
    const QStringList bas = QDir(saida.filePath(QStringLiteral("PAAAA"))).entryList({QStringLiteral("*.BAS")}, QDir::Files);
    EXPECT_FALSE(bas.isEmpty());
    for (const QString &nome : bas) {
        QFile arquivo(naSaida(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        for (const QByteArray &linha : arquivo.readAll().split('\n'))
            if (!linha.trimmed().isEmpty())
                EXPECT_EQ(linha.split(',').value(1), QByteArray("\"141\"")) << nome.toStdString();
    }
    // The label lists the ticked files in the screen's order.
    EXPECT_EQ(m._QtdProc, 0);
    ASSERT_TRUE(m.cdsEtiqueta.Active());
    ASSERT_EQ(m.cdsEtiqueta.RecordCount(), 1);
    EXPECT_TRUE(m.cdsEtiqueta.FieldByName(QStringLiteral("LISTA")).AsString().startsWith(QStringLiteral("| GEBAS101 | ORBAS103")));
}

// The error page filtered to one file after a run: the next run shows its own log whole.
TEST_F(TelaComBanco, ANewRunShowsItsOwnLogWholeWithTheFiltersBackToAll)
{
    TfrmGeraArquivoTXT f;
    f.resize(1280, 800);
    f.show();
    escolheDemo(f);
    TDM_GerarArquivos &m = f.Motor();
    f.btnGeraArq->click();
    ASSERT_GT(m.ErrosGeral, 0);
    ASSERT_GT(f.ComboXML->count(), 1);
    f.ComboFiltroErro->setCurrentIndex(0);
    f.ComboXML->setCurrentIndex(f.ComboXML->count() - 1);
    const int filtradas = f.DBGrid1->model()->rowCount();
    ASSERT_LT(filtradas, m.ErrosGeral);
    f.Memo3->setPlainText(QStringLiteral("linha da execução anterior"));
    const int entradas = f.ComboXML->count();

    f.btnGeraArq->click();
    ASSERT_GT(m.ErrosGeral, 0);
    EXPECT_EQ(f.ComboXML->currentText(), QStringLiteral("TODOS"));
    EXPECT_EQ(f.ComboXML->count(), entradas);  // the file filter keeps the files it knows
    EXPECT_EQ(f.ComboFiltroErro->currentText(), QStringLiteral("Erros e Advertências"));
    EXPECT_TRUE(f.Memo3->toPlainText().isEmpty());
    EXPECT_FALSE(m.CdsLOG.Filtered() && !m.CdsLOG.Filter().trimmed().isEmpty());
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), m.ErrosGeral);
}

// Runs `acao` whenever `alvo` is drawn during a run.
class AoDesenhar : public QObject {
public:
    AoDesenhar(QWidget *alvo, const TfrmGeraArquivoTXT &f, std::function<void()> acao) : f_(f), acao_(std::move(acao))
    {
        alvo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && f_.EmExecucao())
            acao_();
        return false;
    }

private:
    const TfrmGeraArquivoTXT &f_;
    std::function<void()> acao_;
};

// The demo month chosen on a shown screen, written into `saida`, ready for a run at `ritmo`.
TDM_GerarArquivos &preparaExecucao(TfrmGeraArquivoTXT &f, const QString &saida, int ritmo)
{
    f.resize(1280, 800);
    f.show();
    EXPECT_TRUE(EscolheDemo(f, saida, QStringLiteral("01")));
    QCoreApplication::processEvents();
    f.Motor().RitmoRepintura = ritmo;
    return f.Motor();
}

// A month has some eighty files: the screen follows the run at its own pace, never at each file,
// and so do the passes through the events (each draws what the run changed since the last one;
// "Cancelar" answers within one pace). With a pace longer than the run, the progress bar and
// the file list are drawn where the run starts and where it tells its outcome only, events
// run at the first file and not at each, and both end showing the whole run.
TEST_F(TelaComBanco, TheScreenFollowsTheRunAtItsPaceNotAtEachFile)
{
    TfrmGeraArquivoTXT f;
    TDM_GerarArquivos &m = preparaExecucao(f, saida.path(), 3600 * 1000);
    int pinturasBarra = 0, pinturasLista = 0;
    AoDesenhar barra(f.ProgTotal, f, [&] { ++pinturasBarra; });
    AoDesenhar lista(f.GridList->viewport(), f, [&] { ++pinturasLista; });
    int vezesComEventos = 0;
    QTimer amostra;
    amostra.setInterval(0);
    QObject::connect(&amostra, &QTimer::timeout, [&] { vezesComEventos += f.EmExecucao() ? 1 : 0; });
    amostra.start();
    f.btnGeraArq->click();
    amostra.stop();
    QCoreApplication::processEvents();

    const int arquivos = m.CdsLista.RecordCount();
    ASSERT_GT(arquivos, 20);
    EXPECT_GE(vezesComEventos, 1);
    EXPECT_LT(vezesComEventos, arquivos / 2);
    // Drawn where the run starts and before its outcome message, each at once and again as the
    // progress area's updates come back on; a bar drawn at each file gets well over a hundred.
    EXPECT_LE(pinturasBarra, 4);
    EXPECT_LE(pinturasLista, 4);
    EXPECT_EQ(f.GridList->model()->rowCount(), arquivos);
    EXPECT_EQ(f.ProgTotal->value(), f.ProgTotal->maximum());
}

// Each repaint of the run draws the bars and texts that changed since they were last drawn:
// with no pace (a repaint at every chance) the total bar is drawn at its new value file after
// file and the file's text as it changes, and the last drawing of the run shows the bar whole.
TEST_F(TelaComBanco, EachRepaintOfTheRunDrawsWhatChanged)
{
    TfrmGeraArquivoTXT f;
    TDM_GerarArquivos &m = preparaExecucao(f, saida.path(), 0);
    std::vector<int> valores;
    std::set<QString> textos;
    AoDesenhar barra(f.ProgTotal, f, [&] { valores.push_back(f.ProgTotal->value()); });
    AoDesenhar texto(f.Status, f, [&] { textos.insert(f.Status->text()); });
    f.btnGeraArq->click();

    const int arquivos = m.CdsLista.RecordCount();
    ASSERT_GT(arquivos, 20);
    ASSERT_FALSE(valores.empty());
    EXPECT_GT(std::set<int>(valores.begin(), valores.end()).size(), size_t(arquivos / 2));
    EXPECT_EQ(valores.back(), f.ProgTotal->maximum());
    EXPECT_GT(textos.size(), size_t(arquivos / 2));
}

// ---------------------------------------------------------------------------------------------
// Runs that do not get through
// ---------------------------------------------------------------------------------------------

TEST_F(TelaComBanco, ARefusedRunEndsSilentlyAfterTheEnginesMessage)
{
    TfrmGeraArquivoTXT f;
    f.show();
    escolheDemo(f);
    f.EdMunicipio->clear();
    std::vector<QString> tratadas;
    TAplicacao::DefineTratadorExcecao([&](QObject *, const std::exception &E) { tratadas.push_back(MensagemExcecao(E)); });
    f.btnGeraArq->click();
    TAplicacao::DefineTratadorExcecao(nullptr);
    EXPECT_TRUE(tratadas.empty());
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("É Necessário escolher um Código de Municipio!")});
    EXPECT_FALSE(f.EmExecucao());
    EXPECT_TRUE(f.btnGeraArq->isEnabled());
    EXPECT_EQ(f.Motor()._QtdProc, 0);
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("PAAAA"))));
    // Both bars show an empty determinate range, not Qt's "busy" animation.
    for (const QProgressBar *b : {f.ProgTotal, f.ProgParcial}) {
        EXPECT_GT(b->maximum(), b->minimum()) << b->objectName().toStdString();
        EXPECT_EQ(b->value(), b->minimum()) << b->objectName().toStdString();
    }
}

TEST_F(TelaComBanco, ARunThatFailsGoesToTheApplicationsHandlerAndGivesTheButtonsBack)
{
    // The first file of the run cannot be created: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(naSaida(QStringLiteral("OR202601.BAS"))));
    TfrmGeraArquivoTXT f;
    f.show();
    escolheDemo(f);
    std::vector<QString> tratadas;
    TAplicacao::DefineTratadorExcecao([&](QObject *, const std::exception &E) { tratadas.push_back(MensagemExcecao(E)); });
    f.btnGeraArq->click();
    TAplicacao::DefineTratadorExcecao(nullptr);
    ASSERT_EQ(tratadas.size(), 1u);
    EXPECT_TRUE(tratadas[0].contains(QStringLiteral("OR202601.BAS"))) << tratadas[0].toStdString();
    EXPECT_FALSE(f.EmExecucao());
    EXPECT_TRUE(f.btnGeraArq->isEnabled());
    EXPECT_TRUE(f.BitParar->isEnabled());
}

TEST_F(TelaComBanco, CancelarStopsTheRunWhenTheCurrentFileIsDone)
{
    TfrmGeraArquivoTXT f;
    f.show();
    escolheDemo(f);
    // The user presses "Cancelar" as soon as a file is being written, and tries to close the
    // screen while the run goes.
    QString cancelado;
    bool fechou = true;
    QTimer usuario;
    usuario.setInterval(0);
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        if (!f.EmExecucao() || f.Status->text().isEmpty())
            return;
        usuario.stop();
        cancelado = f.Status->text();
        fechou = f.close();
        f.BitParar->click();
    });
    usuario.start();
    f.btnGeraArq->click();
    usuario.stop();

    ASSERT_FALSE(cancelado.isEmpty());
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Operação Cancelada. Verifique os Erros ocorridos.")});
    EXPECT_EQ(f.PgGeral->currentIndex(), 2);
    EXPECT_TRUE(f.PgGeral->isTabVisible(2));
    EXPECT_FALSE(f.btnVisualizar->isHidden());
    EXPECT_TRUE(f.btnGeraArq->isEnabled());
    EXPECT_FALSE(f.EmExecucao());

    // The file being written when "Cancelar" was pressed was finished; nothing after it was.
    ClientDataSet &lista = f.Motor().CdsLista;
    ASSERT_EQ(lista.RecordCount(), 1) << cancelado.toStdString();
    lista.First();
    const QString nome = lista.FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(nome, QStringLiteral("OR202601.BAS"));  // the run's first file
    EXPECT_TRUE(cancelado.startsWith(QStringLiteral("103 - "))) << cancelado.toStdString();
    QFile escrito(naSaida(nome));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    const QByteArray conteudo = escrito.readAll();
    EXPECT_EQ(conteudo.count("\r\n"), lista.FieldByName(QStringLiteral("LINHAS")).AsInteger());
    EXPECT_TRUE(conteudo.endsWith("\r\n"));
    const QStringList gerados = QDir(saida.filePath(QStringLiteral("PAAAA"))).entryList(QDir::Files);
    EXPECT_EQ(gerados, QStringList{nome});
}

}  // namespace
