// A new skin that every GUI call of the scope installs as its default skin (in place of the
// built-in one, which the GUI tests do not load), destroyed when the scope ends.
#pragma once
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ScriptableObject.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

namespace imguitest
{
class ScopedDefaultSkin
{
public:
    ScopedDefaultSkin()
        : m_Double([](int32_t) { return s_Skin; })
    {
        using namespace VexelEngine;
        s_Skin = static_cast<GUISkin_Instance*>(ScriptableObject_CreateInstanceFromType(nullptr, TypeFromHandle(&GUISkin_Class), nullptr));
        m_ID = static_cast<GUISkin_Instance*>(s_Skin)->m_ObjectInstanceID;
    }
    ~ScopedDefaultSkin()
    {
        s_Skin = nullptr;
        if (Object* skin = ::IDToPointer(m_ID))
            DestroyObjectHighLevel(skin);
    }
    VexelEngine::GUISkin_Instance* Skin() const { return static_cast<VexelEngine::GUISkin_Instance*>(s_Skin); }

private:
    static inline ManagedObjectHeader* s_Skin = nullptr;
    ScopedCallDouble<VexelEngine::InternalCalls::GUIUtility_Internal_GetDefaultSkin> m_Double;
    InstanceID m_ID{};
};
}
