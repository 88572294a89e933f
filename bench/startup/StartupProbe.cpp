// startup_probe PROGRAM [ARGS...]: starts PROGRAM on the X display of $DISPLAY and prints, on
// one line, the milliseconds from the start to the first map of a top-level window of at least
// 200 x 200 pixels, and the program's resident memory once it is idle after that map:
//   map_ms=412.3 rss_kb=48120 pss_kb=40211
// "Idle" is the first 500 ms in which the program used less than 5 ms of processor time (at most
// 10 s after the map). The program is then ended (SIGTERM, then SIGKILL). Without a window
// manager the map of a top-level window reaches the root window directly. With
// STARTUP_PROBE_SMAPS=FILE in the environment the program's memory map (/proc/PID/smaps) at
// that moment is copied into FILE, to see which libraries and heaps the memory lies in. With
// STARTUP_PROBE_SECTIONS=FILE, FILE gets one line per loaded section of PROGRAM's own file:
//   .text size_kb=2581.8 resident_kb=2172
// read from /proc/PID/pagemap (a page that two sections share counts for both), and a last line
// "(file)" for all the mappings of the file, each page once.
#include <xcb/xcb.h>

#include <elf.h>
#include <fcntl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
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

// The resident size of each loaded section of the executable EXE in process PID.
void WriteSections(pid_t pid, const std::string& exe, const char* file)
{
    std::ifstream elf(exe, std::ios::binary);
    Elf64_Ehdr eh{};
    if (!elf.read(reinterpret_cast<char*>(&eh), sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0
        || eh.e_ident[EI_CLASS] != ELFCLASS64) {
        std::fprintf(stderr, "startup_probe: %s is no 64-bit ELF file\n", exe.c_str());
        return;
    }
    std::vector<Elf64_Shdr> sh(eh.e_shnum);
    elf.seekg(std::streamoff(eh.e_shoff));
    elf.read(reinterpret_cast<char*>(sh.data()), std::streamsize(sh.size() * sizeof(Elf64_Shdr)));
    std::vector<Elf64_Phdr> ph(eh.e_phnum);
    elf.seekg(std::streamoff(eh.e_phoff));
    elf.read(reinterpret_cast<char*>(ph.data()), std::streamsize(ph.size() * sizeof(Elf64_Phdr)));
    if (!elf || eh.e_shstrndx >= sh.size()) {
        std::fprintf(stderr, "startup_probe: cannot read the headers of %s\n", exe.c_str());
        return;
    }
    const Elf64_Shdr& strs = sh[eh.e_shstrndx];
    std::string names(strs.sh_size, '\0');
    elf.seekg(std::streamoff(strs.sh_offset));
    elf.read(names.data(), std::streamsize(names.size()));

    // The load bias: where the mapping of file offset 0 begins, less the first segment's address.
    struct stat st{};
    if (stat(exe.c_str(), &st) != 0)
        return;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    unsigned long long bias = 0;
    bool found = false;
    std::vector<std::pair<unsigned long long, unsigned long long>> mapped; // of the file
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0, offset = 0, inode = 0;
        char perms[8] = {};
        unsigned dmaj = 0, dmin = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %x:%x %llu", &from, &to, perms, &offset, &dmaj,
                        &dmin, &inode) == 7
            && inode == st.st_ino)
            mapped.emplace_back(from, to);
        if (inode == st.st_ino && offset == 0 && !found) {
            unsigned long long first = ~0ULL;
            for (const Elf64_Phdr& p : ph)
                if (p.p_type == PT_LOAD && p.p_vaddr < first)
                    first = p.p_vaddr;
            bias = from - (first & ~0xfffULL);
            found = true;
        }
    }
    if (!found) {
        std::fprintf(stderr, "startup_probe: %s is not mapped in the program\n", exe.c_str());
        return;
    }
    const int pagemap = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
    if (pagemap < 0) {
        std::perror("startup_probe: pagemap");
        return;
    }
    const unsigned long long page = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    std::ofstream out(file);
    // Every section, then the whole file's mappings (each page once; without .bss beyond the file).
    std::vector<std::pair<std::string, std::pair<unsigned long long, unsigned long long>>> ranges;
    for (const Elf64_Shdr& s : sh)
        if ((s.sh_flags & SHF_ALLOC) && s.sh_size != 0 && !(s.sh_flags & SHF_TLS))
            ranges.push_back({s.sh_name < names.size() ? names.c_str() + s.sh_name : "?",
                              {bias + s.sh_addr, bias + s.sh_addr + s.sh_size}});
    for (const auto& [from, to] : mapped)
        ranges.push_back({"(file)", {from, to}});
    unsigned long long fileSize = 0, fileResident = 0;
    for (const auto& [name, range] : ranges) {
        const unsigned long long from = range.first / page, to = (range.second - 1) / page;
        std::vector<unsigned long long> entries(to - from + 1);
        const size_t bytes = entries.size() * sizeof(unsigned long long);
        if (pread(pagemap, entries.data(), bytes, off_t(from * sizeof(unsigned long long))) != ssize_t(bytes)) {
            std::fprintf(stderr, "startup_probe: cannot read /proc/%d/pagemap\n", int(pid));
            break;
        }
        unsigned long long resident = 0;
        for (unsigned long long e : entries)
            if (e & (3ULL << 62)) // present or swapped out
                ++resident;
        if (name == "(file)") {
            fileSize += range.second - range.first;
            fileResident += resident;
            continue;
        }
        char row[256];
        std::snprintf(row, sizeof row, "%s size_kb=%.1f resident_kb=%llu\n", name.c_str(),
                      double(range.second - range.first) / 1024.0, resident * page / 1024);
        out << row;
    }
    char row[256];
    std::snprintf(row, sizeof row, "(file) size_kb=%.1f resident_kb=%llu\n", double(fileSize) / 1024.0,
                  fileResident * page / 1024);
    out << row;
    close(pagemap);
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
    if (const char* sections = std::getenv("STARTUP_PROBE_SECTIONS")) {
        char exe[4096] = {};
        const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n > 0)
            WriteSections(pid, std::string(exe, size_t(n)), sections);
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
