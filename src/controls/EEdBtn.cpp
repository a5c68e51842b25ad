/*
 * Draws the edits' glyphs, caches them by name, and gives the edits with an embedded button their
 * button, layout and key handling. TEvEditComBotao makes a holder widget with a TEvEditBtnBtn
 * inside it. It places them at the right of the style's content rectangle and sets the right text
 * margin to the button's width, and it does this again on resize, style and font changes. The
 * button cuts its glyph into one image per state and paints its own frames. Typed and pasted
 * characters pass through OnKeyPress before QLineEdit sees them, and TEvEditBtn posts Enter and
 * Esc to the window instead of typing them.
 */
#include "EEdBtn.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <map>

namespace {

// The look of a disabled glyph: the dark pixels of the image drawn in the shadow colour over
// a copy of them in the highlight colour one pixel down and right; light pixels vanish.
QImage esmaecida(const QImage &imagem, const QPalette &paleta)
{
    const QImage origem = imagem.convertToFormat(QImage::Format_ARGB32);
    QImage out(origem.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb claro = paleta.color(QPalette::Light).rgba();
    const QRgb sombra = paleta.color(QPalette::Dark).rgba();
    // A pixel counts as dark when it is at least half opaque (alpha 128 or more) and its grey
    // level is under 192; every other pixel stays transparent.
    auto escuro = [&](int x, int y) {
        const QRgb p = origem.pixel(x, y);
        return qAlpha(p) >= 128 && qGray(p) < 192;
    };
    for (int y = 0; y < origem.height(); ++y) {
        for (int x = 0; x < origem.width(); ++x) {
            // The highlight pass runs first so that the shadow pass below covers it wherever the
            // two overlap. A dark pixel in the last row or column casts no highlight, since x + 1
            // or y + 1 would fall outside the image.
            if (escuro(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, claro);
        }
    }
    for (int y = 0; y < origem.height(); ++y) {
        for (int x = 0; x < origem.width(); ++x) {
            if (escuro(x, y))
                out.setPixel(x, y, sombra);
        }
    }
    return out;
}

// A glyph without alpha is transparent where it has the colour of its bottom-left pixel, the
// way bitmaps drawn on a magenta (or any) background are meant to be shown.
QImage comTransparencia(const QImage &glyph)
{
    // A null image, or one that already has alpha, is returned as it is.
    if (glyph.isNull() || glyph.hasAlphaChannel())
        return glyph;
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // After the conversion every pixel is opaque, so the exact comparison matches only the
    // background colour; writing 0 makes a pixel fully transparent.
    const QRgb fundo = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *linha = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (linha[x] == fundo)
                linha[x] = 0;
        }
    }
    return out;
}

// Paints a 13 by 13 image at x 0 and its greyed twin at x 13.
QImage parDeImagens(const std::function<void(QPainter &)> &desenha)
{
    QImage normal(13, 13, QImage::Format_ARGB32);
    normal.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is drawn into the pair below.
        QPainter p(&normal);
        desenha(p);
    }
    // A fixed white and grey palette makes the greyed twin look the same whatever the
    // application's palette is.
    QPalette paleta;
    paleta.setColor(QPalette::Light, Qt::white);
    paleta.setColor(QPalette::Dark, QColor(128, 128, 128));
    // Side by side the two images measure 26 by 13, which TEvEditBtnBtn::SetGlyph reads as two
    // images (26 / 13): up and disabled.
    QImage par(26, 13, QImage::Format_ARGB32);
    par.fill(Qt::transparent);
    QPainter p(&par);
    p.drawImage(0, 0, normal);
    p.drawImage(13, 0, esmaecida(normal, paleta));
    return par;
}

void desenhaCalendario(QPainter &p)
{
    const QColor azul(0, 0, 160);
    const QColor azulClaro(128, 160, 255);
    p.fillRect(1, 2, 11, 10, Qt::white);       // the page
    p.fillRect(1, 2, 11, 3, azul);             // the binding band
    p.fillRect(1, 2, 1, 10, azul);             // left, right and bottom edges
    p.fillRect(11, 2, 1, 10, azul);
    p.fillRect(1, 11, 11, 1, azul);
    p.fillRect(3, 1, 1, 3, QColor(64, 64, 64));  // the rings
    p.fillRect(9, 1, 1, 3, QColor(64, 64, 64));
    // Two rows (y 6 and 9) of four dots (x 3, 5, 7, 9); the red square drawn after them covers the
    // dot at (7, 9).
    for (int y = 6; y <= 9; y += 3) {          // the days
        for (int x = 3; x <= 9; x += 2)
            p.fillRect(x, y, 1, 1, azulClaro);
    }
    p.fillRect(6, 7, 3, 3, QColor(220, 0, 0));  // the day
}

