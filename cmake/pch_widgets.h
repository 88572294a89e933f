#pragma once
// The precompiled header of the libraries and tests that may use widgets: the Core one and the
// widget base class.
#include "pch_core.h"

#include <QWidget>
