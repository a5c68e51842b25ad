// Every screen of the program as an accountant sees it: a real X server of 1366x768 with a
// window manager, the main window maximised on the demo municipality's database. The test
// runs its own executable again under xvfb-run and the wrapper that starts the window manager;
// that run opens every launcher button and every menu entry, the dialogs the screens open and
// every combo's drop-down list; then it puts each register screen into edit mode (its include
// or change button), opens what only edit mode lets the user open (the lookups, the combos,
// calendars and calculators of the fields now enabled) and leaves with "Cancelar". It checks
// what a user would see:
//   - every window and dialog lies inside the screen's work area, its buttons in view;
//   - a modal screen is on top (what the screen shows there is the screen itself), its whole
//     title in the title bar the window manager draws (no "…" in it);
//   - no page needs horizontal scrolling, no edit shows a value cut (its start scrolled away);
//   - a decimal number, in a plain edit or a grid cell, is written with the decimal comma;
//   - each drop-down list opens inside the screen, its rows about one line high with their text;
//   - each grid titles its columns for the user, not with the names of their fields (but where
//     its register titles them so); shows its amounts with two decimals and thousands
//     separators; and cuts no title or value of a column while the grid, or the screen beside
//     its window, leaves room for it.
// It saves a picture of each screen, menu and first list in build/tests/artefatos/telas.
#include "test_Principal.h"

#include "CadastroBase.h"
#include "CapturaTela.h"
#include "CadastroRPPS.h"
#include "ControlesDB.h"
#include "DataSetModel.h"
#include "DataSetValue.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "EEdBtn.h"
#include "EXPStyle.h"
#include "KelvroDBGrid.h"
#include "LocalizaEmpresa.h"
#include "Messenger.h"
#include "ModulosIniciais.h"
#include "Cores.h"
#include "funcoes.h"
#include "PrincipalPRALM.h"
#include "RegrasNumero.h"
#include "TelasPrograma.h"
#include "UFundo.h"
#include "UGerarArquivoTXT.h"
#include "UListaManual.h"
#include "UOpenDiretorio.h"
#include "UPesquisar.h"
#include "RotuloElidido.h"
#include "uAppException.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

namespace {

// Set (to the folder of the pictures) only in the run under xvfb-run.
const char *const kPastaCaptura = "PRALM_CAPTURA_TELAS";

// Beyond the "..." buttons and the edits' own buttons: what a screen opens from another button
// or from F2 on a control, by the screen's class and the control's name.
struct Abertura {
    const char *tela;
    const char *controle;
    bool f2;               // the key F2 on the control; otherwise a click on it
    const char *resposta;  // the button that answers a question asked before the dialog
};
const Abertura kAberturas[] = {
    {"TFrmRelacionaExtra", "Grade", true, nullptr},      // the list of the court's codes
    {"TFRMCCorrente", "DBGrid1", true, nullptr},         // the budget units' lookup
    {"TFrmPesquisaTCE", "BtnImportar", false, "Sim"},    // the import of codes from a file
    {"TfrmGestores", "BtnImportar", false, nullptr},     // the managers' file dialog
};

// The buttons that put a register screen into edit mode and take it out of it ("Cancelar";
// the pension-fund registers rename their "Fechar" so while editing).
struct BotoesEdicao {
    QAbstractButton *incluir;
    QAbstractButton *alterar;
    QAbstractButton *cancelar;

