// startup_probe PROGRAM [ARGS...]: starts PROGRAM on the X display of $DISPLAY and prints, on
// one line, the milliseconds from the start to the first map of a top-level window of at least
// 200 x 200 pixels, and the program's resident memory once it is idle after that map:
//   map_ms=412.3 rss_kb=48120 pss_kb=40211
// "Idle" is the first 500 ms in which the program used less than 5 ms of processor time (at most
// 10 s after the map). The program is then ended (SIGTERM, then SIGKILL). Without a window
// manager the map of a top-level window reaches the root window directly. With
// STARTUP_PROBE_SMAPS=FILE in the environment the program's memory map (/proc/PID/smaps) at
// that moment is copied into FILE, to see which libraries and heaps the memory lies in.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

long StatusKb(pid_t pid, const char* file, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

// Processor time (user + system) of the process, in milliseconds.
double CpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = s.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the name: state(3) ... utime(14) stime(15).
    unsigned long long ut = 0, st = 0;
    const char* p = s.c_str() + close + 2;
    for (int field = 3; field < 14 && *p; ++field) {
        p = std::strchr(p, ' ');
        if (!p)
            return -1;
        ++p;
    }
    if (std::sscanf(p, "%llu %llu", &ut, &st) != 2)
        return -1;
    return double(ut + st) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("startup_probe: exec");
        _exit(127);
    }
    double mapped = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (mapped < 0 && Now() - start < 60000.0) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: the program ended before a window was mapped\n");
            return 1;
        }
        pollfd pfd{fd, POLLIN, 0};
        poll(&pfd, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect) {
                    xcb_get_geometry_reply_t* g =
                        xcb_get_geometry_reply(c, xcb_get_geometry(c, m->window), nullptr);
                    if (g && g->width >= 200 && g->height >= 200)
                        mapped = Now() - start;
                    std::free(g);
                }
            }
            std::free(e);
        }
    }
    if (mapped < 0) {
        std::fprintf(stderr, "startup_probe: no window mapped within 60 s\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    // Idle: a quiet half second of processor time.
    const double idleFrom = Now();
    double cpu = CpuMs(pid);
    while (Now() - idleFrom < 10000.0) {
        usleep(500000);
        const double next = CpuMs(pid);
        if (next - cpu < 5.0)
            break;
        cpu = next;
    }
    const long rss = StatusKb(pid, "status", "VmRSS:");
    const long pss = StatusKb(pid, "smaps_rollup", "Pss:");
    if (const char* smaps = std::getenv("STARTUP_PROBE_SMAPS")) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
        std::ofstream out(smaps);
        out << in.rdbuf();
    }
    std::printf("map_ms=%.1f rss_kb=%ld pss_kb=%ld\n", mapped, rss, pss);
    std::fflush(stdout);
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return 0;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return 0;
}
