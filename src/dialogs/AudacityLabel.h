#pragma once
// The Audacity label window: the raw text of a label file, the labels with the time between
// successive label starts, and commands to load a label file, make a session with one segment
// per label, and save the raw text as a label file.
#include "framework_ui/Window.h"

#include <functional>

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
    void lstAudacityLabels_Change();
    void lstAudacityLabels_DoubleClick();
    bool lstAudacityLabels_MouseDown(int x, int y);

    // A new window held in Globals::wAudacityLabel and shown (empty, for the Import command).
    static AudacityLabel* OpenEmpty();

    // How a double click on a row moves the main window's music player to the label's start:
    // installed by the main window; it does nothing while no song is loaded.
    static void SetPlayerMover(std::function<void(double seconds)> mover);

private:
    void Event_Open();
    void Event_Close();
    fw::TextArea* mRaw = nullptr;
    fw::Listbox* mList = nullptr;
    int clickRow = -1;   // the row under the pointer at the last press in the list, -1 for none
};

namespace Globals {
// File > Export > Audacity Label File: a label window filled with one label per segment.
void ExportAudacityLabels();
}