void desenhaCalculadora(QPainter &p)
{
    const QColor azul(0, 0, 160);
    p.fillRect(2, 0, 9, 13, azul);                     // the body
    p.fillRect(3, 1, 7, 3, QColor(200, 230, 255));     // the display
    // Four rows of three keys, each two pixels wide; the last column (x 9 and 10) ends inside the
    // body, which spans x 2 to 10.
    for (int y = 5; y <= 11; y += 2) {                 // the keys
        for (int x = 3; x <= 9; x += 3)
            p.fillRect(x, y, 2, 1, Qt::white);
    }
}

void moldura(QPainter &p, const QRect &r, const QColor &superiorEsquerda, const QColor &inferiorDireita)
{
    // The second colour is drawn last, so it owns the top-right and bottom-left corners.
    p.setPen(superiorEsquerda);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(inferiorDireita);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

QImage GlyphRecurso(const QString &nome)
{
    // Names with no drawing are cached too, as null images, so each name is built only once; the
    // two date names share one drawing but are cached separately.
    static std::map<QString, QImage> prontos;
    auto it = prontos.find(nome);
    if (it != prontos.end())
        return it->second;
    QImage imagem;
    if (nome == QLatin1String("DBDATEED_CALEN") || nome == QLatin1String("DATEED_CALEN"))
        imagem = parDeImagens(desenhaCalendario);
    else if (nome == QLatin1String("DBNUMED_CALC"))
        imagem = parDeImagens(desenhaCalculadora);
    prontos.emplace(nome, imagem);
    return imagem;
}

// ---------------------------------------------------------------------------------------
// TEvEditBtnBtn

TEvEditBtnBtn::TEvEditBtnBtn(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);  // a speed button: the focus stays in the edit
}

void TEvEditBtnBtn::SetGlyph(const QImage &glyph)
{
    glyph_ = comTransparencia(glyph);
    numGlyphs_ = 1;
    // For example, 26 by 13 gives 2 images and 52 by 13 gives 4, while 65 by 13 (quotient 5) or 20
    // by 13 (not a multiple) stays one image of the full width. The height check keeps the
    // division from being by zero.
    if (!glyph_.isNull() && glyph_.height() > 0 && glyph_.width() % glyph_.height() == 0) {
        const int quociente = glyph_.width() / glyph_.height();
        if (quociente >= 1 && quociente <= 4)
            numGlyphs_ = quociente;
    }
    update();
}

QSize TEvEditBtnBtn::sizeHint() const
{
    // A fixed size; the edits place the button with setGeometry, which sets its size whatever this
    // returns.
    return QSize(17, 17);
}

void TEvEditBtnBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    // A checked button is drawn like a pressed one: sunken, with one frame and the glyph shifted.
    const bool pressionado = isDown() || isChecked();
    if (!pressionado) {
        // Up, the flat button gets two frames of its own, so that it reads as a button.
        moldura(p, r, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
        r.adjust(1, 1, -1, -1);
        moldura(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    } else {
        moldura(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    }
    if (glyph_.isNull())
        return;

    const int largura = glyph_.width() / numGlyphs_;
    // The state is chosen in this order: disabled (1), down (2), checked (3), else up (0), so a
    // disabled button never shows the down image.
    int indice = 0;
    if (!isEnabled())
        indice = 1;
    else if (isDown())
        indice = 2;
    else if (isChecked())
        indice = 3;
    QImage imagem;
    // When the glyph has fewer images than the index, the up image is used, and it is greyed only
    // when the button is disabled. For example, the 2-image calendar shows image 1 when disabled
    // but the plain up image when down.
    if (indice < numGlyphs_)
        imagem = glyph_.copy(indice * largura, 0, largura, glyph_.height());
    else {
        imagem = glyph_.copy(0, 0, largura, glyph_.height());
        if (!isEnabled())
            imagem = esmaecida(imagem, pal);
    }
    // The image is centred in the button, then moved one pixel down and right while pressed.
    QPoint origem((width() - imagem.width()) / 2, (height() - imagem.height()) / 2);
    if (pressionado)
        origem += QPoint(1, 1);
    p.drawImage(origem, imagem);
}

// ---------------------------------------------------------------------------------------
// TEvEditComBotao

TEvEditComBotao::TEvEditComBotao(Encaixe encaixe, const QString &recursoGlyph, QWidget *parent)
    : QLineEdit(parent)
    , encaixe_(encaixe)
    , recursoGlyph_(recursoGlyph)
{
    // The button sits inside a holder that is a child of the edit; the arrow cursor on the holder
    // keeps the text I-beam from showing over the button.
    suporte_ = new QWidget(this);
    suporte_->setCursor(Qt::ArrowCursor);
    suporte_->setObjectName(QStringLiteral("suporteBotao"));
    botao_ = new TEvEditBtnBtn(suporte_);
    botao_->setObjectName(QStringLiteral("botao"));
    // The click goes through the virtual BtnClick so that derived edits can replace what a click
    // does.
    connect(botao_, &QAbstractButton::clicked, this, [this] { BtnClick(); });
    glyph_ = GlyphRecurso(recursoGlyph_);
    glyphMudou();
    // During construction the call to BotaoVisivel reaches this class's own version (true), so a
    // derived edit whose button starts hidden has to call PosicionaBotao again.
    PosicionaBotao();
}

TEvEditComBotao::~TEvEditComBotao() = default;

bool TEvEditComBotao::EnabledBtn() const
{
    // isEnabledTo(this) reports the state of the button and its holder, whether or not the edit
    // itself is enabled.
    return botao_ && botao_->isEnabledTo(this);
}

void TEvEditComBotao::SetEnabledBtn(bool enabled)
{
    botao_->setEnabled(enabled);
}

void TEvEditComBotao::SetGlyph(const QImage &glyph)
{
    // copy() makes the held image independent of the caller's image.
    glyph_ = glyph.isNull() ? GlyphRecurso(recursoGlyph_) : glyph.copy();
    glyphMudou();
}

void TEvEditComBotao::glyphMudou()
{
    botao_->SetGlyph(glyph_);
}

void TEvEditComBotao::SetHintBtn(const QString &hint)
{
    if (hint == hintBtn_)
        return;
    hintBtn_ = hint;
    botao_->setToolTip(hint);
}

void TEvEditComBotao::BtnClick()
{
    if (OnBtnClick)
        OnBtnClick(this);
}

int TEvEditComBotao::LarguraBotao() const
{
    // Only the button's width counts; in the Embutido placement the holder's extra pixel left of
    // the button is not added.
    return BotaoVisivel() ? botao_->width() : 0;
}

void TEvEditComBotao::PosicionaBotao()
{
    if (!BotaoVisivel()) {
        suporte_->setGeometry(0, 0, 0, 0);
        botao_->setGeometry(0, 0, 0, 0);
        suporte_->hide();
    } else {
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QRect cliente = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
        const int cw = cliente.width();
        // The button is square, its side the content height. For example, with content at x 2,
        // width 100 and height 17, EditBtn puts a 17 by 17 holder at x 85, while Embutido puts an
        // 18 by 17 holder at x 84 with the button at x 1 inside it.
        const int ch = qMax(0, cliente.height());
        if (encaixe_ == Encaixe::EditBtn) {
            // Without a frame, the holder goes to the widget's right edge, one pixel down and one
            // pixel shorter.
            if (hasFrame())
                suporte_->setGeometry(cliente.x() + cw - ch, cliente.y(), ch, ch);
            else
                suporte_->setGeometry(width() - ch, 1, ch, qMax(0, ch - 1));
            botao_->setGeometry(0, 0, suporte_->width(), suporte_->height());
        } else {
            suporte_->setGeometry(cliente.x() + cw - ch - 1, cliente.y(), ch + 1, ch);
            botao_->setGeometry(1, 0, ch, ch);
        }
        suporte_->show();
    }
    // QLineEdit keeps two pixels between its text and the right of its text area: with the
    // button's width as right margin the text stops two pixels short of the button.
    const QMargins margens = textMargins();
    setTextMargins(margens.left(), margens.top(), LarguraBotao(), margens.bottom());
}

QChar TEvEditComBotao::CaractereDaTecla(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QLatin1Char('\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return QLatin1Char('\b');
    default:
        // Any other key gives the first character of its text; keys that type nothing, such as
        // arrows or function keys, give QChar().
        return event->text().isEmpty() ? QChar() : event->text().at(0);
    }
}

bool TEvEditComBotao::FiltraTecla(QChar &c)
{
    // The handler gets c by reference; a null c afterwards means it dropped the character.
    if (OnKeyPress)
        OnKeyPress(this, c);
    return !c.isNull();
}

void TEvEditComBotao::DigitaComo(QKeyEvent *event, QChar c)
{
    // The original event goes to QLineEdit unchanged when the filter left the character as it was,
    // or when it is a control character such as "\r" or "\b". Otherwise a copy with the same key
    // code but c as its text is typed: 'a' changed to 'A' types "A". The accepted state is copied
    // back so that propagation follows what QLineEdit did.
    if (c == CaractereDaTecla(event) || !c.isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent trocado(event->type(), event->key(), event->modifiers(), QString(c),
                      event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&trocado);
    event->setAccepted(trocado.isAccepted());
}

void TEvEditComBotao::PostaTeclaAoFormulario(const QKeyEvent *event, bool comSoltura)
{
    QWidget *formulario = window();
    // A top-level edit has no form to hand the key to. The events are posted, so the form handles
    // them after this event returns, and Qt deletes each one once it is delivered.
    if (formulario == this)
        return;
    QCoreApplication::postEvent(formulario, new QKeyEvent(QEvent::KeyPress, event->key(), event->modifiers(), event->text()));
    if (comSoltura)
        QCoreApplication::postEvent(formulario, new QKeyEvent(QEvent::KeyRelease, event->key(), event->modifiers(), event->text()));
}

void TEvEditComBotao::PintaTextoSemFoco(const QString &texto, const QColor &cor)
{
    QPainter p(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &p, this);
    // The content rectangle less the text margins leaves out the button, and the clip keeps long
    // text from being drawn under it.
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this).marginsRemoved(textMargins());
    area.adjust(2, 0, -2, 0);  // QLineEdit's own margins, so the text does not jump on entry
    p.setClipRect(area);
    p.setFont(font());
    p.setPen(cor.isValid() ? cor : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, texto);
}

void TEvEditComBotao::MostraMenuComColagem(QContextMenuEvent *event, const std::function<void()> &cola)
{
    QMenu *menu = createStandardContextMenu();
    // The action is known by its text (QLineEdit's own, translated as QLineEdit translates it).
    for (QAction *acao : menu->actions()) {
        // Only the text before the tab is compared, since the part after it holds the shortcut.
        // Every connection from the action's triggered signal to this edit, QLineEdit's own paste
        // among them, is dropped before cola is connected.
        if (acao->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            disconnect(acao, &QAction::triggered, this, nullptr);
            connect(acao, &QAction::triggered, this, cola);
        }
    }
    // popup returns at once; the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEvEditComBotao::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The content rectangle depends on the size, and on the style and font below, so the button is
    // placed again.
    PosicionaBotao();
}

void TEvEditComBotao::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        PosicionaBotao();
}

// ---------------------------------------------------------------------------------------
// TEvEditBtn

TEvEditBtn::TEvEditBtn(QWidget *parent)
    : TEvEditComBotao(Encaixe::EditBtn, QStringLiteral("DOTS"), parent)
{
}

void TEvEditBtn::Cola()
{
    if (isReadOnly())
        return;
    const QMimeData *dados = QGuiApplication::clipboard()->mimeData();
    if (!dados || !dados->hasText())
        return;
    QString digitado;
    // Line breaks are dropped before filtering, and each remaining character goes through
    // OnKeyPress on its own. For example, "12\r\n34" types "1234", or less if the handler drops
    // any; insert replaces the selection.
    for (QChar c : dados->text()) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (FiltraTecla(c))
            digitado += c;
    }
    insert(digitado);
}

