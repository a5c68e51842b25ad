// What the tests of the edits share: readable failures for texts and dates, and keys and
// mouse events sent straight to a widget (no window system needed).
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <ostream>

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

}  // namespace apoio
