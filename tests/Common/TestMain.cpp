// Test entry shared by every test binary: the runtime (memory manager, logging, static
// callbacks) comes up before GoogleTest runs and goes down after. It can only be built once
// per process, so every test of a binary runs inside the same runtime.
#include <gtest/gtest.h>
#include "Runtime/Foundation/RuntimeInitialize.h"

int main(int argc, char** argv)
{
    RuntimeInitialize();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RuntimeCleanup();
    return result;
}
