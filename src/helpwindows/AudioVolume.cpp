#include "helpwindows/AudioVolume.h"

#include "globals/Globals.h"
#include "framework_core/Background.h"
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

void ReadOutputVolume(QObject* context, std::function<void(std::optional<int>)> done)
{
    fw::RunProgramInBackground(context, QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"), kSink},
                               kPactlTimeoutMs, [done = std::move(done)](const fw::RunResult& r) {
                                   done(r.code == 0 ? ParseSinkVolume(r.output) : std::nullopt);
                               });
}

void WriteOutputVolume(QObject* context, int percent, std::function<void(bool)> done)
{
    const int v = std::clamp(percent, 0, 100);
    fw::RunProgramInBackground(
        context, QStringLiteral("pactl"),
        {QStringLiteral("set-sink-volume"), kSink, QString::number(v) + QLatin1Char('%')}, kPactlTimeoutMs,
        [done = std::move(done)](const fw::RunResult& r) { done(r.code == 0); });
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
    // The sound server may not answer: the slider waits, disabled, for the volume it is to show,
    // and the window answers meanwhile.
    mSlider->SetEnabled(false);
    helpwin::ReadOutputVolume(this, [this](std::optional<int> volume) {
        if (!volume) {
            ShowUnavailable();
            return;
        }
        // Showing the volume is no reason to set it.
        mShowingVolume = true;
        mSlider->SetValue(*volume);
        mShowingVolume = false;
        mSlider->SetEnabled(true);
        mLabel->SetText(QString::number(mSlider->Value()));
    });
}

void AudioVolume::sldVolume_ValueChanged()
{
    if (mShowingVolume || !mSlider->Enabled())
        return;
    mLabel->SetText(QString::number(mSlider->Value()));
    // One setting is on its way at a time; the slider's latest value follows it, so a drag
    // sets the volume it ends at without a run of pactl for every step.
    if (!mWriting)
        WriteVolume();
}

void AudioVolume::WriteVolume()
{
    mWriting = true;
    const int value = mSlider->Value();
    helpwin::WriteOutputVolume(this, value, [this, value](bool ok) {
        mWriting = false;
        if (!ok) {
            ShowUnavailable();
            return;
        }
        if (mSlider->Enabled() && mSlider->Value() != value)
            WriteVolume();
    });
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
