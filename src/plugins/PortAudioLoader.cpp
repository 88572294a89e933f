// PortAudio, loaded at its first use: every PortAudio function the program calls is defined
// here and passes the call on to the library, which is opened (with ALSA and JACK under it) only
// when the first call comes. The program's start then loads none of them, and a machine
// without the library gets a clear reason instead of a program that does not start.
//
// The calls keep PortAudio's own declarations (portaudio.h); the program does not link the
// library.
#include "plugins/SoundLibraries.h"

#include <portaudio.h>

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace {

struct Library {
    void* handle = nullptr;
    std::string failure;
};

Library& Loaded()
{
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        // The ALSA and JACK that PortAudio loads are quietened before anything of theirs runs.
        plugins::QuietSoundLibraries();
        lib.handle = dlopen("libportaudio.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle) {
            const char* why = dlerror();
            lib.failure = std::string("The PortAudio library cannot be loaded: ") + (why ? why : "not found");
        }
    });
    return lib;
}

template <typename F>
F Entry(const char* name)
{
    Library& lib = Loaded();
    return lib.handle ? reinterpret_cast<F>(dlsym(lib.handle, name)) : nullptr;
}

} // namespace

// Each call: the library's function of the same name, or `fallback` without the library.
// Weak, so a test program may stand between the program and one of them.
#define ORVANE_PA_FORWARD(ret, name, params, args, fallback)                    \
    extern "C" __attribute__((weak)) ret name params                            \
    {                                                                           \
        static const auto real = Entry<ret(*) params>(#name);                    \
        return real ? real args : fallback;                                     \
    }

ORVANE_PA_FORWARD(int, Pa_GetVersion, (void), (), 0)
ORVANE_PA_FORWARD(const char*, Pa_GetVersionText, (void), (), "PortAudio (not loaded)")
ORVANE_PA_FORWARD(const PaVersionInfo*, Pa_GetVersionInfo, (void), (), nullptr)
ORVANE_PA_FORWARD(PaError, Pa_Initialize, (void), (), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_Terminate, (void), (), paNotInitialized)
ORVANE_PA_FORWARD(PaHostApiIndex, Pa_GetHostApiCount, (void), (), paNotInitialized)
ORVANE_PA_FORWARD(PaHostApiIndex, Pa_GetDefaultHostApi, (void), (), paNotInitialized)
ORVANE_PA_FORWARD(const PaHostApiInfo*, Pa_GetHostApiInfo, (PaHostApiIndex a), (a), nullptr)
ORVANE_PA_FORWARD(PaHostApiIndex, Pa_HostApiTypeIdToHostApiIndex, (PaHostApiTypeId t), (t), paNotInitialized)
ORVANE_PA_FORWARD(PaDeviceIndex, Pa_HostApiDeviceIndexToDeviceIndex, (PaHostApiIndex a, int i), (a, i),
                  paNotInitialized)
ORVANE_PA_FORWARD(const PaHostErrorInfo*, Pa_GetLastHostErrorInfo, (void), (), nullptr)
ORVANE_PA_FORWARD(PaDeviceIndex, Pa_GetDeviceCount, (void), (), paNotInitialized)
ORVANE_PA_FORWARD(PaDeviceIndex, Pa_GetDefaultInputDevice, (void), (), paNoDevice)
ORVANE_PA_FORWARD(PaDeviceIndex, Pa_GetDefaultOutputDevice, (void), (), paNoDevice)
ORVANE_PA_FORWARD(const PaDeviceInfo*, Pa_GetDeviceInfo, (PaDeviceIndex d), (d), nullptr)
ORVANE_PA_FORWARD(PaError, Pa_IsFormatSupported,
                  (const PaStreamParameters* in, const PaStreamParameters* out, double rate),
                  (in, out, rate), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_OpenStream,
                  (PaStream** s, const PaStreamParameters* in, const PaStreamParameters* out, double rate,
                   unsigned long frames, PaStreamFlags flags, PaStreamCallback* cb, void* user),
                  (s, in, out, rate, frames, flags, cb, user), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_OpenDefaultStream,
                  (PaStream** s, int in, int out, PaSampleFormat format, double rate, unsigned long frames,
                   PaStreamCallback* cb, void* user),
                  (s, in, out, format, rate, frames, cb, user), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_CloseStream, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_SetStreamFinishedCallback, (PaStream* s, PaStreamFinishedCallback* cb), (s, cb),
                  paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_StartStream, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_StopStream, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_AbortStream, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_IsStreamStopped, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_IsStreamActive, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(const PaStreamInfo*, Pa_GetStreamInfo, (PaStream* s), (s), nullptr)
ORVANE_PA_FORWARD(PaTime, Pa_GetStreamTime, (PaStream* s), (s), 0)
ORVANE_PA_FORWARD(double, Pa_GetStreamCpuLoad, (PaStream* s), (s), 0)
ORVANE_PA_FORWARD(PaError, Pa_ReadStream, (PaStream* s, void* buffer, unsigned long frames), (s, buffer, frames),
                  paNotInitialized)
ORVANE_PA_FORWARD(PaError, Pa_WriteStream, (PaStream* s, const void* buffer, unsigned long frames),
                  (s, buffer, frames), paNotInitialized)
ORVANE_PA_FORWARD(signed long, Pa_GetStreamReadAvailable, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(signed long, Pa_GetStreamWriteAvailable, (PaStream* s), (s), paNotInitialized)
ORVANE_PA_FORWARD(PaHostApiTypeId, Pa_GetStreamHostApiType, (PaStream* s), (s), paInDevelopment)
ORVANE_PA_FORWARD(PaError, Pa_GetSampleSize, (PaSampleFormat format), (format), paNotInitialized)

// Without the library, the reason it could not be loaded stands for every error's text.
extern "C" const char* Pa_GetErrorText(PaError code)
{
    static const auto f = Entry<const char* (*)(PaError)>("Pa_GetErrorText");
    return f ? f(code) : Loaded().failure.c_str();
}

extern "C" void Pa_Sleep(long msec)
{
    static const auto f = Entry<void (*)(long)>("Pa_Sleep");
    if (f)
        f(msec);
}
