// The small windows that an edit opens beside itself (the calendar of the date edits, the
// calculator of the number edit): where they go and which window they belong to.
#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// The one window of its kind for the whole program, made by cria on first use, kept (hidden)
// between uses and freed when the program ends.
template <class T, class Cria>
T *JanelaUnica(QPointer<T> &guardada, Cria cria)
{
    if (!guardada) {
        guardada = cria();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, guardada, &QObject::deleteLater);
    }
    return guardada;
}

// Under the edit whose client area starts at the screen point origemCliente, left-aligned with
// it; aligned to the edit's right edge when the desktop ends left of origemCliente.x +
// folga.width, above the edit when it ends above origemCliente.y + folga.height. tamanho is
// the window's own size.
QPoint PosicaoJuntoAoEdit(const QPoint &origemCliente, const QSize &tamanhoEdit, const QRect &desktop,
                          const QSize &folga, const QSize &tamanho);
// The same for an edit on its screen.
QPoint PosicaoJuntoAoEdit(const QWidget *edit, const QSize &folga, const QSize &tamanho);

// Makes the window a tool window of the edit's window: a window of its own would be blocked
// by a modal screen (clicks and keys lost) and would outlive it; this one stays above its
// window, works inside it and closes when that window is hidden or closed.
void PrendeAJanelaDe(QWidget *suspensa, QWidget *edit);
