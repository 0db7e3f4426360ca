// Starts and shuts down the runtime and reports what it did.
#include <cstdio>
#include "Runtime/Foundation/RuntimeInitialize.h"

int main()
{
    RuntimeInitialize();
    std::printf("Vexel runtime initialised\n");
    RuntimeCleanup();
    std::printf("Vexel runtime shut down\n");
    return 0;
}
