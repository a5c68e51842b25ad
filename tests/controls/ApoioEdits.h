// What the tests of the edits share: readable failures for texts and dates, and keys and
// mouse events sent straight to a widget (no window system needed).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <ostream>
#include <vector>

namespace apoio {

// A key pressed and released on the widget.
inline void tecla(QWidget *alvo, int key, const QString &texto = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, texto);
    QCoreApplication::sendEvent(alvo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, texto);
    QCoreApplication::sendEvent(alvo, &release);
}

// Each character typed as its key.
inline void digita(QWidget *alvo, const QString &texto)
{
    for (QChar c : texto)
        tecla(alvo, c.toUpper().unicode(), QString(c));
}

inline void mouse(QWidget *alvo, QEvent::Type tipo, const QPoint &pos, Qt::MouseButton botao, Qt::MouseButtons botoes,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent evento(tipo, QPointF(pos), QPointF(alvo->mapToGlobal(pos)), botao, botoes, mods);
    QCoreApplication::sendEvent(alvo, &evento);
}

// A click through the window system, where a modal window drops the events of the windows
// it blocks (events sent straight to a widget would pass). False when the widget has no window.
inline bool clica(QWidget *alvo, const QPoint &pos)
{
    QWindow *janela = alvo->window()->windowHandle();
    if (!janela)
        return false;
    QTest::mouseClick(janela, Qt::LeftButton, Qt::NoModifier, janela->mapFromGlobal(alvo->mapToGlobal(pos)));
    QApplication::processEvents();
    return true;
}

// A window that records the keys its controls hand to it.
class Formulario : public QWidget {
public:
    std::vector<int> teclas;

protected:
    void keyPressEvent(QKeyEvent *event) override { teclas.push_back(event->key()); }
};

// The edit under test in a shown window, above a plain edit that takes the focus away.
struct Tela {
    std::unique_ptr<Formulario> janela = std::make_unique<Formulario>();
    QLineEdit *outro = nullptr;

    // Builds the window around the edit and leaves the focus in the other edit; false when
    // the offscreen window did not take the focus.
    bool monta(QWidget *edit)
    {
        auto *layout = new QVBoxLayout(janela.get());
        edit->setParent(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela->show();
        janela->activateWindow();
        QApplication::processEvents();
        outro->setFocus();
        QApplication::processEvents();
        return outro->hasFocus();
    }

    static void entra(QWidget *edit)
    {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    void sai()
    {
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

}  // namespace apoio
