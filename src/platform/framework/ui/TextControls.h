#pragma once
// Labels, text fields, text areas and push buttons.
#include "platform/framework/ui/Control.h"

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

// A one-line text entry. TextChange fires whenever the text changes, also when code sets
// it, and not when the new text equals the old.
class TextField : public Control {
    Q_OBJECT
public:
    TextField();
    QString ClassName() const override { return QStringLiteral("TextField"); }

    QString Text() const;
    void SetText(const QString& t);
    // 0 the default (left), 1 left, 2 centred, 3 right.
    int Alignment() const { return mAlignment; }
    void SetAlignment(int a);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    bool Password() const;
    void SetPassword(bool v);
    int LimitText() const { return mLimit; }
    void SetLimitText(int n);
    QString CueText() const;
    void SetCueText(const QString& t);

    // Selection, 0-based start in characters.
    int SelStart() const;
    void SetSelStart(int s);
    int SelLength() const;
    void SetSelLength(int n);
    QString SelText() const;
    void SetSelText(const QString& t);
    void SelectAll();

    std::function<void()> OnTextChange;
    std::function<void()> OnSelChange;

    QLineEdit* LineEdit() const { return mEdit; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    void ApplyColors() override;
private:
    QLineEdit* mEdit;
    QString mLastText;
    int mAlignment = 0;
    int mLimit = 0;
};

// A multi-line text entry with the same TextChange rule as TextField.
class TextArea : public Control {
    Q_OBJECT
public:
    TextArea();
    QString ClassName() const override { return QStringLiteral("TextArea"); }

    QString Text() const;
    void SetText(const QString& t);
    void AppendText(const QString& t);
    bool ReadOnly() const;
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

    int SelStart() const;
    void SetSelStart(int s);
    int SelLength() const;
    void SetSelLength(int n);
    QString SelText() const;
    void SetSelText(const QString& t);
    void SelectAll();

    std::function<void()> OnTextChange;
    std::function<void()> OnSelChange;

    QTextEdit* Editor() const { return mEdit; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    void ApplyColors() override;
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
