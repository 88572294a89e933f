#pragma once
// How gtest prints Qt's text types in a failure: as the text itself, quoted, instead of the
// bytes of the object ("2-byte object <74-00 ...>"). Found by argument-dependent lookup, so it
// serves every EXPECT_EQ of a QString or a QStringList in a test program.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(l.at(i), os);
    }
    *os << '}';
}
