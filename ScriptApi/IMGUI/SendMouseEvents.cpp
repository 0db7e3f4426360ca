#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include <atomic>
#include <cmath>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord SendMouseEvents_Class;
    ManagedClassRecord HitInfo_Class;

    namespace
    {
        enum HitIndex : int32_t { kGUILayerHit = 0, kPhysicsHit = 1, kPhysics2DHit = 2, kHitCount = 3 };

        std::atomic<uint8_t> s_MessagesFlag;

        SendMouseEvents_Statics* Statics() { return static_cast<SendMouseEvents_Statics*>(SendMouseEvents_Class.staticFields); }

        HitInfo& HitAt(ManagedArray* hits, int32_t index)
        {
            BoundsCheck(hits, index);
            return hits->At<HitInfo>(static_cast<uint32_t>(index));
        }

        bool Alive(Object_Instance* object) { return Object_op_Implicit(nullptr, object, nullptr) != 0; }

        ManagedString* Message(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_MessagesFlag, kUsage_MouseEventsMessages);
            return MetadataSlotValue<ManagedString>(slot);
        }

        // Camera clear flags that paint the whole view (skybox, solid colour): a miss through such a
        // camera hides what earlier cameras hit.
        bool ClearsView(int32_t clearFlags) { return clearFlags == 1 || clearFlags == 2; }

        void SendMouseEvents_cctor(void*, const MethodRecord*)
        {
            SendMouseEvents_Statics* statics = Statics();
            statics->s_SkipHitTest = 0;
            statics->s_LastHits = NewManagedArray(ArrayClassOf(&HitInfo_Class), kHitCount);
            statics->s_PressHits = NewManagedArray(ArrayClassOf(&HitInfo_Class), kHitCount);
            statics->s_CurrentHits = NewManagedArray(ArrayClassOf(&HitInfo_Class), kHitCount);
            statics->s_Cameras = nullptr;
        }
    }

    SendMouseEvents_Statics* SendMouseEventsStatics()
    {
        StaticConstructorGuard(&SendMouseEvents_Class);
        return Statics();
    }

    void HitInfo_SendMessage(HitInfo* self, ManagedString* name, const MethodRecord*)
    {
        NullCheck(self->target);
        GameObject_SendMessage(self->target, name, nullptr, SendMessageOptions_ReceiverOptional, nullptr);
    }

    ManagedBool HitInfo_op_Implicit(void*, HitInfo hit, const MethodRecord*)
    {
        return (Alive(hit.target) && Alive(hit.sourceCamera)) ? 1 : 0;
    }

    ManagedBool HitInfo_SameHit(void*, HitInfo a, HitInfo b, const MethodRecord*)
    {
        return (Object_CompareEngineObjects(nullptr, a.target, b.target, nullptr) != 0 &&
                Object_CompareEngineObjects(nullptr, a.sourceCamera, b.sourceCamera, nullptr) != 0)
                   ? 1
                   : 0;
    }

    namespace
    {
        std::atomic<uint8_t> s_HitInfoMarshalMetadata{0};
    }

    void HitInfo_MarshalToNative(const HitInfo*, void*)
    {
        RaiseReferenceFieldMarshaling(s_HitInfoMarshalMetadata, kUsage_HitInfoMarshal, kSlot_HitInfoMarshalMessage);
    }

    void HitInfo_MarshalFromNative(const void*, HitInfo*)
    {
        RaiseReferenceFieldMarshaling(s_HitInfoMarshalMetadata, kUsage_HitInfoMarshal, kSlot_HitInfoMarshalMessage);
    }

    void HitInfo_MarshalCleanup(void*) {}

    void SendMouseEvents_SetMouseMoved(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&SendMouseEvents_Class);
        Statics()->s_SkipHitTest = 1;
    }

    void SendMouseEvents_DoSendMouseEvents(void*, int32_t skipRenderTextureCameras, const MethodRecord*)
    {
        StaticConstructorGuard(&SendMouseEvents_Class);
        SendMouseEvents_Statics* statics = Statics();
        const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
        const int32_t count = Camera_get_allCamerasCount(nullptr, nullptr);
        if (statics->s_Cameras == nullptr || statics->s_Cameras->GetLength() != count)
            statics->s_Cameras = NewManagedArray(ArrayClassOf(&Camera_Class), count);
        Camera_GetAllCameras(nullptr, statics->s_Cameras, nullptr);
        for (int32_t i = 0; i < kHitCount; ++i)
            HitAt(statics->s_CurrentHits, i) = HitInfo{};

        if (statics->s_SkipHitTest == 0)
        {
            for (int32_t i = 0; i < statics->s_Cameras->GetLength(); ++i)
            {
                Camera_Instance* camera = ArrayElement<Camera_Instance*>(statics->s_Cameras, i);
                if (!Alive(camera))
                    continue;
                if (skipRenderTextureCameras != 0 && Alive(Camera_get_targetTexture(camera, nullptr)))
                    continue;
                const Rect r = Camera_get_pixelRect(camera, nullptr);
                if (!(r.x <= mouse.x && mouse.x < r.x + r.width && r.y <= mouse.y && mouse.y < r.y + r.height))
                    continue;

                Component_Instance* layer = Component_GetComponent(camera, TypeFromHandle(&GUILayer_Class), nullptr);
                if (Alive(layer))
                {
                    GUIElement_Instance* element = GUILayer_HitTest(static_cast<GUILayer_Instance*>(layer), mouse, nullptr);
                    HitAt(statics->s_CurrentHits, kGUILayerHit) =
                        Alive(element) ? HitInfo{Component_get_gameObject(element, nullptr), camera} : HitInfo{};
                }

                if (Camera_get_eventMask(camera, nullptr) == 0)
                    continue;
                const Ray ray = Camera_ScreenPointToRay(camera, mouse, nullptr);
                const float dz = ray.direction.z;
                const float distance = Mathf_Approximately(nullptr, 0.0f, dz, nullptr) != 0
                                           ? std::numeric_limits<float>::infinity()
                                           : std::fabs((Camera_get_farClipPlane(camera, nullptr) - Camera_get_nearClipPlane(camera, nullptr)) / dz);
                const int32_t mask = Camera_get_cullingMask(camera, nullptr) & Camera_get_eventMask(camera, nullptr);
                const bool clears = ClearsView(Camera_get_clearFlags(camera, nullptr));

                GameObject_Instance* hit3D = Camera_RaycastTry(camera, ray, distance, mask, nullptr);
                if (Alive(hit3D))
                    HitAt(statics->s_CurrentHits, kPhysicsHit) = HitInfo{hit3D, camera};
                else if (clears)
                    HitAt(statics->s_CurrentHits, kPhysicsHit) = HitInfo{};

                GameObject_Instance* hit2D = Camera_RaycastTry2D(camera, ray, distance, mask, nullptr);
                if (Alive(hit2D))
                    HitAt(statics->s_CurrentHits, kPhysics2DHit) = HitInfo{hit2D, camera};
                else if (clears)
                    HitAt(statics->s_CurrentHits, kPhysics2DHit) = HitInfo{};
            }
        }

        for (int32_t i = 0; i < statics->s_CurrentHits->GetLength(); ++i)
            SendMouseEvents_SendEvents(nullptr, i, HitAt(statics->s_CurrentHits, i), nullptr);
        statics->s_SkipHitTest = 0;
    }

    void SendMouseEvents_SendEvents(void*, int32_t index, HitInfo hit, const MethodRecord*)
    {
        StaticConstructorGuard(&SendMouseEvents_Class);
        SendMouseEvents_Statics* statics = Statics();
        const bool down = Input_GetMouseButtonDown(nullptr, 0, nullptr) != 0;
        const bool held = Input_GetMouseButton(nullptr, 0, nullptr) != 0;
        const bool valid = HitInfo_op_Implicit(nullptr, hit, nullptr) != 0;

        // Press, drag and release go to where the button went down.
        if (down)
        {
            if (valid)
            {
                HitAt(statics->s_PressHits, index) = hit;
                HitInfo_SendMessage(&HitAt(statics->s_PressHits, index), Message(kSlot_MouseEventsPress), nullptr);
            }
        }
        else if (!held)
        {
            HitInfo pressed = HitAt(statics->s_PressHits, index);
            if (HitInfo_op_Implicit(nullptr, pressed, nullptr) != 0)
            {
                if (HitInfo_SameHit(nullptr, hit, pressed, nullptr) != 0)
                    HitInfo_SendMessage(&pressed, Message(kSlot_MouseEventsClick), nullptr);
                HitInfo_SendMessage(&pressed, Message(kSlot_MouseEventsRelease), nullptr);
                HitAt(statics->s_PressHits, index) = HitInfo{};
            }
        }
        else
        {
            HitInfo pressed = HitAt(statics->s_PressHits, index);
            if (HitInfo_op_Implicit(nullptr, pressed, nullptr) != 0)
                HitInfo_SendMessage(&pressed, Message(kSlot_MouseEventsDrag), nullptr);
        }

        // Enter, over and exit against last frame's hit.
        HitInfo last = HitAt(statics->s_LastHits, index);
        if (HitInfo_SameHit(nullptr, hit, last, nullptr) != 0)
        {
            if (valid)
                HitInfo_SendMessage(&hit, Message(kSlot_MouseEventsOver), nullptr);
        }
        else
        {
            if (HitInfo_op_Implicit(nullptr, last, nullptr) != 0)
                HitInfo_SendMessage(&last, Message(kSlot_MouseEventsExit), nullptr);
            if (valid)
            {
                HitInfo_SendMessage(&hit, Message(kSlot_MouseEventsEnter), nullptr);
                HitInfo_SendMessage(&hit, Message(kSlot_MouseEventsOver), nullptr);
            }
        }
        HitAt(statics->s_LastHits, index) = hit;
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
        ManagedClassRecord* const s_SendEventsParameters[] = {&::Int32_Class, &HitInfo_Class};
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        ManagedClassRecord* const s_HitParameter[] = {&HitInfo_Class};
        ManagedClassRecord* const s_TwoHits[] = {&HitInfo_Class, &HitInfo_Class};

        MethodRecord s_Cctor = MakeMethod<&SendMouseEvents_cctor>(".cctor", kStatic);
        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&SendMouseEvents_DoSendMouseEvents>("DoSendMouseEvents", kStatic), s_IntParameter),
            MakeMethod<&SendMouseEvents_SetMouseMoved>("SetMouseMoved", kStatic),
            WithParameterClasses(MakeMethod<&SendMouseEvents_SendEvents>("SendEvents", kStatic), s_SendEventsParameters),
        };
        MethodRecord s_HitMethods[] = {
            WithParameterClasses(MakeMethod<&HitInfo_SendMessage>("SendMessage"), s_StringParameter),
            WithParameterClasses(MakeMethod<&HitInfo_op_Implicit>("op_Implicit", kStatic, &::Boolean_Class), s_HitParameter),
            WithParameterClasses(MakeMethod<&HitInfo_SameHit>("SameHit", kStatic, &::Boolean_Class), s_TwoHits),
        };
    }

    void DefineSendMouseEventsClasses(ManagedImage* image)
    {
        ManagedClassBuilder hit(image, HitInfo_Class, "VexelEngine", "SendMouseEvents/HitInfo", &::ValueType_Class, 0);
        hit.ValueType(sizeof(HitInfo), alignof(HitInfo))
            .Sealed()
            .Field("target", BoxedFieldOffset(offsetof(HitInfo, target)), kTypeClass, &GameObject_Class)
            .Field("sourceCamera", BoxedFieldOffset(offsetof(HitInfo, sourceCamera)), kTypeClass, &Camera_Class);
        for (MethodRecord& method : s_HitMethods)
            hit.Method(method);
        ManagedClassBuilder events(image, SendMouseEvents_Class, "VexelEngine", "SendMouseEvents", &::Object_Class, sizeof(ManagedObjectHeader));
        events.Sealed()
            .StaticField("s_SkipHitTest", offsetof(SendMouseEvents_Statics, s_SkipHitTest), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .StaticField("s_LastHits", offsetof(SendMouseEvents_Statics, s_LastHits), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("s_PressHits", offsetof(SendMouseEvents_Statics, s_PressHits), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("s_CurrentHits", offsetof(SendMouseEvents_Statics, s_CurrentHits), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticField("s_Cameras", offsetof(SendMouseEvents_Statics, s_Cameras), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .StaticSize(sizeof(SendMouseEvents_Statics))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            events.Method(method);
    }
}
