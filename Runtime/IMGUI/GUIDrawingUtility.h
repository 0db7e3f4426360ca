// Small helpers the GUI style's drawing files share: colour products, the packed vertex colour
// (alpha halved while the GUI is disabled), a rect less its padding and texture lookup by id.
#pragma once
#include <algorithm>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

inline ColorRGBA MultiplyGUIColors(const ColorRGBA& a, const ColorRGBA& b) { return ColorRGBA(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

inline ColorRGBA32 PackGUIColor(ColorRGBA c, bool disabled)
{
    if (disabled)
        c.a *= 0.5f;
    return ColorRGBA32(ColorRGBA(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                                 std::clamp(c.a, 0.0f, 1.0f)));
}

inline Rectf GUIContentRect(const Rectf& r, const RectOffset& p)
{
    return Rectf(r.x + p.left, r.y + p.top, r.width - p.left - p.right, r.height - p.top - p.bottom);
}

inline Texture* ResolveGUITexture(InstanceID id) { return id != 0 ? dynamic_pptr_cast<Texture>(::IDToPointer(id)) : nullptr; }
