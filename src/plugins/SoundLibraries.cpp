// Quietening ALSA and JACK before their first use. Both are reached by name in the loaded
// libraries (opened here when PortAudio has not yet loaded them), so the program links neither.
#include "plugins/SoundLibraries.h"

#include <dlfcn.h>
#include <cstdlib>
#include <mutex>

namespace plugins {
namespace {

void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}
void SilentJack(const char*) {}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using JackHandler = void (*)(const char*);

template <typename F>
F Find(void* lib, const char* name)
{
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

} // namespace

void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SetSoundEnvironment();
        // Kept open for the process's life, like the libraries that use them.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
            if (auto set = Find<int (*)(AlsaHandler)>(alsa, "snd_lib_error_set_handler"))
                set(&SilentAlsa);
        if (void* jack = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL)) {
            if (auto set = Find<void (*)(JackHandler)>(jack, "jack_set_error_function"))
                set(&SilentJack);
            if (auto set = Find<void (*)(JackHandler)>(jack, "jack_set_info_function"))
                set(&SilentJack);
        }
    });
}

void SetSoundEnvironment()
{
    setenv("JACK_NO_START_SERVER", "1", 0);
}

} // namespace plugins

extern "C" void orvane_set_sound_environment() { plugins::SetSoundEnvironment(); }
