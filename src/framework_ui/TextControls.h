#pragma once
// Labels, text fields, text areas and push buttons.
#include "framework_ui/Control.h"
#include "framework_ui/EditTarget.h"

class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;

namespace fw {

class Label : public Control {
    Q_OBJECT
public:
    Label();
    QString ClassName() const override { return QStringLiteral("Label"); }
    QString Text() const { return mText; }
    void SetText(const QString& t);
    // 0 left, 1 centred, 2 right.
    int TextAlign() const { return mAlign; }
    void SetTextAlign(int a);
    bool Multiline() const { return mMultiline; }
    void SetMultiline(bool v);
    bool Selectable = false;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    void UpdateAlignment();
    QLabel* mLabel;
    QString mText;
    int mAlign = 0;
    bool mMultiline = false;
};

// What a text field and a text area share: the selection, in 0-based characters, with its
// SelChange event and its record properties SelStart, SelLength and SelText. Each class
// reads and moves the selection on its own editor.
//
// The standard editing commands (the Edit menu's EditCut, EditCopy, EditPaste, EditClear and
// EditSelectAll, and the same five in the control's own contextual menu) are the control's:
// an edit that changes the text raises the events that typing it raises. A paste puts the
// clipboard's text (a field: its first line) in place of the selection in one go: KeyDown
// filters keys, not text, so the control's TextChange is what judges a paste (holds it to its
// limits, formats it); KeyUp then runs once, with no key, as after typing, and stores what the
// paste left. Cut and delete press the Delete key on the selection, so KeyDown may swallow
// them and KeyUp stores what they leave. A control that takes no keys (TakesNoKeys) or is read
// only is offered none of these edits. Ctrl+V, Ctrl+X and their Shift+Insert / Shift+Delete
// forms, a middle-click paste and text dropped on the control take the same road.
class TextEditBase : public Control, public EditTarget {
    Q_OBJECT
public:
    bool CanEdit(EditCommand c) const override;
    bool Edit(EditCommand c) override;
    // Types the text into the control as the keyboard does, one key press and release for each
    // character, with no modifier key counted as held.
    void TypeText(const QString& text);
    // Pastes the text as the edit commands do (see above).
    void PasteText(const QString& text);
    // A control whose KeyDown swallows every key (it shows what the program writes) says so:
    // no edit command that types or deletes is then offered for it.
    bool TakesNoKeys() const { return mTakesNoKeys; }
    void SetTakesNoKeys(bool v) { mTakesNoKeys = v; }

    virtual QString Text() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual bool Password() const { return false; }
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int s) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int n) = 0;
    virtual QString SelText() const = 0;
    // Replaces the selection (inserts at the caret when nothing is selected).
    virtual void SetSelText(const QString& t) = 0;
    virtual void SelectAll() = 0;

    std::function<void()> OnSelChange;

protected:
    explicit TextEditBase(QWidget* widget) : Control(widget) {}
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    // Select all, copy, paste and cut stay with the field; the other keys held with Ctrl
    // belong to the menus, and a character key held with Ctrl that no menu took is dropped
    // (the editor's own Ctrl+Z, Ctrl+K ... would change the text behind KeyDown's back).
    bool OwnsCommandKey(const QKeyEvent* e) const override;
    bool HandleCommandKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The standard contextual menu: Cut, Copy, Paste, Delete and Select All.
    bool ShowStandardContextualMenu(const QPoint& globalPos) override;
    EditTarget* EditTargetFor(QWidget*) override { return this; }
    // What a paste puts in of the clipboard's text (a one-line field: its first line).
    virtual QString TextToPaste(const QString& clipboardText) const { return clipboardText; }
    // Puts the caret where a point of the watched widget lies (a drop, a middle click).
    virtual void MoveCaretTo(QObject* watched, const QPoint& at) = 0;
    // Raises TextChange for an assignment from code: always, except for the text the control
    // already holds while its own TextChange is running (which would never end).
    void RaiseTextChange(const std::function<void()>& handler, bool sameText);

private:
    int mTextChangeDepth = 0;
    bool mTakesNoKeys = false;
    int mSwallowRelease = 0;   // the key whose release belongs to an edit command
};

