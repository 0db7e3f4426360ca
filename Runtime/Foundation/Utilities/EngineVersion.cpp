#include "Runtime/Foundation/Utilities/EngineVersion.h"

const char* GetEngineVersionString()
{
    return "1.0.0f1";
}
