// The audio length probe over a whole file's bytes (WAV header; MPEG audio after an ID3v2 tag,
// by its Xing, Info or VBRI header or a scan of the frames): any bytes give no kind and no
// length, or a kind with a finite length of at least 0 and a format a player can take, from
// no more than the probe's read cap.
#include "FuzzSupport.h"

#include "framework_base/AudioFileInfo.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const fw::AudioFileInfo info = fw::ProbeAudioBytes(fuzz::Bytes(data, size));
    FUZZ_CHECK(std::isfinite(info.seconds) && info.seconds >= 0, QString::number(info.seconds));
    FUZZ_CHECK(info.bytesRead >= 0 && info.bytesRead <= fw::kProbeReadCap, QString::number(info.bytesRead));
    switch (info.kind) {
    case fw::AudioKind::None:
        FUZZ_CHECK(info.seconds == 0 && info.rate == 0 && info.channels == 0);
        break;
    case fw::AudioKind::Wav:
        FUZZ_CHECK(info.rate >= 1000 && info.rate <= 768000, QString::number(info.rate));
        FUZZ_CHECK(info.channels >= 1 && info.channels <= 64, QString::number(info.channels));
        break;
    case fw::AudioKind::Mpeg:
        FUZZ_CHECK(info.rate >= 8000 && info.rate <= 48000, QString::number(info.rate));
        FUZZ_CHECK(info.channels == 1 || info.channels == 2, QString::number(info.channels));
        break;
    }
    return 0;
}
