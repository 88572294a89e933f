#pragma once
// The Audacity label window: the raw text of a label file, the labels with the time between
// successive label starts, and commands to load a label file, make a session with one segment
// per label, and save the raw text as a label file.
#include "framework_ui/Window.h"

namespace fw { class TextArea; class Listbox; class BevelButton; }

class AudacityLabel : public fw::Window {
    Q_OBJECT
public:
    AudacityLabel();
    ~AudacityLabel() override;

    fw::TextArea* txtAAudacityRaw() const { return mRaw; }
    fw::Listbox* lstAudacityLabels() const { return mList; }

    QString AudacityLabelName;

    void btnLoadAudacity_Action();
    void btnCreateSessFromAudacity_Action();
    void btnExportAudacityLabel_Action();

    // A new window held in Globals::wAudacityLabel and shown (empty, for the Import command).
    static AudacityLabel* OpenEmpty();

private:
    void Event_Open();
    void Event_Close();
    fw::TextArea* mRaw = nullptr;
    fw::Listbox* mList = nullptr;
};

namespace Globals {
// File > Export > Audacity Label File: a label window filled with one label per segment.
void ExportAudacityLabels();
}
