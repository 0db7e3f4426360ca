#include "Runtime/Mono/ScriptBindings/ScreenScriptBindings.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
    // The platform installs the screen manager at start-up; before that (or in a host without
    // one) the calls answer zeros and requests go nowhere.
    class NoScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return 0; }
        int GetHeight() const override { return 0; }
        void RequestResolution(int, int, int, int) override {}
    };

    ScreenManager& Screen()
    {
        static NoScreen s_NoScreen;
        ScreenManager* screen = GetScreenManager();
        return screen != nullptr ? *screen : s_NoScreen;
    }
}

namespace ScreenScriptBindings
{
    VexelEngine::Resolution get_currentResolution()
    {
        const ScreenResolution current = Screen().GetCurrentResolution();
        return VexelEngine::Resolution{current.width, current.height, current.refreshRate};
    }

    void SetResolution(int32_t width, int32_t height, ManagedBool fullScreen, int32_t preferredRefreshRate)
    {
        Screen().RequestResolution(width, height, fullScreen != 0 ? 1 : 0, preferredRefreshRate);
    }

    int32_t get_width() { return Screen().GetWidth(); }
    int32_t get_height() { return Screen().GetHeight(); }
    float get_dpi() { return Screen().GetDPI(); }
    ManagedBool get_fullScreen() { return Screen().GetIsFullscreen() ? 1 : 0; }
    void set_fullScreen(ManagedBool value) { Screen().RequestFullscreenIfChanged(value != 0); }
}

namespace CursorScriptBindings
{
    void set_visible(ManagedBool value) { Screen().SetShowCursor(value != 0); }
}
