#include "Game/Effects/Water/ReflectiveWater.h"
#include <array>
#include <cmath>
#include <string>
#include "Game/Effects/Water/WaterPlaneMath.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Skybox.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WaterMode_Class;
ManagedClassRecord ReflectiveWater_Class;

namespace
{
    const ManagedEnumMember kWaterModes[] = {{"Simple", kWaterSimple}, {"Reflective", kWaterReflective}, {"Refractive", kWaterRefractive}};
    ManagedClassRecord* s_CameraMapClass;

    Transform_Instance* TransformOf(Component_Instance* component)
    {
        return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr));
    }

    template<class T>
    T* ComponentOf(Component_Instance* component, ManagedClassRecord& klass)
    {
        return static_cast<T*>(Component_GetComponent(component, TypeFromHandle(&klass), nullptr));
    }

    Renderer_Instance* RendererOf(ReflectiveWater_Instance* self) { return ComponentOf<Renderer_Instance>(self, Renderer_Class); }

    Object_Instance* SharedMaterialOf(ReflectiveWater_Instance* self)
    {
        Renderer_Instance* renderer = RendererOf(self);
        if (!WidgetKit::Alive(renderer))
            return nullptr;
        Object_Instance* material = Renderer_get_sharedMaterial(renderer, nullptr);
        return WidgetKit::Alive(material) ? material : nullptr;
    }

    void DestroyIfAlive(Object_Instance* object)
    {
        if (WidgetKit::Alive(object))
            Object_DestroyImmediate(nullptr, object, nullptr);
    }

    void DestroyCameraObject(Camera_Instance* camera)
    {
        if (WidgetKit::Alive(camera))
            Object_DestroyImmediate(nullptr, Component_get_gameObject(camera, nullptr), nullptr);
    }

    // Pairs whose rendering camera is gone: their hidden camera goes with them, so cameras made and
    // destroyed during play leave nothing behind. The live pairs move to a new map: a destroyed
    // key can no longer be looked up by its hash.
    ManagedDictionary* DropPairsOfDestroyedCameras(ManagedDictionary* cameras)
    {
        bool stale = false;
        ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(cameras);
        ManagedObjectHeader* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        while (DictionaryEnumerator_MoveNext(entries, &key, &value))
            stale = stale || !WidgetKit::Alive(static_cast<Object_Instance*>(key));
        if (!stale)
            return cameras;
        auto* live = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CameraMapClass));
        entries = Dictionary_GetEnumerator(cameras);
        while (DictionaryEnumerator_MoveNext(entries, &key, &value))
        {
            if (WidgetKit::Alive(static_cast<Object_Instance*>(key)))
                Dictionary_Add<ManagedObjectHeader*, ManagedObjectHeader*>(live, key, value);
            else
                DestroyCameraObject(static_cast<Camera_Instance*>(value));
        }
        return live;
    }

    // Destroys every hidden camera of the map and gives an empty map in its place.
    ManagedDictionary* DestroyAllCameras(ManagedDictionary* cameras)
    {
        auto* emptied = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CameraMapClass));
        if (cameras == nullptr)
            return emptied;
        ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(cameras);
        ManagedObjectHeader* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        while (DictionaryEnumerator_MoveNext(entries, &key, &value))
            DestroyCameraObject(static_cast<Camera_Instance*>(value));
        return emptied;
    }

    Object_Instance* NewWaterTexture(ReflectiveWater_Instance* self, const char* prefix)
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
        RenderTexture_ctor_Depth(texture, self->textureSize, self->textureSize, 16, nullptr);
        Object_set_name(texture, Game::Text(prefix + std::to_string(Object_GetInstanceID(self, nullptr))), nullptr);
        RenderTexture_set_isPowerOfTwo(texture, 1, nullptr);
        Object_set_hideFlags(texture, kWaterTextureHideFlags, nullptr);
        return texture;
    }

    Camera_Instance* FindOrCreateCamera(ReflectiveWater_Instance* self, ManagedDictionary* cameras, Camera_Instance* camera, const char* prefix)
    {
        // A hidden camera destroyed by someone else is made again rather than used dead.
        ManagedObjectHeader* found = nullptr;
        if (Dictionary_TryGetValue<ManagedObjectHeader*, ManagedObjectHeader*>(cameras, camera, &found) != 0 &&
            WidgetKit::Alive(static_cast<Camera_Instance*>(found)))
            return static_cast<Camera_Instance*>(found);
        const std::string name = prefix + std::to_string(Object_GetInstanceID(self, nullptr)) + kWaterCameraSeparator +
                                 std::to_string(Object_GetInstanceID(camera, nullptr));
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text(name), nullptr);
        auto* made = static_cast<Camera_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&Camera_Class), nullptr));
        GameObject_AddComponent(holder, TypeFromHandle(&Skybox_Class), nullptr);
        Behaviour_set_enabled(made, 0, nullptr);
        Transform_Instance* surface = TransformOf(self);
        Transform_Instance* placed = TransformOf(made);
        Transform_set_position(placed, Transform_get_position(surface, nullptr), nullptr);
        Transform_set_rotation(placed, Transform_get_rotation(surface, nullptr), nullptr);
        // The hidden cameras also carry a GUI layer, the one further component every one of them has.
        GameObject_AddComponent(holder, TypeFromHandle(&GUILayer_Class), nullptr);
        Object_set_hideFlags(holder, kWaterCameraHideFlags, nullptr);
        Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(cameras, camera, made);
        return made;
    }

    void CreateWaterObjects(ReflectiveWater_Instance* self, Camera_Instance* camera, int32_t mode, Camera_Instance*& reflection,
                            Camera_Instance*& refraction)
    {
        reflection = nullptr;
        refraction = nullptr;
        if (mode >= kWaterReflective)
        {
            if (!WidgetKit::Alive(self->reflectionTexture) || self->oldReflectionTextureSize != self->textureSize)
            {
                DestroyIfAlive(self->reflectionTexture);
                self->reflectionTexture = NewWaterTexture(self, kWaterReflectionTextureName);
                self->oldReflectionTextureSize = self->textureSize;
            }
            reflection = FindOrCreateCamera(self, self->reflectionCameras, camera, kWaterReflectionCameraName);
        }
        if (mode >= kWaterRefractive)
        {
            if (!WidgetKit::Alive(self->refractionTexture) || self->oldRefractionTextureSize != self->textureSize)
            {
                DestroyIfAlive(self->refractionTexture);
                self->refractionTexture = NewWaterTexture(self, kWaterRefractionTextureName);
                self->oldRefractionTextureSize = self->textureSize;
            }
            refraction = FindOrCreateCamera(self, self->refractionCameras, camera, kWaterRefractionCameraName);
        }
    }

    void UpdateCameraModes(Camera_Instance* source, Camera_Instance* destination)
    {
        if (destination == nullptr)
            return;
        const int32_t clearFlags = Camera_get_clearFlags(source, nullptr);
        Camera_set_clearFlags(destination, clearFlags, nullptr);
        Camera_set_backgroundColor(destination, Camera_get_backgroundColor(source, nullptr), nullptr);
        if (clearFlags == 1)  // the skybox
        {
            auto* sky = ComponentOf<Skybox_Instance>(source, Skybox_Class);
            auto* mine = ComponentOf<Skybox_Instance>(destination, Skybox_Class);
            if (WidgetKit::Alive(mine))
            {
                if (!WidgetKit::Alive(sky) || !WidgetKit::Alive(Skybox_get_material(sky, nullptr)))
                    Behaviour_set_enabled(mine, 0, nullptr);
                else
                {
                    Behaviour_set_enabled(mine, 1, nullptr);
                    Skybox_set_material(mine, Skybox_get_material(sky, nullptr), nullptr);
                }
            }
        }
        Camera_set_farClipPlane(destination, Camera_get_farClipPlane(source, nullptr), nullptr);
        Camera_set_nearClipPlane(destination, Camera_get_nearClipPlane(source, nullptr), nullptr);
        Camera_set_orthographic(destination, Camera_get_orthographic(source, nullptr), nullptr);
        Camera_set_fieldOfView(destination, Camera_get_fieldOfView(source, nullptr), nullptr);
        Camera_set_aspect(destination, Camera_get_aspect(source, nullptr), nullptr);
        Camera_set_orthographicSize(destination, Camera_get_orthographicSize(source, nullptr), nullptr);
    }

    void SetKeywords(int32_t mode)
    {
        const char* keywords[] = {kWaterSimpleKeyword, kWaterReflectiveKeyword, kWaterRefractiveKeyword};
        for (int32_t m = kWaterSimple; m <= kWaterRefractive; ++m)
        {
            if (m == mode)
                Shader_EnableKeyword(nullptr, Game::Text(keywords[m]), nullptr);
            else
                Shader_DisableKeyword(nullptr, Game::Text(keywords[m]), nullptr);
        }
    }

    void RenderReflection(ReflectiveWater_Instance* self, Camera_Instance* camera, Camera_Instance* reflection, Vector3 pos, Vector3 normal,
                          Object_Instance* material)
    {
        const Vector4 plane{normal.x, normal.y, normal.z, -(normal.x * pos.x + normal.y * pos.y + normal.z * pos.z) - self->clipPlaneOffset};
        Matrix4x4 mirror = WaterReflectionMatrix(plane);
        Camera_set_worldToCameraMatrix(reflection,
                                       Matrix4x4_op_Multiply(nullptr, Camera_get_worldToCameraMatrix(camera, nullptr), mirror, nullptr), nullptr);
        const Vector4 clip = WaterCameraSpacePlane(reflection, pos, normal, 1.0f, self->clipPlaneOffset);
        Camera_set_projectionMatrix(reflection, Camera_CalculateObliqueMatrix(camera, clip, nullptr), nullptr);
        Camera_set_cullingMask(reflection, ~(1 << kWaterLayer) & self->reflectLayers.m_Mask, nullptr);
        Camera_set_targetTexture(reflection, self->reflectionTexture, nullptr);
        Transform_Instance* cameraTransform = TransformOf(camera);
        Transform_Instance* placed = TransformOf(reflection);
        const Vector3 oldPosition = Transform_get_position(cameraTransform, nullptr);
        {
            // The mirror turns the winding; culling is put back however the render ends.
            struct InvertedCulling
            {
                InvertedCulling() { GL_set_invertCulling(nullptr, 1, nullptr); }
                ~InvertedCulling() { GL_set_invertCulling(nullptr, 0, nullptr); }
            } inverted;
            Transform_set_position(placed, Matrix4x4_MultiplyPoint(&mirror, oldPosition, nullptr), nullptr);
            const Vector3 euler = Transform_get_eulerAngles(cameraTransform, nullptr);
            Transform_set_eulerAngles(placed, Vector3{-euler.x, euler.y, euler.z}, nullptr);
            Camera_Render(reflection, nullptr);
            Transform_set_position(placed, oldPosition, nullptr);
        }
        Material_SetTexture_Name(material, Game::Text(kWaterReflectionTexture), self->reflectionTexture, nullptr);
    }

    void RenderRefraction(ReflectiveWater_Instance* self, Camera_Instance* camera, Camera_Instance* refraction, Vector3 pos, Vector3 normal,
                          Object_Instance* material)
    {
        Camera_set_worldToCameraMatrix(refraction, Camera_get_worldToCameraMatrix(camera, nullptr), nullptr);
        const Vector4 clip = WaterCameraSpacePlane(refraction, pos, normal, -1.0f, self->clipPlaneOffset);
        Camera_set_projectionMatrix(refraction, Camera_CalculateObliqueMatrix(camera, clip, nullptr), nullptr);
        Camera_set_cullingMask(refraction, ~(1 << kWaterLayer) & self->refractLayers.m_Mask, nullptr);
        Camera_set_targetTexture(refraction, self->refractionTexture, nullptr);
        Transform_Instance* cameraTransform = TransformOf(camera);
        Transform_Instance* placed = TransformOf(refraction);
        Transform_set_position(placed, Transform_get_position(cameraTransform, nullptr), nullptr);
        Transform_set_rotation(placed, Transform_get_rotation(cameraTransform, nullptr), nullptr);
        Camera_Render(refraction, nullptr);
        Material_SetTexture_Name(material, Game::Text(kWaterRefractionTexture), self->refractionTexture, nullptr);
    }

    void ReflectiveWater_ctor(ReflectiveWater_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->waterMode = kWaterRefractive;
        self->disablePixelLights = 1;
        self->textureSize = 256;
        self->clipPlaneOffset = 0.07f;
        self->reflectLayers.m_Mask = -1;
        self->refractLayers.m_Mask = -1;
        self->reflectionCameras = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CameraMapClass));
        self->refractionCameras = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CameraMapClass));
        self->hardwareWaterSupport = kWaterRefractive;
    }

    // Set while a surface renders its extra views, and cleared however the render ends, so that a
    // script exception in it does not leave every water without reflections.
    struct InsideWaterScope
    {
        ReflectiveWater_Statics* statics;
        explicit InsideWaterScope(ReflectiveWater_Statics* s) : statics(s) { statics->insideWater = 1; }
        ~InsideWaterScope() { statics->insideWater = 0; }
        InsideWaterScope(const InsideWaterScope&) = delete;
        InsideWaterScope& operator=(const InsideWaterScope&) = delete;
    };

    // No pixel lights while it lives, when asked; the count put back however it ends.
    struct NoPixelLightsScope
    {
        bool active;
        int32_t pixelLights;
        explicit NoPixelLightsScope(bool disable) : active(disable), pixelLights(QualitySettings_get_pixelLightCount(nullptr, nullptr))
        {
            if (active)
                QualitySettings_set_pixelLightCount(nullptr, 0, nullptr);
        }
        ~NoPixelLightsScope()
        {
            if (active)
                QualitySettings_set_pixelLightCount(nullptr, pixelLights, nullptr);
        }
        NoPixelLightsScope(const NoPixelLightsScope&) = delete;
        NoPixelLightsScope& operator=(const NoPixelLightsScope&) = delete;
    };

    MethodRecord s_Methods[] = {
        MakeMethod<&ReflectiveWater_ctor>(".ctor"),
        MakeMethod<&ReflectiveWater_OnWillRenderObject>("OnWillRenderObject"),
        MakeMethod<&ReflectiveWater_Update>("Update"),
        MakeMethod<&ReflectiveWater_OnDisable>("OnDisable"),
        MakeMethod<&ReflectiveWater_GetWaterMode>("GetWaterMode", 0, &WaterMode_Class),
        MakeMethod<&ReflectiveWater_FindHardwareWaterSupport>("FindHardwareWaterSupport", 0, &WaterMode_Class),
    };
}

