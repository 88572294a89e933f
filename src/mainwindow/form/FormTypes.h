#pragma once
// The classes that the main window's accessors return, by the names the control list uses.
#include "controls/Figure.h"
#include "controls/ValueFields.h"
#include "framework_core/Thread.h"
#include "framework_core/Timer.h"
#include "framework_ui/Controls.h"
#include "framework_ui/MoviePlayer.h"
#include "kits/ElasticWindow.h"
#include "kits/Graffiti.h"

namespace sw {

using Control = fw::Control;
using Rectangle = fw::Rectangle;
using GroupBox = fw::GroupBox;
using Label = fw::Label;
using TextField = fw::TextField;
using TextArea = fw::TextArea;
using BevelButton = fw::BevelButton;
using PushButton = fw::PushButton;
using CheckBox = fw::CheckBox;
using RadioButton = fw::RadioButton;
using Slider = fw::Slider;
using ScrollBar = fw::ScrollBar;
using ProgressBar = fw::ProgressBar;
using PopupMenu = fw::PopupMenu;
using ComboBox = fw::ComboBox;
using Listbox = fw::Listbox;
using Canvas = fw::Canvas;
using ElasticCanvas = fw::ElasticCanvas;
using Figure = ::Figure;
using PagePanel = fw::PagePanel;
using SegmentedControl = fw::SegmentedControl;
using UpDownArrows = fw::UpDownArrows;
using Line = fw::Line;
using GraffitiFadePanel = fw::GraffitiFadePanel;
using GraffitiSlider = fw::GraffitiSlider;
using GraffitiRadialProgress = fw::GraffitiRadialProgress;
using Timer = fw::Timer;
using Thread = fw::Thread;

using ValueField = ::ValueField;
using ValueFieldRead = ::ValueFieldRead;
using TimeVal = ::TimeVal;
using TimeValRead = ::TimeValRead;
using WinCanvas = ::WinCanvas;
using MoviePlayer = fw::MoviePlayer;

} // namespace sw
