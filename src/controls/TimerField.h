#pragma once
// The time entry field and its key timer.
//
// The field keeps a time in seconds (TimeDbl) and shows it as two-digit hours, minutes and
// seconds with a tenths digit. The user may type plain seconds or hours, minutes, seconds and
// tenths separated by colons and a point; a pause after typing (the KeyTimer firing) turns the
// entry into the field's time. The field never applies a time other than the one it shows:
// a readable entry is held to MinTime..MaxTime, cut to tenths and shown in the normal form.
#include "framework_core/Timer.h"
#include "framework_ui/TextControls.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace fw { class MenuItem; }

class TimerField : public fw::TextField {
    Q_OBJECT
public:
    TimerField();
    ~TimerField() override;
    QString ClassName() const override { return QStringLiteral("TimerField"); }

    // Put between hours and minutes and between minutes and seconds in the display.
    QString TimeSeparator;

    double TimeDbl() const { return mTimeDbl; }
    void SetTimeDbl(double v) { mTimeDbl = v; }
    QString TimeStr() const { return mTimeStr; }
    void SetTimeStr(const QString& s) { mTimeStr = s; }
    int MaxTime() const { return mMaxTime; }
    void SetMaxTime(int v) { mMaxTime = v; }
    int MinTime() const { return mMinTime; }
    void SetMinTime(int v) { mMinTime = v; }

    // Reads Text into TimeDbl, TimeStr and the normal display; white when readable, red not.
    virtual void ConvertSeconds();
    // Whether the last conversion (or preset) could read the text: false while the field is red.
    bool Readable() const { return mReadable; }
    // Whether the text is the one the last conversion or preset left; false once it was
    // edited since, by any means.
    bool TextConverted() const { return Text() == mConvertedText; }
    // At least two digits: 7 -> "07", 123 -> "123".
    static QString PadTime(int n);
    // Replaces a typed plain number of seconds outside MinTime..MaxTime by the bound.
    virtual void Validate();
    // Shows TimeDbl in the normal form; changes neither TimeDbl nor TimeStr.
    virtual void DisplayTimeDbl();
    virtual int GetHours() const;
    virtual int GetMinutes() const;
    virtual int GetSeconds() const;
    virtual int GetTenths() const;

    // The context menu: time presets, the clipboard commands and the edit items.
    virtual bool Event_ConstructContextualMenu(fw::MenuItem& base, int x, int y);
    virtual bool Event_ContextualMenuAction(fw::MenuItem* item);

    // Only these characters reach the field from the clipboard.
    static QString AcceptedCharacters(const QString& text);
    // The context menu's Paste: the accepted part of the clipboard text goes to the end.
    void PasteAtEnd();

    // Raised after the context menu's Cut or Paste changed the text, as a key release is
    // after typing (the key timer restarts on it).
    std::function<void()> OnMenuEdit;

protected:
    QString TextToPaste(const QString& clipboardText) const override;
    // MinTime, MaxTime, TimeStr, TimeDbl and TimeSeparator by name, for property records.
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    void Accept(double seconds);
    void SetBackground(bool readable);
    void MenuEdited();

    QString mTimeStr;
    double mTimeDbl = 0;
    int mMaxTime = 0;
    int mMinTime = 0;
    bool mReadable = true;
    QString mConvertedText;
};

// Fires once, a pause after the last key release in its field, and turns the typed text
// into the field's time.
class KeyTimer : public fw::Timer {
    Q_OBJECT
public:
    explicit KeyTimer(QObject* parent = nullptr);
    ~KeyTimer() override;

    QPointer<TimerField> field;

    // Starts the count again from now (every key release does this).
    void Restart() { SetMode(ModeSingle); }
    // Serves the field: remembers it and restarts on each of its key releases and on each
    // edit from its context menu.
    void Attach(TimerField* f);

    virtual void Event_Action();

    // Runs the apply at once when a key release has armed the timer and it has not fired yet,
    // so the field's time is the one it shows. True when it ran.
    bool ApplyPending();

    // How the timer reaches the percentage label of the dialog that owns it. The owner sets
    // the link: `read` gives the time of the owner's field and the total it is a share of,
    // and answers false while there is nothing to show. Unset, the timer writes no label.
    struct PercentLink {
        std::function<bool(double& newTime, double& totalTime)> read;
        std::function<void(const QString&)> setPercentLabel;
    };
    PercentLink percentLink;
    // The new time as a share of the session's total ("#.0#%"), empty when the total is 0.
    static QString PercentText(double newTime, double totalTime);
};
