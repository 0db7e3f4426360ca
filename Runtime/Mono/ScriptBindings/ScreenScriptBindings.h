// The internal calls of VexelEngine.Screen and VexelEngine.Cursor: the screen manager's size,
// resolution requests and cursor.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace ScreenScriptBindings
{
    VexelEngine::Resolution get_currentResolution();
    void SetResolution(int32_t width, int32_t height, ManagedBool fullScreen, int32_t preferredRefreshRate);
    int32_t get_width();
    int32_t get_height();
    float get_dpi();
    ManagedBool get_fullScreen();
    // Only a value that differs from the pending (or else current) state becomes a request.
    void set_fullScreen(ManagedBool value);
}

namespace CursorScriptBindings
{
    void set_visible(ManagedBool value);
}
