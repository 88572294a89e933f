// OrvaneEditor entry point.
#include <QApplication>
#include <QMainWindow>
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
    QApplication app(argc, argv);
    QApplication::setApplicationName("OrvaneEditor");
    QApplication::setApplicationVersion(ORVANE_VERSION);
    QMainWindow w;
    w.setWindowTitle("Orvane Basic Session Editor");
    w.resize(1024, 667);
    w.show();
    return app.exec();
}
