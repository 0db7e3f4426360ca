#include "Runtime/Graphics/Mesh/MeshScriptBindings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace MeshScriptBindings
{
    namespace
    {
        Mesh& Self(ManagedObjectHeader* self) { return ScriptingObjectToNative<Mesh>(self); }

        // Logs the refusal of a non-readable mesh; what names the data ("vertices", "normals", ...).
        bool Readable(Mesh& mesh, const char* what)
        {
            if (mesh.GetIsReadable())
                return true;
            ErrorStringObject(FormatString("Not allowed to access %s on mesh '%s'", what, EscapeForLog(mesh.GetName()).c_str()).c_str(), mesh.GetInstanceID());
            return false;
        }

        template<class T>
        const T* Elements(ManagedArray* array)
        {
            return array != nullptr && GetScriptingArrayLength(array) != 0 ? static_cast<const T*>(ScriptingArrayElementPtr(array, 0, sizeof(T)))
                                                                           : nullptr;
        }
        uint32_t Length(ManagedArray* array) { return uint32_t(GetScriptingArrayLength(array)); }

        ManagedArray* Vector3Array(Mesh& mesh, ShaderChannel channel)
        {
            const VertexData& vd = mesh.GetVertexData();
            const bool present = vd.HasChannel(channel) && vd.GetDataPtr() != nullptr;
            ManagedArray* array = ScriptingArrayNew(GetCommonScriptingClasses().vector3, sizeof(Vector3f), present ? int32_t(vd.GetVertexCount()) : 0);
            if (present && array != nullptr)
            {
                Vector3f* out = static_cast<Vector3f*>(ScriptingArrayElementPtr(array, 0, sizeof(Vector3f)));
                if (channel == kShaderChannelVertex)
                    mesh.GetVertices(out);
                else
                    mesh.GetNormals(out);
            }
            return array;
        }
    }

    void Internal_Create(ManagedObjectHeader* mono)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh == nullptr)
            return;
        mesh->SetDefaultValues();
        BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), mesh);
        mesh->AwakeAfterLoad(4);
    }

    void Clear(ManagedObjectHeader* self, ManagedBool keepVertexLayout) { Self(self).Clear(keepVertexLayout != 0); }

    ManagedArray* get_vertices(ManagedObjectHeader* self)
    {
        Mesh& mesh = Self(self);
        if (!Readable(mesh, "vertices"))
            return ScriptingArrayNew(GetCommonScriptingClasses().vector3, sizeof(Vector3f), 0);
        return Vector3Array(mesh, kShaderChannelVertex);
    }

    void set_vertices(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "vertices"))
            mesh.SetVertices(Elements<Vector3f>(value), Length(value));
    }

    ManagedArray* get_normals(ManagedObjectHeader* self)
    {
        Mesh& mesh = Self(self);
        if (!Readable(mesh, "normals"))
            return ScriptingArrayNew(GetCommonScriptingClasses().vector3, sizeof(Vector3f), 0);
        return Vector3Array(mesh, kShaderChannelNormal);
    }

    void set_normals(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "normals"))
            mesh.SetNormals(Elements<Vector3f>(value), Length(value));
    }

    void set_tangents(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "tangents"))
            mesh.SetTangents(Elements<Vector4f>(value), Length(value));
    }

    void set_uv(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "uv"))
            mesh.SetUVs(0, Elements<float>(value), 2, Length(value));
    }

    void set_uv2(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "uv"))
            mesh.SetUVs(1, Elements<float>(value), 2, Length(value));
    }

    void INTERNAL_get_bounds(ManagedObjectHeader* self, VexelEngine::Bounds* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "vertices"))
            ScriptingValue<AABB>(value) = mesh.GetBounds();
    }

    void set_colors32(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (Readable(mesh, "colors"))
            mesh.SetColors32(Elements<ColorRGBA32>(value), Length(value));
    }

    void RecalculateBounds(ManagedObjectHeader* self)
    {
        Mesh& mesh = Self(self);
        if (mesh.GetIsReadable())
            mesh.RecalculateBounds();
        else
            ErrorStringObject(FormatString("Not allowed to call RecalculateBounds() on mesh '%s'", EscapeForLog(mesh.GetName()).c_str()).c_str(), mesh.GetInstanceID());
    }

    void Optimize(ManagedObjectHeader* self) { Self(self); }

    void set_triangles(ManagedObjectHeader* self, ManagedArray* value)
    {
        Mesh& mesh = Self(self);
        if (!Readable(mesh, "triangles"))
            return;
        mesh.SetSubMeshCount(1, true);
        mesh.SetTriangles(Elements<uint32_t>(value), Length(value), 0);
    }

    int32_t get_vertexCount(ManagedObjectHeader* self) { return int32_t(Self(self).GetVertexCount()); }

    void MarkDynamic(ManagedObjectHeader* self)
    {
        Mesh& mesh = Self(self);
        if (mesh.GetIsReadable())
            mesh.MarkDynamic();
    }
}
