// Preloaded into a player run by tests that must show it opens no socket: every socket the process
// asks for is reported on standard error with kSocketGuardLine, then made as asked.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include "tests/Player/SocketGuard/SocketGuard.h"

namespace
{
    void Report(const char* call, int domain)
    {
        char line[96];
        const int length = std::snprintf(line, sizeof(line), "%s%s domain %d\n", kSocketGuardLine, call, domain);
        if (length > 0)
            (void)!write(STDERR_FILENO, line, size_t(length) < sizeof(line) ? size_t(length) : sizeof(line) - 1);
    }
}

extern "C" int socket(int domain, int type, int protocol)
{
    Report("socket", domain);
    using Real = int (*)(int, int, int);
    Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "socket"));
    return real != nullptr ? real(domain, type, protocol) : -1;
}

extern "C" int socketpair(int domain, int type, int protocol, int sv[2])
{
    Report("socketpair", domain);
    using Real = int (*)(int, int, int, int*);
    Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "socketpair"));
    return real != nullptr ? real(domain, type, protocol, sv) : -1;
}
