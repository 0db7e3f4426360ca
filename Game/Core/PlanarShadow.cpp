#include "Game/Core/PlanarShadow.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord PlanarShadow_Class;

namespace
{
    using Shadow = PlanarShadow_Instance;

    ManagedClassRecord s_Refresh_Class;

    constexpr int32_t kLightSpot = 0;
    constexpr int32_t kLightDirectional = 1;
    constexpr int32_t kLightPoint = 2;
    constexpr int32_t kHideInHierarchy = 1;

    struct RefreshRoutine : ManagedObjectHeader
    {
        Shadow* shadow;
    };

    PlanarShadow_Statics* Guarded()
    {
        StaticConstructorGuard(&PlanarShadow_Class);
        return WidgetKit::StaticsOf<PlanarShadow_Statics>(PlanarShadow_Class);
    }

    void PlanarShadow_cctor(void*, const MethodRecord*)
    {
        auto* statics = WidgetKit::StaticsOf<PlanarShadow_Statics>(PlanarShadow_Class);
        statics->matrixName = Game::Text(kPlanarShadowMatrixName);
        statics->cameraToWorldName = Game::Text(kPlanarShadowCameraToWorldName);
        statics->worldToCameraName = Game::Text(kPlanarShadowWorldToCameraName);
        statics->planeName = Game::Text(kPlanarShadowPlaneName);
    }

    // The refresh without end: the matrix, then the stored wait.
    ManagedBool Refresh_MoveNext(RefreshRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        PlanarShadow_UpdateMatrix(self->shadow, nullptr);
        return 1;
    }
    ManagedObjectHeader* Refresh_get_Current(RefreshRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->shadow->wait;
    }
    void Refresh_Reset(RefreshRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    float Axis(const Vector3& v, int32_t i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
    float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Row i, column j of the column-major value.
    float& At(Matrix4x4& m, int32_t i, int32_t j) { return (&m.m00)[j * 4 + i]; }

    Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    MethodRecord s_Cctor = MakeMethod<&PlanarShadow_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Ctor = MakeMethod<&PlanarShadow_ctor>(".ctor");
    MethodRecord s_Start = MakeMethod<&PlanarShadow_Start>("Start");
    MethodRecord s_Update = MakeMethod<&PlanarShadow_Update>("Update");
    MethodRecord s_OnDestroy = MakeMethod<&PlanarShadow_OnDestroy>("OnDestroy");
    MethodRecord s_Build = MakeMethod<&PlanarShadow_Build>("Build");
    MethodRecord s_UpdateMatrix = MakeMethod<&PlanarShadow_UpdateMatrix>("UpdateMatrix");
    MethodRecord s_SetVisible = WithParameterClasses(MakeMethod<&PlanarShadow_SetVisible>("SetVisible"), s_Bool);
    MethodRecord s_HasShadow = MakeMethod<&PlanarShadow_get_hasShadow>("get_hasShadow", 0, &::Boolean_Class);
    MethodRecord s_RefreshMoveNext = MakeMethod<&Refresh_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_RefreshCurrent = MakeMethod<&Refresh_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_RefreshReset = MakeMethod<&Refresh_Reset>("Reset", kMethodVirtual);
}

void PlanarShadow_ctor(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    self->shadowMatrix = Matrix4x4{};
    self->wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
    WaitForSeconds_ctor(self->wait, kPlanarShadowRefreshSeconds, nullptr);
}

void PlanarShadow_Start(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    PlanarShadow_Build(self, nullptr);
    auto* routine = static_cast<RefreshRoutine*>(NewManagedObject(&s_Refresh_Class));
    routine->shadow = self;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void PlanarShadow_Update(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->everyFrame != 0)
        PlanarShadow_UpdateMatrix(self, nullptr);
}

void PlanarShadow_OnDestroy(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->shadowObject))
        Object_Destroy(nullptr, self->shadowObject, nullptr);
}