void TEvEditBtn::keyPressEvent(QKeyEvent *event)
{
    // Paste is caught before QLineEdit handles the key, so its own paste cannot bypass the key
    // filter.
    if (event->matches(QKeySequence::Paste)) {
        Cola();
        event->accept();
        return;
    }
    QChar c = CaractereDaTecla(event);
    // Keys that type nothing, such as arrows, Home or function keys, skip the filter.
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key is accepted so that a dropped key neither types anything nor reaches the parent.
    if (!FiltraTecla(c)) {
        event->accept();
        return;
    }
    // This check comes after the filter, so a handler that turns another key into "\r" or "\x1b"
    // sends Return or Escape to the form.
    if (c == QLatin1Char('\r') || c == QChar(0x1b)) {
        // The form moves to the next control or presses its default or cancel button; the
        // edit itself takes nothing from these keys.
        QKeyEvent tecla(QEvent::KeyPress, c == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_Escape,
                        event->modifiers(), QString(c));
        PostaTeclaAoFormulario(&tecla, true);
        event->accept();
        return;
    }
    DigitaComo(event, c);
}

void TEvEditBtn::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click has already placed the caret, and focus coming back from a popup such as the context
    // menu keeps the selection that was there.
    if (autoSelect_ && event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TEvEditBtn::contextMenuEvent(QContextMenuEvent *event)
{
    MostraMenuComColagem(event, [this] { Cola(); });
}
