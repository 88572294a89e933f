#pragma once
// How gtest prints Qt's text types in a failure: as the text itself, quoted, instead of the
// bytes of the object ("2-byte object <74-00 ...>"). Found by argument-dependent lookup, so it
// serves every EXPECT_EQ of a QString or a QStringList in a test program.
#include <QByteArray>
#include <QList>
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

// The printers of the values most checks compare, compiled once in the test support library
// (support/GtestPrinters.cpp) instead of in every test file: each one is a string stream's
// whole life, and a test file that compares ints, bools and texts would otherwise build them
// all again.
#include <gtest/gtest-printers.h>

#include <cstddef>
#include <string>

#define ORVANE_COMMON_PRINTERS(X) \
    X(bool) X(char) X(int) X(unsigned) X(long) X(unsigned long) X(long long) \
    X(unsigned long long) X(double) X(float) X(std::nullptr_t) X(const void*) X(void*) \
    X(const char*) X(std::string) X(QString) X(QStringList) X(QByteArray) X(QList<int>) \
    X(QList<double>)
#define ORVANE_EXTERN_PRINTER(T) extern template std::string testing::PrintToString<T>(T const&);
ORVANE_COMMON_PRINTERS(ORVANE_EXTERN_PRINTER)
#undef ORVANE_EXTERN_PRINTER
