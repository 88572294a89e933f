// OrvaneEditor entry point.
#include "app/App.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("OrvaneEditor %s\n", ORVANE_VERSION);
            return 0;
        }
    }
    return RunApplication(argc, argv);
}
