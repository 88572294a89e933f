#pragma once
// Window places kept in the preferences, read so that a value that is not a number counts as
// missing.
#include <QString>

namespace helpwin {

// The whole part of the stored number under key; `fallback` when there is none or it is not a
// finite number.
int StoredNumber(const QString& key, int fallback);

} // namespace helpwin
