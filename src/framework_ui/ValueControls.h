#pragma once
// Sliders, scroll bars, progress bars and wheels, pop-up menus and combo boxes.
#include "framework_ui/Control.h"

#include <QStringList>
#include <QVariantList>

class QAbstractSlider;
class QProgressBar;
class QComboBox;
class QTimer;

namespace fw {

// Shared by Slider and ScrollBar: ValueChanged runs for every change of Value, by the user
// or by code (also when a new Minimum or Maximum moves it), and not for an unchanged value.
class RangeControl : public Control {
    Q_OBJECT
public:
    int Minimum() const;
    int Maximum() const;
    int Value() const;
    void SetMinimum(int v);
    void SetMaximum(int v);
    void SetValue(int v);
    int LineStep() const;
    int PageStep() const;
    void SetLineStep(int v);
    void SetPageStep(int v);
    // With LiveScroll off, a dragged thumb reports its value only when released.
    bool LiveScroll() const;
    void SetLiveScroll(bool v);
    std::function<void()> OnValueChanged;

    void SetBounds(int left, int top, int width, int height, bool moveChildren = true) override;

protected:
    explicit RangeControl(QAbstractSlider* s);
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    QAbstractSlider* mSlider;
};

class Slider : public RangeControl {
    Q_OBJECT
public:
    Slider();
    QString ClassName() const override { return QStringLiteral("Slider"); }
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
};

class ScrollBar : public RangeControl {
    Q_OBJECT
public:
    ScrollBar();
    QString ClassName() const override { return QStringLiteral("ScrollBar"); }
};

// Maximum 0 shows the barber-pole (indeterminate) look.
class ProgressBar : public Control {
    Q_OBJECT
public:
    ProgressBar();
    QString ClassName() const override { return QStringLiteral("ProgressBar"); }
    int Maximum() const { return mMax; }
    void SetMaximum(int v);
    int Value() const { return mValue; }
    void SetValue(int v);
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    void Sync();
    QProgressBar* mBar;
    int mMax = 100;
    int mValue = 0;
};

// A spinning wheel that turns only while it is shown.
class ProgressWheel : public Control {
    Q_OBJECT
public:
    ProgressWheel();
    QString ClassName() const override { return QStringLiteral("ProgressWheel"); }
    bool IsSpinning() const;
    int Phase() const;
};

// Rows of text with an optional tag each. ListIndex is -1 while no row is chosen; adding rows
// chooses none. Change runs whenever ListIndex changes, by the user or by code.
class PopupMenu : public Control {
    Q_OBJECT
public:
    PopupMenu();
    QString ClassName() const override { return QStringLiteral("PopupMenu"); }
    void AddRow(const QString& text);
    void AddRows(const QStringList& rows);
    void InsertRow(int index, const QString& text);
    void RemoveRow(int index);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int index) const;
    void SetList(int index, const QString& text);
    QVariant RowTag(int index) const;
    void SetRowTag(int index, const QVariant& tag);
    int ListIndex() const { return mListIndex; }
    void SetListIndex(int index);
    // The chosen row's text ("" for none).
    QString Text() const;
    // Rows from one text, separated by line ends or tabs.
    void SetInitialValue(const QString& rows);
    std::function<void()> OnChange;

    QComboBox* Combo() const { return mCombo; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    QComboBox* mCombo;
    int mListIndex = -1;
    bool mMuted = false;
    void SyncIndex(bool raise);
};

// An editable pop-up menu: Text is free text; choosing a row puts it in the text.
// Change runs when the chosen row or the text changes; TextChange only for the text.
class ComboBox : public PopupMenu {
    Q_OBJECT
public:
    ComboBox();
    QString ClassName() const override { return QStringLiteral("ComboBox"); }
    QString Text() const;
    void SetText(const QString& t);
    std::function<void()> OnTextChange;
protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
private:
    QString mLastText;
};

} // namespace fw
