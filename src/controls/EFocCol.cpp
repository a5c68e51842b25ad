/*
 * Colours the control that gets the application's focus and gives it back its own palette and font
 * when the focus leaves. The state lives in one file-wide record of the coloured control and one
 * pointer to the active instance; each new instance restores any coloured control and takes over.
 * The application's focusChanged drives mudaFoco. It first restores the previous control, then,
 * for an affected control that is neither skipped nor vetoed, saves its palette, font and their
 * "set" attributes and applies the new colour and font. The setters reapply at once to the focused
 * control.
 */
#include "EFocCol.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace {

// One colouring for the whole application, whatever the number of instances: the control
// coloured last, its class when it was coloured, and its own palette and font.
struct Colorido {
    // A guarded pointer, null once the widget is deleted, so restaura skips it.
    QPointer<QWidget> controle;
    const QMetaObject *classe = nullptr;
    QPalette paleta;
    // Whether the palette was set on the control itself; when it was not, restoring resets it and
    // clears WA_SetPalette so it inherits from its parent again.
    bool paletaPropria = false;
    QFont fonte;
    bool fontePropria = false;
    // What was given, so that a colour or font the screen set meanwhile (browse mode greys its
    // fields while one has the focus) is kept instead of the one saved before.
    bool corDada = false;
    QColor cor;
    bool fonteDada = false;
    QFont fonteNova;
};
Colorido g_colorido;
TEvFocusColor *g_ativo = nullptr;

// A control in its destructor has already lost its own class (its QWidget part is all that is
// left), and must not be touched.
bool sendoDestruido(const Colorido &c)
{
    return c.controle->metaObject() != c.classe;
}

void restaura()
{
    // The record is emptied before anything else, so it is empty even when this returns early.
    Colorido c = std::move(g_colorido);
    g_colorido = Colorido{};
    if (!c.controle || sendoDestruido(c))
        return;
    QWidget *w = c.controle;
    // The colour is taken back only while Base still holds what was given. If browse mode greyed
    // the field meanwhile, Base differs and the screen's colour stays.
    if (c.corDada && w->palette().color(QPalette::Base) == c.cor) {
        w->setPalette(c.paletaPropria ? c.paleta : QPalette());
        if (!c.paletaPropria)
            w->setAttribute(Qt::WA_SetPalette, false);
    }
    if (c.fonteDada && w->font() == c.fonteNova) {
        w->setFont(c.fontePropria ? c.fonte : QFont());
        if (!c.fontePropria)
            w->setAttribute(Qt::WA_SetFont, false);
    }
    w->update();
}

// Tree views and list views (fcTreeView, fcListView) are left out of the default.
constexpr int kPadrao = int(TEvFocusControl::fcEdit) | int(TEvFocusControl::fcMemo) | int(TEvFocusControl::fcComboBox)
                        | int(TEvFocusControl::fcListBox) | int(TEvFocusControl::fcRichEdit);

}  // namespace

TEvFocusColor::TEvFocusColor(QWidget *owner)
    : QObject(owner), color_(QColor(255, 255, 225)) /* clInfoBk */, controls_(kPadrao)
{
    if (owner)
        font_ = owner->font();
    // A control still coloured by an earlier instance gets its look back before this instance
    // takes over.
    restaura();
    g_ativo = this;
    // The connection is made only under a QApplication. The g_ativo check makes the connections of
    // earlier instances do nothing, and the connection ends with this object, its context.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *novo) {
            if (g_ativo == this)
                mudaFoco(novo);
        });
    }
}

TEvFocusColor::~TEvFocusColor()
{
    // Only the active instance restores; an instance that has already been replaced leaves the
    // record to the one that replaced it.
    if (g_ativo == this) {
        restaura();
        g_ativo = nullptr;
    }
}

QWidget *TEvFocusColor::ControleColorido() { return g_colorido.controle; }

bool TEvFocusColor::Afetado(const QWidget *w) const
{
    auto tem = [this](TEvFocusControl c) { return (controls_ & int(c)) != 0; };
    // Spin boxes count as edits.
    if (qobject_cast<const QTextEdit *>(w))
        return tem(TEvFocusControl::fcRichEdit);
    if (qobject_cast<const QPlainTextEdit *>(w))
        return tem(TEvFocusControl::fcMemo);
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return tem(TEvFocusControl::fcEdit);
    if (qobject_cast<const QComboBox *>(w))
        return tem(TEvFocusControl::fcComboBox);
    // A grid (table view) is never coloured.
    if (qobject_cast<const QTableView *>(w))
        return false;
    if (qobject_cast<const QTreeView *>(w))
        return tem(TEvFocusControl::fcTreeView);
    if (qobject_cast<const QListView *>(w))
        return tem(TEvFocusControl::fcListBox);
    // Class names are consulted only when none of the kinds above matched, so a table view is
    // never coloured even when its class is named.
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    for (const QString &nome : special_) {
        if (nome.compare(classe, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TEvFocusColor::mudaFoco(QWidget *novo)
{
    // Restoring first means that leaving for no control, or for an unaffected one, still gives the
    // last control its look back.
    restaura();
    if (!novo || !Afetado(novo))
        return;
    if (!changeColor_ && !changeFont_)
        return;
    // With SkipTag 0 nothing is skipped, and the handler is asked only about controls that are not
    // skipped.
    bool change = !(skipTag_ != 0 && novo->property("tag").toInt() == skipTag_);
    if (change && OnChangeControl)
        OnChangeControl(this, novo, change);
    if (!change)
        return;
    g_colorido.controle = novo;
    g_colorido.classe = novo->metaObject();
    g_colorido.paletaPropria = novo->testAttribute(Qt::WA_SetPalette);
    g_colorido.paleta = novo->palette();
    g_colorido.fontePropria = novo->testAttribute(Qt::WA_SetFont);
    g_colorido.fonte = novo->font();
    if (changeColor_) {
        QPalette paleta = novo->palette();
        paleta.setColor(QPalette::Base, color_);
        if (qobject_cast<QComboBox *>(novo))
            paleta.setColor(QPalette::Button, color_);
        novo->setPalette(paleta);
        g_colorido.corDada = true;
        // The colour is read back from the control after setting it, and the font likewise below,
        // so restaura compares against what the control reports.
        g_colorido.cor = novo->palette().color(QPalette::Base);
    }
    if (changeFont_) {
        novo->setFont(font_);
        g_colorido.fonteDada = true;
        g_colorido.fonteNova = novo->font();
    }
    novo->update();
}

namespace {
QWidget *focoAtual() { return QApplication::focusWidget(); }
}  // namespace

void TEvFocusColor::SetChangeColor(bool valor)
{
    changeColor_ = valor;
    // Reapplying restores the focused control and then colours it again with the new setting.
    if (g_ativo == this)
        mudaFoco(focoAtual());
}

void TEvFocusColor::SetChangeFont(bool valor)
{
    changeFont_ = valor;
    if (g_ativo == this)
        mudaFoco(focoAtual());
}

void TEvFocusColor::SetColor(const QColor &cor)
{
    color_ = cor;
    if (g_ativo == this)
        mudaFoco(focoAtual());
}

void TEvFocusColor::SetFont(const QFont &fonte)
{
    font_ = fonte;
    if (g_ativo == this)
        mudaFoco(focoAtual());
}

void TEvFocusColor::SetControls(TEvFocusControls controles) { controls_ = controles; }

void TEvFocusColor::SetSpecialControls(const QStringList &nomes)
{
    special_ = nomes;
    if (g_ativo == this)
        mudaFoco(focoAtual());
}
