#include "Runtime/Foundation/Utilities/EngineVersion.h"

const char* GetEngineVersionString()
{
    return "5.6.2f1";
}
