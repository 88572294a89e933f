#pragma once
// The framework's timer: fires its Action on the event loop, once (Mode 1) or repeatedly
// (Mode 2) every Period milliseconds; Mode 0 stops it. Period 0 fires at the next turn of
// the event loop. An exception thrown by the Action is reported, never passed to Qt.
#include <QObject>
#include <functional>

class QTimer;

namespace fw {

class Timer : public QObject {
    Q_OBJECT
public:
    enum RunMode { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    std::function<void()> Action;

    int Mode() const { return mMode; }
    void SetMode(int mode);           // (re)starts the countdown unless 0
    int Period() const { return mPeriod; }
    void SetPeriod(int ms);           // restarts the countdown of a running timer
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool on);         // off keeps the mode but does not fire
    void Reset();                     // starts the countdown again from now
    bool IsActive() const;

    // Calls f once after ms milliseconds on the event loop (0 = next turn).
    static void CallLater(int ms, std::function<void()> f);

signals:
    void fired();

private:
    void restart();
    void fire();
    QTimer* mTimer;
    int mMode = ModeOff;
    int mPeriod = 1000;
    bool mEnabled = true;
};

} // namespace fw
