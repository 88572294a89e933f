#pragma once
// Menu items: one tree type for the menu bar, for pop-up menus and for contextual menus.
//
// A menu command is handled by name: the window's handler for the item's name runs first,
// then the application's; a handler returns true when it handled the command. Before a menu
// opens and before a keyboard shortcut is matched, every item is reset to its AutoEnable
// state and the EnableMenuItems handlers run, so a shortcut never triggers an item that the
// handlers would have disabled.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace fw {

class MenuItem {
public:
    explicit MenuItem(const QString& name = {}, const QString& text = {},
                      const QString& shortcut = {});
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name;
    QString Text;          // "-" makes a separator
    QString Shortcut;      // portable key text, e.g. "Ctrl+S", "Ctrl+Shift+Z"
    bool Enabled = true;
    bool AutoEnable = true;
    bool Checked = false;
    bool Visible = true;
    QVariant Tag;
    // Runs first when the item is chosen; return true when handled.
    std::function<bool()> OnAction;

    bool IsSeparator() const { return Text == QLatin1String("-"); }

    // ---- the tree ----
    MenuItem* Append(std::unique_ptr<MenuItem> item);
    MenuItem* Append(const QString& name, const QString& text, const QString& shortcut = {});
    // A plain item named after its text (pop-up rows).
    MenuItem* AddRow(const QString& text);
    MenuItem* AppendSeparator();
    MenuItem* Insert(int index, std::unique_ptr<MenuItem> item);
    void Remove(int index);
    void RemoveAll();
    int Count() const { return int(mChildren.size()); }
    MenuItem* Item(int index) const;       // nullptr out of range
    MenuItem* Parent() const { return mParent; }
    // This item or the first item below it with that name (case-insensitive).
    MenuItem* Find(const QString& name);
    // Every item below this one, depth first.
    void ForEach(const std::function<void(MenuItem*)>& f);

    // Shows the children as a pop-up menu at a global screen position (the pointer's when
    // negative) and returns the chosen item, or nullptr when the menu was dismissed.
    // While dialogs are scripted, the answer comes from MenuScript instead.
    MenuItem* PopUp(int globalX = -1, int globalY = -1);

    // Qt menu of the children; chosen items are passed to onChosen.
    QMenu* BuildMenu(QWidget* parent, const std::function<void(MenuItem*)>& onChosen) const;

    // Bumped on every change of any tree's structure, so a menu bar knows to rebuild.
    static int StructureGeneration();

private:
    MenuItem* mParent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> mChildren;
};

// Scripted answers for pop-up and contextual menus in tests: each PopUp takes the next
// queued item name ("" dismisses the menu). With no queued answer a menu is dismissed.
namespace MenuScript {
    void PushChoice(const QString& itemName);
    void Clear();
    int Pending();
    // The names of the items offered by the last pop-up, for checks.
    QStringList LastOffered();
}

// Application-wide menu handlers, consulted after the window's own.
namespace AppMenu {
    void SetHandler(const QString& itemName, std::function<bool()> handler);
    void RemoveHandler(const QString& itemName);
    void ClearHandlers();
    bool Handle(const QString& itemName);
    void SetEnableMenuItems(std::function<void()> f);
    void RunEnableMenuItems();
    // The program's one menu bar, which every window reaches (shown where a window sets it).
    void SetMenuBar(std::shared_ptr<MenuItem> bar);
    MenuItem* MenuBar();
}

} // namespace fw
