#include "Platform/Darwin/ThreadName.h"
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
    typedef int (*LinuxSetThreadNameFunction)(pthread_t thread, const char* name);

    std::atomic<LinuxSetThreadNameFunction> g_LinuxSetName{nullptr};

    int SetCurrentThreadName(const char* name)
    {
        LinuxSetThreadNameFunction setName = g_LinuxSetName.load(std::memory_order_acquire);
        if (setName == nullptr || name == nullptr)
            return -1;
        char truncated[kDarwinThreadNameMaxLength + 1];
        std::strncpy(truncated, name, kDarwinThreadNameMaxLength);
        truncated[kDarwinThreadNameMaxLength] = '\0';
        return setName(pthread_self(), truncated);
    }
}

DarwinSetThreadNameFunction DarwinLookUpThreadNameFunction()
{
    void* symbol = dlsym(RTLD_DEFAULT, "pthread_setname_np");
    if (symbol == nullptr)
        return nullptr;
    g_LinuxSetName.store(reinterpret_cast<LinuxSetThreadNameFunction>(symbol), std::memory_order_release);
    return &SetCurrentThreadName;
}
