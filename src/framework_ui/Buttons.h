#pragma once
// Bevel buttons, check boxes, radio buttons, segmented controls and up-down arrows.
#include "framework_ui/Control.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class QAbstractButton;
class QTimer;

namespace fw {

class Picture;

// A button with its own look: push (ButtonType 0), toggle (1: each click flips Value) or
// sticky (2: a click sets Value). Value always shows as the pressed look, so a push-type
// button can be held down by code. With HasMenu it drops down a menu of its rows; choosing
// a row sets MenuValue and raises Action.
class BevelButton : public Control {
    Q_OBJECT
public:
    BevelButton();
    QString ClassName() const override { return QStringLiteral("BevelButton"); }

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& c);
    int ButtonType() const { return mType; }
    void SetButtonType(int t) { mType = t; }
    bool Value() const;
    // Code changes raise no Action.
    void SetValue(bool v);
    // 0 none, 1 a menu below, 2 a menu at the right.
    int HasMenu() const { return mHasMenu; }
    void SetHasMenu(int m);
    int MenuValue() const { return mMenuValue; }
    void SetMenuValue(int v) { mMenuValue = v; }
    void AddRow(const QString& text);
    void DeleteAllRows() { mRows.clear(); }
    int ListCount() const { return int(mRows.size()); }
    QString List(int i) const { return mRows.value(i); }
    int CaptionAlign = 3;
    int Bevel = 0;
    void SetIcon(std::shared_ptr<Picture> icon);
    std::shared_ptr<Picture> Icon() const { return mIcon; }

    // Clicks as the user would.
    void Push();

    std::function<void()> OnAction;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    void ApplyColors() override;
private:
    void Clicked();
    QAbstractButton* mButton;
    QString mCaption;
    int mType = 0;
    int mHasMenu = 0;
    int mMenuValue = 0;
    QStringList mRows;
    std::shared_ptr<Picture> mIcon;
};

// Action runs whenever Value changes, also when code sets it.
class CheckBox : public Control {
    Q_OBJECT
public:
    CheckBox();
    QString ClassName() const override { return QStringLiteral("CheckBox"); }
    QString Caption() const;
    void SetCaption(const QString& c);
    bool Value() const;
    void SetValue(bool v);
    // 0 unchecked, 1 checked, 2 indeterminate.
    int State() const;
    void SetState(int s);
    std::function<void()> OnAction;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    QAbstractButton* mBox;
};

// Radio buttons with the same parent form one group (on a page panel, one group per page):
// turning one on turns the others off. Action runs only for the button that turns on, by the
// user or by code, never when an already chosen button is clicked again.
class RadioButton : public Control {
    Q_OBJECT
public:
    RadioButton();
    QString ClassName() const override { return QStringLiteral("RadioButton"); }
    QString Caption() const;
    void SetCaption(const QString& c);
    bool Value() const;
    void SetValue(bool v);
    // The buttons of this button's group, this one included, in creation order.
    QList<RadioButton*> Group() const;
    std::function<void()> OnAction;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    void Toggled(bool on);
    QAbstractButton* mRadio;
};

// A row of segments. SelectionType 0 keeps one segment selected, 1 lets each toggle, 2 keeps
// none (momentary). Action receives the index of the clicked segment.
class SegmentedControl : public Control {
    Q_OBJECT
public:
    struct Segment {
        QString Title;
        bool Selected = false;
        bool Enabled = true;
    };
    SegmentedControl();
    QString ClassName() const override { return QStringLiteral("SegmentedControl"); }

    int SelectionType = 0;
    int ItemCount() const { return int(mItems.size()); }
    Segment& Item(int i);
    void AddItem(const QString& title, bool selected = false);
    void RemoveItem(int i);
    void SetSelected(int i, bool v);
    int SelectedIndex() const;          // first selected; -1 when none
    // Clicks segment i as the user would.
    void ClickItem(int i);
    int ItemAt(int x) const;
    void SizeToFit() {}

    std::function<void(int itemIndex)> OnAction;

    const QList<Segment>& Items() const { return mItems; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    friend class SegmentedWidget;
    QList<Segment> mItems;
};

// Two arrows stacked: a press on the upper half raises Up, on the lower half Down, repeated
// while the button is held.
class UpDownArrows : public Control {
    Q_OBJECT
public:
    UpDownArrows();
    QString ClassName() const override { return QStringLiteral("UpDownArrows"); }
    void PressUp();
    void PressDown();
    std::function<void()> OnUp;
    std::function<void()> OnDown;
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
private:
    friend class ArrowsWidget;
};

} // namespace fw
