/*
 * This is a frameless tool window showing a month calendar. Its title bar holds the month name, a
 * close button and a month stepper, above a grid with a row of day names and six weeks of dates.
 * The window keeps the active date. preenche writes the 42 cell dates, the title and the selected
 * cell from it. The grid reports the user's clicks and keys through celulaEscolhida, and the
 * stepper reports through PassoMes. Pressing on the title or the grid starts a drag that moves the
 * window. Window activation switches the title between its active and inactive colours.
 */
#include "ECalendario.h"

#include "Cores.h"
#include "JanelaSuspensa.h"
#include "ConfiguracaoRegional.h"
#include "RegrasData.h"
#include "Relogio.h"

#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace {

// Cell size in pixels. The seven columns span 7 × 25 = 175 pixels, and the seven rows span 7 × 15
// = 105.
constexpr int LarguraColuna = 25;
constexpr int AlturaLinha = 15;
constexpr int Colunas = 7;
// Row 0 holds the day names and rows 1 to 6 hold dates: 6 × 7 = 42 date cells.
constexpr int Linhas = 7;  // the day names and six weeks

// The caption colours of the window look the suite is drawn in; the calendar's title and its
// selected day use them as a caption would.
const QColor CorTituloAtivo(0, 84, 227);
const QColor CorTextoTitulo(Qt::white);
const QColor CorTituloInativo(122, 150, 223);
const QColor CorTextoTituloInativo(216, 228, 248);
// The title of the calendar while it is the active window: $53442B.
const QColor CorTituloCalendario = CorDeTColor(0x53442B);

// A raised bevel has light top and left edges and dark bottom and right edges. A sunken one swaps
// them.
void bisel(QPainter &p, QRect r, bool afundado, const QPalette &pal)
{
    const QColor claro = pal.color(QPalette::Light);
    const QColor escuro = pal.color(QPalette::Dark);
    p.setPen(afundado ? escuro : claro);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(afundado ? claro : escuro);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

// The close button of the title bar: a small flat button with a cross.
class BotaoFecharCalendario : public QAbstractButton {
public:
    explicit BotaoFecharCalendario(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        // Shrunk by one pixel so the bottom and right lines fall inside the widget.
        bisel(p, rect().adjusted(0, 0, -1, -1), isDown(), palette());
        // A pressed button shifts its cross one pixel down and right, like a pushed face.
        const QPoint c = rect().center() + (isDown() ? QPoint(1, 1) : QPoint());
        p.setPen(QPen(Qt::black, 1));
        // The second pass draws each diagonal again one pixel to the right.
        for (int d = 0; d <= 1; ++d) {  // two pixels thick
            p.drawLine(c.x() - 3 + d, c.y() - 3, c.x() + 2 + d, c.y() + 2);
            p.drawLine(c.x() + 2 + d, c.y() - 3, c.x() - 3 + d, c.y() + 2);
        }
    }
};

// The horizontal month stepper: its left half steps back, its right half forward, with the
// modifier keys held at the click.
class SetasMes : public QWidget {
public:
    SetasMes(TFrmCalendario *calendario, QWidget *parent)
        : QWidget(parent)
        , calendario_(calendario)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int meio = width() / 2;
        // The right half takes the odd pixel. A width of 30 splits into 15 and 15, and a width of
        // 31 into 15 and 16.
        const std::array<QRect, 2> metades{QRect(0, 0, meio, height()), QRect(meio, 0, width() - meio, height())};
        for (int i = 0; i < 2; ++i) {
            const QRect &r = metades[size_t(i)];
            p.fillRect(r, palette().color(QPalette::Button));
            bisel(p, r.adjusted(0, 0, -1, -1), pressionada_ == i, palette());
            const QPoint c = r.center() + (pressionada_ == i ? QPoint(1, 1) : QPoint());
            QPolygon seta;
            // The first half's triangle points left; the second half's is its mirror, pointing
            // right.
            if (i == 0)
                seta << QPoint(c.x() - 2, c.y()) << QPoint(c.x() + 1, c.y() - 3) << QPoint(c.x() + 1, c.y() + 3);
            else
                seta << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 1, c.y() - 3) << QPoint(c.x() - 1, c.y() + 3);
            p.setPen(Qt::NoPen);
            p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Dark));
            p.drawPolygon(seta);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Uses the same split as the painting: an x at or past half the width counts as the right
        // half.
        const bool direita = event->position().x() >= width() / 2;
        pressionada_ = direita ? 1 : 0;
        update();
        // The step happens at the press, not the release. PassoMes reads the modifiers: Shift
        // steps a year and Ctrl steps ten years.
        calendario_->PassoMes(direita ? 1 : -1, event->modifiers());
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        // The release only clears the pressed look, wherever it happens.
        pressionada_ = -1;
        update();
    }

