#pragma once
// The framework's exception kinds. Handlers catch them by kind, as the program's code does.
#include <QString>
#include <array>
#include <stdexcept>

namespace fw {

// Raw return addresses of the place an exception was made; turned into text only when a
// report asks for it, so exceptions that are caught as part of normal flow stay cheap.
struct StackTrace {
    std::array<void*, 32> frames{};
    int count = 0;
    static StackTrace Capture();
    QString ToString() const;
};

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& msg = {}, int code = 0)
        : std::runtime_error(msg.toStdString()), mMessage(msg), mErrorNumber(code),
          mStack(StackTrace::Capture()) {}
    virtual QString TypeName() const { return QStringLiteral("RuntimeException"); }
    QString Message() const { return mMessage; }
    int ErrorNumber() const { return mErrorNumber; }
    // Where the exception was made, one frame per line.
    QString Stack() const { return mStack.ToString(); }
private:
    QString mMessage;
    int mErrorNumber;
    StackTrace mStack;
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
FW_EXCEPTION_KIND(RegExException)
FW_EXCEPTION_KIND(JSONException)
FW_EXCEPTION_KIND(KeyNotFoundException)
FW_EXCEPTION_KIND(TypeMismatchException)
FW_EXCEPTION_KIND(ThreadAlreadyRunningException)

#undef FW_EXCEPTION_KIND

} // namespace fw
