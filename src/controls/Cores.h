// Colours as the suite writes them: TColor values $BBGGRR (blue in the high byte, red in the
// low one), and their QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

using TColor = quint32;

// $C5DADA gives red 218, green 218, blue 197.
inline QColor CorDeTColor(TColor cor)
{
    return QColor(int(cor & 0xFF), int((cor >> 8) & 0xFF), int((cor >> 16) & 0xFF));
}

inline TColor TColorDeCor(const QColor &cor)
{
    return TColor(cor.red()) | (TColor(cor.green()) << 8) | (TColor(cor.blue()) << 16);
}
