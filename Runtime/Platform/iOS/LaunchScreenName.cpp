#include "Runtime/Platform/iOS/LaunchScreenName.h"
#include <string>
#include "Platform/Foundation/Bundle.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

namespace
{
    bool s_Read = false;
    bool s_Present = false;
    std::string s_Name;
}

const char* EngineGetLaunchScreenName()
{
    if (!s_Read)
    {
        s_Read = true;
        s_Present = Bundle::Main().InfoString("UILaunchStoryboardName", s_Name);
    }
    return s_Present ? s_Name.c_str() : nullptr;
}

void ResetLaunchScreenNameForTests()
{
    s_Read = s_Present = false;
    s_Name.clear();
}