void PlanarShadow_Build(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    Renderer_Instance* source = self->sourceRenderer;
    self->sourceTransform = TransformOf(source);
    GameObject_Instance* sourceObject = Component_get_gameObject(source, nullptr);
    auto* copy = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(copy, String_Concat(nullptr, Object_get_name(sourceObject, nullptr), Game::Text(kPlanarShadowSuffix), nullptr), nullptr);
    self->shadowObject = copy;
    Object_set_hideFlags(copy, kHideInHierarchy, nullptr);
    Renderer_Instance* renderer = nullptr;
    if (source->klass == &MeshRenderer_Class)
    {
        auto* filter = static_cast<MeshFilter_Instance*>(GameObject_AddComponent(copy, TypeFromHandle(&MeshFilter_Class), nullptr));
        auto* sourceFilter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(sourceObject, TypeFromHandle(&MeshFilter_Class), nullptr));
        MeshFilter_set_sharedMesh(filter, sourceFilter != nullptr ? MeshFilter_get_sharedMesh(sourceFilter, nullptr) : nullptr, nullptr);
        renderer = static_cast<Renderer_Instance*>(GameObject_AddComponent(copy, TypeFromHandle(&MeshRenderer_Class), nullptr));
    }
    else if (source->klass == &SkinnedMeshRenderer_Class)
    {
        auto* sourceSkin = static_cast<SkinnedMeshRenderer_Instance*>(source);
        auto* skin = static_cast<SkinnedMeshRenderer_Instance*>(GameObject_AddComponent(copy, TypeFromHandle(&SkinnedMeshRenderer_Class), nullptr));
        SkinnedMeshRenderer_set_sharedMesh(skin, SkinnedMeshRenderer_get_sharedMesh(sourceSkin, nullptr), nullptr);
        SkinnedMeshRenderer_set_bones(skin, SkinnedMeshRenderer_get_bones(sourceSkin, nullptr), nullptr);
        renderer = skin;
    }
    if (renderer == nullptr)
        return;
    Renderer_set_sharedMaterial(renderer, self->shadowMaterial, nullptr);
    Renderer_set_castShadows(renderer, 0, nullptr);
    Renderer_set_receiveShadows(renderer, 0, nullptr);
    self->copyMaterial = static_cast<Object_Instance*>(Renderer_get_sharedMaterial(renderer, nullptr));
}

void PlanarShadow_UpdateMatrix(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->shadowObject) || !WidgetKit::Alive(self->light))
        return;
    PlanarShadow_Statics* statics = Guarded();
    Transform_Instance* copy = static_cast<Transform_Instance*>(GameObject_get_transform(self->shadowObject, nullptr));
    Transform_set_position(copy, Transform_get_position(self->sourceTransform, nullptr), nullptr);
    Transform_set_rotation(copy, Transform_get_rotation(self->sourceTransform, nullptr), nullptr);
    Transform_set_localScale(copy, Transform_get_localScale(self->sourceTransform, nullptr), nullptr);

    const int32_t type = Light_get_type(self->light, nullptr);
    if (type == kLightDirectional || type == kLightSpot || type == kLightPoint)
    {
        Transform_Instance* lightTransform = TransformOf(self->light);
        const Vector3 up = Transform_get_up(self->plane, nullptr);
        self->planeNormal = Vector3{-up.x, -up.y, -up.z};
        self->planePoint = Transform_get_position(self->plane, nullptr);
        const Vector3& n = self->planeNormal;
        Matrix4x4 m{};
        if (type == kLightPoint)
        {
            // The projection from the point L onto the plane, negated (the same in homogeneous terms).
            const Vector3 L = self->lightVector = Transform_get_position(lightTransform, nullptr);
            self->dot = Dot(n, L);
            self->e = Dot(self->planePoint, n) - self->dot;
            for (int32_t i = 0; i < 3; ++i)
            {
                for (int32_t j = 0; j < 3; ++j)
                    At(m, i, j) = (i == j ? self->e : 0.0f) + Axis(L, i) * Axis(n, j);
                At(m, i, 3) = -Axis(L, i) * (self->e + self->dot);
                At(m, 3, i) = Axis(n, i);
            }
            At(m, 3, 3) = -self->dot;
        }
        else
        {
            // The projection along the direction L: light (L, 0), plane (n, -e).
            const Vector3 L = self->lightVector = Transform_get_forward(lightTransform, nullptr);
            self->dot = Dot(n, L);
            self->e = Dot(self->planePoint, n);
            for (int32_t i = 0; i < 3; ++i)
            {
                for (int32_t j = 0; j < 3; ++j)
                    At(m, i, j) = (i == j ? self->dot : 0.0f) - Axis(L, i) * Axis(n, j);
                At(m, i, 3) = self->e * Axis(L, i);
                At(m, 3, i) = 0.0f;
            }
            At(m, 3, 3) = self->dot;
        }
        self->shadowMatrix = m;
    }
    Shader_SetGlobalMatrix_Name(nullptr, statics->matrixName, self->shadowMatrix, nullptr);
    NullCheck(self->camera);
    Shader_SetGlobalMatrix_Name(nullptr, statics->cameraToWorldName, Camera_get_cameraToWorldMatrix(self->camera, nullptr), nullptr);
    Shader_SetGlobalMatrix_Name(nullptr, statics->worldToCameraName, Camera_get_worldToCameraMatrix(self->camera, nullptr), nullptr);
    if (!WidgetKit::Alive(self->copyMaterial))
    {
        Game::LogWarning(kPlanarShadowNoMaterialMessage);
        return;
    }
    const Vector3 up = Transform_get_up(self->plane, nullptr);
    Material_SetVector_Name(self->copyMaterial, statics->planeName, Vector4{up.x, up.y, up.z, 0.0f}, nullptr);
}

