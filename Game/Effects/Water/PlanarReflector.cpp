#include "Game/Effects/Water/PlanarReflector.h"
#include <array>
#include <cmath>
#include <string>
#include "Game/Effects/Water/WaterMaterialSetup.h"
#include "Game/Effects/Water/WaterPlaneMath.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Skybox.h"

using namespace VexelEngine;

ManagedClassRecord PlanarReflector_Class;

namespace
{
    ManagedClassRecord* s_RenderedMapClass;
    constexpr int32_t kClearSkybox = 1;
    constexpr int32_t kClearSolidColor = 2;
    constexpr int32_t kForwardPath = 1;

    Transform_Instance* TransformOf(Component_Instance* component)
    {
        return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr));
    }

    int32_t WaterLayerBit()
    {
        const int32_t layer = LayerMask_NameToLayer(nullptr, Game::Text(kWaterLayerName), nullptr);
        return layer >= 0 && layer < 32 ? int32_t(1u << uint32_t(layer)) : 0;
    }

    void SetStandardCameraParameter(Camera_Instance* camera, LayerMask mask)
    {
        Camera_set_cullingMask(camera, mask.m_Mask & ~WaterLayerBit(), nullptr);
        Camera_set_backgroundColor(camera, Color{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
        Behaviour_set_enabled(camera, 0, nullptr);
    }

    Object_Instance* CreateTextureFor(Camera_Instance* camera)
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
        const int32_t width = int32_t(std::floor(float(Camera_get_pixelWidth(camera, nullptr)) * 0.5f));
        const int32_t height = int32_t(std::floor(float(Camera_get_pixelHeight(camera, nullptr)) * 0.5f));
        RenderTexture_ctor_Depth(texture, width, height, 24, nullptr);
        Object_set_hideFlags(texture, kPlanarTextureHideFlags, nullptr);
        return texture;
    }

    Camera_Instance* CreateReflectionCameraFor(PlanarReflector_Instance* self, Camera_Instance* camera)
    {
        ManagedString* name = Game::Text(Game::Utf8(Object_get_name(Component_get_gameObject(self, nullptr), nullptr)) + kPlanarReflectionInfix +
                                         Game::Utf8(Object_get_name(camera, nullptr)));
        GameObject_Instance* holder = GameObject_Find(nullptr, name, nullptr);
        if (!WidgetKit::Alive(holder))
        {
            holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(holder, name, nullptr);
            GameObject_AddComponent(holder, TypeFromHandle(&Camera_Class), nullptr);
        }
        auto* reflection = static_cast<Camera_Instance*>(GameObject_GetComponent(holder, TypeFromHandle(&Camera_Class), nullptr));
        if (!WidgetKit::Alive(reflection))
            reflection = static_cast<Camera_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&Camera_Class), nullptr));
        Camera_set_backgroundColor(reflection, self->clearColor, nullptr);
        Camera_set_clearFlags(reflection, self->reflectSkybox != 0 ? kClearSkybox : kClearSolidColor, nullptr);
        SetStandardCameraParameter(reflection, self->reflectionMask);
        if (!WidgetKit::Alive(Camera_get_targetTexture(reflection, nullptr)))
            Camera_set_targetTexture(reflection, CreateTextureFor(camera), nullptr);
        return reflection;
    }

    void SaneCameraSettings(Camera_Instance* camera)
    {
        Camera_set_depthTextureMode(camera, 0, nullptr);
        Camera_set_backgroundColor(camera, Color{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
        Camera_set_clearFlags(camera, kClearSolidColor, nullptr);
        Camera_set_renderingPath(camera, kForwardPath, nullptr);
    }

    void RenderReflectionFor(PlanarReflector_Instance* self, Camera_Instance* camera, Camera_Instance* reflection)
    {
        if (!WidgetKit::Alive(reflection))
            return;
        if (WidgetKit::Alive(self->sharedMaterial) && Material_HasProperty_Name(self->sharedMaterial, self->reflectionSampler, nullptr) == 0)
            return;
        Camera_set_cullingMask(reflection, self->reflectionMask.m_Mask & ~WaterLayerBit(), nullptr);
        SaneCameraSettings(reflection);
        Camera_set_backgroundColor(reflection, self->clearColor, nullptr);
        Camera_set_clearFlags(reflection, self->reflectSkybox != 0 ? kClearSkybox : kClearSolidColor, nullptr);
        if (self->reflectSkybox != 0)
        {
            auto* sky = static_cast<Skybox_Instance*>(Component_GetComponent(camera, TypeFromHandle(&Skybox_Class), nullptr));
            if (WidgetKit::Alive(sky))
            {
                auto* mine = static_cast<Skybox_Instance*>(Component_GetComponent(reflection, TypeFromHandle(&Skybox_Class), nullptr));
                if (!WidgetKit::Alive(mine))
                    mine = static_cast<Skybox_Instance*>(
                        GameObject_AddComponent(Component_get_gameObject(reflection, nullptr), TypeFromHandle(&Skybox_Class), nullptr));
                Skybox_set_material(mine, Skybox_get_material(sky, nullptr), nullptr);
            }
        }
        GL_set_invertCulling(nullptr, 1, nullptr);
        Transform_Instance* source = TransformOf(camera);
        Transform_Instance* placed = TransformOf(reflection);
        const Vector3 euler = Transform_get_eulerAngles(source, nullptr);
        Transform_set_eulerAngles(placed, Vector3{-euler.x, euler.y, euler.z}, nullptr);
        Transform_set_position(placed, Transform_get_position(source, nullptr), nullptr);
        Transform_Instance* surface = TransformOf(self);
        const Vector3 pos = Transform_get_position(surface, nullptr);
        const Vector3 normal = Transform_get_up(surface, nullptr);
        const Vector4 plane{normal.x, normal.y, normal.z, -(normal.x * pos.x + normal.y * pos.y + normal.z * pos.z) - self->clipPlaneOffset};
        Matrix4x4 mirror = WaterReflectionMatrix(plane);
        self->oldpos = Transform_get_position(source, nullptr);
        Camera_set_worldToCameraMatrix(reflection,
                                       Matrix4x4_op_Multiply(nullptr, Camera_get_worldToCameraMatrix(camera, nullptr), mirror, nullptr), nullptr);
        const Vector4 clip = WaterCameraSpacePlane(reflection, pos, normal, 1.0f, self->clipPlaneOffset);
        Camera_set_projectionMatrix(reflection, WaterObliqueProjection(Camera_get_projectionMatrix(camera, nullptr), clip), nullptr);
        Transform_set_position(placed, Matrix4x4_MultiplyPoint(&mirror, self->oldpos, nullptr), nullptr);
        Transform_set_eulerAngles(placed, Vector3{-euler.x, euler.y, euler.z}, nullptr);
        Camera_Render(reflection, nullptr);
        GL_set_invertCulling(nullptr, 0, nullptr);
    }

    void PlanarReflector_ctor(PlanarReflector_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->clearColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
        self->reflectionSampler = Game::Text(kWaterReflectionTexture);
        self->clipPlaneOffset = 0.07f;
    }

    void PlanarReflector_Start(PlanarReflector_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* setup = static_cast<WaterMaterialSetup_Instance*>(Component_GetComponent(self, TypeFromHandle(&WaterMaterialSetup_Class), nullptr));
        self->sharedMaterial = WidgetKit::Alive(setup) ? setup->sharedMaterial : nullptr;
    }

    void PlanarReflector_OnEnable(PlanarReflector_Instance*, const MethodRecord*)
    {
        Shader_EnableKeyword(nullptr, Game::Text(kWaterReflectiveKeyword), nullptr);
        Shader_DisableKeyword(nullptr, Game::Text(kWaterSimpleKeyword), nullptr);
    }

    void PlanarReflector_OnDisable(PlanarReflector_Instance*, const MethodRecord*)
    {
        Shader_EnableKeyword(nullptr, Game::Text(kWaterSimpleKeyword), nullptr);
        Shader_DisableKeyword(nullptr, Game::Text(kWaterReflectiveKeyword), nullptr);
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&PlanarReflector_ctor>(".ctor"),
        MakeMethod<&PlanarReflector_Start>("Start"),
        MakeMethod<&PlanarReflector_OnEnable>("OnEnable"),
        MakeMethod<&PlanarReflector_OnDisable>("OnDisable"),
        MakeMethod<&PlanarReflector_LateUpdate>("LateUpdate"),
        MakeMethod<&PlanarReflector_WaterTileBeingRendered>("WaterTileBeingRendered"),
        MakeMethod<&PlanarReflector_RenderHelpCameras>("RenderHelpCameras"),
    };
}

// Every camera is served again in the next frame. A fresh map empties it: a camera destroyed since
// it was served can no longer be looked up by its hash to be removed.
void PlanarReflector_LateUpdate(PlanarReflector_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->renderedCameras != nullptr && Dictionary_get_Count(self->renderedCameras) > 0)
        self->renderedCameras = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_RenderedMapClass));
}

