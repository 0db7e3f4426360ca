// The internal calls of VexelEngine.Application whose engine side exists: the quit request, the
// play state, the platform and the command line's interaction mode.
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
}

namespace SystemInfoScriptBindings
{
    int32_t get_deviceType();
}
