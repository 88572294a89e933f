#pragma once
// Every control of the framework layer in one include.
#include "platform/framework/ui/Buttons.h"
#include "platform/framework/ui/Canvas.h"
#include "platform/framework/ui/Control.h"
#include "platform/framework/ui/HTMLViewer.h"
#include "platform/framework/ui/Listbox.h"
#include "platform/framework/ui/Panels.h"
#include "platform/framework/ui/TextControls.h"
#include "platform/framework/ui/ValueControls.h"
#include "platform/framework/ui/Window.h"
