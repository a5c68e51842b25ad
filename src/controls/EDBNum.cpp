#include "EDBNum.h"

#include "Abort.h"
#include "ConfiguracaoRegional.h"
#include "JanelaSuspensa.h"
#include "RegrasNumero.h"
#include "VinculoEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {

QChar separadorDecimal()
{
    return ConfiguracaoRegional::Atual().separadorDecimal;
}

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The disabled edit's text: the grey $808080.
const QColor CinzaDesabilitado(0x80, 0x80, 0x80);

}  // namespace

// ---------------------------------------------------------------------------------------
// TEvDBNumEdit

TEvDBNumEdit::TEvDBNumEdit(QWidget *parent)
    : TEvEditVinculado(Encaixe::Embutido, QStringLiteral("DBNUMED_CALC"), parent)
{
    Inicia();
}

void TEvDBNumEdit::SetDecimals(int value)
{
    decimals_ = qBound(0, value, 255);
    link_.Reset();
}

void TEvDBNumEdit::SetEnabledBtn(bool value)
{
    enabledBtn_ = value;
    update();
}

void TEvDBNumEdit::SetMaxLength(int value)
{
    maxLength_ = qMax(0, value);
    setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TEvDBNumEdit::SetShowButton(bool value)
{
    showButton_ = value;
    PosicionaBotao();
    update();
}

void TEvDBNumEdit::SetShowSeparator(bool value)
{
    if (value == showSeparator_)
        return;
    showSeparator_ = value;
    update();
}

double TEvDBNumEdit::Value() const
{
    return RegrasNumero::Le(text());
}

bool TEvDBNumEdit::botaoHabilitado() const
{
    return link_.Field() && enabledBtn_;
}

QString TEvDBNumEdit::TextoSemFoco() const
{
    const ClientDataSet *ds = link_.DataSet();
    if (!ds || !ds->Active())
        return QString();
    return showSeparator_ ? RegrasNumero::FormataNumero(Value(), decimals_) : RegrasNumero::FormataFixo(Value(), decimals_);
}

void TEvDBNumEdit::ShowCalculator()
{
    const TDataSource *fonte = link_.DataSource();
    if (!fonte || (!fonte->AutoEdit() && !VinculoEdit::EmEdicao(fonte->State())))
        return;
    TFrmDBNumEdCalc::Instancia()->Abre(this, Value());
}

void TEvDBNumEdit::BtnClick()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalculator();
}

int TEvDBNumEdit::DigitosInteiros() const
{
    const DataSetField *campo = link_.Field();
    if (!campo)
        return 0;
    switch (campo->DataType()) {
    case DataSetFieldType::BCD: return qMax(1, campo->Def().size - campo->Def().scale);
    case DataSetFieldType::SmallInt: return 5;
    case DataSetFieldType::Integer: return 10;
    case DataSetFieldType::LargeInt: return 18;
    case DataSetFieldType::Currency: return 15;
    // A double keeps fifteen significant digits, the decimals shown among them.
    default: return qMax(1, 15 - decimals_);
    }
}

int TEvDBNumEdit::larguraDoMaiorValor() const
{
    const int inteiros = DigitosInteiros();
    if (inteiros == 0)
        return 0;
    // The wider of the two ways the value is shown, as the room check of the key filter
    // counts it (two pixels of margin each side and three of slack) beside the button.
    const int texto = qMax(fontMetrics().horizontalAdvance(RegrasNumero::MaiorTexto(inteiros, decimals_, true)),
                           fontMetrics().horizontalAdvance(RegrasNumero::MaiorTexto(inteiros, decimals_, false)));
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QMargins m = textMargins();
    const QSize conteudo(texto + 2 * 2 + 3 + m.left() + m.right(), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, this).width();
}

QSize TEvDBNumEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setWidth(qMax(s.width(), larguraDoMaiorValor()));
    return s;
}

QSize TEvDBNumEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    s.setWidth(qMax(s.width(), larguraDoMaiorValor()));
    return s;
}

void TEvDBNumEdit::CarregaCampo()
{
    if (const int digitos = DigitosInteiros() * 256 + decimals_; digitos != digitosMedidos_) {
        digitosMedidos_ = digitos;
        updateGeometry();
    }
    if (const DataSetField *campo = link_.Field()) {
        VinculoEdit::AlinhaComOCampo(this, campo);
        const double v = campo->AsFloat();  // no value shows as zero
        setText(Focado() && link_.CanModify() ? RegrasNumero::FormataFixo(v, decimals_)
                                              : RegrasNumero::FormataNumero(v, decimals_));
    } else {
        setText(QString());
        VinculoEdit::AlinhaComOCampo(this, nullptr);
    }
}

