#pragma once
// The property list a test gives a control it makes, written as {{"Name", "cnv"}, {"Left", 10}}.
#include "framework_ui/Control.h"

#include <initializer_list>

inline fw::PropertyRecord rec(std::initializer_list<QPair<QString, QVariant>> l)
{
    return fw::PropertyRecord(l);
}
