// The audio length probe over a whole file's bytes (WAV header; MPEG audio after an ID3v2 tag,
// by its Xing, Info or VBRI header or a scan of the frames): any bytes give no kind and no
// length, or a kind with a finite length of at least 0.
#include "FuzzSupport.h"

#include "framework_base/AudioFileInfo.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const fw::AudioFileInfo info = fw::ProbeAudioBytes(fuzz::Bytes(data, size));
    FUZZ_CHECK(std::isfinite(info.seconds) && info.seconds >= 0, QString::number(info.seconds));
    if (info.kind == fw::AudioKind::None)
        FUZZ_CHECK(info.seconds == 0);
    return 0;
}