bool TEvDBNumEdit::verificaFaixa()
{
    const ClientDataSet *ds = link_.DataSet();
    if (!ds || !ds->Active() || (minValue_ == 0 && maxValue_ == 0))
        return true;
    const double v = Value();
    // A floor without a ceiling (MaxValue 0) checks the floor alone: read as a range from
    // MinValue to 0 it would refuse every value.
    const bool dentro = (minValue_ > 0 && maxValue_ == 0) ? v >= minValue_ : (v >= minValue_ && v <= maxValue_);
    if (dentro)
        return true;
    Recusa(OnOutOfRange);
    return false;
}

void TEvDBNumEdit::GravaCampo()
{
    if (!verificaFaixa())
        Abort();
    DataSetField *campo = link_.Field();
    switch (campo->DataType()) {
    case DataSetFieldType::Currency:
        campo->SetAsString(RegrasNumero::ArredondaDecimal(RegrasNumero::LeDecimal(text()), 4));
        break;
    case DataSetFieldType::BCD:
        campo->SetAsString(RegrasNumero::ArredondaDecimal(RegrasNumero::LeDecimal(text()), campo->Def().scale));
        break;
    case DataSetFieldType::String:
    case DataSetFieldType::Memo:
        campo->SetAsString(RegrasNumero::FormataGeral(Value()));
        break;
    default:
        campo->SetAsFloat(Value());  // integers round
        break;
    }
}

bool TEvDBNumEdit::tudoSelecionado() const
{
    return text().isEmpty() || (hasSelectedText() && selectedText().size() == text().size());
}

bool TEvDBNumEdit::inteiraCheia() const
{
    const int limite = DigitosInteiros();
    if (limite == 0)
        return false;
    const qsizetype p = text().indexOf(separadorDecimal());
    if (p >= 0 && cursorPosition() > p)
        return false;  // the digit goes among the decimals
    int digitos = 0;
    for (QChar c : p < 0 ? text() : text().left(p)) {
        if (digito(c) && (digitos > 0 || c != QLatin1Char('0')))  // leading zeros hold nothing
            ++digitos;
    }
    return digitos >= limite;
}

bool TEvDBNumEdit::cabe(QChar k) const
{
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this);
    // QLineEdit keeps two pixels of margin each side of its text; three more of slack.
    const int espaco = area.width() - LarguraBotao() - 2 * 2 - 3;
    return fontMetrics().horizontalAdvance(text() + k) <= espaco;
}

// The key filter: what a typed (or pasted) character does. False when it is used up here
// (refused, or its work done on the text); true when k, possibly changed, is to be typed.
bool TEvDBNumEdit::filtra(QChar &k, const QKeyEvent *event)
{
    const QChar d = separadorDecimal();
    if (event && (k == QLatin1Char('\r') || k == QChar(0x1b)))
        PostaTeclaAoFormulario(event, false);  // the form's navigation sees it
    if (!FiltraTecla(k))
        return false;
    if ((k == QLatin1Char('C') || k == QLatin1Char('c')) && botaoHabilitado()) {
        BtnClick();
        return false;
    }
    const bool numerico = digito(k) || k == QLatin1Char(',') || k == QLatin1Char('.') || k == QLatin1Char('-');
    if (numerico && !hasSelectedText() && !cabe(k) && !(k == QLatin1Char('-') && Value() < 0))
        return false;  // no room: dropped without a beep

    if (k == QLatin1Char(',') || k == QLatin1Char('.'))
        k = d;
    const bool aceita = digito(k) || k == d || k == QLatin1Char('-') || k == QLatin1Char('\b') || k == QChar(0x1b);
    const bool antesDoSinal = Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && k != QLatin1Char('-');
    if (!aceita || antesDoSinal || (k == d && decimals_ == 0)) {
        if (k != QLatin1Char('\r'))
            QApplication::beep();
        return false;
    }
    if (k == QChar(0x1b)) {
        link_.Reset();
        selectAll();
        return false;
    }
    // The sign changes the text as much as a digit does.
    if (!link_.Edit())
        return false;

    if (k == QLatin1Char('-')) {
        if (tudoSelecionado())
            return true;
        const double v = Value();
        const int pos = cursorPosition();
        if (v > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(pos + 1);
        } else if (v < 0) {
            setText(text().mid(1));
            setCursorPosition(qMax(0, pos - 1));
        }
        return false;
    }
    if (k == d) {
        if (tudoSelecionado())
            return true;
        if (const qsizetype p = text().indexOf(d); p >= 0) {
            setCursorPosition(int(p) + 1);
            return false;
        }
        const int pos = cursorPosition();
        if (text().size() - pos > decimals_) {
            setText(text().left(pos + decimals_));
            setCursorPosition(pos);
        }
        return true;
    }
    if (digito(k) && !hasSelectedText()) {
        if (inteiraCheia()) {
            QApplication::beep();  // the column holds no more digits before the separator
            return false;
        }
        const qsizetype p = text().indexOf(d);
        if (p >= 0 && cursorPosition() > p && text().size() - p - 1 >= decimals_) {
            if (cursorPosition() >= text().size()) {
                QApplication::beep();
                return false;
            }
            // Typed between the decimals: the digit takes its place, the last one goes.
            const int pos = cursorPosition();
            setText(text().left(text().size() - 1));
            setCursorPosition(pos);
        }
    }
    return true;
}

void TEvDBNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)
        || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
        Cola();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete) {
        link_.Edit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar k = CaractereDaTecla(event);
    if (k.isNull() || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);  // moves, copy, select all
        return;
    }
    if (!filtra(k, event)) {
        event->accept();
        return;
    }
    DigitaComo(event, k);
}

void TEvDBNumEdit::Cola()
{
    if (!link_.Edit())
        return;
    const QMimeData *dados = QGuiApplication::clipboard()->mimeData();
    if (!dados || !dados->hasText())
        return;
    const QString numero = RegrasNumero::FormataGeral(RegrasNumero::Le(dados->text()));
    setText(QString());
    for (QChar c : numero) {
        if (filtra(c, nullptr))
            insert(QString(c));
    }
    end(false);
}

void TEvDBNumEdit::contextMenuEvent(QContextMenuEvent *event)
{
    MostraMenuComColagem(event, [this] { Cola(); });
}

void TEvDBNumEdit::paintEvent(QPaintEvent *event)
{
    TEvEditComBotao::SetEnabledBtn(botaoHabilitado());
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    PintaTextoSemFoco(TextoSemFoco(), isEnabled() ? QColor() : CinzaDesabilitado);
}

void TEvDBNumEdit::recebeDaCalculadora(const QString &texto)
{
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    Entra();
    if (link_.Edit()) {
        // A small result comes in the exponent form ("1E-5"), which the edit would read as
        // the digits 1 and 5: it goes in with the edit's decimals instead.
        setText(texto.contains(QLatin1Char('E')) ? RegrasNumero::FormataFixo(RegrasNumero::LeGeral(texto), decimals_)
                                                 : texto);
    }
    selectAll();
}

// ---------------------------------------------------------------------------------------
// TFrmDBNumEdCalc

namespace {

QPointer<TFrmDBNumEdCalc> calculadora;

// Room the desktop must leave right of and below the edit's client area for the calculator
// (its window with the frame) to open there; with less it opens to the left or above.
const QSize FolgaCalculadora(137, 205);

// A flat button of the calculator that passes its character.
QToolButton *botao(QWidget *pai, const char *nome, const QString &legenda, int x, int y, int largura = 27,
                   int altura = 19)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(legenda);
    b->setGeometry(x, y, largura, altura);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void colore(QToolButton *b, const QColor &cor)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, cor);
    b->setPalette(p);
}

}  // namespace

