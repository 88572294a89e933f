#pragma once
// The precompiled header of the libraries and tests that link Qt Core only. Kept lean on
// purpose: a large precompiled header costs more to load than it saves.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>
