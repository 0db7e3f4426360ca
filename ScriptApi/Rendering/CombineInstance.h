// VexelEngine.CombineInstance: one input of Mesh.CombineMeshes, a value type laid out as the
// engine reads it (the mesh's instance id, the submesh index, the placement matrix; 72 bytes).
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct CombineInstance
    {
        int32_t m_MeshInstanceID;
        int32_t m_SubMeshIndex;
        Matrix4x4 m_Transform;
    };
    static_assert(sizeof(CombineInstance) == 72 && offsetof(CombineInstance, m_Transform) == 8);

    extern ManagedClassRecord CombineInstance_Class;

    // The mesh's instance id when the mesh is alive, else 0 (null, or its engine mesh destroyed).
    void CombineInstance_set_mesh(CombineInstance* self, Object_Instance* value, const MethodRecord* method);
    int32_t CombineInstance_get_subMeshIndex(CombineInstance* self, const MethodRecord* method);
    void CombineInstance_set_subMeshIndex(CombineInstance* self, int32_t value, const MethodRecord* method);
    void CombineInstance_set_transform(CombineInstance* self, Matrix4x4 value, const MethodRecord* method);

    // The native form is the same layout: the two integers and the matrix are copied.
    void CombineInstance_MarshalToNative(const CombineInstance* managed, CombineInstance* native);
    void CombineInstance_MarshalFromNative(const CombineInstance* native, CombineInstance* managed);
    void CombineInstance_MarshalCleanup(CombineInstance* native);

    void DefineCombineInstanceClass(ManagedImage* image);
}
