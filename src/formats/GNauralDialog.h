#pragma once
// The modal window in which the user picks which voice of a Gnaural schedule to import.
#include "framework_ui/Window.h"

#include <QStringList>

namespace fw { class Label; class PushButton; class Listbox; }

class GNauralDialog : public fw::Window {
    Q_OBJECT
public:
    GNauralDialog();
    ~GNauralDialog() override;

    fw::Label* lblGVoiceDialog() const { return mLabel; }
    fw::Listbox* gVoiceList() const { return mList; }
    fw::PushButton* btnGOK() const { return mOK; }
    fw::PushButton* btnGCancel() const { return mCancel; }

    // Shows the dialog modally and returns the row highlighted when OK closed it (by a click
    // or by the keys); -1 when Cancel, Escape or the close box closed it.
    int RunDialog();

    // The import's use: a dialog listing the labels, held in Globals::wGnauralVoiceList while
    // open. Returns the chosen row, or -1 when the user chose none.
    static int ChooseVoice(const QStringList& labels);

    // Handlers, public so that tests can drive them as the framework would.
    bool gVoiceList_CellClick(int row, int column, int x, int y);
    void btnGOK_Action();
    void btnGCancel_Action();

private:
    void Event_Open();
    void Event_Close();
    int theReturnValue = -1;
    fw::Label* mLabel = nullptr;
    fw::Listbox* mList = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};