private:
    TFrmCalendario *calendario_;
    int pressionada_ = -1;
};

// The grid of days: seven columns, the day names in the fixed first row and six weeks under
// them. It holds the date of every cell and the selected cell; every cell is drawn here.
class GradeCalendario : public QWidget {
public:
    GradeCalendario(TFrmCalendario *calendario, QWidget *parent)
        : QWidget(parent)
        , calendario_(calendario)
    {
        setFocusPolicy(Qt::StrongFocus);
        const ConfiguracaoRegional &r = ConfiguracaoRegional::Atual();
        // Column d shows the regional short name for day number d + 1, so days 1 to 7 fill columns
        // 0 to 6.
        for (int d = 0; d < Colunas; ++d)
            nomesDias_[size_t(d)] = r.NomeDiaCurto(d + 1);
    }

    void defineCelula(int i, const QDate &data) { datas_[size_t(i)] = data; }
    QDate data(int coluna, int linha) const
    {
        // Row 0 and anything outside the grid give an invalid date. A date cell maps to index
        // (linha − 1) × 7 + coluna; for example, column 3 of row 2 is index 10.
        if (coluna < 0 || coluna >= Colunas || linha < 1 || linha >= Linhas)
            return QDate();
        return datas_[size_t((linha - 1) * Colunas + coluna)];
    }
    QString texto(int coluna, int linha) const
    {
        // Row 0 shows the day names, and the date rows show the day of the month.
        if (linha == 0)
            return coluna >= 0 && coluna < Colunas ? nomesDias_[size_t(coluna)] : QString();
        const QDate d = data(coluna, linha);
        return d.isValid() ? FormataData(d, QStringLiteral("d")) : QString();
    }
    QPoint selecionada() const { return selecionada_; }