void PlanarShadow_SetVisible(Shadow* self, ManagedBool visible, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->shadowObject);
    auto* renderer = static_cast<Renderer_Instance*>(GameObject_GetComponent(self->shadowObject, TypeFromHandle(&Renderer_Class), nullptr));
    NullCheck(renderer);
    Renderer_set_enabled(renderer, visible, nullptr);
}

ManagedBool PlanarShadow_get_hasShadow(Shadow* self, const MethodRecord*)
{
    NullCheck(self);
    return WidgetKit::Alive(self->shadowObject) ? 1 : 0;
}

void DefinePlanarShadowClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Refresh_Class, "", "PlanarShadow/<Refresh>", &::Object_Class, sizeof(RefreshRoutine))
        .Sealed()
        .Field("shadow", offsetof(RefreshRoutine, shadow), kTypeClass, &PlanarShadow_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_RefreshMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_RefreshCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_RefreshReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = PlanarShadow_Instance;
    using S = PlanarShadow_Statics;
    constexpr uint32_t kSet = kFieldAttrPrivate;  // set by Build
    ManagedClassBuilder(image, PlanarShadow_Class, "", "PlanarShadow", &MonoBehaviour_Class, sizeof(T))
        .Field("plane", offsetof(T, plane), kTypeClass, &Transform_Class)
        .Field("sourceRenderer", offsetof(T, sourceRenderer), kTypeClass, &Renderer_Class)
        .Field("sourceTransform", offsetof(T, sourceTransform), kTypeClass, &Transform_Class, kSet)
        .Field("shadowObject", offsetof(T, shadowObject), kTypeClass, &GameObject_Class, kSet)
        .Field("shadowMaterial", offsetof(T, shadowMaterial), kTypeClass, &Material_Class)
        .Field("copyMaterial", offsetof(T, copyMaterial), kTypeClass, &Material_Class, kSet)
        .Field("light", offsetof(T, light), kTypeClass, &Light_Class)
        .Field("camera", offsetof(T, camera), kTypeClass, &Camera_Class)
        .Field("everyFrame", offsetof(T, everyFrame), kTypeBoolean, &::Boolean_Class)
        .Field("shadowMatrix", offsetof(T, shadowMatrix), kTypeValueType, &Matrix4x4_Class, kFieldAttrPrivate)
        .Field("lightVector", offsetof(T, lightVector), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("planeNormal", offsetof(T, planeNormal), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("planePoint", offsetof(T, planePoint), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("e", offsetof(T, e), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("dot", offsetof(T, dot), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("wait", offsetof(T, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate)
        .StaticField("matrixName", offsetof(S, matrixName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("cameraToWorldName", offsetof(S, cameraToWorldName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("worldToCameraName", offsetof(S, worldToCameraName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("planeName", offsetof(S, planeName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor)
        .Method(s_Start)
        .Method(s_Update)
        .Method(s_OnDestroy)
        .Method(s_Build)
        .Method(s_UpdateMatrix)
        .Method(s_SetVisible)
        .Method(s_HasShadow);
}
