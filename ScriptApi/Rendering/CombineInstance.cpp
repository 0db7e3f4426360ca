#include "ScriptApi/Rendering/CombineInstance.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord CombineInstance_Class;

    void CombineInstance_set_mesh(CombineInstance* self, Object_Instance* value, const MethodRecord*)
    {
        self->m_MeshInstanceID = Object_op_Implicit(nullptr, value, nullptr) != 0 ? value->m_ObjectInstanceID : 0;
    }
    int32_t CombineInstance_get_subMeshIndex(CombineInstance* self, const MethodRecord*) { return self->m_SubMeshIndex; }
    void CombineInstance_set_subMeshIndex(CombineInstance* self, int32_t value, const MethodRecord*) { self->m_SubMeshIndex = value; }
    void CombineInstance_set_transform(CombineInstance* self, Matrix4x4 value, const MethodRecord*) { self->m_Transform = value; }

    void CombineInstance_MarshalToNative(const CombineInstance* managed, CombineInstance* native)
    {
        native->m_MeshInstanceID = managed->m_MeshInstanceID;
        native->m_SubMeshIndex = managed->m_SubMeshIndex;
        native->m_Transform = managed->m_Transform;
    }
    void CombineInstance_MarshalFromNative(const CombineInstance* native, CombineInstance* managed) { CombineInstance_MarshalToNative(native, managed); }
    void CombineInstance_MarshalCleanup(CombineInstance*) {}

    namespace
    {
        constexpr uint32_t kBoxed = sizeof(ManagedObjectHeader);
        MethodRecord s_Methods[] = {
            MakeMethod<&CombineInstance_set_mesh>("set_mesh"),
            MakeMethod<&CombineInstance_get_subMeshIndex>("get_subMeshIndex", 0, &::Int32_Class),
            MakeMethod<&CombineInstance_set_subMeshIndex>("set_subMeshIndex"),
            MakeMethod<&CombineInstance_set_transform>("set_transform"),
        };
    }

    void DefineCombineInstanceClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, CombineInstance_Class, "VexelEngine", "CombineInstance", &::ValueType_Class, 0);
        builder.ValueType(sizeof(CombineInstance), alignof(CombineInstance))
            .Field("m_MeshInstanceID", kBoxed + offsetof(CombineInstance, m_MeshInstanceID), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_SubMeshIndex", kBoxed + offsetof(CombineInstance, m_SubMeshIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("m_Transform", kBoxed + offsetof(CombineInstance, m_Transform), kTypeValueType, &Matrix4x4_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
