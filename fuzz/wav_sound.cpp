// The click sound's WAV reader: any bytes either give samples (never more than the length
// limit allows, each finite and within +-1) or a refusal with a reason and no samples.
#include "FuzzSupport.h"

#include "plugins/Sound.h"
#include "plugins/Wav.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    std::vector<float> samples;
    QString error;
    plugins::WavInfo info;
    if (plugins::ReadWav(bytes, &samples, &error, &info)) {
        FUZZ_CHECK(!samples.empty() && error.isEmpty());
        FUZZ_CHECK(info.frames > 0 && info.frames <= (long long)(plugins::kMaxWavSeconds * info.rate));
        FUZZ_CHECK(samples.size() <= size_t(plugins::kMaxWavSeconds * plugins::kWavOutputRate) + 1,
                   QStringLiteral("%1 samples").arg(samples.size()));
        for (float s : samples)
            FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
        FUZZ_CHECK(Sound::FromWav(bytes) != nullptr);
    } else {
        FUZZ_CHECK(samples.empty() && !error.isEmpty());
        FUZZ_CHECK(Sound::FromWav(bytes) == nullptr);
    }
    return 0;
}
