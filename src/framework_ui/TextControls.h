#pragma once
// Labels, text fields, text areas and push buttons.
#include "framework_ui/Control.h"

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
class TextEditBase : public Control {
    Q_OBJECT
public:
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int s) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int n) = 0;
    virtual QString SelText() const = 0;
    // Replaces the selection (inserts at the caret when nothing is selected).
    virtual void SetSelText(const QString& t) = 0;
    virtual void SelectAll() = 0;
    virtual bool ReadOnly() const = 0;

    // The field's own editing, as its keys (Ctrl+C, Ctrl+X, Ctrl+V) do it. A paste types the
    // clipboard's text: each character is offered to KeyDown as a typed key is, goes in when
    // KeyDown lets it through, and KeyUp follows it, so the key filters and the rules run on
    // key release see a paste as they see typing. A cut copies the selection and types Delete
    // over it (nothing happens when KeyDown swallows the Delete). Paste and Cut return
    // whether the text changed.
    void CopySelection();
    bool CutSelection();
    bool PasteClipboard();
    // Types the text as a paste does (see PasteClipboard).
    bool TypeText(const QString& text);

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
    // Puts one typed character in at the caret, over the selection.
    virtual void InsertTyped(const QString& text) = 0;
    virtual void DeleteSelection() = 0;
    virtual bool OneLine() const = 0;
    virtual bool MayCopy() const { return true; }
};

// A one-line text entry. TextChange fires whenever the text changes, also when code sets
// it, and not when the new text equals the old.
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

    QString Text() const;
    void SetText(const QString& t);
    // 0 the default (left), 1 left, 2 centred, 3 right.
    int Alignment() const { return mAlignment; }
    void SetAlignment(int a);
    bool ReadOnly() const override;
    void SetReadOnly(bool v);
    bool Password() const;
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
    void InsertTyped(const QString& text) override;
    void DeleteSelection() override;
    bool OneLine() const override { return true; }
    bool MayCopy() const override;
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

    QString Text() const;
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
    void InsertTyped(const QString& text) override;
    void DeleteSelection() override;
    bool OneLine() const override { return false; }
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