    // The calendar's own move of the selection: no click.
    void seleciona(int coluna, int linha)
    {
        selecionada_ = QPoint(coluna, linha);
        update();
    }

protected:
    bool event(QEvent *event) override
    {
        // Tab moves from cell to cell, as in the grid the calendar copies.
        if (event->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
                // Tab walks the 42 cells in reading order. From (2, 3), index 16, Tab goes to 17,
                // which is (3, 3). Tab past index 41 or Backtab before index 0 does nothing.
                const int atual = (selecionada_.y() - 1) * Colunas + selecionada_.x();
                const int nova = atual + (tecla->key() == Qt::Key_Tab ? 1 : -1);
                if (nova >= 0 && nova < Colunas * (Linhas - 1))
                    escolhe(nova % Colunas, nova / Colunas + 1);
                // The key is consumed even at either end, so Tab never moves focus out of the
                // grid.
                return true;
            }
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Base));
        // Dates outside the active date's month are drawn in the disabled text colour.
        const int mes = calendario_->DataAtiva().month();
        for (int linha = 0; linha < Linhas; ++linha) {
            for (int coluna = 0; coluna < Colunas; ++coluna) {
                const QRect r(coluna * LarguraColuna, linha * AlturaLinha, LarguraColuna, AlturaLinha);
                QColor fundo = pal.color(QPalette::Base);
                QColor tinta = pal.color(QPalette::Text);
                if (linha == 0) {
                    fundo = pal.color(QPalette::Button);
                    tinta = CorTituloAtivo;
                } else if (selecionada_ == QPoint(coluna, linha)) {
                    fundo = CorTituloAtivo;
                    tinta = CorTextoTitulo;
                }
                // This overrides the ink chosen above, including a selected cell's.
                if (linha > 0 && data(coluna, linha).month() != mes)
                    tinta = pal.color(QPalette::Disabled, QPalette::Text);
                p.fillRect(r, fundo);
                const QString t = texto(coluna, linha);
                const QFontMetrics fm(font());
                // Centres the text in its cell. For example, a text 13 pixels wide starts (25 −
                // 13) / 2 = 6 pixels into the cell.
                const int x = r.left() + (LarguraColuna - fm.horizontalAdvance(t)) / 2;
                const int y = r.top() + (AlturaLinha - fm.height()) / 2 + fm.ascent();
                p.setPen(tinta);
                p.drawText(x, y, t);
            }
        }
        // The line under the day names.
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(0, AlturaLinha - 1, Colunas * LarguraColuna - 1, AlturaLinha - 1);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        int coluna = selecionada_.x();
        int linha = selecionada_.y();
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter hand the active date to aceitaAtiva, and Escape closes the window.
            calendario_->aceitaAtiva();
            return;
        case Qt::Key_Escape:
            calendario_->close();
            return;
        case Qt::Key_Left: --coluna; break;
        case Qt::Key_Right: ++coluna; break;
        case Qt::Key_Up: --linha; break;
        case Qt::Key_Down: ++linha; break;
        // Home goes to the first column; with Ctrl it also goes to the first week. End does the
        // same with the last column and week.
        case Qt::Key_Home:
            coluna = 0;
            if (ctrl)
                linha = 1;
            break;
        case Qt::Key_End:
            coluna = Colunas - 1;
            if (ctrl)
                linha = Linhas - 1;
            break;
        // PageUp and PageDown jump to the first or last week in the same column; they do not
        // change the month.
        case Qt::Key_PageUp: linha = 1; break;
        case Qt::Key_PageDown: linha = Linhas - 1; break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        // Moves off the grid are dropped with no wrap: Left in column 0 gives −1 and nothing
        // changes. Re-picking the same cell is skipped.
        if (coluna >= 0 && coluna < Colunas && linha >= 1 && linha < Linhas && QPoint(coluna, linha) != selecionada_)
            escolhe(coluna, linha);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Any button press records the drag start, but only a move with the left button held drags
        // the window.
        calendario_->comecaArrasto(event->globalPosition().toPoint());
        if (event->button() != Qt::LeftButton)
            return;
        // Pixels to cell: a press at (60, 20) is column 2, row 1. Presses on the day-name row, or
        // right of the seventh column, choose nothing.
        const int coluna = int(event->position().x()) / LarguraColuna;
        const int linha = int(event->position().y()) / AlturaLinha;
        if (coluna < Colunas && linha >= 1 && linha < Linhas)
            escolhe(coluna, linha);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            calendario_->arrasta(event->globalPosition().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click reaches aceitaAtiva after its first press has already chosen the cell.
        if (event->button() == Qt::LeftButton)
            calendario_->aceitaAtiva();
    }

private:
    // A cell chosen by the user.
    void escolhe(int coluna, int linha)
    {
        // Unlike seleciona, which only moves the highlight, this tells the calendar the user chose
        // the cell.
        seleciona(coluna, linha);
        calendario_->celulaEscolhida(coluna, linha);
    }

    TFrmCalendario *calendario_;
    std::array<QDate, Colunas * (Linhas - 1)> datas_;
    std::array<QString, Colunas> nomesDias_;
    // The selection starts at the first date cell until preenche places it.
    QPoint selecionada_{0, 1};
};

