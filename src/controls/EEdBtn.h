// Unit EEdBtn: the edit with a small push button set into its right end (TEvEditBtn), and what
// the date and number edits share with it: the flat button with its glyph images, the holder
// the button sits in, the narrowed text area that typed text never runs under, and the way
// Enter and Esc are handed to the form.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QString>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;

// The glyphs the controls carry, drawn here: "DBDATEED_CALEN" and "DATEED_CALEN" (a small
// blue calendar with a red day) and "DBNUMED_CALC" (a small blue calculator), each 26 by 13,
// a normal and a greyed image side by side on a transparent background. Any other name
// (the edit-with-button's "DOTS" among them) has no image: a null QImage.
QImage GlyphRecurso(const QString &nome);

// The flat speed button of the edits. Its glyph holds NumGlyphs images side by side: up,
// disabled, pressed and down; an image missing for a state is replaced by the up one (greyed
// when disabled). A glyph without an alpha channel is transparent where it has the colour of
// its bottom-left pixel.
class TEvEditBtnBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit TEvEditBtnBtn(QWidget *parent = nullptr);

    const QImage &Glyph() const { return glyph_; }
    // Width / height images when the width is a multiple of the height and the quotient is at
    // most 4; otherwise one.
    void SetGlyph(const QImage &glyph);
    int NumGlyphs() const { return numGlyphs_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage glyph_;
    int numGlyphs_ = 1;
};

// A single-line edit with the embedded button. The button is a child of a holder widget
// (arrow cursor, no painting of its own) placed at the right of the client area; the text
// stops two pixels short of the button.
class TEvEditComBotao : public QLineEdit {
    Q_OBJECT

public:
    ~TEvEditComBotao() override;

    // The button's enabled state.
    bool EnabledBtn() const;
    void SetEnabledBtn(bool enabled);

    // A copy of the image is held; a null image brings back the edit's default glyph.
    const QImage &Glyph() const { return glyph_; }
    void SetGlyph(const QImage &glyph);

    const QString &HintBtn() const { return hintBtn_; }
    void SetHintBtn(const QString &hint);

    TEvEditBtnBtn *Botao() const { return botao_; }
    QWidget *Suporte() const { return suporte_; }

    // Raised by a click on the button, with the edit as sender.
    std::function<void(QObject *sender)> OnBtnClick;
    // Raised for every character typed (and every character pasted): the handler may change
    // it or drop it by setting it to QChar().
    std::function<void(QObject *sender, QChar &key)> OnKeyPress;

protected:
    // Where the holder sits: the edit-with-button's own place, or the place shared by the
    // date and number edits (one pixel of holder left of the button).
    enum class Encaixe { EditBtn, Embutido };

    TEvEditComBotao(Encaixe encaixe, const QString &recursoGlyph, QWidget *parent);

    // Whether the button is shown; hidden, the holder and the button take no room.
    virtual bool BotaoVisivel() const { return true; }
    // The button was clicked: OnBtnClick when assigned.
    virtual void BtnClick();

    // Places the holder and the button and narrows the text area; to be called again when
    // the button is shown or hidden.
    void PosicionaBotao();
    int LarguraBotao() const;  // 0 when the button is hidden

    // The character a key event types ("\r" for Enter, "\x1b" for Esc, "\b" for Backspace),
    // or QChar() for a key that types nothing.
    static QChar CaractereDaTecla(const QKeyEvent *event);
    // Runs OnKeyPress; false when the handler dropped the character.
    bool FiltraTecla(QChar &c);
    // Hands the event to QLineEdit, typing c in place of the event's own character.
    void DigitaComo(QKeyEvent *event, QChar c);
    // Posts the key to the edit's window, so that its keyboard handling (next control,
    // default and cancel buttons) receives it; with the release too when comSoltura.
    void PostaTeclaAoFormulario(const QKeyEvent *event, bool comSoltura);

    // How the edits paint themselves without the focus: the frame and background of the edit
    // and texto in the edit's alignment, where QLineEdit would put it (so it does not jump on
    // entry), in the colour given (the text colour when invalid).
    void PintaTextoSemFoco(const QString &texto, const QColor &cor = QColor());
    // The edit's context menu, its paste running cola instead (the clipboard through the key
    // filter, as Ctrl+V does).
    void MostraMenuComColagem(QContextMenuEvent *event, const std::function<void()> &cola);

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void glyphMudou();

    Encaixe encaixe_;
    QString recursoGlyph_;
    QImage glyph_;
    QString hintBtn_;
    QWidget *suporte_ = nullptr;
    TEvEditBtnBtn *botao_ = nullptr;
};

// The edit with a button of the screens (the payroll comparison's file edit, for one). Enter
// and Esc go to the form and never into the text; paste types the clipboard's text through
// the key filter.
class TEvEditBtn : public TEvEditComBotao {
    Q_OBJECT

public:
    explicit TEvEditBtn(QWidget *parent = nullptr);

    // The whole text is selected when the edit is entered other than by a click (default True).
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }

    // The clipboard's text, without line breaks, typed through OnKeyPress in place of the
    // selection; nothing when the clipboard holds no text or the edit is read-only.
    void Cola();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool autoSelect_ = true;
};
