#pragma once
// Shared bits of the file-format tests.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The folder of this test program's own fixtures (tests/formats/fixtures), found next to this
// source file or by walking up from the test program's folder.
inline QString FormatsFixture(const QString& name)
{
    QStringList roots;
    roots << QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/fixtures");
    QDir d(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 6; ++i) {
        roots << d.absoluteFilePath(QStringLiteral("tests/formats/fixtures"));
        if (!d.cdUp()) break;
    }
    for (const QString& r : roots)
        if (QFileInfo::exists(r + QLatin1Char('/') + name))
            return r + QLatin1Char('/') + name;
    return {};
}

inline QByteArray ReadFixture(const QString& name)
{
    QFile f(FormatsFixture(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
