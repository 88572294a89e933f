#pragma once
// The program's one menu bar: File, Edit, Segment Tools, View and Help, 93 items in all.
// Every item is reached by its Name; command handlers are bound to names, and the
// enable-menu handlers of the windows enable the items whose AutoEnable is off.
#include <QString>
#include <QStringList>
#include <memory>

namespace fw {
class MenuItem;
}

namespace MenuBar1 {

enum class Kind { Plain, Quit, About };

// One row of the menu bar as it is built, in building order.
struct Row {
    const char* parent;     // "" for a top menu; the top menu's or the submenu's name otherwise
    const char* name;
    const char* caption;    // "-" is a separator
    const char* shortcut;   // the menu's own notation: "Cmd+" and a key; "" for none
    bool autoEnable;
    Kind kind;
};

// The 93 rows.
const QList<Row>& Rows();

// The shared menu bar, built on the first call; every call gives the same object.
std::shared_ptr<fw::MenuItem> Instance();

// The portable key text of a shortcut of the table ("Cmd+s" -> "Ctrl+S",
// "Cmd+LeftArrow" -> "Ctrl+Left"); empty for none.
QString PortableShortcut(const QString& shortcut);

// Select All and the Audio page both carry Command-A in the table. The Audio page keeps it;
// text fields select all with that key themselves, so the Edit item needs no shortcut.
inline constexpr const char* kSharedShortcutOwner = "navAudio";

} // namespace MenuBar1
