#include "helpwindows/AudioVolume.h"

#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <algorithm>

namespace helpwin {

namespace {
constexpr int kPactlTimeoutMs = 5000;
const QString kSink = QStringLiteral("@DEFAULT_SINK@");
} // namespace

std::optional<int> ParseSinkVolume(const QString& output)
{
    const int n = int(output.size());
    for (int i = 0; i < n; ++i) {
        if (output[i] != QLatin1Char('%'))
            continue;
        int start = i;
        while (start > 0 && output[start - 1].isDigit() && output[start - 1].unicode() < 128)
            --start;
        if (start == i)
            continue;
        // Only the last few digits can matter: anything above 100 shows as 100.
        const QStringView digits = QStringView(output).mid(start, i - start);
        if (digits.size() > 4)
            return 100;
        return std::clamp(digits.toInt(), 0, 100);
    }
    return std::nullopt;
}

std::optional<int> ReadOutputVolume()
{
    const fw::RunResult r =
        fw::RunProgram(QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"), kSink}, kPactlTimeoutMs);
    if (r.code != 0)
        return std::nullopt;
    return ParseSinkVolume(r.output);
}

bool WriteOutputVolume(int percent)
{
    const int v = std::clamp(percent, 0, 100);
    const fw::RunResult r = fw::RunProgram(
        QStringLiteral("pactl"), {QStringLiteral("set-sink-volume"), kSink, QString::number(v) + QLatin1Char('%')},
        kPactlTimeoutMs);
    return r.code == 0;
}

} // namespace helpwin

AudioVolume::AudioVolume()
{
    SetTitle(QStringLiteral("Master Volume"));
    SetFrame(DocumentFrame);
    SetSize(114, 226);
    SetResizeable(true);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    mSlider = Add<fw::Slider>(fw::PlaceRecord("sldVolume", 50, 14, 39, 162));
    mSlider->LockLeft = mSlider->LockTop = mSlider->LockRight = mSlider->LockBottom = true;
    mSlider->SetMinimum(0);
    mSlider->SetMaximum(100);
    mSlider->SetValue(0);
    mSlider->SetLineStep(1);
    mSlider->SetPageStep(20);
    mSlider->SetLiveScroll(true);
    mLabel = Add<fw::Label>(fw::PlaceRecord("lblAudioVolume", 20, 195, 69, 20));
    mLabel->LockLeft = mLabel->LockTop = mLabel->LockRight = mLabel->LockBottom = true;
    mLabel->SetText(QStringLiteral("Untitled"));
    mLabel->SetTextAlign(1);
    mSlider->OnValueChanged = [this] { sldVolume_ValueChanged(); };
    OnOpen = [this] { Event_Open(); };
}

void AudioVolume::ShowUnavailable()
{
    mSlider->SetEnabled(false);
    mLabel->SetText(QStringLiteral("n/a"));
    fw::MsgBox(UnavailableText());
}

void AudioVolume::Event_Open()
{
    const std::optional<int> volume = helpwin::ReadOutputVolume();
    if (!volume) {
        ShowUnavailable();
        return;
    }
    // Showing the volume is no reason to set it.
    mShowingVolume = true;
    mSlider->SetValue(*volume);
    mShowingVolume = false;
    mLabel->SetText(QString::number(mSlider->Value()));
}

void AudioVolume::sldVolume_ValueChanged()
{
    if (!mShowingVolume && mSlider->Enabled() && !helpwin::WriteOutputVolume(mSlider->Value())) {
        ShowUnavailable();
        return;
    }
    mLabel->SetText(QString::number(mSlider->Value()));
}

namespace helpwin {

AudioVolume* OpenAudioVolume()
{
    auto* w = new AudioVolume();
    w->DeleteOnClose = true;
    Globals::wAudioVolume = w;
    // The window keeps no hold on the variable; a deleted window must not stay named.
    QObject::connect(w, &QObject::destroyed, [w] {
        if (Globals::wAudioVolume == w)
            Globals::wAudioVolume = nullptr;
    });
    w->RaiseOpen();
    w->Show();
    return w;
}

} // namespace helpwin
