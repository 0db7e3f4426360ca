#include "ScriptApi/Math/RaycastHit.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord RaycastHit_Class;

    namespace
    {
        std::atomic<uint8_t> s_MarshalMetadata{0};

        [[noreturn]] void RaiseReferenceFieldMarshaling()
        {
            MethodMetadataGuard(s_MarshalMetadata, kUsage_RaycastHitMarshal);
            RaiseWithMessage(&MarshalDirectiveException_Class, MetadataSlotValue<ManagedString>(kSlot_RaycastHitMarshalMessage));
        }
    }

    Vector3 RaycastHit_get_point(RaycastHit* self, const MethodRecord*) { return self->m_Point; }
    float RaycastHit_get_distance(RaycastHit* self, const MethodRecord*) { return self->m_Distance; }
    ManagedObjectHeader* RaycastHit_get_collider(RaycastHit* self, const MethodRecord*) { return self->m_Collider; }

    void RaycastHit_MarshalToNative(const RaycastHit*, void*) { RaiseReferenceFieldMarshaling(); }
    void RaycastHit_MarshalFromNative(const void*, RaycastHit*) { RaiseReferenceFieldMarshaling(); }
    void RaycastHit_MarshalCleanup(void*) {}

    namespace
    {
        MethodRecord s_RaycastHit_get_point = MakeMethod<&RaycastHit_get_point>("get_point", 0, &Vector3_Class);
        MethodRecord s_RaycastHit_get_distance = MakeMethod<&RaycastHit_get_distance>("get_distance", 0, &Single_Class);
        MethodRecord s_RaycastHit_get_collider = MakeMethod<&RaycastHit_get_collider>("get_collider", 0, nullptr);
    }

    void DefineRaycastHitClass(ManagedImage* image)
    {
        // The physics group, with VexelEngine.Collider, is defined after this one: the collider
        // field is typed by its base, VexelEngine.Component.
        ManagedClassBuilder(image, RaycastHit_Class, "VexelEngine", "RaycastHit", &ValueType_Class, 0)
            .ValueType(sizeof(RaycastHit), alignof(RaycastHit))
            .Field("m_Point", BoxedFieldOffset(offsetof(RaycastHit, m_Point)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_Normal", BoxedFieldOffset(offsetof(RaycastHit, m_Normal)), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_FaceID", BoxedFieldOffset(offsetof(RaycastHit, m_FaceID)), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("m_Distance", BoxedFieldOffset(offsetof(RaycastHit, m_Distance)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("m_UV", BoxedFieldOffset(offsetof(RaycastHit, m_UV)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("m_Collider", BoxedFieldOffset(offsetof(RaycastHit, m_Collider)), kTypeClass, &Component_Class, kFieldAttrPrivate)
            .Method(s_RaycastHit_get_point)
            .Method(s_RaycastHit_get_distance)
            .Method(s_RaycastHit_get_collider);
    }
}