ReflectiveWater_Statics* ReflectiveWaterStatics() { return WidgetKit::StaticsOf<ReflectiveWater_Statics>(ReflectiveWater_Class); }

int32_t ReflectiveWater_FindHardwareWaterSupport(ReflectiveWater_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&SystemInfo_Class);
    if (VEXEL_ICALL(SystemInfo_get_supportsRenderTextures)() == 0)
        return kWaterSimple;
    Object_Instance* material = SharedMaterialOf(self);
    if (material == nullptr)
        return kWaterSimple;
    const std::string mode = Game::Utf8(Material_GetTag(material, Game::Text(kWaterModeTag), 0, nullptr));
    if (mode == kWaterModeRefractive)
        return kWaterRefractive;
    if (mode == kWaterModeReflective)
        return kWaterReflective;
    return kWaterSimple;
}

int32_t ReflectiveWater_GetWaterMode(ReflectiveWater_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->hardwareWaterSupport < self->waterMode ? self->hardwareWaterSupport : self->waterMode;
}

void ReflectiveWater_OnWillRenderObject(ReflectiveWater_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ReflectiveWater_Statics* statics = ReflectiveWaterStatics();
    if (Behaviour_get_enabled(self, nullptr) == 0)
        return;
    Renderer_Instance* renderer = RendererOf(self);
    if (!WidgetKit::Alive(renderer))
        return;
    Object_Instance* material = Renderer_get_sharedMaterial(renderer, nullptr);
    if (!WidgetKit::Alive(material) || Renderer_get_enabled(renderer, nullptr) == 0)
        return;
    Camera_Instance* camera = Camera_get_current(nullptr, nullptr);
    if (!WidgetKit::Alive(camera) || statics->insideWater != 0)
        return;
    InsideWaterScope inside(statics);
    self->hardwareWaterSupport = ReflectiveWater_FindHardwareWaterSupport(self, nullptr);
    const int32_t mode = ReflectiveWater_GetWaterMode(self, nullptr);
    self->reflectionCameras = DropPairsOfDestroyedCameras(self->reflectionCameras);
    self->refractionCameras = DropPairsOfDestroyedCameras(self->refractionCameras);
    Camera_Instance* reflection = nullptr;
    Camera_Instance* refraction = nullptr;
    CreateWaterObjects(self, camera, mode, reflection, refraction);
    Transform_Instance* surface = TransformOf(self);
    const Vector3 pos = Transform_get_position(surface, nullptr);
    const Vector3 normal = Transform_get_up(surface, nullptr);
    {
        NoPixelLightsScope lights(self->disablePixelLights != 0);
        UpdateCameraModes(camera, reflection);
        UpdateCameraModes(camera, refraction);
        if (mode >= kWaterReflective)
            RenderReflection(self, camera, reflection, pos, normal, material);
        if (mode >= kWaterRefractive)
            RenderRefraction(self, camera, refraction, pos, normal, material);
    }
    SetKeywords(mode);
}

