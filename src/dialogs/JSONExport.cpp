/*
 * Shows two texts made from the current session and copies either to the clipboard.
 * OpenForCurrentSession builds the window, names it in Globals and raises its open event, which
 * places the window, fills both text areas and enters it in the window list. Closing and
 * destruction take it out of the list again.
 */
#include "dialogs/JSONExport.h"

#include "codecs/JsonTexts.h"
#include "formats/SessionValues.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Clipboard.h"
#include "framework_ui/ScreenPlace.h"
#include "framework_ui/TextControls.h"

JSONExport::JSONExport()
{
    SetTitle(QStringLiteral("JSON Session Values"));
    SetSize(706, 466);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    mSessVals = Add<fw::TextArea>(fw::PlaceRecord("txtJSessVals", 13, 41, 673, 181));
    mTimeVals = Add<fw::TextArea>(fw::PlaceRecord("txtJTimeVals", 13, 259, 673, 176));
    Add<fw::Label>(fw::PlaceRecord("Label1", 20, 14, 100, 20))->SetText(QStringLiteral("Session Values"));
    Add<fw::Label>(fw::PlaceRecord("Label2", 20, 234, 100, 20))->SetText(QStringLiteral("Time Values"));
    mSessClip = Add<fw::PushButton>(fw::PlaceRecord("btnJSessValClip", 543, 14, 143, 20));
    mSessClip->SetCaption(QStringLiteral("Copy to Clipboard"));
    mTimeClip = Add<fw::PushButton>(fw::PlaceRecord("btnJTimeValsClip", 543, 234, 143, 20));
    mTimeClip->SetCaption(QStringLiteral("Copy to Clipboard"));
    mSessClip->OnAction = [this] { btnJSessValClip_Action(); };
    mTimeClip->OnAction = [this] { btnJTimeValsClip_Action(); };
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

// This repeats the clean-up for a window deleted without a close event, so a closed window is
// unregistered twice. The global is cleared only while it names this window.
JSONExport::~JSONExport()
{
    Globals::UnregisterWindow(this);
    if (Globals::wJSONExport == this)
        Globals::wJSONExport = nullptr;
}

void JSONExport::Event_Open()
{
    // Beside the main window, 10 pixels below its top and 200 right of its left edge; a place
    // off every screen comes back onto one.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
        PlaceFrom(main, 200, 10);
    // The texts are a snapshot taken on opening; later changes to the session do not reach them.
    // Without a session both areas are left unfilled.
    if (Globals::sess) {
        const auto values = sessionfiles::ValuesOf(*Globals::sess);
        mSessVals->SetText(jsonexport::FrequencyArray(values));
        mTimeVals->SetText(jsonexport::RunningTimes(values));
    }
    Globals::wndList.append(this);
}

void JSONExport::Event_Close()
{
    Globals::UnregisterWindow(this);
    Globals::wJSONExport = nullptr;
}

void JSONExport::btnJSessValClip_Action()
{
    // This copies what the area holds now, not a fresh reading of the session.
    fw::Clipboard::SetText(mSessVals->Text());
}

void JSONExport::btnJTimeValsClip_Action()
{
    fw::Clipboard::SetText(mTimeVals->Text());
}

JSONExport* JSONExport::OpenForCurrentSession()
{
    // This has to come before the window reads the session, or the texts would lack the graph
    // edit.
    Globals::ApplyGraphEdit();
    auto* w = new JSONExport();
    w->DeleteOnClose = true;
    Globals::wJSONExport = w;
    w->RaiseOpen();
    w->Show();
    return w;
}
