#include "Game/World/SideRayScanner.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SideRayScanner_Class;

namespace
{
    SideRayEffectShower s_Shower = nullptr;

    SideRayScanner_Statics* Guarded()
    {
        StaticConstructorGuard(&SideRayScanner_Class);
        return WidgetKit::StaticsOf<SideRayScanner_Statics>(SideRayScanner_Class);
    }

    void SideRayScanner_ctor(SideRayScanner_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->rayLength = 50.0f;
        self->rayAngle = 45.0f;
        self->minSpacing = 5.0f;
    }

    void SideRayScanner_cctor(void*, const MethodRecord*) { WidgetKit::StaticsOf<SideRayScanner_Statics>(SideRayScanner_Class)->scanInterval = 0.15f; }

    Vector3 RayDirection(SideRayScanner_Instance* self, float angle)
    {
        return Quaternion_op_Multiply_Point(nullptr, Quaternion_Euler(nullptr, 0.0f, angle, 0.0f, nullptr), Transform_get_forward(self->cachedTransform, nullptr),
                                            nullptr);
    }

    Transform_Instance* OwnTransform(SideRayScanner_Instance* self)
    {
        if (!WidgetKit::Alive(self->cachedTransform))
            self->cachedTransform = WidgetKit::TransformOf(self);
        return self->cachedTransform;
    }

    ManagedClassRecord* const s_ScanParameters[] = {&Vector3_Class, &::Single_Class};
    MethodRecord s_Cctor = MakeMethod<&SideRayScanner_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&SideRayScanner_ctor>(".ctor"),
        MakeMethod<&SideRayScanner_Start>("Start"),
        MakeMethod<&SideRayScanner_Update>("Update"),
        WithParameterClasses(MakeMethod<&SideRayScanner_Scan>("Scan", 0, &::Boolean_Class), s_ScanParameters),
        MakeMethod<&SideRayScanner_OnDrawGizmos>("OnDrawGizmos"),
    };
}

void SetSideRayEffectShower(SideRayEffectShower shower) { s_Shower = shower; }
SideRayScanner_Statics* SideRayScannerStatics() { return Guarded(); }

void SideRayScanner_Start(SideRayScanner_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->cachedTransform = WidgetKit::TransformOf(self);
    const Vector3 position = Transform_get_position(self->cachedTransform, nullptr);
    self->lastLeftHit = position;
    self->lastRightHit = position;
}

void SideRayScanner_Update(SideRayScanner_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const float now = VEXEL_ICALL(Time_get_time)();
    const float interval = Guarded()->scanInterval;
    if (self->scanLeft != 0 && now > self->nextLeftTime)
    {
        if (SideRayScanner_Scan(self, &self->lastLeftHit, -self->rayAngle, nullptr) != 0)
            self->nextLeftTime = now + interval;
    }
    if (self->scanLeft == 0 && now > self->nextRightTime)
    {
        if (SideRayScanner_Scan(self, &self->lastRightHit, self->rayAngle, nullptr) != 0)
            self->nextRightTime = now + interval;
    }
    self->scanLeft = self->scanLeft != 0 ? 0 : 1;
}

ManagedBool SideRayScanner_Scan(SideRayScanner_Instance* self, Vector3* lastHit, float angle, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(lastHit);
    Transform_Instance* transform = OwnTransform(self);
    const int32_t layer = LayerMask_NameToLayer(nullptr, Game::Text(kSideRayLayerName), nullptr);
    if (layer < 0 || layer > 31)
    {
        // Without the layer there is nothing to cast against (and no mask to make): said once.
        if (self->layerMissingLogged == 0)
            Game::LogWarning(std::string(kSideRayNoLayerMessage) + kSideRayLayerName);
        self->layerMissingLogged = 1;
        return 0;
    }
    RaycastHit hit{};
    if (Physics_Raycast_Hit(nullptr, Transform_get_position(transform, nullptr), RayDirection(self, angle), &hit, self->rayLength, int32_t(1u << layer),
                            nullptr) == 0)
        return 0;
    if (Vector3_Distance(nullptr, hit.m_Point, *lastHit, nullptr) <= self->minSpacing)
        return 0;
    *lastHit = hit.m_Point;
    if (s_Shower != nullptr)
        s_Shower(hit.m_Point, 0.0f);
    return 1;
}

void SideRayScanner_OnDrawGizmos(SideRayScanner_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* transform = OwnTransform(self);
    const Vector3 from = Transform_get_position(transform, nullptr);
    for (float angle : {-self->rayAngle, self->rayAngle})
    {
        const Vector3 direction = RayDirection(self, angle);
        Gizmos_DrawLine(nullptr, from,
                        Vector3{from.x + direction.x * self->rayLength, from.y + direction.y * self->rayLength, from.z + direction.z * self->rayLength},
                        nullptr);
    }
}

void DefineSideRayScannerClass(ManagedImage* image)
{
    using T = SideRayScanner_Instance;
    ManagedClassRecord* real = &::Single_Class;
    ManagedClassBuilder builder(image, SideRayScanner_Class, "", "SideRayScanner", &MonoBehaviour_Class, sizeof(T));
    builder.Field("rayLength", offsetof(T, rayLength), kTypeR4, real)
        .Field("rayAngle", offsetof(T, rayAngle), kTypeR4, real)
        .Field("minSpacing", offsetof(T, minSpacing), kTypeR4, real)
        .Field("lastLeftHit", offsetof(T, lastLeftHit), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("lastRightHit", offsetof(T, lastRightHit), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("scanLeft", offsetof(T, scanLeft), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("nextLeftTime", offsetof(T, nextLeftTime), kTypeR4, real, kFieldAttrPrivate)
        .Field("nextRightTime", offsetof(T, nextRightTime), kTypeR4, real, kFieldAttrPrivate)
        .Field("cachedTransform", offsetof(T, cachedTransform), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("layerMissingLogged", offsetof(T, layerMissingLogged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("scanInterval", offsetof(SideRayScanner_Statics, scanInterval), kTypeR4, real)
        .StaticSize(sizeof(SideRayScanner_Statics))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
