// VexelEngine.GUISettings: the text-editing look and behaviour a skin's controls share (double
// and triple click, cursor colour and blink period, selection colour). Serialized with the skin.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"

namespace VexelEngine
{
    struct GUISettings_Instance : ManagedObjectHeader
    {
        ManagedBool m_DoubleClickSelectsWord;  // true
        ManagedBool m_TripleClickSelectsLine;  // true
        Color m_CursorColor;                   // white
        float m_CursorFlashSpeed;              // -1: the platform's period
        Color m_SelectionColor;                // (0.5, 0.5, 1, 1)
    };
    static_assert(offsetof(GUISettings_Instance, m_CursorColor) == 20 && offsetof(GUISettings_Instance, m_SelectionColor) == 40);

    extern ManagedClassRecord GUISettings_Class;

    // The defaults above.
    void GUISettings_ctor(GUISettings_Instance* self, const MethodRecord* method);
    GUISettings_Instance* NewGUISettings();
    ManagedBool GUISettings_get_doubleClickSelectsWord(GUISettings_Instance* self, const MethodRecord* method);
    ManagedBool GUISettings_get_tripleClickSelectsLine(GUISettings_Instance* self, const MethodRecord* method);
    Color GUISettings_get_cursorColor(GUISettings_Instance* self, const MethodRecord* method);
    // A negative stored value reads as the platform's period (Internal_GetCursorFlashSpeed).
    float GUISettings_get_cursorFlashSpeed(GUISettings_Instance* self, const MethodRecord* method);
    void GUISettings_set_cursorFlashSpeed(GUISettings_Instance* self, float value, const MethodRecord* method);
    Color GUISettings_get_selectionColor(GUISettings_Instance* self, const MethodRecord* method);

    void DefineGUISettingsClass(ManagedImage* image);
}