void ReflectiveWater_Update(ReflectiveWater_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Object_Instance* material = SharedMaterialOf(self);
    if (material == nullptr)
        return;
    const Vector4 speed = Material_GetVector_Name(material, Game::Text(kWaterWaveSpeed), nullptr);
    const float s = Material_GetFloat_Name(material, Game::Text(kWaterWaveScale), nullptr);
    const Vector4 scale4{s, s, s * 0.4f, s * 0.45f};
    const double t = double(VEXEL_ICALL(Time_get_timeSinceLevelLoad)()) / 20.0;
    const Vector4 offset{float(std::remainder(double(speed.x * scale4.x) * t, 1.0)), float(std::remainder(double(speed.y * scale4.y) * t, 1.0)),
                         float(std::remainder(double(speed.z * scale4.z) * t, 1.0)), float(std::remainder(double(speed.w * scale4.w) * t, 1.0))};
    Material_SetVector_Name(material, Game::Text(kWaterWaveOffset), offset, nullptr);
    Material_SetVector_Name(material, Game::Text(kWaterWaveScale4), scale4, nullptr);
}

void ReflectiveWater_OnDisable(ReflectiveWater_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyIfAlive(self->reflectionTexture);
    self->reflectionTexture = nullptr;
    DestroyIfAlive(self->refractionTexture);
    self->refractionTexture = nullptr;
    self->reflectionCameras = DestroyAllCameras(self->reflectionCameras);
    self->refractionCameras = DestroyAllCameras(self->refractionCameras);
}