TFrmCalendario::TFrmCalendario(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setFixedSize(Largura, Altura);
    QPalette fundo = palette();
    // The window colour behind its panels.
    fundo.setColor(QPalette::Window, CorDeTColor(0x400000));
    setPalette(fundo);
    setAutoFillBackground(true);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    setFont(fonte);

    auto *panBack = new QFrame(this);
    panBack->setObjectName(QStringLiteral("PanBack"));
    panBack->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panBack->setLineWidth(1);
    panBack->setGeometry(0, 0, Largura, Altura);

    titulo_ = new QLabel(panBack);
    titulo_->setObjectName(QStringLiteral("PanMonth"));
    titulo_->setGeometry(1, 1, Largura - 2, 16);
    titulo_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titulo_->setIndent(3);
    titulo_->setAutoFillBackground(true);
    // The filter lets a press on the title drag the window.
    titulo_->installEventFilter(this);

    auto *fechar = new BotaoFecharCalendario(titulo_);
    fechar->setObjectName(QStringLiteral("BtnClose"));
    // The position is relative to the title label, with the stepper just to the left.
    fechar->setGeometry(159, 2, 15, 13);
    connect(fechar, &QAbstractButton::clicked, this, &QWidget::close);

    setas_ = new SetasMes(this, titulo_);
    setas_->setObjectName(QStringLiteral("UpDownMonth"));
    setas_->setGeometry(127, 2, 30, 13);

    grade_ = new GradeCalendario(this, panBack);
    grade_->setObjectName(QStringLiteral("StrGrid"));
    grade_->setGeometry(1, 17, Largura - 2, Altura - 18);
    // Focusing the window focuses the grid, which handles the keys.
    setFocusProxy(grade_);

    // The title starts in the inactive colours until the first WindowActivate.
    pintaTitulo(false);
    // The calendar opens on the clock's current day.
    DefineDataAtiva(Relogio::hoje());
}

TFrmCalendario::~TFrmCalendario() = default;

void TFrmCalendario::DefineDataAtiva(const QDate &data)
{
    // An invalid date is ignored, and the calendar keeps its current one.
    if (!data.isValid())
        return;
    ativa_ = data;
    preenche();
}

QString TFrmCalendario::Titulo() const
{
    return titulo_->text();
}

QDate TFrmCalendario::DataCelula(int coluna, int linha) const
{
    return grade_->data(coluna, linha);
}

QString TFrmCalendario::TextoCelula(int coluna, int linha) const
{
    return grade_->texto(coluna, linha);
}

QPoint TFrmCalendario::CelulaSelecionada() const
{
    return grade_->selecionada();
}

void TFrmCalendario::preenche()
{
    const QDate primeiro(ativa_.year(), ativa_.month(), 1);
    const QDate inicio = primeiro.addDays(1 - DiaDaSemana(primeiro));  // the Sunday on or before it
    for (int i = 0; i < Colunas * (Linhas - 1); ++i)
        grade_->defineCelula(i, inicio.addDays(i));

    // If the month name's first character is a lowercase ASCII letter, it is made uppercase; any
    // other first character is kept.
    QString titulo = FormataData(ativa_, QStringLiteral("mmmm/yyyy"));
    if (!titulo.isEmpty() && titulo.at(0) >= QLatin1Char('a') && titulo.at(0) <= QLatin1Char('z'))
        titulo[0] = titulo.at(0).toUpper();
    titulo_->setText(titulo);

    // The selected cell comes from the day offset from the grid's first cell: an offset of 10
    // gives column 3, row 2.
    const int d = int(inicio.daysTo(ativa_));
    grade_->seleciona(d % Colunas, d / Colunas + 1);
}