    bool editando() const
    {
        return cancelar->isVisible() && cancelar->isEnabled() && cancelar->text().remove(u'&') == u"Cancelar";
    }
    // Include where the screen lets the user include, else change the record shown.
    QAbstractButton *entrada() const
    {
        for (QAbstractButton *b : {incluir, alterar})
            if (b && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }
};

std::optional<BotoesEdicao> botoesEdicao(QWidget &tela)
{
    if (auto *c = qobject_cast<TfrmCadastro *>(&tela))
        return BotoesEdicao{c->BitInserir, c->BitAlterar, c->BitCancelar};
    if (auto *r = qobject_cast<TFrmRPPSCadastro *>(&tela))
        return BotoesEdicao{r->BtnIncluir, r->BtnAlterar, r->BtnFechar};
    return std::nullopt;
}

bool capturando()
{
    return qEnvironmentVariableIsSet(kPastaCaptura);
}

void esperaEventos(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool exposta(const QWidget &w)
{
    return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed();
}

QString texto(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The part of a widget that its ancestors up to `janela` leave in view, in `janela`'s coordinates.
QRect parteVisivel(const QWidget &w, const QWidget &janela)
{
    QRect r(w.mapTo(&janela, QPoint(0, 0)), w.size());
    for (const QWidget *p = w.parentWidget(); p && p != &janela; p = p->parentWidget())
        r &= QRect(p->mapTo(&janela, QPoint(0, 0)), p->size());
    return r & janela.rect();
}

template <class T>
bool dentroDe(const QWidget *w, const QWidget *ate)
{
    for (const QWidget *p = w->parentWidget(); p && p != ate; p = p->parentWidget())
        if (qobject_cast<const T *>(p))
            return true;
    return false;
}

// The grids whose registers title these columns with the names of their fields, as the
// accountants know them from the suite: by the window's class, the fields (none: every column).
struct TitulosDeCampo {
    const char *janela;
    std::vector<const char *> campos;
};
const TitulosDeCampo kTitulosDeCampo[] = {
    {"TFrmRPPSParcelamento", {}},
    {"TFrmRPPSAlocacaoRecursos", {}},
    {"TFrmFolha", {"CATEC", "TIPO", "TIPO_FOLHA"}},
    {"TFrmPesCATEC", {"CATEC", "NOME"}},
    {"TFRMCCorrente", {"BANCO", "AGENCIA", "CONTA", "DTLAN", "SALDOINICIAL", "BALCO", "DESCRICAO"}},
    {"TFrmPesquisaLiquidacao", {"NOME", "INSMF"}},
    {"TFrmPesquisaUnidade", {"NOME", "CODLO"}},
    {"TfrmComparaFolha", {"CATEC", "TIPO", "DATA", "ANO", "MES", "VALOR"}},
};

bool tituloDeCampo(const QWidget &janela, const QString &campo)
{
    for (const TitulosDeCampo &t : kTitulosDeCampo) {
        if (!janela.inherits(t.janela))
            continue;
        return t.campos.empty() || std::any_of(t.campos.begin(), t.campos.end(), [&](const char *c) { return campo == QLatin1String(c); });
    }
    return false;
}

// A column titled with its field's name, where that name is no word the user reads as it
// stands ("NOME", "CEP", "BANCO" are; "DTLAN", "TIPO_FOLHA", "PERC_TES_NAC" are not) and its
// register does not title it so. The generic lookup is left out: its columns are the ones its
// SELECT names.
bool tituloCru(const QWidget &janela, const QString &titulo, const QString &campo)
{
    static const QStringList palavras{QStringLiteral("NOME"),  QStringLiteral("CEP"),    QStringLiteral("CIDADE"),
                                      QStringLiteral("BANCO"), QStringLiteral("CONTA"),  QStringLiteral("TIPO"),
                                      QStringLiteral("STATUS"), QStringLiteral("ID"),    QStringLiteral("ERRO")};
    return titulo == campo && !palavras.contains(campo) && !tituloDeCampo(janela, campo)
           && !qobject_cast<const TFrmPesquisar *>(&janela);
}

// A decimal number as the user reads it: the comma before the decimals, points only between
// groups of thousands ("2,5", "-1.234,56", "35"); never "2.5" nor "1234.5".
bool numeroBrasileiro(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^-?(\d+|\d{1,3}(\.\d{3})+)(,\d+)?$)"));
    return forma.match(texto.trimmed()).hasMatch();
}

// A field of a decimal column (not a whole number).
bool campoDecimal(const DataSetField *f)
{
    return f && dataset::isNumericType(f->DataType()) && !dataset::isIntegerType(f->DataType());
}

// Pixels on a list row that stand out from the row's own background (its right end).
int pixelsDeTexto(const QImage &imagem, const QRect &linha)
{
    const QRect r = linha & imagem.rect();
    if (r.isEmpty())
        return 0;
    const int fundo = qGray(imagem.pixel(r.right() - 1, r.center().y()));
    int contados = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < r.right() - 2; ++x)
            contados += std::abs(qGray(imagem.pixel(x, y)) - fundo) > 90;
    return contados;
}

class Inspetor {
public:
    explicit Inspetor(const QDir &pasta) : pasta_(pasta)
    {
        // A box that comes up where no step waits for one (a field's exit check, a question
        // on cancelling) is seen and closed like the others, rather than waiting for a click.
        guarda_.setInterval(400);
        QObject::connect(&guarda_, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || qobject_cast<TFrmFundo *>(m) || !exposta(*m) || emInspecao_.count(m)
                || m->objectName() == capturatela::kJanelaDeReferencia) {
                suspeita_ = nullptr;
                return;
            }
            if (suspeita_ != m) {  // it has to stay up a while: the step that opened it may still take it
                suspeita_ = m;
                return;
            }
            suspeita_ = nullptr;
            const auto *caixa = qobject_cast<QMessageBox *>(m);
            std::printf("[ caixa    ] %s: %s\n", qPrintable(m->windowTitle()), caixa ? qPrintable(caixa->text()) : "");
            QPointer<QWidget> janela = m;
            emInspecao_.insert(m);
            inspeciona(*m, QStringLiteral("Caixa ") + m->windowTitle(), m->windowTitle());
            emInspecao_.erase(m);
            fecha(janela);
        });
        guarda_.start();
    }

    // One check that failed, named by its screen.
    void falha(const QString &tela, const QString &verificacao, const QString &detalhe)
    {
        const QString chave = tela + QStringLiteral(": ") + verificacao;
        ADD_FAILURE() << chave.toStdString() << ": " << detalhe.toStdString();
    }

    void fotografa(const QString &nome)
    {
        QString arquivo = QStringLiteral("%1_%2.png").arg(++numero_, 3, 10, QLatin1Char('0')).arg(nome);
        arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
        const QPixmap tela = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(tela.save(pasta_.filePath(arquivo))) << arquivo.toStdString();
    }

