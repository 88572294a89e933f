#pragma once
// A calendar date and time in local time, with the framework's fields.
#include <QDateTime>
#include <QString>

namespace fw {

class Date {
public:
    Date();                                  // now
    explicit Date(const QDateTime& dt);
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;                   // 1 = Sunday .. 7 = Saturday
    int DayOfYear() const;
    void SetYear(int v);
    void SetMonth(int v);
    void SetDay(int v);
    void SetHour(int v);
    void SetMinute(int v);
    void SetSecond(int v);

    // Seconds since 1 January 1904, 00:00 local time (fractions kept).
    double TotalSeconds() const;
    void SetTotalSeconds(double s);

    QString SQLDate() const;                 // "2026-03-01"
    QString SQLDateTime() const;             // "2026-03-01 14:05:09"
    QString ShortDate() const;               // "01.03.26" style of the user's locale
    QString AbbreviatedDate() const;         // "Mar 1, 2026"
    QString LongDate() const;
    QString ShortTime() const;               // "14:05"
    QString LongTime() const;                // "14:05:09"

    QDateTime ToQDateTime() const { return mDt; }
    bool operator==(const Date& o) const { return mDt == o.mDt; }
    bool operator<(const Date& o) const { return mDt < o.mDt; }

private:
    void setParts(int y, int mo, int d, int h, int mi, int s);
    QDateTime mDt;
};

} // namespace fw