void TFrmCalendario::celulaEscolhida(int coluna, int linha)
{
    const QDate escolhida = grade_->data(coluna, linha);
    // A row-0 or out-of-range cell has no date and changes nothing.
    if (!escolhida.isValid())
        return;
    // The year is compared too, so the same month in another year also refills the grid.
    const bool outroMes = escolhida.month() != ativa_.month() || escolhida.year() != ativa_.year();
    ativa_ = escolhida;
    // Within the month, only the repaint is needed; another month redraws the whole grid around
    // the chosen date.
    if (outroMes)
        preenche();
    grade_->update();
}

void TFrmCalendario::PassoMes(int passo, Qt::KeyboardModifiers modificadores)
{
    int ano = ativa_.year();
    int mes = ativa_.month();
    // Shift moves a year and Ctrl ten years. Without modifiers the month moves with wrap-around:
    // December + 1 becomes January of the next year.
    if (modificadores & Qt::ShiftModifier) {
        ano += passo;
    } else if (modificadores & Qt::ControlModifier) {
        ano += 10 * passo;
    } else {
        mes += passo;
        if (mes > 12) {
            mes = 1;
            ++ano;
        } else if (mes < 1) {
            mes = 12;
            --ano;
        }
    }
    // A step that would leave the years 1 to 9999 is dropped, and the date stays.
    if (ano < 1 || ano > 9999)
        return;
    // The day is clamped to the target month. 31 January + 1 month gives 28 February, or 29 in a
    // leap year.
    ativa_ = QDate(ano, mes, qMin(ativa_.day(), RegrasData::DiasNoMes(ano, mes)));
    preenche();
}

QPoint TFrmCalendario::Posicao(const QPoint &origemCliente, const QSize &tamanhoEdit, const QRect &desktop)
{
    const QSize tamanho(Largura, Altura);
    // The calendar's fixed size is passed for both sizes PosicaoJuntoAoEdit takes.
    return PosicaoJuntoAoEdit(origemCliente, tamanhoEdit, desktop, tamanho, tamanho);
}

void TFrmCalendario::PosicionaJuntoA(const QWidget *edit)
{
    const QSize tamanho(Largura, Altura);
    move(PosicaoJuntoAoEdit(edit, tamanho, tamanho));
}

void TFrmCalendario::PertenceAJanelaDe(QWidget *edit)
{
    PrendeAJanelaDe(this, edit);
}

void TFrmCalendario::AbreJuntoA(QWidget *edit, const QDate &data)
{
    // The order matters: bind to the edit's window, place beside it and load the date before
    // showing. Then raise and activate so keys reach the grid through the focus proxy.
    PertenceAJanelaDe(edit);
    PosicionaJuntoA(edit);
    DefineDataAtiva(data);
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TFrmCalendario::pintaTitulo(bool ativo)
{
    tituloAtivo_ = ativo;
    QPalette pal = titulo_->palette();
    // The active title uses its own colour; the inactive one uses the inactive caption colour.
    pal.setColor(QPalette::Window, ativo ? CorTituloCalendario : CorTituloInativo);
    pal.setColor(QPalette::WindowText, ativo ? CorTextoTitulo : CorTextoTituloInativo);
    titulo_->setPalette(pal);
}

void TFrmCalendario::arrasta(const QPoint &global)
{
    // The window moves by the mouse's travel since the last recorded global point, and that point
    // becomes the new reference.
    move(pos() + (global - ultimaPosicao_));
    ultimaPosicao_ = global;
}

bool TFrmCalendario::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        pintaTitulo(true);
        break;
    case QEvent::WindowDeactivate:
        pintaTitulo(false);
        // When the window loses activation it closes, if it is shown and FechaAoDesativar allows
        // it.
        if (isVisible() && FechaAoDesativar())
            close();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TFrmCalendario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == titulo_) {
        if (event->type() == QEvent::MouseButtonPress) {
            comecaArrasto(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            auto *rato = static_cast<QMouseEvent *>(event);
            if (rato->buttons() & Qt::LeftButton)
                arrasta(rato->globalPosition().toPoint());
        }
    }
    // The title's events are never swallowed; the filter only watches them to drag the window.
    return QWidget::eventFilter(watched, event);
}
