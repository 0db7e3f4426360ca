#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptLogListener.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/SystemLanguage.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Serialization/FileSystem/DataFolders.h"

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
    ManagedString* get_dataPath() { return ScriptingStringNew(GetDataPath().c_str()); }
    ManagedString* get_streamingAssetsPath() { return ScriptingStringNew(GetStreamingAssetsPath().c_str()); }
    ManagedString* get_persistentDataPath() { return ScriptingStringNew(GetPersistentDataPath().c_str()); }

    ManagedString* get_absoluteURL()
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? ScriptingStringResult(settings->GetAbsoluteURL()) : ScriptingStringNew("");
    }

    ManagedString* get_cloudProjectId()
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? ScriptingStringResult(settings->GetCloudProjectId()) : ScriptingStringNew("");
    }

    void set_targetFrameRate(int32_t value) { SetTargetFrameRate(value); }
    void SetLogCallbackDefined(ManagedBool value) { SetScriptLogCallbackDefined(value != 0); }
}

namespace SystemInfoScriptBindings
{
    int32_t get_deviceType() { return 1; }
}