    // Everything a user sees of a window: its place, its buttons, its pages, edits and lists.
    // `nome` names the pictures (what opened the window), `tela` the screen in the findings.
    void inspeciona(QWidget &janela, const QString &nome, const QString &tela)
    {
        // A window the program places is measured once it stands there (a dialog that widens
        // for its list is still on its way for a while on a loaded machine).
        if (janela.findChild<QObject *>(QStringLiteral("CentraAoMostrar"), Qt::FindDirectChildrenOnly))
            capturatela::molduraFinal(janela);
        esperaEventos(250);
        fotografa(nome);
        const QRect area = janela.screen()->availableGeometry();
        const QRect moldura = capturatela::moldura(janela);
        if (!area.contains(moldura))
            falha(tela, QStringLiteral("fora da tela"), texto(moldura) + QStringLiteral(" em ") + texto(area));
        if (janela.isModal() || QApplication::activeModalWidget() == &janela) {
            verificaPorCima(janela, tela);
            // Its whole title in its frame's title bar, where the window manager gives it one
            // (once for a window of a class and title: the launcher and the menu open the same).
            if (janela.isWindow() && !(janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                && !janela.windowTitle().isEmpty()
                && titulosVistos_.insert(QString::fromLatin1(janela.metaObject()->className()) + u'|' + janela.windowTitle()).second)
                if (const std::optional<QString> cortado = capturatela::tituloCortado(janela))
                    falha(tela, QStringLiteral("título cortado"), *cortado);
        }
        verificaPagina(janela, nome, tela, QString());
        // A folder picker opens at a folder, not at the machine's root.
        if (auto *seletor = qobject_cast<TfrmOpenDiretorio *>(&janela); seletor && QDir::cleanPath(seletor->Caminho()) == u"/")
            falha(tela, QStringLiteral("pasta inicial"), seletor->Caminho());
        // Every page of every page control, as the user may turn to it.
        for (QTabWidget *abas : janela.findChildren<QTabWidget *>()) {
            if (!abas->isVisibleTo(&janela))
                continue;
            const int atual = abas->currentIndex();
            for (int i = 0; i < abas->count(); ++i) {
                if (i == atual || !abas->isTabVisible(i) || !abas->isTabEnabled(i))
                    continue;
                abas->setCurrentIndex(i);
                esperaEventos(150);
                fotografa(nome + QStringLiteral("_") + abas->tabText(i));
                verificaPagina(janela, nome, tela, QStringLiteral("[") + abas->tabText(i).trimmed() + QStringLiteral("] "));
            }
            abas->setCurrentIndex(atual);
        }
    }

    // Opens a modal window with `abre` and inspects it, runs `dentro` on it (which may open
    // further windows over it), then closes it. False when no modal window came up. With
    // `resposta`, a question asked first is seen and answered with that button, and the
    // window that follows is the one looked into.
    bool abreModal(const QString &nome, const std::function<void()> &abre,
                   const std::function<void(QWidget &)> &dentro = {}, const QString &resposta = {})
    {
        QPointer<QWidget> antes = QApplication::activeModalWidget();
        bool visto = false;
        QTimer vigia;
        vigia.setInterval(50);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || m == antes || qobject_cast<TFrmFundo *>(m) || !exposta(*m))
                return;
            if (auto *pergunta = qobject_cast<QMessageBox *>(m); pergunta && !resposta.isEmpty()) {
                for (QAbstractButton *b : pergunta->buttons()) {
                    if (b->text().remove(u'&') != resposta)
                        continue;
                    emInspecao_.insert(m);
                    inspeciona(*m, nome + QStringLiteral(" pergunta"), m->windowTitle());
                    emInspecao_.erase(m);
                    antes = m;
                    b->click();
                    return;
                }
            }
            vigia.stop();
            visto = true;
            QPointer<QWidget> janela = m;
            emInspecao_.insert(m);
            inspeciona(*m, nome, m->windowTitle().isEmpty() ? nome : m->windowTitle());
            if (dentro && janela)
                dentro(*janela);
            emInspecao_.erase(m);
            fecha(janela);
        });
        vigia.start();
        abre();
        vigia.stop();
        esperaEventos(100);
        return visto;
    }

    static void fecha(QPointer<QWidget> janela)
    {
        if (!janela || !janela->isVisible())
            return;  // closed by the step itself (a choice made in it)
        if (auto *d = qobject_cast<QDialog *>(janela.data())) {
            d->reject();
            esperaEventos(100);
            if (janela && janela->isVisible())
                d->done(QDialog::Rejected);
        } else {
            janela->close();
        }
        esperaEventos(100);
    }

