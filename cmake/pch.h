#pragma once
// Kept lean on purpose: a large precompiled header costs more to load than it saves.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>
