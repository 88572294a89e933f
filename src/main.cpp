// OrvaneEditor entry point.
#include "app/App.h"
#include "plugins/AudioOut.h"
#include "plugins/SoundLibraries.h"
#include "shell/Resources.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Before any thread starts: the environment stands from here on.
    plugins::SetSoundEnvironment();
    // The sound library's trial start (AudioLibrary), before anything else of the program.
    if (argc == 2 && std::strcmp(argv[1], plugins::kSoundCheckArgument) == 0)
        orvane_sound_check_child();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("OrvaneEditor %s\n", ORVANE_VERSION);
            return 0;
        }
        // Checks that the program finds its pictures and sound, wherever it was started from.
        if (std::strcmp(argv[i], "--check-resources") == 0) {
            QCoreApplication app(argc, argv);
            const QStringList missing = Resources::MissingResources();
            for (const QString& name : missing)
                std::printf("missing: %s\n", qPrintable(name));
            if (missing.isEmpty())
                std::printf("all resources found\n");
            return missing.isEmpty() ? 0 : 1;
        }
    }
    return RunApplication(argc, argv);
}