private:
    // A modal window is the one the user sees where it stands: the screen there shows it.
    void verificaPorCima(QWidget &janela, const QString &nome)
    {
        // What the window shows now is on the screen before the screen is read.
        capturatela::esperaExposta(janela);
        janela.repaint();
        const QImage propria = janela.grab().toImage();
        const QRect global(janela.mapToGlobal(QPoint(0, 0)), janela.size());
        const QImage tela = QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), global.width(), global.height()).toImage();
        if (tela.size() != propria.size())
            return;
        int iguais = 0, pontos = 0;
        for (int y = 2; y < propria.height(); y += 7)
            for (int x = 2; x < propria.width(); x += 7) {
                ++pontos;
                iguais += (propria.pixel(x, y) & 0xFFFFFF) == (tela.pixel(x, y) & 0xFFFFFF);
            }
        if (pontos > 0 && iguais * 10 < pontos * 7)
            falha(nome, QStringLiteral("coberta"), QStringLiteral("%1 de %2 pontos da janela na tela").arg(iguais).arg(pontos));
    }

    void verificaPagina(QWidget &janela, const QString &nome, const QString &tela, const QString &pagina)
    {
        const QRect area = janela.screen()->availableGeometry();
        for (QAbstractButton *b : janela.findChildren<QAbstractButton *>()) {
            if (!(qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) || !b->isVisibleTo(&janela)
                || dentroDe<QAbstractScrollArea>(b, &janela) || dentroDe<QTabBar>(b, &janela) || dentroDe<QLineEdit>(b, &janela)
                || qobject_cast<QTabBar *>(b->parentWidget()))
                continue;
            const QRect visivel = parteVisivel(*b, janela);
            const QRect global = visivel.translated(janela.mapToGlobal(QPoint(0, 0)));
            if (visivel.size() != b->size() || !area.contains(global))
                falha(tela, QStringLiteral("botão fora de vista"),
                      pagina + (b->text().isEmpty() ? b->objectName() : b->text()) + QStringLiteral(" ") + texto(global));
        }
        for (QScrollArea *rolagem : janela.findChildren<QScrollArea *>()) {
            if (rolagem->isVisibleTo(&janela) && rolagem->horizontalScrollBar()->isVisible())
                falha(tela, QStringLiteral("rolagem horizontal"), pagina + rolagem->objectName());
        }
        for (QLineEdit *e : janela.findChildren<QLineEdit *>()) {
            if (!e->isVisibleTo(&janela) || e->displayText().isEmpty())
                continue;
            const int moldura = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            const QMargins m = e->textMargins();
            const int livre = e->contentsRect().width() - 2 * moldura - m.left() - m.right() - 4;
            const int largura = e->fontMetrics().horizontalAdvance(e->displayText());
            if (largura > livre)
                falha(tela, QStringLiteral("edição cortada"),
                      pagina + e->objectName() + QStringLiteral(" \"") + e->displayText() + QStringLiteral("\" ") +
                          QStringLiteral("%1 px em %2").arg(largura).arg(livre));
        }
        // A plain edit over a decimal column writes its number as the rest of the system does.
        for (TDBEdit *e : janela.findChildren<TDBEdit *>()) {
            if (e->isVisibleTo(&janela) && !e->displayText().isEmpty() && campoDecimal(e->Field()) && !numeroBrasileiro(e->displayText()))
                falha(tela, QStringLiteral("número sem vírgula decimal"), pagina + e->objectName() + QStringLiteral(" \"") + e->displayText() + u'"');
        }
        // The calendar and the calculator the date and number edits open beside themselves.
        for (TEvDBDateEdit *d : janela.findChildren<TEvDBDateEdit *>()) {
            if (d->isVisibleTo(&janela) && d->ShowButton() && d->EnabledBtn())
                verificaSuspensa(janela, tela, d->objectName(), [d] { d->ShowCalendar(); }, [] { return TFrmDBDateEdCal::Existente(); });
        }
        for (TEvDBNumEdit *n : janela.findChildren<TEvDBNumEdit *>()) {
            if (n->isVisibleTo(&janela) && n->ShowButton() && n->EnabledBtn())
                verificaSuspensa(janela, tela, n->objectName(), [n] { n->ShowCalculator(); }, [] { return TFrmDBNumEdCalc::Existente(); });
        }
        // A name in a box of its own shown whole (the entity beside its codes).
        for (TRotuloElidido *r : janela.findChildren<TRotuloElidido *>()) {
            if (r->isVisibleTo(&janela) && r->TextoVisivel() != r->text())
                falha(tela, QStringLiteral("nome cortado"), pagina + r->objectName() + QStringLiteral(" \"") + r->TextoVisivel() + u'"');
        }
        for (QTableView *grade : janela.findChildren<QTableView *>()) {
            if (grade->isVisibleTo(&janela))
                verificaGrade(*grade, janela, tela, pagina);
        }
        bool primeira = true;
        for (QComboBox *c : janela.findChildren<QComboBox *>()) {
            if (!c->isVisibleTo(&janela) || c->count() == 0)
                continue;
            verificaLista(*c, nome, tela, primeira);
            primeira = false;
        }
    }

    // A grid as its user reads it: its columns titled for the user, its amounts with two
    // decimals and thousands separators, and every title and value whole where the grid, or
    // the screen beside a window that does not fill it, has room for it.
    void verificaGrade(QTableView &grade, QWidget &janela, const QString &tela, const QString &pagina)
    {
        const auto *modelo = qobject_cast<const DataSetModel *>(grade.model());
        if (!modelo)
            return;
        const QString nome = pagina + grade.objectName() + u' ';
        ClientDataSet *ds = modelo->DataSet();
        int usada = 0;
        for (int c = 0; c < modelo->columnCount(); ++c)
            usada += grade.isColumnHidden(c) ? 0 : grade.columnWidth(c);
        int sobra = qMax(0, grade.viewport()->width() - usada);
        // The screen beside a window that does not fill it, less a margin kept for its frame: the
        // frame as the X server has it, which the toolkit's own may lag behind on a loaded machine.
        const int larguraJanela = janela.isWindow() ? capturatela::moldura(janela).width() : janela.frameGeometry().width();
        if (!(janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            sobra += qMax(0, janela.screen()->availableGeometry().width() - larguraJanela - 40);
        // What the room was made of, when a value or title is cut.
        const QString medidas = QStringLiteral(" (grade %1 px, colunas %2 px, janela %3 px)")
                                    .arg(grade.viewport()->width()).arg(usada).arg(larguraJanela);
        // Text drawn in a cell: its margins and the grid line (as the columns are sized).
        const int margem = 2 * (grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1) + 2;
        const int linhas = qMin(modelo->rowCount(), 2000);
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (grade.isColumnHidden(c))
                continue;
            const QString campo = modelo->CampoDaColuna(c);
            const QString titulo = modelo->headerData(c, Qt::Horizontal).toString().trimmed();
            if (tituloCru(janela, titulo, campo))
                falha(tela, QStringLiteral("título com o nome do campo"), nome + campo);
            const int largura = grade.columnWidth(c);
            if (sobra > 0 && grade.horizontalHeader()->sectionSizeHint(c) > largura)
                falha(tela, QStringLiteral("título cortado"),
                      nome + QStringLiteral("\"%1\" em %2 px, %3 px livres").arg(titulo).arg(largura).arg(sobra) + medidas);
            DataSetField *f = ds && ds->Active() ? ds->FindField(campo) : nullptr;
            // Amounts: the decimal columns; the percentages of an allocation are no amounts.
            const bool decimal = campoDecimal(f);
            const bool valor = decimal && !campo.startsWith(QStringLiteral("PERC_"), Qt::CaseInsensitive);
            bool cortouValor = false, valorErrado = false, semVirgula = false;
            for (int r = 0; r < linhas; ++r) {
                const QString texto = modelo->index(r, c).data().toString();
                if (texto.isEmpty())
                    continue;
                if (decimal && !valor && !semVirgula && !numeroBrasileiro(texto)) {
                    semVirgula = true;
                    falha(tela, QStringLiteral("número sem vírgula decimal"), nome + QStringLiteral("%1: \"%2\"").arg(campo, texto));
                }
                if (valor && !valorErrado) {
                    const QVariant v = ds->ValueAt(r, f->Index());
                    const QString esperado = dataset::isNull(v) ? QString() : RegrasNumero::FormataNumero(v.toDouble(), 2);
                    if (texto != esperado) {
                        valorErrado = true;
                        falha(tela, QStringLiteral("valor sem duas casas"),
                              nome + QStringLiteral("%1: \"%2\" (%3)").arg(campo, texto, esperado));
                    }
                }
                if (!cortouValor && sobra > 0 && grade.fontMetrics().horizontalAdvance(texto) + margem > largura) {
                    cortouValor = true;
                    falha(tela, QStringLiteral("valor cortado"),
                          nome + QStringLiteral("%1: \"%2\" em %3 px, %4 px livres").arg(campo, texto).arg(largura).arg(sobra) + medidas);
                }
            }
        }
    }

    // A window an edit opens beside itself: inside the screen and on top where it stands.
    void verificaSuspensa(QWidget &janela, const QString &tela, const QString &edit, const std::function<void()> &abre,
                          const std::function<QWidget *()> &janelaAberta)
    {
        abre();
        esperaEventos(150);
        QWidget *suspensa = janelaAberta();
        if (!suspensa || !suspensa->isVisible())
            return;  // the edit's dataset does not open it in this mode
        const QRect moldura = capturatela::moldura(*suspensa);
        if (!janela.screen()->availableGeometry().contains(moldura))
            falha(tela, QStringLiteral("janela do edit fora da tela"), edit + QStringLiteral(" ") + texto(moldura));
        verificaPorCima(*suspensa, tela + QStringLiteral(" ") + edit);
        if (suspensasFotografadas_.insert(QString::fromLatin1(suspensa->metaObject()->className())).second)
            fotografa(tela + QStringLiteral("_") + edit);
        suspensa->hide();
        esperaEventos(50);
    }

    void verificaLista(QComboBox &c, const QString &nome, const QString &tela, bool fotografar)
    {
        const QString lista = nome + QStringLiteral(" lista ") + c.objectName();
        c.showPopup();
        esperaEventos(200);
        QAbstractItemView *v = c.view();
        if (!v->isVisible()) {
            falha(tela, QStringLiteral("lista não abre"), c.objectName());
            return;
        }
        const QRect area = c.screen()->availableGeometry();
        if (!area.contains(v->window()->frameGeometry()))
            falha(tela, QStringLiteral("lista fora da tela"), c.objectName() + QStringLiteral(" ") + texto(v->window()->frameGeometry()));
        const int linha = c.fontMetrics().height();
        const QImage imagem = v->viewport()->grab().toImage();
        for (int i = 0; i < c.count(); ++i) {
            const QModelIndex indice = c.model()->index(i, c.modelColumn(), c.rootModelIndex());
            const QRect r = v->visualRect(indice);
            if (r.height() < linha * 4 / 5 || r.height() > 2 * linha) {
                falha(tela, QStringLiteral("linhas da lista"),
                      QStringLiteral("%1: item %2 com %3 px (linha de %4 px)").arg(c.objectName()).arg(i).arg(r.height()).arg(linha));
                break;
            }
            if (!r.intersects(v->viewport()->rect()) || c.itemText(i).trimmed().isEmpty())
                continue;
            if (pixelsDeTexto(imagem, r) < 8) {
                falha(tela, QStringLiteral("texto da lista"), c.objectName() + QStringLiteral(": \"") + c.itemText(i) + u'"');
                break;
            }
        }
        if (fotografar)
            fotografa(lista);
        c.hidePopup();
        esperaEventos(50);
    }

    QDir pasta_;
    int numero_ = 0;
    std::set<QString> suspensasFotografadas_;
    std::set<QString> titulosVistos_;  // class and title of the windows whose title was looked at
    std::set<const QWidget *> emInspecao_;  // the modal windows a step is looking at
    QTimer guarda_;
    QPointer<QWidget> suspeita_;
};

