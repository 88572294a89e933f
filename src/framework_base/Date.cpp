/*
 * Keeps one local date-time and works each field, text form and count of seconds out from it. The
 * constructor from parts and all the setters go through setParts, which starts at midnight on the
 * first of the month and adds days and then seconds. A setter reads the other five fields first
 * and rebuilds the whole, so the order of calls matters: SetMonth(2) on 31 January 2026 gives 3
 * March. Rebuilding also drops milliseconds.
 */
#include "framework_base/Date.h"

#include <QLocale>
#include <cmath>

namespace fw {

namespace {
QDateTime epoch() { return QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0), Qt::LocalTime); }
} // namespace

Date::Date() : mDt(QDateTime::currentDateTime()) {}
Date::Date(const QDateTime& dt) : mDt(dt.toLocalTime()) {}
Date::Date(int year, int month, int day, int hour, int minute, int second) { setParts(year, month, day, hour, minute, second); }

// Out-of-range parts roll over as the framework's dates do: month 13 is January next year,
// day 0 the last day of the month before.
void Date::setParts(int y, int mo, int d, int h, int mi, int s)
{
    int m0 = mo - 1;
    // Division rounds down for negative months too. Month 0 has m0 = -1, giving a year less and
    // index 11, December; month -12 has m0 = -13, giving two years less and again December.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    QDate base(y, m0 + 1, 1);
    base = base.addDays(d - 1);
    QDateTime dt(base, QTime(0, 0, 0), Qt::LocalTime);
    // Hours are widened before multiplying so that large values do not overflow an int.
    mDt = dt.addSecs(qint64(h) * 3600 + qint64(mi) * 60 + s);
}

int Date::Year() const { return mDt.date().year(); }
int Date::Month() const { return mDt.date().month(); }
int Date::Day() const { return mDt.date().day(); }
int Date::Hour() const { return mDt.time().hour(); }
int Date::Minute() const { return mDt.time().minute(); }
int Date::Second() const { return mDt.time().second(); }
// Qt counts Monday 1 to Sunday 7, so Sunday becomes 7 % 7 + 1 = 1 and Saturday 7.
int Date::DayOfWeek() const { return mDt.date().dayOfWeek() % 7 + 1; }
int Date::DayOfYear() const { return mDt.date().dayOfYear(); }
void Date::SetYear(int v) { setParts(v, Month(), Day(), Hour(), Minute(), Second()); }
void Date::SetMonth(int v) { setParts(Year(), v, Day(), Hour(), Minute(), Second()); }
void Date::SetDay(int v) { setParts(Year(), Month(), v, Hour(), Minute(), Second()); }
void Date::SetHour(int v) { setParts(Year(), Month(), Day(), v, Minute(), Second()); }
void Date::SetMinute(int v) { setParts(Year(), Month(), Day(), Hour(), v, Second()); }
void Date::SetSecond(int v) { setParts(Year(), Month(), Day(), Hour(), Minute(), v); }

double Date::TotalSeconds() const { return double(epoch().msecsTo(mDt)) / 1000.0; }

void Date::SetTotalSeconds(double s)
{
    // Rounding NaN or infinity to an integer has no defined result, so these become the epoch
    // itself.
    if (!std::isfinite(s))
        s = 0;
    mDt = epoch().addMSecs(qint64(std::llround(s * 1000.0)));
}

QString Date::SQLDate() const { return mDt.toString(QStringLiteral("yyyy-MM-dd")); }
QString Date::SQLDateTime() const { return mDt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString Date::ShortDate() const { return QLocale().toString(mDt.date(), QLocale::ShortFormat); }
QString Date::AbbreviatedDate() const { return QLocale().toString(mDt.date(), QStringLiteral("MMM d, yyyy")); }
QString Date::LongDate() const { return QLocale().toString(mDt.date(), QLocale::LongFormat); }
QString Date::ShortTime() const { return mDt.toString(QStringLiteral("HH:mm")); }
QString Date::LongTime() const { return mDt.toString(QStringLiteral("HH:mm:ss")); }

} // namespace fw
