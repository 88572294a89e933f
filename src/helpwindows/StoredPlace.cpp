#include "helpwindows/StoredPlace.h"

#include "shell/Preferences.h"

#include <cmath>
#include <limits>

namespace helpwin {

int StoredNumber(const QString& key, int fallback)
{
    // A key can only be told missing by a default no stored text equals.
    const QString missing = QStringLiteral("\n");
    const QString text = EasyPrefs::GetPrefString(key, missing);
    if (text == missing)
        return fallback;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6)
        return fallback;
    return int(std::trunc(v));
}

} // namespace helpwin
