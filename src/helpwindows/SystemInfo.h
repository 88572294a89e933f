#pragma once
// The system information window: thirteen rows of facts about the computer, its memory, its
// screens and its operating system, taken once as the window opens.
#include "framework_ui/Window.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

namespace fw { class Listbox; }
namespace net { class SystemFacts; }

class SystemInfo : public fw::Window {
    Q_OBJECT
public:
    SystemInfo();
    ~SystemInfo() override;

    fw::Listbox* ListBox1() const { return mList; }

    // The sizes of the screens attached, the main screen first; tests replace the source.
    using ScreenSource = std::function<QList<QSize>()>;
    static void SetScreenSource(ScreenSource source);

    // The rows for these facts and screens.
    static QStringList Rows(const net::SystemFacts& facts, const QList<QSize>& screens);
    // Whole megabytes of a byte count, rounded ("0" for a count that is not a number).
    static QString Megabytes(double bytes);

    void Event_Open();
    void Event_Close();

private:
    fw::Listbox* mList = nullptr;
};

namespace helpwin {
// The Help menu's "System Information": a new window on every use, in Globals::wSysInfo.
SystemInfo* OpenSystemInfo();
} // namespace helpwin
