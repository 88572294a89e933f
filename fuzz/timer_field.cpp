// The time field's parser, fed what a user may type, paste or drop: it applies a time within
// its bounds, cut to tenths, and shows it; or it turns red and keeps its time.
#include "FuzzSupport.h"

#include "controls/TimerField.h"

#include <QApplication>
#include <cmath>

ORVANE_FUZZ_INIT
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run and never destroyed: tearing Qt down from a static destructor at
    // exit would leave its font caches behind.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

ORVANE_FUZZ_TARGET
{
    static TimerField* field = [] {
        auto* f = new TimerField;
        f->SetMinTime(0);
        f->SetMaxTime(35999);
        f->TimeSeparator = QStringLiteral(":");
        return f;
    }();
    const QString text = fuzz::Text(data, size);
    field->SetTimeDbl(12.3);
    field->SetText(text);
    field->ConvertSeconds();
    const double t = field->TimeDbl();
    FUZZ_CHECK(std::isfinite(t) && t >= 0 && t <= 35999, text);
    FUZZ_CHECK(t == 12.3 || std::round(t * 10) == t * 10 || std::fabs(std::round(t * 10) - t * 10) < 1e-6, text);
    FUZZ_CHECK(field->GetHours() >= 0 && field->GetMinutes() < 60 && field->GetSeconds() < 60
                   && field->GetTenths() >= 0 && field->GetTenths() <= 9, text);
    field->SetText(text);
    field->Validate();
    const QString accepted = TimerField::AcceptedCharacters(text);
    for (QChar c : accepted)
        FUZZ_CHECK(c.isDigit() || c == QLatin1Char(':') || c == QLatin1Char('.'), accepted);
    return 0;
}
