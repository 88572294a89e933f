#pragma once
// Whole seconds, tenths and hundredths cut (never rounded) from a time in seconds, without
// losing a unit to float error: 2.3 s has 3 tenths and 30 hundredths, although 2.3 is
// 2.2999999999999998 in binary and a plain multiply-and-cut gives 2 and 29. Every place that
// shows or keeps a time to tenths or hundredths uses these, so they all agree.
#include "framework_base/Text.h"

#include <QtGlobal>

namespace timecut {

// The whole seconds, toward zero (4.1 -> 4, -4.1 -> -4); 0 for NaN and infinity.
inline qint64 WholeSeconds(double seconds) { return fw::TruncWhole(seconds); }

// The time cut to tenths (8.79 -> 8.7) or hundredths (2.349 -> 2.34); 0 for NaN and infinity.
inline double ToTenths(double seconds) { return fw::TruncDecimals(seconds, 1); }
inline double ToHundredths(double seconds) { return fw::TruncDecimals(seconds, 2); }

// The tenths digit (0-9) and the hundredths (0-99) after the whole seconds, counted on the
// magnitude, so -4.1 has 1 tenth as 4.1 has.
inline int TenthsOf(double seconds)
{
    const qint64 t = fw::TruncWhole(ToTenths(seconds) * 10) % 10;
    return int(t < 0 ? -t : t);
}
inline int HundredthsOf(double seconds)
{
    const qint64 h = fw::TruncWhole(ToHundredths(seconds) * 100) % 100;
    return int(h < 0 ? -h : h);
}

// A time as a clock shows it: hours, minutes within the hour, seconds within the minute and
// the tenth, all cut. Negative times count as their magnitude.
struct Clock {
    qint64 hours = 0;
    int minutes = 0;
    int seconds = 0;
    int tenths = 0;
};

inline Clock ClockOf(double seconds)
{
    qint64 whole = WholeSeconds(seconds);
    if (whole < 0)
        whole = -whole;
    Clock c;
    c.hours = whole / 3600;
    c.minutes = int((whole / 60) % 60);
    c.seconds = int(whole % 60);
    c.tenths = TenthsOf(seconds);
    return c;
}

} // namespace timecut
