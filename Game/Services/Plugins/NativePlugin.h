// What the plugins' script wrappers share: the native entry points by name (the shell registers
// them; a missing one raises MissingMethodException naming it), whether this is the iPhone player
// (Application.platform 8, the only one the native halves exist on), and a text as a freshly
// allocated UTF-8 copy that frees itself after the call.
#pragma once
#include <string>
#include "Game/GameScript.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "ScriptApi/Application/Application.h"

namespace GamePlugins
{
    constexpr int32_t kIPhonePlayer = 8;

    inline bool OnIPhonePlayer() { return VexelEngine::Application_get_platform(nullptr, nullptr) == kIPhonePlayer; }

    template<class Function>
    Function Entry(const char* name)
    {
        void* function = FindNativeEntryPoint(name);
        if (function == nullptr)
            RaiseManagedException(GetMissingMethodException((std::string("Unable to find an entry point named '") + name + "' in '__Internal'.").c_str()));
        return reinterpret_cast<Function>(function);
    }

    // A managed text as the native side takes it; null gives the empty text.
    class Utf8Copy
    {
    public:
        explicit Utf8Copy(ManagedString* text) : m_Bytes(text != nullptr ? StringToUtf8(text) : nullptr) {}
        ~Utf8Copy()
        {
            if (m_Bytes != nullptr)
                FreeNative(m_Bytes);
        }
        Utf8Copy(const Utf8Copy&) = delete;
        Utf8Copy& operator=(const Utf8Copy&) = delete;
        const char* Get() const { return m_Bytes != nullptr ? m_Bytes : ""; }

    private:
        char* m_Bytes;
    };
}
