// What every class file of the game shares: the compiled-code helpers, the engine's and the
// widget kit's script classes it builds on, and literal texts as managed strings.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/WidgetKit/KitCommon.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "ScriptApi/Logging/Debug.h"
#include <string>

namespace Game
{
    // A literal text of the game's scripts.
    inline ManagedString* Text(const char* utf8) { return StringFromUtf8(utf8); }
    inline ManagedString* Text(const std::string& utf8) { return StringFromUtf8(utf8.c_str()); }

    // A managed text as UTF-8; null gives the empty text.
    inline std::string Utf8(ManagedString* text)
    {
        if (text == nullptr)
            return std::string();
        char* bytes = StringToUtf8(text);
        std::string copy(bytes);
        FreeNative(bytes);
        return copy;
    }

    // Text from outside the game (an answer, a file, another player's name) for a log line, through
    // the engine's escape: its control bytes cannot move the console's cursor or forge a line.
    inline std::string LogText(ManagedString* text) { return EscapeForLog(Utf8(text)); }

    // The engine log through VexelEngine.Debug, at its three levels.
    inline void Log(const std::string& line) { VexelEngine::Debug_Log(nullptr, Text(line), nullptr); }
    inline void LogWarning(const std::string& line) { VexelEngine::Debug_LogWarning(nullptr, Text(line), nullptr); }
    inline void LogError(const std::string& line) { VexelEngine::Debug_LogError(nullptr, Text(line), nullptr); }

    // A routine class's IEnumerator members: MoveNext, Current and Reset in the interface's slots.
    inline ManagedClassBuilder& AddEnumerator(ManagedClassBuilder& builder, MethodRecord& moveNext, MethodRecord& current, MethodRecord& reset)
    {
        return builder.Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
}
