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

namespace Game
{
    // A literal text of the game's scripts.
    inline ManagedString* Text(const char* utf8) { return StringFromUtf8(utf8); }
}
