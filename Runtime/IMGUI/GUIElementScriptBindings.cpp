#include "Runtime/IMGUI/GUIElementScriptBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
    ManagedObjectHeader* Wrapper(Object* object) { return object != nullptr ? static_cast<ManagedObjectHeader*>(GetManagedWrapper(object)) : nullptr; }
}

namespace GUIElementScriptBindings
{
    ManagedBool INTERNAL_CALL_HitTest(ManagedObjectHeader* self, VexelEngine::Vector3* screenPosition, ManagedObjectHeader* camera)
    {
        GUIElement& element = ScriptingObjectToNative<GUIElement>(self);
        const Vector3f& p = ScriptingValue<Vector3f>(screenPosition);
        Rectf reference;
        if (camera != nullptr)
            reference = ScriptingObjectToNative<Camera>(camera).GetScreenViewportRect();
        else if (const ScreenManager* screen = GetScreenManager())
            reference = Rectf(0, 0, float(screen->GetWidth()), float(screen->GetHeight()));
        return ScriptingBool(element.HitTestPoint(Vector2f(p.x, p.y), reference));
    }
}

namespace GUILayerScriptBindings
{
    ManagedObjectHeader* INTERNAL_CALL_HitTest(ManagedObjectHeader* self, VexelEngine::Vector3* screenPosition)
    {
        const Vector3f& p = ScriptingValue<Vector3f>(screenPosition);
        return Wrapper(ScriptingObjectToNative<GUILayer>(self).HitTestPoint(Vector2f(p.x, p.y)));
    }
}

namespace GUITextureScriptBindings
{
    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        ScriptingValue<ColorRGBA>(value) = ScriptingObjectToNative<GUITexture>(self).GetColor();
    }
    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        ScriptingObjectToNative<GUITexture>(self).SetColor(ScriptingValue<ColorRGBA>(value));
    }
    ManagedObjectHeader* get_texture(ManagedObjectHeader* self) { return Wrapper(ScriptingObjectToNative<GUITexture>(self).GetTexture()); }
    void INTERNAL_get_pixelInset(ManagedObjectHeader* self, VexelEngine::Rect* value)
    {
        ScriptingValue<Rectf>(value) = ScriptingObjectToNative<GUITexture>(self).m_PixelInset;
    }
    void INTERNAL_set_pixelInset(ManagedObjectHeader* self, VexelEngine::Rect* value)
    {
        ScriptingObjectToNative<GUITexture>(self).m_PixelInset = ScriptingValue<Rectf>(value);
    }
}

namespace GizmosScriptBindings
{
    void INTERNAL_CALL_DrawLine(VexelEngine::Vector3*, VexelEngine::Vector3*) {}
    void INTERNAL_CALL_DrawWireCube(VexelEngine::Vector3*, VexelEngine::Vector3*) {}
    void INTERNAL_set_color(VexelEngine::Color*) {}
    void INTERNAL_set_matrix(VexelEngine::Matrix4x4*) {}
    void INTERNAL_CALL_DrawFrustum(VexelEngine::Vector3*, float, float, float, float) {}
}
