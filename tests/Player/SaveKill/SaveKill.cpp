// Preloaded into a player run to stop it dead part-way through writing a file. The calls that
// change the watched path (an open for writing, a write, a close of such a descriptor, a rename or
// removal naming it) each have a point before and after them, and a write of more than one byte a
// point halfway, where the first half goes out before the kill. The points are numbered in the
// order the process passes them; at the chosen one the process raises SIGKILL, as a system that
// ends the application would, with no handler or buffer flush running.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "tests/Player/SaveKill/SaveKill.h"

namespace
{
    constexpr int kMaxDescriptors = 4096;
    std::atomic<bool> s_Watched[kMaxDescriptors];
    std::atomic<long> s_Passed{0};

    template <typename Function>
    Function Real(const char* name)
    {
        return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    }

    const char* WatchedPath()
    {
        const char* path = std::getenv(kSaveKillPathVariable);
        return path != nullptr && path[0] != '\0' ? path : nullptr;
    }

    bool Touches(const char* path)
    {
        const char* watched = WatchedPath();
        return watched != nullptr && path != nullptr && std::strncmp(path, watched, std::strlen(watched)) == 0;
    }

    bool WatchedDescriptor(int fd) { return fd >= 0 && fd < kMaxDescriptors && s_Watched[fd].load(); }

    long KillPoint()
    {
        const char* text = std::getenv(kSaveKillPointVariable);
        return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    }

    // Reports the point; true when it is the one to stop at.
    bool Pass(const char* where, const char* call, const char* path)
    {
        const long point = ++s_Passed;
        char line[1200];
        const int length = std::snprintf(line, sizeof(line), "%s%ld %s %s %s\n", kSaveKillLine, point, where, call, path != nullptr ? path : "");
        using Write = ssize_t (*)(int, const void*, size_t);
        static const Write write = Real<Write>("write");
        if (length > 0 && write != nullptr)
            (void)!write(STDERR_FILENO, line, size_t(length) < sizeof(line) ? size_t(length) : sizeof(line) - 1);
        return point == KillPoint();
    }

    void Stop() { kill(getpid(), SIGKILL); }

    void Point(const char* where, const char* call, const char* path)
    {
        if (Pass(where, call, path))
            Stop();
    }

    bool OpensForWriting(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

    int Opened(int fd, bool watched)
    {
        if (fd >= 0 && fd < kMaxDescriptors)
            s_Watched[fd].store(watched);
        return fd;
    }

    // The call, between its two points when it changes the watched path.
    template <typename Call>
    auto Around(const char* name, const char* path, bool watched, Call call)
    {
        if (watched)
            Point("before", name, path);
        const auto result = call();
        if (watched)
            Point("after", name, path);
        return result;
    }

    template <typename Open>
    int WatchedOpen(Open open, const char* path, int flags)
    {
        const bool watched = Touches(path) && OpensForWriting(flags);
        return Around("open", path, watched, [&] { return Opened(open(), watched); });
    }

    mode_t ModeOf(int flags, va_list arguments)
    {
        return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
    }
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    using Function = int (*)(const char*, int, ...);
    static const Function real = Real<Function>("open");
    return WatchedOpen([&] { return real(path, flags, mode); }, path, flags);
}

// On this platform the 64-bit names are the same calls.
extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return open(path, flags, mode);
}

extern "C" int openat(int directory, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    using Function = int (*)(int, const char*, int, ...);
    static const Function real = Real<Function>("openat");
    return WatchedOpen([&] { return real(directory, path, flags, mode); }, path, flags);
}

extern "C" int openat64(int directory, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return openat(directory, path, flags, mode);
}

extern "C" int creat(const char* path, mode_t mode)
{
    using Function = int (*)(const char*, mode_t);
    static const Function real = Real<Function>("creat");
    return WatchedOpen([&] { return real(path, mode); }, path, O_CREAT | O_WRONLY | O_TRUNC);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    using Function = ssize_t (*)(int, const void*, size_t);
    static const Function real = Real<Function>("write");
    if (!WatchedDescriptor(fd))
        return real(fd, bytes, count);
    Point("before", "write", "");
    if (count > 1 && Pass("half", "write", ""))
    {
        (void)!real(fd, bytes, count / 2);
        Stop();
    }
    const ssize_t written = real(fd, bytes, count);
    Point("after", "write", "");
    return written;
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count)
{
    using Function = ssize_t (*)(int, const struct iovec*, int);
    static const Function real = Real<Function>("writev");
    return Around("writev", "", WatchedDescriptor(fd), [&] { return real(fd, parts, count); });
}

extern "C" int close(int fd)
{
    using Function = int (*)(int);
    static const Function real = Real<Function>("close");
    const bool watched = WatchedDescriptor(fd);
    return Around("close", "", watched, [&] {
        if (watched)
            s_Watched[fd].store(false);
        return real(fd);
    });
}

extern "C" int rename(const char* from, const char* to)
{
    using Function = int (*)(const char*, const char*);
    static const Function real = Real<Function>("rename");
    return Around("rename", to, Touches(from) || Touches(to), [&] { return real(from, to); });
}

extern "C" int unlink(const char* path)
{
    using Function = int (*)(const char*);
    static const Function real = Real<Function>("unlink");
    return Around("unlink", path, Touches(path), [&] { return real(path); });
}

extern "C" int remove(const char* path)
{
    using Function = int (*)(const char*);
    static const Function real = Real<Function>("remove");
    return Around("remove", path, Touches(path), [&] { return real(path); });
}