// The capture itself: only inside the run under xvfb-run.
class TelasComJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!capturando())
            GTEST_SKIP() << "runs inside ScreensUnderAWindowManager, under xvfb-run";
    }
};

TEST_F(TelasComJanelas, EveryScreenDialogMenuAndListAsTheUserSeesIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    AmbientePrincipal ambiente(true);
    MessengerRoteiro caixas;  // messages of the start-up answered by their default button
    InstalaEstiloXP();
    // Qt's own dialogs (files, folders, printing) in Portuguese, as the program's application
    // loads them: without them the pictures would show English dialogs no user sees.
    ASSERT_TRUE(CarregaTraducoesQt(qApp));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("PRALM [2012]"));  // as the program names itself
    Inspetor inspetor(QDir(qEnvironmentVariable(kPastaCaptura)));

    TFrmPrincipalPRALM janela;
    janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    DefineTelas(janela);
    TModulosIniciais modulos;
    DefineModulosIniciais(modulos);
    modulos.Cria();
    janela.showMaximized();
    QDeadlineTimer prazo(10000);
    while (!exposta(janela) && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    esperaEventos(500);
    // The window manager frames the window: the frame is larger than the window itself.
    EXPECT_NE(capturatela::moldura(janela).size(), janela.size()) << "no window manager?";
    inspetor.inspeciona(janela, QStringLiteral("Principal"), janela.windowTitle());
    // From here on the screens' messages are the program's message boxes, seen and closed like
    // every other dialog.
    InstalaApresentadorMensagensQt();

    // Each menu of the menu bar as it drops.
    for (QAction *acao : janela.MainMenu1->actions()) {
        QMenu *menu = acao->menu();
        if (!menu)
            continue;
        janela.MainMenu1->setActiveAction(acao);
        esperaEventos(250);
        if (!janela.screen()->availableGeometry().contains(menu->frameGeometry()))
            inspetor.falha(QStringLiteral("Menu ") + menu->title(), QStringLiteral("fora da tela"), texto(menu->frameGeometry()));
        inspetor.fotografa(QStringLiteral("Menu_") + menu->title());
        menu->hide();
        esperaEventos(100);
    }

    // A screen opened from the menu bar as the user opens it: the menu drops, the entry is
    // chosen and Enter pressed. The dimmed picture of the screen under it shows, where the menu
    // stood, the main window, not the menu: the first entry that opens over the backdrop.
    auto escurecida = [](const QImage &imagem) {
        QImage r = imagem.convertToFormat(QImage::Format_RGB32);
        QPainter p(&r);
        p.setOpacity(200.0 / 255.0);
        p.fillRect(r.rect(), CorDeTColor(0x535353));
        return r;
    };
    auto parecidos = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    bool fundoVisto = false;
    for (QAction *acao : janela.MainMenu1->actions()) {
        QMenu *menu = acao->menu();
        for (QAction *entrada : menu ? menu->actions() : QList<QAction *>{}) {
            if (fundoVisto || entrada->menu() || entrada->isSeparator() || !entrada->isEnabled() || !entrada->isVisible())
                continue;
            janela.MainMenu1->setActiveAction(acao);
            QDeadlineTimer prazoMenu(30000);
            while (!exposta(*menu) && !prazoMenu.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            menu->setActiveAction(entrada);
            menu->repaint();  // on the screen as the user sees it, the entry chosen
            const QRect ondeEstava = menu->geometry();
            const QImage doMenu = escurecida(menu->grab().toImage());
            inspetor.abreModal(QStringLiteral("Menu ") + entrada->text() + QStringLiteral(" sobre o fundo"), [&] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &enter);
            }, [&](QWidget &) {
                if (!FrmFundo || FrmFundo->Imagem().isNull())
                    return;
                fundoVisto = true;
                const QImage fundo = FrmFundo->Imagem().toImage().copy(ondeEstava);
                const QImage daJanela =
                    escurecida(janela.grab(QRect(janela.mapFromGlobal(ondeEstava.topLeft()), ondeEstava.size())).toImage());
                // Only the points where the menu and the window differ tell them apart.
                int pontos = 0, comoMenu = 0, comoJanela = 0;
                for (int y = 1; y < doMenu.height() && y < fundo.height(); y += 2)
                    for (int x = 1; x < doMenu.width() && x < fundo.width(); x += 2) {
                        if (parecidos(doMenu.pixel(x, y), daJanela.pixel(x, y)))
                            continue;
                        ++pontos;
                        comoMenu += parecidos(fundo.pixel(x, y), doMenu.pixel(x, y));
                        comoJanela += parecidos(fundo.pixel(x, y), daJanela.pixel(x, y));
                    }
                if (pontos == 0 || comoJanela * 10 < pontos * 9)
                    inspetor.falha(QStringLiteral("Menu ") + entrada->text(), QStringLiteral("menu no fundo"),
                                   QStringLiteral("%1 de %2 pontos como o menu, %3 como a janela").arg(comoMenu).arg(pontos).arg(comoJanela));
                FrmFundo->Imagem().save(QDir(qEnvironmentVariable(kPastaCaptura)).filePath(QStringLiteral("fundo_do_menu.png")));
            });
            janela.AreaMdi->closeAllSubWindows();  // an entry that opens a screen in the main window
            esperaEventos(100);
        }
    }
    EXPECT_TRUE(fundoVisto) << "no menu entry opens a screen over the backdrop";

    // What a screen opens, where its mode lets the user open it: the lookups of its "..."
    // buttons, the dialogs of its edits' buttons and those of the table above; each dialog is
    // looked into the same way.
    std::function<void(QWidget &)> dialogosDaTela = [&](QWidget &tela) {
        const QString titulo = tela.windowTitle() + u' ';
        for (QAbstractButton *b : tela.findChildren<QAbstractButton *>()) {
            if (b->text() == u"..." && b->isVisibleTo(&tela) && b->isEnabled())
                inspetor.abreModal(titulo + b->objectName(), [b] { b->click(); }, dialogosDaTela);
        }
        for (TEvEditBtn *e : tela.findChildren<TEvEditBtn *>()) {
            if (e->isVisibleTo(&tela) && e->isEnabled() && e->EnabledBtn())
                inspetor.abreModal(titulo + e->objectName(), [e] { e->Botao()->click(); }, dialogosDaTela);
        }
        for (const Abertura &a : kAberturas) {
            QWidget *controle = tela.findChild<QWidget *>(QLatin1String(a.controle));
            if (!tela.inherits(a.tela) || !controle || !controle->isVisibleTo(&tela) || !controle->isEnabled())
                continue;
            const bool aberto = inspetor.abreModal(titulo + a.controle, [&] {
                if (auto *b = qobject_cast<QAbstractButton *>(controle); b && !a.f2) {
                    b->click();
                    return;
                }
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QApplication::sendEvent(controle, &tecla);
            }, dialogosDaTela, QString::fromUtf8(a.resposta));
            EXPECT_TRUE(aberto) << a.tela << " " << a.controle << " opened no dialog";
        }
    };
    // A register screen in edit mode, once for each screen (the launcher and the menu open the
    // same ones): what its fields open now, then "Cancelar", which always leaves edit mode.
    std::set<QString> editadas;
    auto emEdicao = [&](QWidget &tela) {
        const std::optional<BotoesEdicao> botoes = botoesEdicao(tela);
        if (!botoes || !editadas.insert(QString::fromLatin1(tela.metaObject()->className())).second)
            return;
        QAbstractButton *entrada = botoes->entrada();
        if (!entrada) {
            inspetor.falha(tela.windowTitle(), QStringLiteral("modo de edição"), QStringLiteral("nem incluir nem alterar"));
            return;
        }
        const QString nome = tela.windowTitle() + QStringLiteral(" em edição");
        inspetor.abreModal(nome + u' ' + entrada->text(), [entrada] { entrada->click(); });  // a box the button may show
        if (!botoes->editando()) {
            inspetor.falha(tela.windowTitle(), QStringLiteral("modo de edição"), entrada->text() + QStringLiteral(" não entra"));
            return;
        }
        inspetor.inspeciona(tela, nome, tela.windowTitle() + QStringLiteral(" (edição)"));
        dialogosDaTela(tela);
        QAbstractButton *cancelar = botoes->cancelar;
        inspetor.abreModal(nome + QStringLiteral(" Cancelar"), [cancelar] { cancelar->click(); });
        if (botoes->editando())
            inspetor.falha(tela.windowTitle(), QStringLiteral("Cancelar"), QStringLiteral("a tela continua em edição"));
    };
    auto dentroDoCadastro = [&](QWidget &tela) {
        dialogosDaTela(tela);
        emEdicao(tela);
    };
    // What opens inside a screen, by the screen.
    auto dentroDaGeracao = [&](TfrmGeraArquivoTXT &g) {
        // The folder picker opens at the folder the field holds, over the dimmed backdrop.
        QTemporaryDir saida;
        g.EdCaminho->setText(saida.path());
        EXPECT_TRUE(inspetor.abreModal(QStringLiteral("Gera - Selecione o Diretório"), [&] { g.BtnAbrir->click(); }, [&](QWidget &d) {
            EXPECT_NE(FrmFundo, nullptr) << "the folder picker is shown over the dimmed backdrop";
            if (auto *seletor = qobject_cast<TfrmOpenDiretorio *>(&d))
                EXPECT_EQ(QDir::cleanPath(seletor->Caminho()), QDir::cleanPath(saida.path()));
        }));
        // An entity chosen: its code and name come back to the screen, the name whole.
        EXPECT_TRUE(inspetor.abreModal(QStringLiteral("Gera - Pesquisa de Empresas"), [&] { g.BtnEntidade->click(); }, [](QWidget &d) {
            if (auto *empresas = qobject_cast<TFrmPesquisaEmpresa *>(&d))
                empresas->btnOk->click();
        }));
        EXPECT_FALSE(g.LblNome->text().isEmpty());
        // A run of the demo month: the file list and the log with its findings, as the user
        // then reads them (the box that tells of the findings is seen and closed first).
        g.EdCaminho->setText(saida.path() + u'/');
        g.ComboResponsavel->setCurrentIndex(0);
        const int janeiro = g.CboMesSIM->findText(QStringLiteral("01 -"), Qt::MatchStartsWith);
        g.CboMesSIM->setCurrentIndex(janeiro);
        emit g.CboMesSIM->activated(janeiro);
        EXPECT_TRUE(inspetor.abreModal(QStringLiteral("Gera - fim da execução"), [&] { g.btnGeraArq->click(); }));
        EXPECT_GT(g.DBGrid1->model()->rowCount(), 0) << "the demo month has findings";
        inspetor.inspeciona(janela, QStringLiteral("Gerar Arquivos após a execução"), g.windowTitle());
    };
    auto dentroDoRpps = [&](TFrmListaManual &lista) {
        for (QTreeWidgetItemIterator it(lista.ListaManual); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (item->childCount() > 0)
                continue;
            lista.ListaManual->setCurrentItem(item);
            item->setSelected(true);
            inspetor.abreModal(QStringLiteral("RPPS ") + item->text(0), [&] { lista.ListaManualDblClick(); }, dentroDoCadastro);
        }
    };
    // A screen opened by a launcher button or a menu entry: over the backdrop or in the main
    // window's area.
    auto abreTela = [&](const QString &nome, const std::function<void()> &abre) {
        QMdiSubWindow *antes = janela.AreaMdi->currentSubWindow();
        if (inspetor.abreModal(nome, abre, dentroDoCadastro))
            return;
        QMdiSubWindow *filho = janela.AreaMdi->currentSubWindow();
        if (!filho || filho == antes)
            return;  // an entry that opens nothing
        esperaEventos(400);
        // The child shows the program's icon, not the toolkit's.
        EXPECT_EQ(filho->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey()) << nome.toStdString();
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        inspetor.inspeciona(janela, nome, filho->widget()->windowTitle());
        if (auto *g = qobject_cast<TfrmGeraArquivoTXT *>(filho->widget()))
            dentroDaGeracao(*g);
        if (auto *l = qobject_cast<TFrmListaManual *>(filho->widget()))
            dentroDoRpps(*l);
        filho->close();
        esperaEventos(200);
    };

    for (TGrupoLancador *grupo : {janela.GrupoGerar, janela.GrupoCadastros, janela.GrupoRelacionamentos, janela.GrupoUtilitarios}) {
        grupo->Abre();
        for (QToolButton *botao : grupo->Botoes())
            if (botao->isEnabled())
                abreTela(botao->text(), [botao] { botao->click(); });
    }
    std::function<void(QMenu *)> entradas = [&](QMenu *menu) {
        for (QAction *acao : menu->actions()) {
            if (acao->menu())
                entradas(acao->menu());
            else if (!acao->isSeparator() && acao->isEnabled() && acao->isVisible())
                abreTela(QStringLiteral("Menu ") + acao->text().remove(u'&'), [acao] { acao->trigger(); });
        }
    };
    for (QAction *acao : janela.MainMenu1->actions())
        if (acao->menu())
            entradas(acao->menu());

    janela.AreaMdi->closeAllSubWindows();
    Messenger::defineApresentador({});
}

TEST(TelasSobGerenciador, ScreensUnderAWindowManager)
{
    if (capturando())
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    const QDir pasta = capturatela::rodaSobXvfb(kPastaCaptura, QStringLiteral("TelasComJanelas.*"), {}, 1,
                                                {QStringLiteral("telas"), true, true, 480000});
    EXPECT_GT(pasta.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 30);
}

}  // namespace
