#include "Game/Core/MeshBender.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord MeshBender_Class;

namespace
{
    ManagedClassRecord* s_VectorArrays;  // Vector3[][]

    ManagedArray* CopyVertices(ManagedArray* vertices)
    {
        const int32_t count = vertices != nullptr ? int32_t(vertices->GetLength()) : 0;
        ManagedArray* copy = NewManagedArray(ArrayClassOf(&Vector3_Class), count);
        for (int32_t j = 0; j < count; ++j)
            copy->At<Vector3>(uint32_t(j)) = vertices->At<Vector3>(uint32_t(j));
        return copy;
    }

    Mesh_Instance* OwnMesh(MeshFilter_Instance* filter) { return static_cast<Mesh_Instance*>(MeshFilter_get_mesh(filter, nullptr)); }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Start = MakeMethod<&MeshBender_Start>("Start");
    MethodRecord s_Update = MakeMethod<&MeshBender_Update>("Update");
    MethodRecord s_ApplyBend = WithParameterClasses(MakeMethod<&MeshBender_ApplyBend>("ApplyBend"), s_Float);
}

void MeshBender_Start(MeshBender_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = self->objects != nullptr ? int32_t(self->objects->GetLength()) : 0;
    self->restVertices = NewManagedArray(s_VectorArrays, count);
    self->bentVertices = NewManagedArray(s_VectorArrays, count);
    self->filters = NewManagedArray(ArrayClassOf(&MeshFilter_Class), count);
    for (int32_t i = 0; i < count; ++i)
    {
        // A missing object counts as one without a mesh: its slot stays empty.
        auto* object = self->objects->At<GameObject_Instance*>(uint32_t(i));
        auto* filter = WidgetKit::Alive(object)
                           ? static_cast<MeshFilter_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr))
                           : nullptr;
        if (!WidgetKit::Alive(filter))
            continue;
        auto* shared = static_cast<Mesh_Instance*>(MeshFilter_get_sharedMesh(filter, nullptr));
        if (!WidgetKit::Alive(shared))
            continue;
        ArrayStoreReference(self->filters, i, filter);
        ManagedArray* rest = CopyVertices(Mesh_get_vertices(shared, nullptr));
        ArrayStoreReference(self->restVertices, i, rest);
        ArrayStoreReference(self->bentVertices, i, NewManagedArray(ArrayClassOf(&Vector3_Class), int32_t(rest->GetLength())));
        Mesh_set_vertices(OwnMesh(filter), rest, nullptr);
    }
}

void MeshBender_Update(MeshBender_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->angle != self->appliedAngle && WidgetKit::Alive(self->pivot))
    {
        self->appliedAngle = self->angle;
        MeshBender_ApplyBend(self, self->angle, nullptr);
    }
}

void MeshBender_ApplyBend(MeshBender_Instance* self, float angle, const MethodRecord*)
{
    NullCheck(self);
    if (self->restVertices == nullptr || !WidgetKit::Alive(self->pivot))
        return;
    const Vector3 axis{0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < int32_t(self->restVertices->GetLength()); ++i)
    {
        auto* rest = self->restVertices->At<ManagedArray*>(uint32_t(i));
        auto* filter = self->filters->At<MeshFilter_Instance*>(uint32_t(i));
        if (rest == nullptr || !WidgetKit::Alive(filter))
        {
            Game::Log(kMeshBenderNoMeshMessage + std::to_string(i));
            return;
        }
        auto* bent = self->bentVertices->At<ManagedArray*>(uint32_t(i));
        auto* t = static_cast<Transform_Instance*>(GameObject_get_transform(self->objects->At<GameObject_Instance*>(uint32_t(i)), nullptr));
        Mesh_Instance* mesh = OwnMesh(filter);
        Bounds bounds = Mesh_get_bounds(mesh, nullptr);
        const float width = 2.0f * Bounds_get_extents(&bounds, nullptr).x;
        for (uint32_t j = 0; j < uint32_t(rest->GetLength()); ++j)
        {
            const Vector3 v = rest->At<Vector3>(j);
            Vector3 p = Transform_InverseTransformPoint(self->pivot, Transform_TransformPoint(t, v, nullptr), nullptr);
            // A mesh of no width has no share to turn by: it keeps its shape.
            if (width > 0.0f)
                p = Quaternion_op_Multiply_Point(nullptr, Quaternion_AngleAxis(nullptr, angle * v.x / width, axis, nullptr), p, nullptr);
            bent->At<Vector3>(j) = Transform_InverseTransformPoint(t, Transform_TransformPoint(self->pivot, p, nullptr), nullptr);
        }
        Mesh_set_vertices(mesh, bent, nullptr);
    }
}

void DefineMeshBenderClass(ManagedImage* image)
{
    s_VectorArrays = ArrayClassOf(ArrayClassOf(&Vector3_Class));
    using T = MeshBender_Instance;
    ManagedClassBuilder(image, MeshBender_Class, "", "MeshBender", &MonoBehaviour_Class, sizeof(T))
        .Field("objects", offsetof(T, objects), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("restVertices", offsetof(T, restVertices), kTypeSzArray, s_VectorArrays, kFieldAttrPrivate)
        .Field("bentVertices", offsetof(T, bentVertices), kTypeSzArray, s_VectorArrays, kFieldAttrPrivate)
        .Field("pivot", offsetof(T, pivot), kTypeClass, &Transform_Class)
        .Field("filters", offsetof(T, filters), kTypeSzArray, ArrayClassOf(&MeshFilter_Class), kFieldAttrPrivate)
        .Field("angle", offsetof(T, angle), kTypeR4, &::Single_Class)
        .Field("appliedAngle", offsetof(T, appliedAngle), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Method(s_Start)
        .Method(s_Update)
        .Method(s_ApplyBend);
}
