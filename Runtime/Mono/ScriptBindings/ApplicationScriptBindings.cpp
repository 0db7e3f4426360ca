#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/SystemLanguage.h"

namespace ApplicationScriptBindings
{
    void Quit()
    {
        if (InputManager* input = GetInputManagerPtr())
            input->SetQuitRequested();
    }

    ManagedBool get_isPlaying() { return ScriptingBool(IsWorldPlaying); }
    ManagedBool get_isEditor() { return 0; }

    ManagedBool get_isWebPlayer()
    {
        const int32_t platform = GetRuntimePlatform();
        return ScriptingBool(platform == 3 || platform == 5);
    }

    int32_t get_platform() { return GetRuntimePlatform(); }
    ManagedBool get_isHumanControllingUs() { return ScriptingBool(IsInteractiveMode()); }

    void Internal_ExternalCall(ManagedString* value)
    {
        LogString(FormatString("External Call: %s", ScriptingStringArgument(value).c_str()).c_str());
    }

    ManagedString* get_vexelVersion() { return ScriptingStringNew(GetEngineVersionString()); }
}

namespace SystemInfoScriptBindings
{
    int32_t get_deviceType() { return 1; }
}
