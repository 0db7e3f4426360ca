// The internal calls of VexelEngine.Application whose engine side exists: the quit request, the
// play state, the platform, the command line's interaction mode, the folders, the player settings'
// strings, the target frame rate and the script log listener.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace ApplicationScriptBindings
{
    // Sets the input manager's quit request; the shell's frame step ends the application.
    void Quit();
    ManagedBool get_isPlaying();
    ManagedBool get_isEditor();
    ManagedBool get_isWebPlayer();
    int32_t get_platform();
    ManagedBool get_isHumanControllingUs();
    // Not supported on this platform: logged as a plain message.
    void Internal_ExternalCall(ManagedString* value);
    ManagedString* get_vexelVersion();
    ManagedString* get_dataPath();
    ManagedString* get_streamingAssetsPath();
    // The documents folder, made when missing.
    ManagedString* get_persistentDataPath();
    ManagedString* get_absoluteURL();
    ManagedString* get_cloudProjectId();
    // Stored; the shell's display link follows it.
    void set_targetFrameRate(int32_t value);
    // Adds or removes the listener that passes log entries to Application.CallLogCallback.
    void SetLogCallbackDefined(ManagedBool value);
}

namespace SystemInfoScriptBindings
{
    int32_t get_deviceType();
}
