// The sound preview: the Preview and Stop buttons, the preview thread and its two timers.
//
// Every end of a preview (its normal end, Stop, a failure) stops and closes the stream,
// switches ASPreviewTimer off and gives Preview back through ASPrevCleanUp, which also shows
// the message of a failure: the thread itself touches no control. The normal end first drains
// the stream, so the device plays what it still holds; Stop drops it.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "synthesis/PreviewSynth.h"
#include "mainwindow/preview/SoundPreview.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "plugins/AudioOut.h"

#include <vector>

namespace preview {
namespace {

StreamFactory& Factory()
{
    static StreamFactory f;
    return f;
}

} // namespace

void SetStreamFactory(StreamFactory f) { Factory() = std::move(f); }

std::shared_ptr<AudioOutStream> MakeStream()
{
    return Factory() ? Factory()() : std::make_shared<AudioOutStream>();
}

} // namespace preview

bool SessionWindow::btnPreview_Action(fw::Control*, FormEvent&)
{
    fw::Thread* t = ASPreviewThread();
    if (t->IsRunning())
        return false;
    // The preview plays the current segment for the length dragged in graph edit mode.
    Globals::ApplyGraphEdit();
    btnPreview()->SetEnabled(false);
    previewMessage.clear();
    ASPreviewProgress = 0;
    ASPreviewTimer()->SetMode(fw::Timer::ModeMultiple);
    t->Finished = [this] { FinishPreview(); };
    t->Run();
    return false;
}

void SessionWindow::FinishPreview()
{
    if (c) {
        c->Stop();
        c->Close();
    }
    ASPreviewTimer()->SetMode(fw::Timer::ModeOff);
    ProgressBar1()->SetValue(ASPreviewProgress);
    ASPrevCleanUp()->SetMode(fw::Timer::ModeSingle);
}

bool SessionWindow::btnPreviewStop_Action(fw::Control*, FormEvent&)
{
    fw::Thread* t = ASPreviewThread();
    if (!c && !t->IsRunning())
        return false;
    t->Kill();
    FinishPreview();
    ProgressBar1()->SetValue(0);
    return false;
}

bool SessionWindow::ASPreviewTimer_Action(fw::Control*, FormEvent&)
{
    ProgressBar1()->SetValue(ASPreviewProgress);
    return false;
}

bool SessionWindow::ASPrevCleanUp_Action(fw::Control*, FormEvent&)
{
    btnPreview()->SetEnabled(true);
    ProgressBar1()->SetValue(0);
    if (!previewMessage.isEmpty()) {
        const QString m = previewMessage;
        previewMessage.clear();
        fw::MsgBox(m);
    }
    return false;
}

bool SessionWindow::ASPreviewThread_Run(fw::Control*, FormEvent&)
{
    // A snapshot of the two segments: edits made while the preview plays do not reach it.
    const auto sess = Globals::sess;
    const auto cur = sess ? sess->curSeg() : nullptr;
    if (!sess || !cur || cur->SegmentNumber() + 1 >= sess->numSegs()
        || cur->SegmentNumber() + 1 >= int(sess->segs.size()))
        return false;   // no next segment: no device is opened
    const preview::Glide glide = preview::MakeGlide(*cur, *sess->segs[size_t(cur->SegmentNumber() + 1)]);
    if (glide.h <= 0)
        return false;
    po = std::make_shared<AudioLibrary>();
    if (po->Error() != 0) {
        // The sound system could not be started here (or not safely): as without a device.
        previewMessage = QStringLiteral("No audio output device is available for the preview.\n\n")
                         + po->ErrorText();
        po.reset();
        return false;
    }
    c = preview::MakeStream();
    const std::shared_ptr<AudioOutStream> stream = c;
    // A device that cannot be opened, started or written to is said once, when the run has
    // ended (ASPrevCleanUp); the buttons are then as after Stop.
    auto noDevice = [this, &stream] {
        previewMessage = QStringLiteral("No audio output device is available for the preview.");
        if (!stream->ErrorText().isEmpty())
            previewMessage += QStringLiteral("\n\n") + stream->ErrorText();
    };
    if (stream->OpenDefaultStream(2, 44100.0) != 0) {
        noDevice();
        return false;
    }
    std::vector<float> left(preview::kBlockFrames), right(preview::kBlockFrames);
    int64_t n = 0;
    bool started = false;
    int lastStep = 0;
    while (n < glide.h || stream->IsStreamActive() == 1) {
        if (stream->Failed()) {
            noDevice();
            return false;
        }
        const double pos = stream->OutputPosition();
        const int step = int(std::min(pos * 300.0 / glide.h, 1.0e6));
        if (step != lastStep) {
            lastStep = step;
            ASPreviewProgress = std::min(step / 2, 300);
        }
        if (n < glide.h && stream->FreeSpace() > 0) {
            for (int k = 0; k < preview::kBlockFrames; k += preview::kSliceFrames) {
                const int count = std::min(preview::kSliceFrames, preview::kBlockFrames - k);
                preview::Synthesize(glide, n + k, count, left.data() + k, right.data() + k);
                fw::Thread::YieldToNext();
            }
            n += preview::kBlockFrames;
            if (!stream->AddFloatAudioStereo(left.data(), right.data(), preview::kBlockFrames)) {
                if (stream->Failed())
                    noDevice();
                else
                    previewMessage = QStringLiteral("Failed to play audio!");
                return false;
            }
            if (!started) {
                started = true;
                if (stream->Start() != 0) {
                    noDevice();
                    return false;
                }
            }
            fw::Thread::YieldToNext();
        } else {
            fw::Thread::Sleep(10);
        }
    }
    // Everything queued has been written: the device plays out what it holds, and the bar
    // ends where the stream got to.
    stream->Drain();
    if (stream->Failed()) {
        noDevice();
        return false;
    }
    ASPreviewProgress = std::min(int(std::min(stream->OutputPosition() * 300.0 / glide.h, 1.0e6)) / 2, 300);
    return false;
}
