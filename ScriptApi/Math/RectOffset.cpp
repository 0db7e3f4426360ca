#include "ScriptApi/Math/RectOffset.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord RectOffset_Class;

    namespace
    {
    }

    void RectOffset_ctor(RectOffset_Instance* self, const MethodRecord*)
    {
        // System.Object's constructor does nothing; the engine side does the work.
        RectOffset_Init(self, nullptr);
    }

    void RectOffset_Init(RectOffset_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(RectOffset_Init)(self);
    }

    namespace
    {
        MethodRecord s_RectOffset_ctor = MakeMethod<&RectOffset_ctor>(".ctor");
        MethodRecord s_RectOffset_Init = MakeMethod<&RectOffset_Init>("Init");
    }

    void DefineRectOffsetClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, RectOffset_Class, "VexelEngine", "RectOffset", &::Object_Class, sizeof(RectOffset_Instance))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_Ptr", offsetof(RectOffset_Instance, m_Ptr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_RectOffset_ctor)
            .Method(s_RectOffset_Init);
    }
}
