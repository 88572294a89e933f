#pragma once
// What a reader of outside input answers: the value it read, or the text that says why it
// read nothing. Readers of the engine (the codecs and the model's readers) return one; the
// flows above them decide what to show.
//
//     Reading<WizardPreset> r = wizardpreset::Read(doc);
//     if (!r.ok())
//         return ShowWhyNothingWasRead(r.error());   // the flow's own message
//
// A failure carries its text; a reader whose caller words the message itself may leave it
// empty. A value is read only when ok().
#include <QString>
#include <optional>
#include <utility>

template <class T>
class Reading {
public:
    // A value read.
    Reading(T value) : mValue(std::move(value)) {}
    // Nothing read, and why.
    static Reading Failure(QString error = {}) { return Reading(std::move(error), 0); }

    bool ok() const { return mValue.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *mValue; }
    T& value() & { return *mValue; }
    T&& value() && { return std::move(*mValue); }
    const T* operator->() const { return &*mValue; }
    const T& operator*() const { return *mValue; }
    // The value, or the fallback when nothing was read.
    T value_or(T fallback) const { return mValue ? *mValue : std::move(fallback); }
    // Empty when ok().
    const QString& error() const { return mError; }

private:
    Reading(QString error, int) : mError(std::move(error)) {}
    std::optional<T> mValue;
    QString mError;
};
