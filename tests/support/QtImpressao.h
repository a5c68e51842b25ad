// Readable test failure output for Qt's texts: GoogleTest otherwise prints them as arrays of
// 2-byte objects.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (char c : b) {
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            *os << "\\x" << std::hex << (static_cast<unsigned>(static_cast<unsigned char>(c))) << std::dec;
        else
            *os << c;
    }
    *os << '"';
}
