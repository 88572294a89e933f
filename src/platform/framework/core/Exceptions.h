/*
 * Gives the exception kinds one base that carries a QString message and an error number, so a
 * handler for RuntimeException catches them all and a handler for IOException only its own.
 */
#pragma once
// The framework's exception kinds. Handlers catch them by kind, as the program's code does.
#include <QString>
#include <stdexcept>

namespace fw {

class RuntimeException : public std::runtime_error {
public:
    // The text is kept twice: as UTF-8 for what() and as the QString that Message() returns.
    explicit RuntimeException(const QString& msg = {}, int code = 0)
        : std::runtime_error(msg.toStdString()), mMessage(msg), mErrorNumber(code) {}
    // Virtual, so a handler holding a RuntimeException reference still gets the thrown kind's
    // name; catching by value would slice it to the base name.
    virtual QString TypeName() const { return QStringLiteral("RuntimeException"); }
    QString Message() const { return mMessage; }
    int ErrorNumber() const { return mErrorNumber; }
private:
    QString mMessage;
    int mErrorNumber;
};

#define FW_EXCEPTION_KIND(Name)                                                   \
    class Name : public RuntimeException {                                        \
    public:                                                                       \
        explicit Name(const QString& msg = {}, int code = 0) : RuntimeException(msg, code) {} \
        QString TypeName() const override { return QStringLiteral(#Name); }       \
    };

FW_EXCEPTION_KIND(OutOfBoundsException)
FW_EXCEPTION_KIND(NilObjectException)
FW_EXCEPTION_KIND(IOException)
FW_EXCEPTION_KIND(XmlException)
FW_EXCEPTION_KIND(InvalidArgumentException)
FW_EXCEPTION_KIND(UnsupportedFormatException)

#undef FW_EXCEPTION_KIND

} // namespace fw
