// VexelEngine.GUIClip: the managed entry to the current GUI state's clip stack; groups and scroll
// views push a clip rectangle with a scroll offset and pop it again.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    extern ManagedClassRecord GUIClip_Class;

    void GUIClip_Push(void*, Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, ManagedBool resetOffset, const MethodRecord* method);
    void GUIClip_Pop(void*, const MethodRecord* method);

    void DefineGUIClipClass(ManagedImage* image);
}
