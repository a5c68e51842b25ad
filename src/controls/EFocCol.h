// Unit EFocCol: colours whichever edit-type control of the application receives the focus and
// gives it back its own colour and font when the focus moves on, so that the accountant sees
// at once where the typing goes.
//
// The colour is given through the control's palette (its Base role), never a style sheet, which
// would override the look and the screens' own palettes.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

enum class TEvFocusControl { fcEdit = 1, fcMemo = 2, fcComboBox = 4, fcListBox = 8, fcRichEdit = 16, fcTreeView = 32, fcListView = 64 };
using TEvFocusControls = int;  // a set of TEvFocusControl bits

class TEvFocusColor : public QObject {
    Q_OBJECT

public:
    // Defaults: colour and font changed, colour clInfoBk, the owner form's font, edits, memos,
    // combo boxes, list boxes and rich edits, SkipTag 0. Becomes the one handler of the
    // application's focus changes (replacing any other instance).
    explicit TEvFocusColor(QWidget *owner = nullptr);
    // Gives the last control back its look and stops following the focus.
    ~TEvFocusColor() override;

    bool ChangeColor() const { return changeColor_; }
    void SetChangeColor(bool valor);
    bool ChangeFont() const { return changeFont_; }
    void SetChangeFont(bool valor);
    QColor Color() const { return color_; }
    void SetColor(const QColor &cor);
    QFont Font() const { return font_; }
    void SetFont(const QFont &fonte);
    TEvFocusControls Controls() const { return controls_; }
    void SetControls(TEvFocusControls controles);
    // Controls whose "tag" property equals it are left alone; 0 skips nothing.
    int SkipTag() const { return skipTag_; }
    void SetSkipTag(int valor) { skipTag_ = valor; }
    // Further class names (compared without regard to case) to treat as affected.
    QStringList SpecialControls() const { return special_; }
    void SetSpecialControls(const QStringList &nomes);

    // May veto the recolouring of the control that gets the focus by setting Change to false.
    std::function<void(TEvFocusColor *sender, QWidget *novoControle, bool &change)> OnChangeControl;

    // The control recoloured now (none when nothing is).
    static QWidget *ControleColorido();

    // Whether the control is of a kind this instance colours.
    bool Afetado(const QWidget *w) const;

private:
    void mudaFoco(QWidget *novo);

    bool changeColor_ = true;
    bool changeFont_ = true;
    QColor color_;
    QFont font_;
    TEvFocusControls controls_;
    int skipTag_ = 0;
    QStringList special_;
};
