#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include <algorithm>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

void RegisterRendererInternalCalls() { VEXEL_RENDERER_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }

namespace
{
ManagedObjectHeader* WrapperOf(Object* object) { return static_cast<ManagedObjectHeader*>(GetManagedWrapper(object)); }

// The instance id of a live engine object behind a script reference; 0 for null or a destroyed one.
template<class T>
InstanceID LiveInstanceID(ManagedObjectHeader* value)
{
    if (value == nullptr)
        return 0;
    const InstanceID id = ScriptingObjectGetInstanceID(static_cast<ScriptingObject>(value));
    return PPtr<T>(id).Get() != nullptr ? id : 0;
}

void SetFirstMaterial(Renderer& renderer, ManagedObjectHeader* value)
{
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), int32_t(1)));
    renderer.SetMaterial(value != nullptr ? ScriptingObjectGetInstanceID(static_cast<ScriptingObject>(value)) : 0, 0);
}
}

namespace RendererScriptBindings
{
    ManagedBool get_enabled(ManagedObjectHeader* self) { return ScriptingBool(ScriptingObjectToNative<Renderer>(self).GetEnabled()); }
    void set_enabled(ManagedObjectHeader* self, ManagedBool value) { ScriptingObjectToNative<Renderer>(self).SetEnabled(value != 0); }

    void set_shadowCastingMode(ManagedObjectHeader* self, int32_t value) { ScriptingObjectToNative<Renderer>(self).m_CastShadows = uint8_t(value); }
    void set_castShadows(ManagedObjectHeader* self, ManagedBool value) { ScriptingObjectToNative<Renderer>(self).m_CastShadows = value != 0 ? 1 : 0; }
    void set_receiveShadows(ManagedObjectHeader* self, ManagedBool value) { ScriptingObjectToNative<Renderer>(self).m_ReceiveShadows = value != 0 ? 1 : 0; }

    ManagedObjectHeader* get_material(ManagedObjectHeader* self)
    {
        return WrapperOf(ScriptingObjectToNative<Renderer>(self).GetInstantiatedMaterial(0, 0));
    }

    void set_material(ManagedObjectHeader* self, ManagedObjectHeader* value) { SetFirstMaterial(ScriptingObjectToNative<Renderer>(self), value); }

    ManagedObjectHeader* get_sharedMaterial(ManagedObjectHeader* self)
    {
        const Renderer& renderer = ScriptingObjectToNative<Renderer>(self);
        if (renderer.GetMaterialCount() == 0)
            return nullptr;
        return static_cast<ManagedObjectHeader*>(InstanceIDToManagedWrapper(renderer.GetMaterialID(0)));
    }

    void set_sharedMaterial(ManagedObjectHeader* self, ManagedObjectHeader* value) { SetFirstMaterial(ScriptingObjectToNative<Renderer>(self), value); }

    void set_sharedMaterials(ManagedObjectHeader* self, ManagedArray* value)
    {
        Renderer& renderer = ScriptingObjectToNative<Renderer>(self);
        if (value == nullptr)
            ScriptingRaiseNullReferenceException("material array is null");
        const int32_t count = GetScriptingArrayLength(value);
        renderer.SetMaterialCount(count);
        for (int32_t i = 0; i < count; ++i)
            renderer.SetMaterial(LiveInstanceID<Vexel::Material>(static_cast<ManagedObjectHeader*>(ScriptingArrayGetRef(value, i))), i);
    }

    void INTERNAL_get_bounds(ManagedObjectHeader* self, VexelEngine::Bounds* value)
    {
        Renderer& renderer = ScriptingObjectToNative<Renderer>(self);
        AABB bounds = AABB::zero;
        if (GameObject* gameObject = renderer.GetGameObjectPtr())
            GetRendererWorldBounds(*gameObject, bounds);
        ScriptingValue<AABB>(value) = bounds;
    }

