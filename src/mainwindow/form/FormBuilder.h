#pragma once
// The one builder of the main window's form (see FormBuilder.cpp).
#include "mainwindow/form/FormTables.h"
#include "framework_ui/Control.h"

class SessionWindow;

class FormBuilder {
public:
    static void BuildStep(SessionWindow& w, int step);
    // Builds one row's control (or timer or thread). A value of the row that neither the
    // control's class nor the builder takes is noted in the window's UnknownProperties.
    static void BuildRow(SessionWindow& w, const form::ControlRow& row);
    // The property record of a row: position, anchors, page, focus, text and its own values.
    static fw::PropertyRecord Record(const form::ControlRow& row);
    // Attaches the control's event to the window's handler of that control and event. An
    // event the control's class does not raise is noted in the window's UnattachedEvents.
    static void Bind(SessionWindow& w, fw::Control* c, const form::ControlRow& row, const QString& event);

private:
    static void BuildNonVisual(SessionWindow& w, const form::ControlRow& row);
    static void BindNonVisual(SessionWindow& w, const form::ControlRow& row, const QString& event);
};
