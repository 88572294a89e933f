/*
 * Shows facts about the computer as text rows in a one-column list, filled once when the window
 * opens. OpenSystemInfo creates the window and names it in Globals::wSysInfo; the open handler
 * bound in the constructor then measures the screens, has Rows turn them and net::Facts() into
 * text, and adds the window to Globals::wndList. Closing and destruction both take it out of the
 * globals again.
 */
#include "helpwindows/SystemInfo.h"

#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "net/SystemFacts.h"
#include "framework_ui/Listbox.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// Function-local, so it exists before its first use whatever the order of static initialisation.
// While it is empty, Event_Open measures the attached screens instead.
SystemInfo::ScreenSource& Screens()
{
    static SystemInfo::ScreenSource s;
    return s;
}

// Rows reports the size at index 0, so the primary screen goes in first; the loop skips it, which
// keeps it from being counted twice.
QList<QSize> AttachedScreens()
{
    QList<QSize> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out << primary->size();
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            out << s->size();
    return out;
}

} // namespace

SystemInfo::SystemInfo()
{
    SetTitle(QStringLiteral("System Information"));
    SetFrame(DocumentFrame);
    SetSize(523, 312);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetMinimizeButton(true);
    SetMaximizeButton(true);
    SetCloseButton(true);
    mList = Add<fw::Listbox>(fw::PlaceRecord("ListBox1", 20, 14, 483, 278));
    mList->LockLeft = mList->LockTop = mList->LockRight = mList->LockBottom = true;
    mList->SetColumnCount(1);
    mList->SetHasHeading(false);
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

// Repeats the cleanup of Event_Close, so that a window destroyed without being closed leaves no
// dangling pointer; the comparison spares a newer window's entry.
SystemInfo::~SystemInfo()
{
    Globals::UnregisterWindow(this);
    if (Globals::wSysInfo == this)
        Globals::wSysInfo = nullptr;
}

void SystemInfo::SetScreenSource(ScreenSource source) { Screens() = std::move(source); }

// Divides by 1024 twice and rounds halves away from zero: 1572864 bytes are 1.5 and give "2". The
// bound of 1e15 keeps llround within qint64.
QString SystemInfo::Megabytes(double bytes)
{
    const double mb = bytes / 1024.0 / 1024.0;
    if (!std::isfinite(mb) || std::fabs(mb) > 1e15)
        return QStringLiteral("0");
    return QString::number(qint64(std::llround(mb)));
}

QStringList SystemInfo::Rows(const net::SystemFacts& facts, const QList<QSize>& screens)
{
    // value(0) accepts an empty list and yields a default QSize, whose sides are -1.
    const QSize main = screens.value(0);
    // The separator only stands before a suffix that says something.
    const QString target = Globals::GetOSTargetString();
    const QString osSuffix = target.isEmpty() ? QString() : QStringLiteral(" - ") + target;
    return {
        QStringLiteral("Total physical RAM: ") + Megabytes(facts.PhysicalRAM()) + QStringLiteral(" MegaBytes"),
        QStringLiteral("Available physical RAM: ") + Megabytes(facts.AvailableRAM()) + QStringLiteral(" MegaBytes"),
        QStringLiteral("Number of screens: ") + QString::number(screens.size()),
        QStringLiteral("Screen width: ") + QString::number(main.width()) + QStringLiteral(" Screen height: ")
            + QString::number(main.height()),
        QStringLiteral("User name: ") + facts.UserName(),
        QStringLiteral("Computer name: ") + facts.ComputerName(),
        QStringLiteral("OS Name: ") + facts.OSName() + osSuffix,
        QStringLiteral("OS Version: ") + facts.OSVersionString(),
        QStringLiteral("Mac Model: ") + facts.ModelName(),
        QStringLiteral("Mac UUID: ") + facts.MachineUUID(),
        QStringLiteral("Mac Address: ") + facts.MACAddressString(),
        QStringLiteral("Mac VRAM Size: ") + Megabytes(double(facts.VRAMSize())) + QStringLiteral(" MegaBytes"),
        QStringLiteral("Mac has Hardware accelerated CoreImage: ")
            + (facts.HardwareAcceleratedImaging() ? QStringLiteral("true") : QStringLiteral("false")),
    };
}

void SystemInfo::Event_Open()
{
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
        PlaceFrom(main, 300, 10);
    const QList<QSize> screens = Screens() ? Screens()() : AttachedScreens();
    for (const QString& row : Rows(net::Facts(), screens))
        mList->AddRow(row);
    Globals::wndList.append(this);
}

void SystemInfo::Event_Close()
{
    Globals::UnregisterWindow(this);
    if (Globals::wSysInfo == this)
        Globals::wSysInfo = nullptr;
}

namespace helpwin {

SystemInfo* OpenSystemInfo()
{
    auto* w = new SystemInfo();
    w->DeleteOnClose = true;
    // Set before RaiseOpen and Show, so code they run already finds this window here.
    Globals::wSysInfo = w;
    w->RaiseOpen();
    w->Show();
    return w;
}

} // namespace helpwin