    int32_t get_sortingOrder(ManagedObjectHeader* self) { return ScriptingObjectToNative<Renderer>(self).GetSortingOrder(); }
    void set_sortingOrder(ManagedObjectHeader* self, int32_t value) { ScriptingObjectToNative<Renderer>(self).SetSortingOrder(int16_t(value)); }
}

namespace MeshFilterScriptBindings
{
    ManagedObjectHeader* get_mesh(ManagedObjectHeader* self) { return WrapperOf(ScriptingObjectToNative<MeshFilter>(self).GetInstantiatedMesh()); }

    void set_mesh(ManagedObjectHeader* self, ManagedObjectHeader* value)
    {
        MeshFilter& filter = ScriptingObjectToNative<MeshFilter>(self);
        Mesh* mesh = value != nullptr ? dynamic_pptr_cast<Mesh>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(value))) : nullptr;
        filter.SetMesh(mesh);
    }

    ManagedObjectHeader* get_sharedMesh(ManagedObjectHeader* self) { return WrapperOf(ScriptingObjectToNative<MeshFilter>(self).GetSharedMesh()); }

    void set_sharedMesh(ManagedObjectHeader* self, ManagedObjectHeader* value)
    {
        MeshFilter& filter = ScriptingObjectToNative<MeshFilter>(self);
        filter.SetSharedMesh(value != nullptr ? ScriptingObjectGetInstanceID(static_cast<ScriptingObject>(value)) : 0);
    }
}

namespace LineRendererScriptBindings
{
    void INTERNAL_CALL_SetWidth(ManagedObjectHeader* self, float start, float end) { ScriptingObjectToNative<LineRenderer>(self).SetWidth(start, end); }

    void INTERNAL_CALL_SetPosition(ManagedObjectHeader* self, int32_t index, VexelEngine::Vector3* position)
    {
        LineRenderer& line = ScriptingObjectToNative<LineRenderer>(self);
        line.SetPosition(index, ScriptingValue<Vector3f>(position));
    }
}

namespace SkinnedMeshRendererScriptBindings
{
    ManagedArray* get_bones(ManagedObjectHeader* self)
    {
        const dynamic_array<InstanceID>& bones = ScriptingObjectToNative<SkinnedMeshRenderer>(self).GetBones();
        ManagedArray* array = ScriptingArrayNew(GetScriptingManager().ClassIDToScriptingClass(kClassID_Transform), sizeof(ScriptingObject),
                                                int32_t(bones.size()));
        for (size_t i = 0; i < bones.size(); ++i)
            ScriptingArraySetRef(array, int32_t(i), GetManagedWrapper(PPtr<Transform>(bones[i]).Get()));
        return array;
    }

    void set_bones(ManagedObjectHeader* self, ManagedArray* value)
    {
        SkinnedMeshRenderer& renderer = ScriptingObjectToNative<SkinnedMeshRenderer>(self);
        dynamic_array<InstanceID> bones(kMemTempAlloc);
        const int32_t count = value != nullptr ? GetScriptingArrayLength(value) : 0;
        bones.resize_uninitialized(size_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            ManagedObjectHeader* element = static_cast<ManagedObjectHeader*>(ScriptingArrayGetRef(value, i));
            bones[size_t(i)] = element != nullptr ? ScriptingObjectGetInstanceID(static_cast<ScriptingObject>(element)) : 0;
        }
        renderer.SetBones(bones);
    }

    ManagedObjectHeader* get_sharedMesh(ManagedObjectHeader* self) { return WrapperOf(ScriptingObjectToNative<SkinnedMeshRenderer>(self).GetMesh()); }

    void set_sharedMesh(ManagedObjectHeader* self, ManagedObjectHeader* value)
    {
        SkinnedMeshRenderer& renderer = ScriptingObjectToNative<SkinnedMeshRenderer>(self);
        renderer.SetMesh(value != nullptr ? dynamic_pptr_cast<Mesh>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(value))) : nullptr);
    }
}
