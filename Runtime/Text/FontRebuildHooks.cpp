#include "Runtime/Text/FontRebuildHooks.h"

namespace
{
    FontRebuildHooks s_Hooks;  // main thread only
}

void SetFontRebuildHooks(const FontRebuildHooks& hooks) { s_Hooks = hooks; }
const FontRebuildHooks& GetFontRebuildHooks() { return s_Hooks; }

void RefreshAllText()
{
    if (s_Hooks.refreshAllText != nullptr)
        s_Hooks.refreshAllText();
}