TFrmDBNumEdCalc::TFrmDBNumEdCalc()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmDBNumEdCalc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(Largura, Altura);
    setFocusPolicy(Qt::StrongFocus);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    setFont(fonte);

    auto *panBack = new QFrame(this);
    panBack->setObjectName(QStringLiteral("PanBack"));
    panBack->setGeometry(0, 0, Largura, Altura);
    panBack->installEventFilter(this);
    fundo_ = panBack;

    visor_ = new QLabel(QStringLiteral("0"), panBack);
    visor_->setObjectName(QStringLiteral("PanDisplay"));
    visor_->setGeometry(2, 2, 119, 20);
    visor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    visor_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    visor_->setMargin(3);
    visor_->setAutoFillBackground(true);
    visor_->setBackgroundRole(QPalette::Base);
    QFont negrito = fonte;
    negrito.setBold(true);
    visor_->setFont(negrito);
    visor_->installEventFilter(this);

    struct BotaoDaCalculadora {
        const char *nome;
        const char *legenda;
        QChar c;
        int coluna;
        int linha;
    };
    const QChar d = ConfiguracaoRegional::Atual().separadorDecimal;
    const BotaoDaCalculadora teclas[] = {
        {"BtnCE", "CE", QChar(0x1b), 0, 0}, {"BtnC", "C", QLatin1Char('C'), 1, 0},
        {"BtnSgn", "\u00b1", QLatin1Char('T'), 2, 0}, {"BtnPerc", "%", QLatin1Char('%'), 3, 0},
        {"Btn7", "7", QLatin1Char('7'), 0, 1}, {"Btn8", "8", QLatin1Char('8'), 1, 1},
        {"Btn9", "9", QLatin1Char('9'), 2, 1}, {"BtnMult", "\u00d7", QLatin1Char('*'), 3, 1},
        {"Btn4", "4", QLatin1Char('4'), 0, 2}, {"Btn5", "5", QLatin1Char('5'), 1, 2},
        {"Btn6", "6", QLatin1Char('6'), 2, 2}, {"BtnDiv", "\u00f7", QLatin1Char('/'), 3, 2},
        {"Btn1", "1", QLatin1Char('1'), 0, 3}, {"Btn2", "2", QLatin1Char('2'), 1, 3},
        {"Btn3", "3", QLatin1Char('3'), 2, 3}, {"BtnSub", "\u2212", QLatin1Char('-'), 3, 3},
        {"Btn0", "0", QLatin1Char('0'), 0, 4}, {"BtnSep", "", QLatin1Char('.'), 1, 4},
        {"BtnRes", "=", QLatin1Char('='), 2, 4}, {"BtnAdd", "+", QLatin1Char('+'), 3, 4},
    };
    const int xs[] = {2, 33, 64, 95};
    const int ys[] = {26, 48, 70, 92, 114};
    for (const BotaoDaCalculadora &t : teclas) {
        const QString legenda = t.c == QLatin1Char('.') ? QString(d) : QString::fromUtf8(t.legenda);
        QToolButton *b = botao(panBack, t.nome, legenda, xs[t.coluna], ys[t.linha]);
        const QChar c = t.c;
        connect(b, &QToolButton::clicked, this, [this, c] { Tecla(c); });
        if (c == QChar(0x1b) || c == QLatin1Char('C'))
            colore(b, Qt::red);
        else if (c == QLatin1Char('='))
            colore(b, QColor(0x80, 0, 0));
    }

    auto *linha = new QFrame(panBack);
    linha->setFrameStyle(QFrame::HLine | QFrame::Raised);
    linha->setGeometry(2, 139, 119, 2);

    QToolButton *cancelar = botao(panBack, "BtnCancel", QStringLiteral("&Cancelar"), 2, 145, 58, 19);
    connect(cancelar, &QToolButton::clicked, this, &QWidget::close);
    QToolButton *ok = botao(panBack, "BtnOK", QStringLiteral("&OK"), 64, 145, 58, 19);
    connect(ok, &QToolButton::clicked, this, &TFrmDBNumEdCalc::Confirma);
}

TFrmDBNumEdCalc *TFrmDBNumEdCalc::Instancia()
{
    return JanelaUnica(calculadora, [] { return new TFrmDBNumEdCalc; });
}

TFrmDBNumEdCalc *TFrmDBNumEdCalc::Existente()
{
    return calculadora;
}

QString TFrmDBNumEdCalc::Visor() const
{
    return visor_->text();
}

void TFrmDBNumEdCalc::mostra()
{
    visor_->setText(calc_.Visor());
}

void TFrmDBNumEdCalc::Abre(TEvDBNumEdit *dono, double valor)
{
    dono_ = dono;
    calc_.Carrega(valor);
    mostra();
    PrendeAJanelaDe(this, dono);
    move(PosicaoJuntoAoEdit(dono, FolgaCalculadora, frameGeometry().size()));
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TFrmDBNumEdCalc::Tecla(QChar c)
{
    const Calculadora::Pedido pedido = calc_.Tecla(c);
    mostra();
    if (pedido == Calculadora::Pedido::Confirmar)
        Confirma();
}

void TFrmDBNumEdCalc::Confirma()
{
    if (dono_ && !calc_.VisorComErro())
        dono_->recebeDaCalculadora(calc_.Visor());
    close();
}

void TFrmDBNumEdCalc::keyPressEvent(QKeyEvent *event)
{
    QChar c;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: c = QLatin1Char('\r'); break;
    case Qt::Key_Escape: c = QChar(0x1b); break;
    case Qt::Key_Backspace: c = QLatin1Char('\b'); break;
    default:
        if (!event->text().isEmpty())
            c = event->text().at(0);
    }
    if (c.isNull()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Tecla(c);
    event->accept();
}

bool TFrmDBNumEdCalc::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible() && (!dono_ || dono_->AutoHideCalculator()))
        close();
    // Esc is a key of the calculator (clear), never a close of the tool window.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TFrmDBNumEdCalc::eventFilter(QObject *watched, QEvent *event)
{
    // The borderless parts of the calculator drag it.
    if (watched == fundo_ || watched == visor_) {
        if (event->type() == QEvent::MouseButtonPress) {
            ultimaPosicao_ = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *rato = static_cast<QMouseEvent *>(event);
            if (rato->buttons() & Qt::LeftButton) {
                const QPoint global = rato->globalPosition().toPoint();
                move(pos() + (global - ultimaPosicao_));
                ultimaPosicao_ = global;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
