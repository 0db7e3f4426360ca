#include "Runtime/IMGUI/GUIScriptBindings.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/IMGUIControls.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
    GUIState& State() { return ScriptingCurrentGUIState(); }
}

namespace GUIScriptBindings
{
    void INTERNAL_get_color(VexelEngine::Color* value) { ScriptingValue<ColorRGBA>(value) = State().m_Color; }
    void INTERNAL_set_color(VexelEngine::Color* value) { State().m_Color = ScriptingValue<ColorRGBA>(value); }
    void INTERNAL_set_backgroundColor(VexelEngine::Color* value) { State().m_BackgroundColor = ScriptingValue<ColorRGBA>(value); }
    void INTERNAL_set_contentColor(VexelEngine::Color* value) { State().m_ContentColor = ScriptingValue<ColorRGBA>(value); }
    void set_changed(ManagedBool value) { State().m_Changed = value != 0 ? 1 : 0; }
    ManagedBool get_enabled() { return ScriptingBool(State().m_Enabled != 0); }
    void set_enabled(ManagedBool value) { State().m_Enabled = value != 0 ? 1 : 0; }

    void INTERNAL_CALL_DoLabel(VexelEngine::Rect* position, ManagedObjectHeader* content, void* style)
    {
        GUIState& state = State();
        const GUIStyle& native = ScriptingStylePointer(style);
        IMGUI::GUILabel(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content), native);
    }

    ManagedBool INTERNAL_CALL_DoButton(VexelEngine::Rect* position, ManagedObjectHeader* content, void* style)
    {
        GUIState& state = State();
        const GUIStyle& native = ScriptingStylePointer(style);
        return ScriptingBool(IMGUI::GUIButton(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content), native));
    }

    ManagedBool INTERNAL_CALL_DoToggle(VexelEngine::Rect* position, int32_t controlID, ManagedBool value, ManagedObjectHeader* content, void* style)
    {
        GUIState& state = State();
        const GUIStyle& native = ScriptingStylePointer(style);
        return ScriptingBool(
            IMGUI::GUIToggle(state, ScriptingValue<Rectf>(position), controlID, value != 0, GUIContentFromManaged(content), native));
    }

    ManagedObjectHeader* get_blendMaterial() { return GetManagedWrapper(GetGUIClipMaterial()); }
    ManagedObjectHeader* get_blitMaterial() { return GetManagedWrapper(GetGUIBlitMaterial()); }

    void SetNextControlName(ManagedString* name) { State().SetNameOfNextControl(ScriptingStringArgument(name).c_str()); }
    void FocusControl(ManagedString* name) { State().FocusKeyboardControl(ScriptingStringArgument(name).c_str()); }

    ManagedBool get_usePageScrollbars() { return ScriptingBool(true); }
    void InternalRepaintEditorWindow() {}

    void INTERNAL_CALL_DoWindow(int32_t windowID, VexelEngine::Rect* clientRect, ManagedDelegate* function, ManagedObjectHeader* title,
                                ManagedObjectHeader* style, ManagedObjectHeader* skin, ManagedBool forceRectOnLayout, VexelEngine::Rect* value)
    {
        GUIState& state = State();
        ScriptingValue<Rectf>(value) = GUIWindows::DoWindow(state, windowID, ScriptingValue<Rectf>(clientRect), function,
                                                            GUIContentFromManaged(title), style, skin, forceRectOnLayout != 0);
    }

    void BringWindowToFront(int32_t windowID)
    {
        if (GUIWindowState* windows = State().m_Windows)
            windows->BringWindowToFront(windowID);
    }

    void FocusWindow(int32_t windowID)
    {
        if (GUIWindowState* windows = State().m_Windows)
            windows->FocusWindow(windowID);
    }
}

namespace GraphicsScriptBindings
{
    // The managed record's layout (InternalDrawTextureArguments of the script assembly).
    struct DrawTextureArguments
    {
        Rectf screenRect;
        ManagedObjectHeader* texture;
        Rectf sourceRect;
        int32_t leftBorder, rightBorder, topBorder, bottomBorder;
        ColorRGBA32 color;
        ManagedObjectHeader* material;
    };
    static_assert(offsetof(DrawTextureArguments, texture) == 16 && offsetof(DrawTextureArguments, sourceRect) == 24 &&
                  offsetof(DrawTextureArguments, color) == 56 && offsetof(DrawTextureArguments, material) == 64);

    void DrawTexture(VexelEngine::InternalDrawTextureArguments* arguments)
    {
        const DrawTextureArguments& a = ScriptingValue<DrawTextureArguments>(arguments);
        Texture* texture = a.texture != nullptr ? dynamic_pptr_cast<Texture>(ScriptingObjectGetCachedPtr(a.texture)) : nullptr;
        Material* material = a.material != nullptr ? dynamic_pptr_cast<Material>(ScriptingObjectGetCachedPtr(a.material)) : nullptr;
        DrawGUITexture(a.screenRect, texture, a.sourceRect, a.leftBorder, a.rightBorder, a.topBorder, a.bottomBorder, a.color, material);
    }
}

namespace GUILayoutUtilityScriptBindings
{
    void INTERNAL_CALL_Internal_GetWindowRect(int32_t windowID, VexelEngine::Rect* value)
    {
        const GUIWindowState* windows = State().m_Windows;
        ScriptingValue<Rectf>(value) = windows != nullptr ? windows->GetWindowRect(windowID) : Rectf();
    }

    void INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, VexelEngine::Rect* rect)
    {
        if (GUIWindowState* windows = State().m_Windows)
            windows->MoveWindow(windowID, ScriptingValue<Rectf>(rect));
    }
}

namespace GUISettingsScriptBindings
{
    float Internal_GetCursorFlashSpeed() { return 2.0f; }
}
