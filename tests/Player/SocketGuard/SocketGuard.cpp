// Preloaded into a player run by tests that must show it opens no socket and looks up no host: every
// socket the process asks for and every host name it resolves is reported on standard error with
// kSocketGuardLine, then made or resolved as asked.
#include <dlfcn.h>
#include <netdb.h>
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

    void ReportLookup(const char* call, const char* name)
    {
        char line[320];
        const int length = std::snprintf(line, sizeof(line), "%s%s %s\n", kSocketGuardLine, call, name != nullptr ? name : "(none)");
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

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result)
{
    ReportLookup("getaddrinfo", node);
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real != nullptr ? real(node, service, hints, result) : EAI_FAIL;
}

extern "C" struct hostent* gethostbyname(const char* name)
{
    ReportLookup("gethostbyname", name);
    using Real = struct hostent* (*)(const char*);
    Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gethostbyname"));
    return real != nullptr ? real(name) : nullptr;
}

extern "C" int gethostbyname_r(const char* name, struct hostent* entry, char* buffer, size_t length, struct hostent** result, int* error)
{
    ReportLookup("gethostbyname_r", name);
    using Real = int (*)(const char*, struct hostent*, char*, size_t, struct hostent**, int*);
    Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gethostbyname_r"));
    return real != nullptr ? real(name, entry, buffer, length, result, error) : -1;
}
