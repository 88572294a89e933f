/*
 * Keeps menus as a tree of owned items and turns such a tree into a live Qt menu on demand. PopUp
 * records what it offers, then takes its answer from a scripted queue while dialogs are scripted,
 * or builds a QMenu, runs it and returns the item whose action fired. Commands reach code by name
 * through a table of handlers held beside the enable hook and the shared menu bar. The script,
 * that table and the structure counter are process-wide state, so they outlast any one tree.
 */
#include "framework_ui/Menu.h"

#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"

#include <QAction>
#include <QCursor>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <deque>

namespace fw {

namespace {
// One counter for all trees. Insert, Remove and RemoveAll raise it; writing a field such as Text
// or Enabled does not.
int gGeneration = 0;

struct ScriptState {
    std::deque<QString> choices;
    QStringList lastOffered;
};
ScriptState& script()
{
    // Built on the first call, so it is ready even when another static's initialiser uses it.
    static ScriptState s;
    return s;
}

struct AppMenuState {
    // Keyed by the lower-cased item name; storing and looking up must both lower it.
    QHash<QString, std::function<bool()>> handlers;
    std::function<void()> enable;
    std::shared_ptr<MenuItem> bar;
};
AppMenuState& appMenu()
{
    static AppMenuState s;
    return s;
}
} // namespace

MenuItem::MenuItem(const QString& name, const QString& text, const QString& shortcut)
    : Name(name), Text(text), Shortcut(shortcut)
{
}

MenuItem::~MenuItem() = default;

int MenuItem::StructureGeneration() { return gGeneration; }

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    return Insert(Count(), std::move(item));
}

MenuItem* MenuItem::Append(const QString& name, const QString& text, const QString& shortcut)
{
    return Append(std::make_unique<MenuItem>(name, text, shortcut));
}

MenuItem* MenuItem::AddRow(const QString& text)
{
    return Append(text, text);
}

MenuItem* MenuItem::AppendSeparator()
{
    return Append(QString(), QStringLiteral("-"));
}

MenuItem* MenuItem::Insert(int index, std::unique_ptr<MenuItem> item)
{
    if (!item)
        return nullptr;
    // An index outside the list is moved to the nearest end: with 3 children, 9 becomes 3 and
    // appends.
    index = std::clamp(index, 0, Count());
    item->mParent = this;
    // Taken before the move, which leaves item null.
    MenuItem* raw = item.get();
    mChildren.insert(mChildren.begin() + index, std::move(item));
    ++gGeneration;
    return raw;
}

void MenuItem::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Destroys the item with everything below it, so pointers into that subtree dangle afterwards.
    mChildren.erase(mChildren.begin() + index);
    ++gGeneration;
}

void MenuItem::RemoveAll()
{
    mChildren.clear();
    ++gGeneration;
}

MenuItem* MenuItem::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return mChildren[size_t(index)].get();
}

MenuItem* MenuItem::Find(const QString& name)
{
    // An empty name is compared like any other, so it matches the first unnamed item, such as a
    // separator.
    if (Name.compare(name, Qt::CaseInsensitive) == 0)
        return this;
    for (auto& c : mChildren)
        if (MenuItem* f = c->Find(name))
            return f;
    return nullptr;
}

void MenuItem::ForEach(const std::function<void(MenuItem*)>& f)
{
    // f must not add or remove siblings of the item it gets, as this loop is walking that list.
    // The item's own children are walked only after f returns.
    for (auto& c : mChildren) {
        f(c.get());
        c->ForEach(f);
    }
}

// With a null parent the caller owns the result. The actions hold raw item pointers, so the tree
// must stay unchanged for as long as the menu can fire.
QMenu* MenuItem::BuildMenu(QWidget* parent, const std::function<void(MenuItem*)>& onChosen) const
{
    auto* menu = new QMenu(Text, parent);
    for (const auto& c : mChildren) {
        MenuItem* item = c.get();
        if (!item->Visible)
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        // An item with children only opens its submenu: it is never passed to onChosen, and its
        // check mark and shortcut are not used.
        if (item->Count() > 0) {
            QMenu* sub = item->BuildMenu(menu, onChosen);
            sub->setEnabled(item->Enabled);
            menu->addMenu(sub);
            continue;
        }
        QAction* a = menu->addAction(item->Text);
        a->setEnabled(item->Enabled);
        if (item->Checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (!item->Shortcut.isEmpty())
            a->setShortcut(QKeySequence(item->Shortcut, QKeySequence::PortableText));
        QObject::connect(a, &QAction::triggered, menu, [item, onChosen] {
            fw::Guarded([&] { onChosen(item); });
        });
    }
    return menu;
}

MenuItem* MenuItem::PopUp(int globalX, int globalY)
{
    auto& s = script();
    s.lastOffered.clear();
    ForEach([&](MenuItem* m) {
        if (!m->IsSeparator())
            s.lastOffered << m->Name;
    });
    // No Qt menu is opened on this path, so a scripted run cannot block in exec.
    if (DialogScript::Active()) {
        if (s.choices.empty())
            return nullptr;
        const QString choice = s.choices.front();
        // Taken off the queue before the lookup, so a name that matches nothing is used up too.
        s.choices.pop_front();
        if (choice.isEmpty())
            return nullptr;
        MenuItem* found = nullptr;
        ForEach([&](MenuItem* m) {
            // ForEach cannot stop early; testing found keeps the first match. A disabled item is
            // passed over as if absent.
            if (!found && !m->IsSeparator() && m->Enabled
                && m->Name.compare(choice, Qt::CaseInsensitive) == 0)
                found = m;
        });
        return found;
    }
    MenuItem* chosen = nullptr;
    // The callback writes a local by reference, which holds because exec returns only once the
    // menu has closed.
    std::unique_ptr<QMenu> menu(BuildMenu(nullptr, [&](MenuItem* m) { chosen = m; }));
    // One negative coordinate is enough to use the pointer for both.
    QPoint at = (globalX < 0 || globalY < 0) ? QCursor::pos() : QPoint(globalX, globalY);
    menu->exec(at);
    return chosen;
}

namespace MenuScript {
void PushChoice(const QString& itemName) { script().choices.push_back(itemName); }
void Clear() { script().choices.clear(); script().lastOffered.clear(); }
int Pending() { return int(script().choices.size()); }
QStringList LastOffered() { return script().lastOffered; }
} // namespace MenuScript

namespace AppMenu {
void SetHandler(const QString& itemName, std::function<bool()> handler)
{
    appMenu().handlers.insert(itemName.toLower(), std::move(handler));
}
void RemoveHandler(const QString& itemName) { appMenu().handlers.remove(itemName.toLower()); }
// The menu bar stays set.
void ClearHandlers() { appMenu().handlers.clear(); appMenu().enable = nullptr; }
bool Handle(const QString& itemName)
{
    auto it = appMenu().handlers.find(itemName.toLower());
    // An entry holding an empty function counts as no handler.
    if (it == appMenu().handlers.end() || !*it)
        return false;
    bool handled = false;
    auto f = *it;   // a handler may replace the table while it runs
    fw::Guarded([&] { handled = f(); });
    return handled;
}
void SetEnableMenuItems(std::function<void()> f) { appMenu().enable = std::move(f); }
void RunEnableMenuItems()
{
    // Runs a copy, so the hook may replace itself meanwhile.
    if (auto f = appMenu().enable)
        fw::Guarded(f);
}
void SetMenuBar(std::shared_ptr<MenuItem> bar) { appMenu().bar = std::move(bar); }
MenuItem* MenuBar() { return appMenu().bar.get(); }
} // namespace AppMenu

} // namespace fw
