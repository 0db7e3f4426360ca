#include "Runtime/Objects/Screen/CursorImages.h"
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
CursorImage g_Default;
CursorImage g_Current;
bool g_Changed = false;
}

void SetDefaultCursor(Object* texture, const Vector2f& hotspot)
{
    g_Default.texture = texture != nullptr ? texture->GetInstanceID() : 0;
    g_Default.hotspot = hotspot;
    g_Current = g_Default;
    g_Changed = true;
}

const CursorImage& GetDefaultCursor() { return g_Default; }
const CursorImage& GetCurrentCursor() { return g_Current; }

bool TakeCursorChanged()
{
    const bool changed = g_Changed;
    g_Changed = false;
    return changed;
}

void ResetCursorImages()
{
    g_Default = CursorImage();
    g_Current = CursorImage();
    g_Changed = false;
}
