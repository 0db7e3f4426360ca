#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "Runtime/Foundation/Logging/LogAssert.h"

void* LowLevelAllocator::Malloc(size_t size) { return malloc(size); }

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total))
    {
        EmitLogMessage("Overflow in memory allocator.", 0, "", 0, kLogModeError | kLogModeFatal, 0, 0, 0);
        return nullptr;
    }
    void* block = malloc(total);
    if (block != nullptr)
        memset(block, 0, total);
    return block;
}

void* LowLevelAllocator::Realloc(void* ptr, size_t newSize, size_t) { return realloc(ptr, newSize); }

void LowLevelAllocator::Free(void* ptr, size_t) { free(ptr); }

void LowLevelAllocator::WaitBeforeRetry(int attempt)
{
    double seconds = attempt * 0.05;
    timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}