void PlanarReflector_RenderHelpCameras(PlanarReflector_Instance* self, Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(self);
    if (self->renderedCameras == nullptr)
        self->renderedCameras = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_RenderedMapClass));
    ManagedBool served = 0;
    if (Dictionary_TryGetValue<ManagedObjectHeader*, ManagedBool>(self->renderedCameras, camera, &served) == 0)
        Dictionary_Add<ManagedObjectHeader*, ManagedBool>(self->renderedCameras, camera, 0);
    if (served != 0)
        return;
    if (!WidgetKit::Alive(self->reflectionCamera))
        self->reflectionCamera = CreateReflectionCameraFor(self, camera);
    RenderReflectionFor(self, camera, self->reflectionCamera);
    Dictionary_set_Item<ManagedObjectHeader*, ManagedBool>(self->renderedCameras, camera, 1);
}

void PlanarReflector_WaterTileBeingRendered(PlanarReflector_Instance* self, Transform_Instance*, Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(self);
    PlanarReflector_RenderHelpCameras(self, camera, nullptr);
    if (WidgetKit::Alive(self->reflectionCamera) && WidgetKit::Alive(self->sharedMaterial))
        Material_SetTexture_Name(self->sharedMaterial, self->reflectionSampler, Camera_get_targetTexture(self->reflectionCamera, nullptr), nullptr);
}

void DefinePlanarReflectorClass(ManagedImage* image)
{
    s_RenderedMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&Camera_Class, &::Boolean_Class}.data(), 2);
    using P = PlanarReflector_Instance;
    ManagedClassBuilder builder(image, PlanarReflector_Class, "", "PlanarReflector", &MonoBehaviour_Class, sizeof(P));
    builder.Field("reflectionMask", offsetof(P, reflectionMask), kTypeValueType, &LayerMask_Class, kFieldAttrPublic)
        .Field("reflectSkybox", offsetof(P, reflectSkybox), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("clearColor", offsetof(P, clearColor), kTypeValueType, &Color_Class, kFieldAttrPublic)
        .Field("reflectionSampler", offsetof(P, reflectionSampler), kTypeString, &::String_Class, kFieldAttrPublic)
        .Field("clipPlaneOffset", offsetof(P, clipPlaneOffset), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("oldpos", offsetof(P, oldpos), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("reflectionCamera", offsetof(P, reflectionCamera), kTypeClass, &Camera_Class, kFieldAttrPrivate)
        .Field("sharedMaterial", offsetof(P, sharedMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("renderedCameras", offsetof(P, renderedCameras), kTypeClass, s_RenderedMapClass, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
