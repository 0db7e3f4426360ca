// VexelEngine.SendMouseEvents: once a frame the engine asks it to hit-test the pointer against
// every camera (its GUI layer, 3D physics, 2D physics) and it sends the objects under the pointer
// their press, drag, release, click, enter, over and exit messages. State lives in its statics
// between frames; SetMouseMoved (the GUI's event processing) skips the next hit test.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"

namespace VexelEngine
{
    // One hit: valid when both references are alive.
    struct HitInfo
    {
        GameObject_Instance* target;
        Camera_Instance* sourceCamera;
    };

    // The statics in declaration order. Index 0 of the hit arrays is the GUI layer's hit, 1 the 3D
    // physics hit, 2 the 2D physics hit.
    struct SendMouseEvents_Statics
    {
        ManagedBool s_SkipHitTest;
        ManagedArray* s_LastHits;     // HitInfo[3], the previous frame's hits
        ManagedArray* s_PressHits;    // HitInfo[3], where the button went down
        ManagedArray* s_CurrentHits;  // HitInfo[3], this frame's hits
        ManagedArray* s_Cameras;      // Camera[], reused while the count stays
    };

    extern ManagedClassRecord SendMouseEvents_Class;
    extern ManagedClassRecord HitInfo_Class;

    SendMouseEvents_Statics* SendMouseEventsStatics();

    // Called by the player loop once a frame before the scripts' update (with 1: cameras rendering
    // into a live render texture are skipped).
    void SendMouseEvents_DoSendMouseEvents(void*, int32_t skipRenderTextureCameras, const MethodRecord* method);
    void SendMouseEvents_SetMouseMoved(void*, const MethodRecord* method);
    void SendMouseEvents_SendEvents(void*, int32_t index, HitInfo hit, const MethodRecord* method);

    void HitInfo_SendMessage(HitInfo* self, ManagedString* name, const MethodRecord* method);
    ManagedBool HitInfo_op_Implicit(void*, HitInfo hit, const MethodRecord* method);
    ManagedBool HitInfo_SameHit(void*, HitInfo a, HitInfo b, const MethodRecord* method);
    // A hit holds references: to native and from native raise MarshalDirectiveException naming
    // target; clean-up has nothing to free.
    [[noreturn]] void HitInfo_MarshalToNative(const HitInfo* managed, void* native);
    [[noreturn]] void HitInfo_MarshalFromNative(const void* native, HitInfo* managed);
    void HitInfo_MarshalCleanup(void* native);

    void DefineSendMouseEventsClasses(ManagedImage* image);
}
