#pragma once
// The system clipboard, plain text only.
#include <QString>

namespace fw {

class Clipboard {
public:
    static QString Text();
    static void SetText(const QString& text);
    static bool TextAvailable();
};

} // namespace fw
