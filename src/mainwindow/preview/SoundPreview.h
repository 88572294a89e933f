#pragma once
// The sound preview's output stream: PortAudio's by default, a test's stand-in when one is
// installed.
#include <functional>
#include <memory>

class AudioOutStream;

namespace preview {

using StreamFactory = std::function<std::shared_ptr<AudioOutStream>()>;
void SetStreamFactory(StreamFactory f);
std::shared_ptr<AudioOutStream> MakeStream();

// Frames synthesised between two yields of the preview thread (a tenth of a block).
constexpr int kSliceFrames = 4410;

} // namespace preview
