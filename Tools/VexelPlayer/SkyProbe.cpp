#include "Tools/VexelPlayer/SkyProbe.h"
#include <cmath>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/GameScript.h"
#include "Game/World/ColorPairEntry.h"
#include "Game/World/WorldData.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Rendering/RenderSettings.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Key_Class;
    ManagedClassRecord s_Probe_Class;

    struct SkyProbeKey_Instance : ManagedObjectHeader
    {
        float angle;
        Color sky;
        Color band;
    };

    struct SkyProbe_Instance : MonoBehaviour_Instance
    {
        ManagedList* keys;  // List<SkyProbeKey>
        float startAngle;
        float sunSpeed;
        float fogAmount;
        float sunIntensity;
        int32_t runKey;
        SkyController_Instance* sky;
        ManagedBool running;
        ManagedBool noSession;  // logged once
        ManagedBool stepped;  // the sky has taken a run step
        float lastAngle;
        float shownAngle;
    };

    int32_t Byte(float channel) { return int32_t(std::lround(channel * 255.0f)); }
    ColorData_Instance* ToData(Color c) { return NewColorData(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)); }

    void Key_ctor(SkyProbeKey_Instance* self, const MethodRecord*) { NullCheck(self); }

    void Probe_ctor(SkyProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->keys = WidgetKit::NewList(&s_Key_Class);
    }

    // Once the session's start-up has made its sky from the prefab: a world of the probe's keys
    // and sun set up on it, logged once.
    void SetUpTheSessionsSky(SkyProbe_Instance* self, GameSession_Instance* session)
    {
        auto* sky = WidgetKit::Alive(session->sky) ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        if (sky == nullptr)
            return;
        self->sky = sky;
        WorldData_Instance* world = NewWorldData();
        world->sunStartElevation = self->startAngle;
        world->sunElevationOffset = self->sunSpeed;
        world->fog_density_pct = self->fogAmount;
        world->sunIntensity = self->sunIntensity;
        const int32_t count = self->keys != nullptr ? List_get_Count(self->keys) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* key = List_get_Item<SkyProbeKey_Instance*>(self->keys, i);
            ColorPairEntry_Instance* entry = NewColorPairEntry();
            entry->amount = key->angle;
            entry->firstColor = ToData(key->sky);
            entry->secondColor = ToData(key->band);
            List_Add<ColorPairEntry_Instance*>(world->extraList, entry);
        }
        SkyController_SetupFromWorld(sky, world, nullptr);
        Game::Log(FormatString("%ssky up, fog density %.6f", kSkyProbeLogPrefix, double(VEXEL_ICALL(RenderSettings_get_fogDensity)())));
    }

    void Probe_Update(SkyProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
        {
            if (self->noSession == 0)
                Game::Log(std::string(kSkyProbeLogPrefix) + "no game session");
            self->noSession = 1;
            return;
        }
        if (self->sky == nullptr)
            SetUpTheSessionsSky(self, session);
        if (self->sky == nullptr || self->running != 0 || Input_GetKeyDownInt(nullptr, self->runKey, nullptr) == 0)
            return;
        self->running = 1;
        self->lastAngle = SkyController_GetSunAngle(self->sky, nullptr);
        GameSession_SetState(session, 1, nullptr);
    }

    void Probe_LateUpdate(SkyProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->running == 0 || !WidgetKit::Alive(self->sky))
            return;
        // The sky colours from the angle it holds, then turns the sun: a changed angle is a step.
        const float angle = SkyController_GetSunAngle(self->sky, nullptr);
        if (angle != self->lastAngle)
        {
            self->shownAngle = self->lastAngle;
            self->lastAngle = angle;
            self->stepped = 1;
        }
        if (self->stepped == 0)
            return;
        StaticConstructorGuard(&Time_Class);
        const Color sun = WidgetKit::Alive(self->sky->sunLight) ? Light_get_color(self->sky->sunLight, nullptr) : Color{};
        const Color fog = RenderSettings_get_fogColor(nullptr, nullptr);
        Game::Log(FormatString("%sframe %d angle %.6f sun %.6f %.6f %.6f %.6f fog %.6f %.6f %.6f %.6f", kSkyProbeLogPrefix,
                               int(VEXEL_ICALL(Time_get_frameCount)()), double(self->shownAngle), double(sun.r), double(sun.g), double(sun.b),
                               double(sun.a), double(fog.r), double(fog.g), double(fog.b), double(fog.a)));
    }

    MethodRecord s_KeyCtor = MakeMethod<&Key_ctor>(".ctor");
    MethodRecord s_Ctor = MakeMethod<&Probe_ctor>(".ctor");
    MethodRecord s_Update = MakeMethod<&Probe_Update>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&Probe_LateUpdate>("LateUpdate");
}

void DefineSkyProbeClasses(ManagedImage* image)
{
    using K = SkyProbeKey_Instance;
    ManagedClassBuilder(image, s_Key_Class, "Driven", "SkyProbeKey", &::Object_Class, sizeof(K))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("angle", offsetof(K, angle), kTypeR4, &::Single_Class)
        .Field("sky", offsetof(K, sky), kTypeValueType, &Color_Class)
        .Field("band", offsetof(K, band), kTypeValueType, &Color_Class)
        .Method(s_KeyCtor);
    using T = SkyProbe_Instance;
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "SkyProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("keys", offsetof(T, keys), kTypeGenericInst, WidgetKit::ListClassOf(&s_Key_Class))
        .Field("startAngle", offsetof(T, startAngle), kTypeR4, &::Single_Class)
        .Field("sunSpeed", offsetof(T, sunSpeed), kTypeR4, &::Single_Class)
        .Field("fogAmount", offsetof(T, fogAmount), kTypeR4, &::Single_Class)
        .Field("sunIntensity", offsetof(T, sunIntensity), kTypeR4, &::Single_Class)
        .Field("runKey", offsetof(T, runKey), kTypeI4, &::Int32_Class)
        .Field("sky", offsetof(T, sky), kTypeClass, &SkyController_Class, kFieldAttrPrivate)
        .Field("running", offsetof(T, running), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("noSession", offsetof(T, noSession), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("stepped", offsetof(T, stepped), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("lastAngle", offsetof(T, lastAngle), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("shownAngle", offsetof(T, shownAngle), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_Update)
        .Method(s_LateUpdate);
}
