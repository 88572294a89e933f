#pragma once
// The JSON export window: the segment frequencies as a JSON array and the running segment
// times as a comma list, each with a button that copies it to the clipboard.
#include "framework_ui/Window.h"

namespace fw { class TextArea; class Label; class PushButton; }

class JSONExport : public fw::Window {
    Q_OBJECT
public:
    JSONExport();
    ~JSONExport() override;

    fw::TextArea* txtJSessVals() const { return mSessVals; }
    fw::TextArea* txtJTimeVals() const { return mTimeVals; }
    fw::PushButton* btnJSessValClip() const { return mSessClip; }
    fw::PushButton* btnJTimeValsClip() const { return mTimeClip; }

    void btnJSessValClip_Action();
    void btnJTimeValsClip_Action();

    // The menu command: a new window, held in Globals::wJSONExport, shown.
    static JSONExport* OpenForCurrentSession();

private:
    void Event_Open();
    void Event_Close();
    fw::TextArea* mSessVals = nullptr;
    fw::TextArea* mTimeVals = nullptr;
    fw::PushButton* mSessClip = nullptr;
    fw::PushButton* mTimeClip = nullptr;
};
