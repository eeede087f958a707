#include "platform/analytics/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace plat {
namespace {

// Everything the handler touches is prepared up front: it may only use async-signal-safe calls.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The report folder is held open, so a path of any length that could be made serves.
std::atomic<int> g_folderFd{-1};
std::string* g_folderName = nullptr;  // for ReportFolder; never freed, the handler may outlive exit
char g_project[256];
char g_release[256];
std::atomic<bool> g_started{false};
std::atomic<bool> g_installed{false};
volatile sig_atomic_t g_inHandler = 0;
alignas(16) char g_altStack[64 * 1024];

void Copy(char* dst, size_t cap, std::string_view src) {
    const size_t n = std::min(src.size(), cap - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

void Put(int fd, const char* s) {
    size_t left = std::strlen(s);
    while (left > 0) {
        ssize_t w = write(fd, s, left);
        if (w <= 0) return;
        s += w;
        left -= size_t(w);
    }
}

// Appends the decimal of v to the text at `out`; returns the new end.
char* AppendNumber(char* out, long long v) {
    char tmp[24];
    int n = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ull - (unsigned long long)v : (unsigned long long)v;
    do {
        tmp[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *out++ = '-';
    while (n) *out++ = tmp[--n];
    *out = '\0';
    return out;
}

char* AppendHex(char* out, uintptr_t v) {
    static const char kDigits[] = "0123456789abcdef";
    char tmp[2 * sizeof v];
    int n = 0;
    do {
        tmp[n++] = kDigits[v & 0xf];
        v >>= 4;
    } while (v);
    *out++ = '0';
    *out++ = 'x';
    while (n) *out++ = tmp[--n];
    *out = '\0';
    return out;
}

char* AppendText(char* out, const char* end, const char* s) {
    while (*s && out < end - 1) *out++ = *s++;
    *out = '\0';
    return out;
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    if (g_inHandler) {
        // A fault while reporting: give up on the report and die.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    g_inHandler = 1;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);

    char name[64];
    const char* end = name + sizeof name;
    char* p = AppendText(name, end, "crash-");
    p = AppendNumber(p, (long long)now.tv_sec);
    p = AppendText(p, end, "-");
    p = AppendNumber(p, (long long)getpid());
    AppendText(p, end, ".txt");

    int fd = openat(g_folderFd.load(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char num[24];
        Put(fd, "Korvane crash report\nproject: ");
        Put(fd, g_project);
        Put(fd, "\nrelease: ");
        Put(fd, g_release);
        Put(fd, "\nsignal: ");
        AppendNumber(num, sig);
        Put(fd, num);
        Put(fd, " (");
        Put(fd, SignalName(sig));
        Put(fd, ")\naddress: ");
        AppendHex(num, info ? uintptr_t(info->si_addr) : 0);
        Put(fd, num);
        Put(fd, "\ntime: ");
        AppendNumber(num, (long long)now.tv_sec);
        Put(fd, num);
        Put(fd, "\nbacktrace:\n");
        void* frames[64];
        int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        fsync(fd);
        close(fd);
    }
    // The handler was installed to run once; the signal again now ends the process as it
    // would have without us.
    signal(sig, SIG_DFL);
    raise(sig);
}

// The temp folder, for reports whose data folder cannot be used.
std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

int OpenFolder(const std::string& folder, std::string& failure) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) failure = std::strerror(errno);
    return fd;
}

}  // namespace

bool CrashReporter::Install(std::string_view folder) {
    SetFolder(folder);
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true)) return true;

    // The first call loads the unwinder; inside the handler it must already be there.
    void* warm[4];
    backtrace(warm, 4);

    // A stack overflow leaves no stack to run the handler on.
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    for (int sig : kSignals) ok &= sigaction(sig, &sa, nullptr) == 0;
    if (!ok) Log::Warning("Crash reporting could not install its signal handler");
    return ok;
}

void CrashReporter::SetFolder(std::string_view folder) {
    std::string wanted(folder), failure;
    int fd = OpenFolder(wanted, failure);
    if (fd < 0) {
        const std::string temp = TempFolder();
        Log::WarningFormat("Crash reports cannot go to {0} ({1}); they go to {2}", wanted, failure, temp);
        wanted = temp;
        fd = OpenFolder(wanted, failure);
    }
    if (fd < 0) return;  // the previous folder stays
    int old = g_folderFd.exchange(fd);
    if (old >= 0) close(old);
    if (!g_folderName) g_folderName = new std::string;
    *g_folderName = wanted;
}

bool CrashReporter::Start(std::string_view projectId, std::string_view release) {
    bool expected = false;
    if (!g_started.compare_exchange_strong(expected, true)) {
        Log::Info("Crash reporting is already started; the second start is ignored");
        return false;
    }
    Copy(g_project, sizeof g_project, projectId);
    Copy(g_release, sizeof g_release, release);
    if (g_installed.load()) {
        SetFolder(Application::persistentDataPath());
        return true;
    }
    return Install(Application::persistentDataPath());
}

bool CrashReporter::isStarted() {
    return g_started.load();
}

std::string CrashReporter::ReportFolder() {
    return g_folderName ? *g_folderName : Application::persistentDataPath();
}

}  // namespace plat
