// libzip, loaded at its first use, as PortAudio is (PortAudioLoader.cpp): the archive reader's
// libzip functions are defined here and hand each call to libzip.so.4, opened when the first
// call comes. libzip brings OpenSSL's libcrypto with it, a large library that only the
// firmware update's archive needs; the program's start loads neither.
#include <zip.h>

#include <dlfcn.h>
#include <mutex>

namespace {

void* Library()
{
    static void* handle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { handle = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

template <typename F>
F Entry(const char* name)
{
    void* lib = Library();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

} // namespace

#define ORVANE_ZIP_FORWARD(ret, name, params, args, fallback)                   \
    extern "C" ret name params                                                  \
    {                                                                           \
        static const auto real = Entry<ret(*) params>(#name);                    \
        return real ? real args : fallback;                                     \
    }

// Without the library no archive opens: it reads as one that cannot be opened.
extern "C" zip_t* zip_open(const char* path, int flags, int* errorp)
{
    static const auto f = Entry<zip_t* (*)(const char*, int, int*)>("zip_open");
    if (f)
        return f(path, flags, errorp);
    if (errorp)
        *errorp = ZIP_ER_OPEN;
    return nullptr;
}

extern "C" void zip_discard(zip_t* archive)
{
    static const auto f = Entry<void (*)(zip_t*)>("zip_discard");
    if (f)
        f(archive);
}

extern "C" void zip_stat_init(zip_stat_t* st)
{
    static const auto f = Entry<void (*)(zip_stat_t*)>("zip_stat_init");
    if (f)
        f(st);
}

ORVANE_ZIP_FORWARD(zip_int64_t, zip_get_num_entries, (zip_t* a, zip_flags_t flags), (a, flags), -1)
ORVANE_ZIP_FORWARD(int, zip_stat_index, (zip_t* a, zip_uint64_t i, zip_flags_t flags, zip_stat_t* st),
                   (a, i, flags, st), -1)
ORVANE_ZIP_FORWARD(int, zip_file_get_external_attributes,
                   (zip_t* a, zip_uint64_t i, zip_flags_t flags, zip_uint8_t* opsys, zip_uint32_t* attributes),
                   (a, i, flags, opsys, attributes), -1)
ORVANE_ZIP_FORWARD(zip_file_t*, zip_fopen_index, (zip_t* a, zip_uint64_t i, zip_flags_t flags), (a, i, flags),
                   nullptr)
ORVANE_ZIP_FORWARD(zip_int64_t, zip_fread, (zip_file_t* f, void* buffer, zip_uint64_t n), (f, buffer, n), -1)
ORVANE_ZIP_FORWARD(int, zip_fclose, (zip_file_t* f), (f), -1)