// A one-line text entry. TextChange fires whenever the text changes, and on every assignment
// of its text from code, also of the text it already holds.
//
// Format ("0", "0.00", any pattern of fw::Format) is the display format: while the field lacks
// the focus it shows its number in that format ("12." shows "12.00"); Text stays the text as
// typed or set, and the swap between the two raises no TextChange. A text without a digit is
// shown as it is. An empty Format shows the text itself.
class TextField : public TextEditBase {
    Q_OBJECT
public:
    TextField();
    QString ClassName() const override { return QStringLiteral("TextField"); }

    QString Text() const override;
    void SetText(const QString& t);
    // 0 the default (left), 1 left, 2 centred, 3 right.
    int Alignment() const { return mAlignment; }
    void SetAlignment(int a);
    bool ReadOnly() const override;
    void SetReadOnly(bool v);
    bool Password() const override;
    void SetPassword(bool v);
    int LimitText() const { return mLimit; }
    void SetLimitText(int n);
    QString CueText() const;
    void SetCueText(const QString& t);
    QString Format() const { return mFormat; }
    void SetFormat(const QString& pattern);
    // What the field shows now (the formatted text while the display format applies).
    QString ShownText() const;

    int SelStart() const override;
    void SetSelStart(int s) override;
    int SelLength() const override;
    void SetSelLength(int n) override;
    QString SelText() const override;
    void SetSelText(const QString& t) override;
    void SelectAll() override;

    std::function<void()> OnTextChange;

    QLineEdit* LineEdit() const { return mEdit; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    void ApplyColors() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString TextToPaste(const QString& clipboardText) const override;
    void MoveCaretTo(QObject* watched, const QPoint& at) override;
    bool TypeTab(QKeyEvent* e) override;
private:
    // Shows the formatted text while the format applies (no focus), the raw text otherwise.
    void UpdateDisplay();
    void ShowInEdit(const QString& text);
    QLineEdit* mEdit;
    QString mLastText;
    int mAlignment = 0;
    int mLimit = 0;
    QString mFormat;
    QString mRaw;                 // the text while the edit shows its formatted form
    bool mShowingFormat = false;
    bool mSwapping = false;
};

// A multi-line text entry with the same TextChange rule as TextField.
class TextArea : public TextEditBase {
    Q_OBJECT
public:
    TextArea();
    QString ClassName() const override { return QStringLiteral("TextArea"); }

    QString Text() const override;
    void SetText(const QString& t);
    void AppendText(const QString& t);
    bool ReadOnly() const override;
    void SetReadOnly(bool v);
    int Alignment() const { return mAlignment; }
    void SetAlignment(int a);
    bool ScrollbarVertical() const { return mScrollV; }
    void SetScrollbarVertical(bool v);
    bool ScrollbarHorizontal() const { return mScrollH; }
    void SetScrollbarHorizontal(bool v);
    int LimitText() const { return mLimit; }
    void SetLimitText(int n) { mLimit = std::max(0, n); }
    // Lines scrolled off the top.
    int ScrollPosition() const;
    void SetScrollPosition(int line);

    int SelStart() const override;
    void SetSelStart(int s) override;
    int SelLength() const override;
    void SetSelLength(int n) override;
    QString SelText() const override;
    void SetSelText(const QString& t) override;
    void SelectAll() override;
    void SetAcceptTabs(bool v) override;

    std::function<void()> OnTextChange;

    QTextEdit* Editor() const { return mEdit; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    void ApplyColors() override;
    void MoveCaretTo(QObject* watched, const QPoint& at) override;
    bool TypeTab(QKeyEvent* e) override { Q_UNUSED(e); return false; }   // QTextEdit types it
private:
    QTextEdit* mEdit;
    QString mLastText;
    int mAlignment = 0;
    int mLimit = 0;
    bool mScrollV = true, mScrollH = false;
};

class PushButton : public Control {
    Q_OBJECT
public:
    PushButton();
    QString ClassName() const override { return QStringLiteral("PushButton"); }
    QString Caption() const { return mCaption; }
    void SetCaption(const QString& c);
    // Return presses the default button and Escape the cancel button of their window.
    bool Default() const { return mDefault; }
    void SetDefault(bool v);
    bool Cancel = false;
    // Clicks the button as the user would (Action runs when it is enabled).
    void Push();

    std::function<void()> OnAction;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    QPushButton* mButton;
    QString mCaption;
    bool mDefault = false;
};

} // namespace fw
