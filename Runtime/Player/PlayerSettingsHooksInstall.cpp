#include "Runtime/Player/PlayerSettingsHooksInstall.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Screen/CursorImages.h"

namespace
{
bool HasSRGBReadWrite() { return GetGraphicsCaps().hasSRGBReadWrite; }
int ReadQualityPreference(const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
}

void InstallPlayerSettingsHooks()
{
    PlayerSettingsHooks hooks;
    hooks.hasSRGBReadWrite = &HasSRGBReadWrite;
    hooks.isGraphicsDeviceCreated = &IsGfxDeviceCreated;
    hooks.setDefaultCursor = &SetDefaultCursor;
    SetPlayerSettingsHooks(hooks);
    SetQualityPreferenceReader(&ReadQualityPreference);
}

void UninstallPlayerSettingsHooks()
{
    SetPlayerSettingsHooks(PlayerSettingsHooks());
    SetQualityPreferenceReader(nullptr);
    ResetCursorImages();
}