void DefineReflectiveWaterClasses(ManagedImage* image)
{
    s_CameraMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&Camera_Class, &Camera_Class}.data(), 2);
    ManagedClassBuilder(image, WaterMode_Class, "", "WaterMode", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kWaterModes);
    using W = ReflectiveWater_Instance;
    ManagedClassBuilder builder(image, ReflectiveWater_Class, "", "ReflectiveWater", &MonoBehaviour_Class, sizeof(W));
    builder.Field("waterMode", offsetof(W, waterMode), kTypeValueType, &WaterMode_Class, kFieldAttrPublic)
        .Field("disablePixelLights", offsetof(W, disablePixelLights), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("textureSize", offsetof(W, textureSize), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Field("clipPlaneOffset", offsetof(W, clipPlaneOffset), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("reflectLayers", offsetof(W, reflectLayers), kTypeValueType, &LayerMask_Class, kFieldAttrPublic)
        .Field("refractLayers", offsetof(W, refractLayers), kTypeValueType, &LayerMask_Class, kFieldAttrPublic)
        .Field("reflectionCameras", offsetof(W, reflectionCameras), kTypeClass, s_CameraMapClass, kFieldAttrPrivate)
        .Field("refractionCameras", offsetof(W, refractionCameras), kTypeClass, s_CameraMapClass, kFieldAttrPrivate)
        .Field("reflectionTexture", offsetof(W, reflectionTexture), kTypeClass, &RenderTexture_Class, kFieldAttrPrivate)
        .Field("refractionTexture", offsetof(W, refractionTexture), kTypeClass, &RenderTexture_Class, kFieldAttrPrivate)
        .Field("hardwareWaterSupport", offsetof(W, hardwareWaterSupport), kTypeValueType, &WaterMode_Class, kFieldAttrPrivate)
        .Field("oldReflectionTextureSize", offsetof(W, oldReflectionTextureSize), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("oldRefractionTextureSize", offsetof(W, oldRefractionTextureSize), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("insideWater", offsetof(ReflectiveWater_Statics, insideWater), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(ReflectiveWater_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
