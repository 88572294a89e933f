#pragma once
// Shared bits of the file-format tests.
#include <QString>
#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/TestSupport.h"

// A fixture of the file-format tests (tests/formats/fixtures), found through the source folder
// the tests were built from; empty when there is no such file.
inline QString FormatsFixture(const QString& name)
{
    const QString path = testsupport::SourceDir() + QStringLiteral("/tests/formats/fixtures/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

inline QByteArray ReadFixture(const QString& name)
{
    QFile f(FormatsFixture(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
