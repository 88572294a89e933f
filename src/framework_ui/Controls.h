#pragma once
// Every control of the framework layer in one include.
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Control.h"
#include "framework_ui/HTMLViewer.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Panels.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "framework_ui/Window.h"
