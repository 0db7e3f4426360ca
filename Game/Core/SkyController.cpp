#include "Game/Core/SkyController.h"
#include "Game/World/Editor/WorldEditor.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenTintOverlay.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SkyController_Class;
ManagedClassRecord ActiveOverride_Class;

namespace
{
    using Sky = SkyController_Instance;

    constexpr int32_t kKeypadPlus = 270, kEquals = 61, kKeypadMinus = 269, kMinus = 45, kLeftShift = 304, kRightShift = 303;

    ManagedClassRecord s_Boost_Class;

    SkyController_Statics* Guarded()
    {
        StaticConstructorGuard(&SkyController_Class);
        return SkyControllerStatics();
    }

    void SkyController_cctor(void*, const MethodRecord*)
    {
        SkyController_Statics* statics = SkyControllerStatics();
        statics->minFogDensity = kSkyMinFogDensity;
        statics->maxFogDensity = kSkyMaxFogDensity;
        statics->propertiesKnown = 0;
    }

    // The three material property ids, made on first use.
    SkyController_Statics* WithProperties()
    {
        SkyController_Statics* statics = Guarded();
        if (statics->propertiesKnown == 0)
        {
            statics->tintProperty = Shader_PropertyToID(nullptr, Game::Text(kSkyTintProperty), nullptr);
            statics->domeProperty = Shader_PropertyToID(nullptr, Game::Text(kSkyDomeColorProperty), nullptr);
            statics->bandProperty = Shader_PropertyToID(nullptr, Game::Text(kSkyBandColorProperty), nullptr);
            statics->propertiesKnown = 1;
        }
        return statics;
    }

    void SkyController_ctor(Sky* self, const MethodRecord*)
    {
        NullCheck(self);
        self->startAngle = 60.0f;
        self->streakLengthFactor = 1.0f;
        self->sunExposure = 1.0f;
        self->maxSunScaleFactor = 2.0f;
        self->overrides = WidgetKit::NewList(&ActiveOverride_Class);
        self->baseScreenColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    }

    float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
    float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    Color Lerp(Color a, Color b, float t)
    {
        t = Clamp01(t);
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    float Wrap360(float angle)
    {
        float wrapped = std::fmod(angle, 360.0f);
        if (wrapped < 0.0f)
            wrapped += 360.0f;
        return wrapped;
    }

    float Yaw(Sky* self) { return self->world != nullptr ? self->world->sun_rotation_up : 0.0f; }

    ActiveOverride_Instance* Entry(Sky* self, int32_t index) { return List_get_Item<ActiveOverride_Instance*>(self->overrides, index); }

    // One walk of the shared blend over the entries whose request sets the property.
    template<class Sets, class Value>
    Color BlendColour(Sky* self, Color value, Sets sets, Value of)
    {
        NullCheck(self);
        const int32_t count = List_get_Count(self->overrides);
        for (int32_t i = 0; i < count; ++i)
        {
            ActiveOverride_Instance* entry = Entry(self, i);
            ColorOverride_Instance* request = entry->request;
            if (sets(request) != 0)
                value = Lerp(value, ColorData_ToColor(of(request), nullptr), request->blendweight * entry->weight);
        }
        return value;
    }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    // Through the craft's sound player on the main camera's audio source at volume 1; without a
    // craft (a turn asked before the run set one) nothing plays.
    void PlayTurnClip(Sky* self, Object_Instance* clip)
    {
        if (!WidgetKit::Alive(clip) || !WidgetKit::Alive(self->craft) || !WidgetKit::Alive(self->craft->soundPlayer))
            return;
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        if (!WidgetKit::Alive(camera))
            return;
        auto* source = WidgetKit::FindComponent<AudioSource_Instance>(WidgetKit::GameObjectOf(camera), &AudioSource_Class);
        if (WidgetKit::Alive(source))
            SoundPlayer_PlayOneShotScaled(self->craft->soundPlayer, static_cast<AudioClip_Instance*>(clip), source, 1.0f, nullptr);
    }

    struct BoostRoutine : ManagedObjectHeader
    {
        Sky* sky;
        float amount;
        WaitForSeconds_Instance* wait;
        int32_t state;
    };
    ManagedBool Boost_MoveNext(BoostRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            self->sky->extraSunSpeed = self->amount;
            return 1;
        }
        if (self->state == 1)
        {
            self->state = 2;
            self->sky->extraSunSpeed = 0.0f;
        }
        return 0;
    }
    ManagedObjectHeader* Boost_get_Current(BoostRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state == 1 ? self->wait : nullptr;
    }
    void Boost_Reset(BoostRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
}

SkyController_Statics* SkyControllerStatics() { return WidgetKit::StaticsOf<SkyController_Statics>(SkyController_Class); }

float SkyController_GetSunAngle(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    return self->sunAngle;
}

void SkyController_SetSunAngle(Sky* self, float angle, const MethodRecord*)
{
    NullCheck(self);
    self->sunAngle = angle;
    Transform_set_rotation(WidgetKit::TransformOf(self), Quaternion_Euler(nullptr, 0.0f, Yaw(self) + 180.0f, Wrap360(angle), nullptr), nullptr);
}

void SkyController_Init(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    Object_Instance* skybox = VEXEL_ICALL(RenderSettings_get_skybox)();
    if (WidgetKit::Alive(skybox))
    {
        auto* copy = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
        Material_ctor_Material(copy, skybox, nullptr);
        self->defaultSkybox = copy;
        VEXEL_ICALL(RenderSettings_set_skybox)(copy);
    }
    GameObject_Instance* sun = GameObject_FindGameObjectWithTag(nullptr, Game::Text(kSunTag), nullptr);
    if (!WidgetKit::Alive(sun))
        return;
    self->sunLight = WidgetKit::FindComponent<Light_Instance>(sun, &Light_Class);
    if (!WidgetKit::Alive(self->sunLight))
    {
        Game::LogError(kSkyNoSunLightMessage);
        return;
    }
    self->initialLightColor = Light_get_color(self->sunLight, nullptr);
    Light_set_color(self->sunLight, self->initialLightColor, nullptr);
    if (GameObject_Instance* dome = GameObject_Find(nullptr, Game::Text(kSkyRendererName), nullptr))
        self->skyRenderer = WidgetKit::FindComponent<Renderer_Instance>(dome, &Renderer_Class);
    if (GameObject_Instance* band = GameObject_Find(nullptr, Game::Text(kSkyBandRendererName), nullptr))
        self->skyBandRenderer = WidgetKit::FindComponent<Renderer_Instance>(band, &Renderer_Class);
    if (WidgetKit::Alive(self->sunObject))
        self->streakLine = WidgetKit::FindComponent<LineRenderer_Instance>(self->sunObject, &LineRenderer_Class);
    self->pivotObject = GameObject_Find(nullptr, Game::Text(kSkyPivotName), nullptr);
    if (WidgetKit::Alive(self->pivotObject))
        self->pivotOffset = Vector3_op_Subtraction(nullptr, Transform_get_position(WidgetKit::TransformOf(self->pivotObject), nullptr),
                                                   Transform_get_position(WidgetKit::TransformOf(self), nullptr), nullptr);
    if (WidgetKit::Alive(self->sunObject))
        self->baseSunScale = Transform_get_localScale(WidgetKit::TransformOf(self->sunObject), nullptr).x;
}

void SkyController_SetCraft(Sky* self, PlayerCraft_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    self->craft = craft;
}

void SkyController_SetupFromWorld(Sky* self, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(world);
    self->world = world;
    // The world preparation resolves the link; a link not resolved gives the default skybox.
    auto* skybox = world->skybox != nullptr ? reinterpret_cast<Object_Instance*>(world->skybox->asset) : nullptr;
    VEXEL_ICALL(RenderSettings_set_skybox)(WidgetKit::Alive(skybox) ? skybox : self->defaultSkybox);
    SkyController_Statics* statics = Guarded();
    VEXEL_ICALL(RenderSettings_set_fogDensity)(Lerp(statics->minFogDensity, statics->maxFogDensity, world->fog_density_pct));
    List_Clear<ActiveOverride_Instance*>(self->overrides);
    SkyController_ResetSunRotation(self, nullptr);
    self->lastUpdateTime = VEXEL_ICALL(Time_get_time)();
    SkyController_Update(self, nullptr);
    if (WidgetKit::Alive(self->pivotObject))
        Transform_set_rotation(WidgetKit::TransformOf(self->pivotObject), Quaternion_Euler(nullptr, 0.0f, world->sun_rotation_up, 0.0f, nullptr), nullptr);
}

void SkyController_ResetSunRotation(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->world != nullptr)
        self->startAngle = self->world->sunStartElevation;
    SkyController_SetSunAngle(self, self->startAngle, nullptr);
    self->turnTo = self->startAngle;
    self->turnRemaining = 0.0f;
}

void SkyController_Blend(Sky* self, float dt, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = List_get_Count(self->overrides) - 1; i >= 0; --i)
    {
        ActiveOverride_Instance* entry = Entry(self, i);
        ColorOverride_Instance* request = entry->request;
        entry->remaining -= dt;
        if (entry->remaining < -request->blendouttime)
        {
            List_RemoveAt<ActiveOverride_Instance*>(self->overrides, i);
            continue;
        }
        float w = 1.0f;
        if (entry->remaining < 0.0f && request->blendouttime > 0.0f)
            w = (entry->remaining + request->blendouttime) / request->blendouttime;
        const float elapsed = request->duration - entry->remaining;
        if (request->blendintime > 0.0f && elapsed < request->blendintime)
            w = 1.0f - (request->blendintime - elapsed) / request->blendintime;
        entry->weight = w;
        if (w > 0.0f && request->screencolor != nullptr && request->screencolor->a >= 1)
        {
            ScreenTintOverlay_Instance* overlay = ScreenTintOverlay_GetRegistered(nullptr, nullptr);
            if (overlay != nullptr && GameObject_get_activeSelf(WidgetKit::GameObjectOf(overlay), nullptr) == 0)
                GameObject_SetActive(WidgetKit::GameObjectOf(overlay), 1, nullptr);
        }
    }
}

void SkyController_PushOverride(Sky* self, ColorOverride_Instance* request, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(request);
    int32_t position = List_get_Count(self->overrides);
    while (position > 0 && Entry(self, position - 1)->request->priority > request->priority)
        --position;
    auto* entry = static_cast<ActiveOverride_Instance*>(NewManagedObject(&ActiveOverride_Class));
    entry->request = request;
    entry->remaining = request->duration;
    List_Add<ActiveOverride_Instance*>(self->overrides, entry);
    for (int32_t i = List_get_Count(self->overrides) - 1; i > position; --i)
        List_set_Item<ActiveOverride_Instance*>(self->overrides, i, Entry(self, i - 1));
    List_set_Item<ActiveOverride_Instance*>(self->overrides, position, entry);
}

void SkyController_RemoveOverride(Sky* self, ManagedString* tag, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = List_get_Count(self->overrides) - 1; i >= 0; --i)
        if (String_op_Equality(nullptr, Entry(self, i)->request->tag, tag, nullptr) != 0)
        {
            List_RemoveAt<ActiveOverride_Instance*>(self->overrides, i);
            return;
        }
}

void SkyController_RotateSun(Sky* self, float delta, float duration, const MethodRecord*)
{
    NullCheck(self);
    self->turnFrom = self->sunAngle;
    self->turnTo += delta;
    self->turnRemaining = duration;
    self->turnDuration = duration;
    if (delta > 0.0f)
        PlayTurnClip(self, self->forwardClip);
    else if (delta < 0.0f)
        PlayTurnClip(self, self->backwardClip);
}

void SkyController_SunriseTurn(Sky* self, const MethodRecord*) { SkyController_RotateSun(self, 15.0f, 6.0f, nullptr); }
void SkyController_AdvanceSun(Sky* self, const MethodRecord*) { SkyController_RotateSun(self, 2.0f, 3.0f, nullptr); }
void SkyController_RewindSun(Sky* self, const MethodRecord*) { SkyController_RotateSun(self, -2.75f, 3.0f, nullptr); }

void SkyController_AdvanceSunSlightly(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    // The run's world is the one the sky shows.
    if (self->world != nullptr && self->world->ignore_shadows != 0)
        return;
    SkyController_RotateSun(self, 1.5f, 3.0f, nullptr);
}

ManagedObjectHeader* SkyController_BoostSunSpeed(Sky* self, float amount, float seconds, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<BoostRoutine*>(NewManagedObject(&s_Boost_Class));
    routine->sky = self;
    routine->amount = amount;
    routine->wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
    routine->wait->m_WaitSeconds = seconds;
    return routine;
}

Color SkyController_ApplyAmbientOverrides(Sky* self, Color value, const MethodRecord*)
{
    return BlendColour(self, value, [](ColorOverride_Instance* r) { return r->override_ambientcolor; }, [](ColorOverride_Instance* r) { return r->ambientcolor; });
}

Color SkyController_ApplySkyOverrides(Sky* self, Color value, const MethodRecord*)
{
    return BlendColour(self, value, [](ColorOverride_Instance* r) { return r->override_skycolor; }, [](ColorOverride_Instance* r) { return r->skycolor; });
}

Color SkyController_ApplySunOverrides(Sky* self, Color value, const MethodRecord*)
{
    return BlendColour(self, value, [](ColorOverride_Instance* r) { return r->override_suncolor; }, [](ColorOverride_Instance* r) { return r->suncolor; });
}

Color SkyController_ApplyScreenOverrides(Sky* self, Color base, const MethodRecord*)
{
    NullCheck(self);
    Color value = base;
    const int32_t count = List_get_Count(self->overrides);
    for (int32_t i = 0; i < count; ++i)
    {
        ActiveOverride_Instance* entry = Entry(self, i);
        ColorOverride_Instance* request = entry->request;
        if (request->override_screencolor == 0)
            continue;
        const Color target = ColorData_ToColor(request->screencolor, nullptr);
        // The first entry fades its own colour in from transparent; later ones blend the running value.
        const Color from = i == 0 ? Color{target.r, target.g, target.b, 0.0f} : value;
        value = Lerp(from, target, request->blendweight * entry->weight);
    }
    return value;
}

float SkyController_ComputeIntensity(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    float value = self->world != nullptr ? self->world->sunIntensity : 0.0f;
    const int32_t count = List_get_Count(self->overrides);
    for (int32_t i = 0; i < count; ++i)
    {
        ActiveOverride_Instance* entry = Entry(self, i);
        if (entry->request->override_intensity != 0)
            value = Lerp(value, entry->request->intensity, entry->request->blendweight * entry->weight);
    }
    return value;
}

ManagedBool SkyController_IsSunDown(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    return session != nullptr && self->sunAngle >= session->sunEndAngle ? 1 : 0;
}

ManagedBool SkyController_IsRunActive(void*, const MethodRecord*)
{
    GameSession_Instance* session = Session();
    return session != nullptr && session->state == 1 ? 1 : 0;
}

std::string SkyController_DescribeLight(Sky* self)
{
    if (self == nullptr || !WidgetKit::Alive(self->sunLight))
        return {};
    const Vector3 along = Transform_get_forward(WidgetKit::TransformOf(self->sunLight), nullptr);
    const Color colour = Light_get_color(self->sunLight, nullptr);
    // The intensity and the ambient the sky gave the world's own, halved in shade.
    const float share = self->inShadow != 0 ? 0.5f : 1.0f;
    const float intensity = self->world != nullptr ? self->world->sunIntensity * share : 0.0f;
    const Color ambient = self->world != nullptr ? ColorData_ToColor(self->world->skyColor, nullptr) : Color{};
    const Color fog = RenderSettings_get_fogColor(nullptr, nullptr);
    char line[256];
    std::snprintf(line, sizeof(line), "%.4f %.4f %.4f colour %.4f %.4f %.4f intensity %.4f ambient %.4f %.4f %.4f fog %.4f %.4f %.4f density %.5f in shade %d",
                  double(along.x), double(along.y), double(along.z), double(colour.r), double(colour.g), double(colour.b), double(intensity),
                  double(ambient.r * share), double(ambient.g * share), double(ambient.b * share), double(fog.r), double(fog.g), double(fog.b),
                  double(VEXEL_ICALL(RenderSettings_get_fogDensity)()), int(self->inShadow));
    return line;
}

ManagedBool SkyController_IsInShadow(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    return self->inShadow;
}

void SkyController_OnRunEnded(Sky*, const MethodRecord*) {}

void SkyController_UpdateSkyColours(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedList* keys = self->world != nullptr ? self->world->extraList : nullptr;
    const int32_t count = keys != nullptr ? List_get_Count(keys) : 0;
    if (count == 0)
        return;
    const float angle = self->sunAngle;
    int32_t i = 0;
    while (i < count - 1 && List_get_Item<ColorPairEntry_Instance*>(keys, i + 1)->amount <= angle)
        ++i;
    const int32_t j = i == count - 1 ? i : i + 1;
    ColorPairEntry_Instance* a = List_get_Item<ColorPairEntry_Instance*>(keys, i);
    ColorPairEntry_Instance* b = List_get_Item<ColorPairEntry_Instance*>(keys, j);
    const float t = j == i ? 1.0f : (angle - a->amount) / (b->amount - a->amount);
    Color sky = Lerp(ColorData_ToColor(a->firstColor, nullptr), ColorData_ToColor(b->firstColor, nullptr), t);
    sky.a = 0.0f;
    sky = SkyController_ApplySkyOverrides(self, sky, nullptr);
    if (WidgetKit::Alive(self->sunLight))
    {
        Light_set_intensity(self->sunLight, SkyController_ComputeIntensity(self, nullptr), nullptr);
        Light_set_color(self->sunLight, SkyController_ApplySunOverrides(self, self->initialLightColor, nullptr), nullptr);
    }
    Object_Instance* skybox = VEXEL_ICALL(RenderSettings_get_skybox)();
    if (WidgetKit::Alive(skybox))
        Material_SetColor(skybox, WithProperties()->tintProperty, sky, nullptr);
    RenderSettings_set_fogColor(nullptr, Color{sky.r, sky.g, sky.b, 1.0f}, nullptr);
    if (WidgetKit::Alive(self->skyRenderer))
        Material_SetColor(Renderer_get_material(self->skyRenderer, nullptr), WithProperties()->domeProperty, Color{sky.r * 0.95f, sky.g * 0.95f, sky.b * 0.95f, 1.0f}, nullptr);
    else
        Game::LogWarning(kSkyNoDomeMessage);
    const Color second = Lerp(ColorData_ToColor(a->secondColor, nullptr), ColorData_ToColor(b->secondColor, nullptr), t);
    if (WidgetKit::Alive(self->skyBandRenderer))
    {
        if (second.a == 0.0f)
            Renderer_set_enabled(self->skyBandRenderer, 0, nullptr);
        else
        {
            Renderer_set_enabled(self->skyBandRenderer, 1, nullptr);
            Material_SetColor(Renderer_get_material(self->skyBandRenderer, nullptr), WithProperties()->bandProperty, second, nullptr);
        }
    }
}

void SkyController_Update(Sky* self, const MethodRecord*)
{
    NullCheck(self);
    if (VEXEL_ICALL(Time_get_timeScale)() <= 0.0f || (VEXEL_ICALL(Time_get_frameCount)() & 1) != 0)
        return;
    const float now = VEXEL_ICALL(Time_get_time)();
    const float dt = now - self->lastUpdateTime;
    self->lastUpdateTime = now;
    GameSession_Instance* session = Session();
    if (session == nullptr || session->sky != self)
    {
        Game::LogError(kSkyNotTheSkyMessage);
        return;
    }
    SkyController_Blend(self, dt, nullptr);
    PlayerCraft_Instance* craft = WidgetKit::Alive(self->craft) ? self->craft : nullptr;
    if (craft != nullptr && PlayerCraft_IsFrozen(craft, nullptr) != 0)
        return;
    if (session->state != 1 && session->state != 3)
        return;
    WorldData_Instance* world = self->world;
    if (session->state == 3)
    {
        // The editor's world, its sun raised toward 95 degrees by the world panel's slider.
        auto* editor = IsInst<WorldEditor_Instance>(session->worldEditor, &WorldEditor_Class);
        world = WidgetKit::Alive(editor) ? editor->world : nullptr;
        if (world == nullptr)
            return;
        const float angle = Lerp(world->sunStartElevation, kSkyEditorTopAngle, editor->panelSlider);
        Transform_set_rotation(WidgetKit::TransformOf(self), Quaternion_Euler(nullptr, 0.0f, world->sun_rotation_up + 180.0f, angle, nullptr), nullptr);
    }
    if (world == nullptr)
        return;
    Color ambient = ColorData_ToColor(world->skyColor, nullptr);
    float extraSpeed = 0.0f;
    if (craft != nullptr)
    {
        Transform_Instance* own = WidgetKit::TransformOf(self);
        Transform_set_position(own, Transform_get_position(WidgetKit::TransformOf(craft), nullptr), nullptr);
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        if (WidgetKit::Alive(self->sunObject) && WidgetKit::Alive(camera))
        {
            // The direction and length from the main camera to the sun; the ray starts at the
            // session's camera root (the main camera's own object when it has none).
            const Vector3 cameraPosition = Transform_get_position(WidgetKit::TransformOf(camera), nullptr);
            Vector3 toSun = Vector3_op_Subtraction(nullptr, Transform_get_position(WidgetKit::TransformOf(self->sunObject), nullptr), cameraPosition, nullptr);
            const float distance = Vector3_get_magnitude(&toSun, nullptr);
            const Vector3 origin = WidgetKit::Alive(session->cameraRoot) ? Transform_get_position(WidgetKit::TransformOf(session->cameraRoot), nullptr) : cameraPosition;
            craft->sunRay = Ray{origin, Vector3_get_normalized(&toSun, nullptr)};
            bool shadowed = false;
            if (world->ignore_shadows == 0)
                shadowed = Physics_Raycast(nullptr, craft->sunRay.origin, craft->sunRay.direction, distance, kSkyShadowLayers, 0, nullptr) != 0;
            const bool down = SkyController_IsSunDown(self, nullptr) != 0;
            // The world editor always shows the shaded sky.
            if (shadowed || session->state == 3)
            {
                ambient = Color{ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
                if (WidgetKit::Alive(self->sunLight))
                    Light_set_intensity(self->sunLight, world->sunIntensity * 0.5f, nullptr);
                self->inShadow = 1;
                self->sunExposure = down ? 0.0f : 0.01f;
                PlayerCraft_SetTargetPower(craft, self->sunExposure, nullptr);
                extraSpeed = PlayerCraft_IsPowerOut(craft, nullptr) != 0 && self->extraSunSpeed == 0.0f ? 0.75f : 0.0f;
            }
            else
            {
                if (WidgetKit::Alive(self->sunLight))
                    Light_set_intensity(self->sunLight, world->sunIntensity, nullptr);
                self->inShadow = 0;
                self->sunExposure = down ? 0.0f : 1.0f;
                PlayerCraft_SetTargetPower(craft, self->sunExposure, nullptr);
            }
        }
    }
    RenderSettings_set_ambientSkyColor(nullptr, SkyController_ApplyAmbientOverrides(self, ambient, nullptr), nullptr);
    SkyController_UpdateSkyColours(self, nullptr);
    if (SkyController_IsRunActive(nullptr, nullptr) != 0)
    {
        const float z0 = self->sunAngle;
        if (self->turnRemaining > 0.0f)
        {
            self->turnRemaining = std::max(self->turnRemaining - dt, 0.0f);
            SkyController_SetSunAngle(self, Lerp(self->turnFrom, self->turnTo, std::sqrt((self->turnDuration - self->turnRemaining) / self->turnDuration)), nullptr);
        }
        else
            self->turnTo = self->sunAngle;
        // The world's sun speed is its elevation offset, in degrees per second.
        SkyController_SetSunAngle(self, self->sunAngle + dt * (self->extraSunSpeed + extraSpeed + world->sunElevationOffset), nullptr);
        const float p = Clamp01(GameSession_GetSunProgress(session, nullptr));
        float ratio = 1.0f;
        if (WidgetKit::Alive(self->sunObject) && self->baseSunScale != 0.0f)
        {
            const float scale = Lerp(self->baseSunScale, self->baseSunScale * self->maxSunScaleFactor, p * p);
            ratio = scale / self->baseSunScale;
            const float s = self->baseSunScale * ratio;
            Transform_set_localScale(WidgetKit::TransformOf(self->sunObject), Vector3{s, s, s}, nullptr);
        }
        if (dt > 0.0f)
        {
            const float z1 = self->sunAngle;
            self->smoothedSunSpeed = (1.0f - 5.0f * dt) * self->smoothedSunSpeed + 5.0f * dt * (z0 - z1) / dt;
            if (WidgetKit::Alive(self->streakLine))
            {
                const float v = -(self->smoothedSunSpeed * self->streakLengthFactor);
                LineRenderer_SetPosition(self->streakLine, 0, Vector3{v >= 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f}, nullptr);
                LineRenderer_SetPosition(self->streakLine, 1, Vector3{v, 0.0f, 0.0f}, nullptr);
                const float width = std::clamp(ratio * std::sqrt(std::min(1.0f, std::fabs(0.5f * self->smoothedSunSpeed))) * 1300.0f, 800.0f, 1300.0f);
                LineRenderer_SetWidth(self->streakLine, width, width, nullptr);
            }
        }
        if (craft != nullptr && WidgetKit::Alive(craft->soundPlayer))
            SoundPlayer_CheckSpecialTrack(craft->soundPlayer, self->sunAngle, nullptr);
    }
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
    {
        const bool shift = Input_GetKeyInt(nullptr, kLeftShift, nullptr) != 0 || Input_GetKeyInt(nullptr, kRightShift, nullptr) != 0;
        if (Input_GetKeyDownInt(nullptr, kKeypadPlus, nullptr) != 0 || Input_GetKeyDownInt(nullptr, kEquals, nullptr) != 0)
        {
            if (shift && craft != nullptr)
                PlayerCraft_ScaleTimeScale(craft, 2.0f, nullptr);
            else if (!shift)
                SkyController_RotateSun(self, 2.0f, 5.0f, nullptr);
        }
        if (Input_GetKeyDownInt(nullptr, kKeypadMinus, nullptr) != 0 || Input_GetKeyDownInt(nullptr, kMinus, nullptr) != 0)
        {
            if (shift && craft != nullptr)
                PlayerCraft_ScaleTimeScale(craft, 0.5f, nullptr);
            else if (!shift)
                SkyController_RotateSun(self, -2.0f, 5.0f, nullptr);
        }
    }
}

namespace
{
    MethodRecord s_Cctor = MakeMethod<&SkyController_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Ctor = MakeMethod<&SkyController_ctor>(".ctor");
    MethodRecord s_Update = MakeMethod<&SkyController_Update>("Update");
    MethodRecord s_Methods[] = {
        MakeMethod<&SkyController_Init>("Init"),
        MakeMethod<&SkyController_SetCraft>("SetCraft"),
        MakeMethod<&SkyController_SetupFromWorld>("SetupFromWorld"),
        MakeMethod<&SkyController_Blend>("Blend"),
        MakeMethod<&SkyController_PushOverride>("PushOverride"),
        MakeMethod<&SkyController_RemoveOverride>("RemoveOverride"),
        MakeMethod<&SkyController_RotateSun>("RotateSun"),
        MakeMethod<&SkyController_SunriseTurn>("SunriseTurn"),
        MakeMethod<&SkyController_AdvanceSun>("AdvanceSun"),
        MakeMethod<&SkyController_RewindSun>("RewindSun"),
        MakeMethod<&SkyController_AdvanceSunSlightly>("AdvanceSunSlightly"),
        MakeMethod<&SkyController_BoostSunSpeed>("BoostSunSpeed", 0, &IEnumerator_Class),
        MakeMethod<&SkyController_ResetSunRotation>("ResetSunRotation"),
        MakeMethod<&SkyController_UpdateSkyColours>("UpdateSkyColours"),
        MakeMethod<&SkyController_ApplyAmbientOverrides>("ApplyAmbientOverrides", 0, &Color_Class),
        MakeMethod<&SkyController_ApplySkyOverrides>("ApplySkyOverrides", 0, &Color_Class),
        MakeMethod<&SkyController_ApplySunOverrides>("ApplySunOverrides", 0, &Color_Class),
        MakeMethod<&SkyController_ApplyScreenOverrides>("ApplyScreenOverrides", 0, &Color_Class),
        MakeMethod<&SkyController_ComputeIntensity>("ComputeIntensity", 0, &::Single_Class),
        MakeMethod<&SkyController_IsSunDown>("IsSunDown", 0, &::Boolean_Class),
        MakeMethod<&SkyController_IsRunActive>("IsRunActive", kMethodStatic, &::Boolean_Class),
        MakeMethod<&SkyController_IsInShadow>("IsInShadow", 0, &::Boolean_Class),
        MakeMethod<&SkyController_OnRunEnded>("OnRunEnded"),
        MakeMethod<&SkyController_GetSunAngle>("GetSunAngle", 0, &::Single_Class),
        MakeMethod<&SkyController_SetSunAngle>("SetSunAngle"),
    };
    MethodRecord s_BoostMoveNext = MakeMethod<&Boost_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_BoostCurrent = MakeMethod<&Boost_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_BoostReset = MakeMethod<&Boost_Reset>("Reset", kMethodVirtual);
}

void DefineSkyControllerClasses(ManagedImage* image)
{
    {
        using A = ActiveOverride_Instance;
        ManagedClassBuilder(image, ActiveOverride_Class, "", "ActiveOverride", &::Object_Class, sizeof(A))
            .Field("request", offsetof(A, request), kTypeClass, &ColorOverride_Class)
            .Field("remaining", offsetof(A, remaining), kTypeR4, &::Single_Class)
            .Field("weight", offsetof(A, weight), kTypeR4, &::Single_Class);
    }
    using B = BoostRoutine;
    ManagedClassBuilder(image, s_Boost_Class, "", "SkyController/<BoostSunSpeed>", &::Object_Class, sizeof(B))
        .Sealed()
        .Field("sky", offsetof(B, sky), kTypeClass, &SkyController_Class, kFieldAttrPrivate)
        .Field("amount", offsetof(B, amount), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("wait", offsetof(B, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate)
        .Field("state", offsetof(B, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_BoostMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_BoostCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_BoostReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = SkyController_Instance;
    using S = SkyController_Statics;
    ManagedClassBuilder builder(image, SkyController_Class, "", "SkyController", &MonoBehaviour_Class, sizeof(T));
    builder.Field("startAngle", offsetof(T, startAngle), kTypeR4, &::Single_Class)
        .Field("sunObject", offsetof(T, sunObject), kTypeClass, &GameObject_Class)
        .Field("sunLight", offsetof(T, sunLight), kTypeClass, &Light_Class)
        .Field("skyRenderer", offsetof(T, skyRenderer), kTypeClass, &Renderer_Class, kFieldAttrPrivate)
        .Field("pivotOffset", offsetof(T, pivotOffset), kTypeValueType, &Vector3_Class)
        .Field("skyBandRenderer", offsetof(T, skyBandRenderer), kTypeClass, &Renderer_Class, kFieldAttrPrivate)
        .Field("streakLengthFactor", offsetof(T, streakLengthFactor), kTypeR4, &::Single_Class)
        .Field("craft", offsetof(T, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("extraSunSpeed", offsetof(T, extraSunSpeed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("inShadow", offsetof(T, inShadow), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("sunExposure", offsetof(T, sunExposure), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("turnRemaining", offsetof(T, turnRemaining), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("turnDuration", offsetof(T, turnDuration), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("turnFrom", offsetof(T, turnFrom), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("turnTo", offsetof(T, turnTo), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("baseSunScale", offsetof(T, baseSunScale), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("maxSunScaleFactor", offsetof(T, maxSunScaleFactor), kTypeR4, &::Single_Class)
        .Field("forwardClip", offsetof(T, forwardClip), kTypeClass, &AudioClip_Class)
        .Field("backwardClip", offsetof(T, backwardClip), kTypeClass, &AudioClip_Class)
        .Field("lastUpdateTime", offsetof(T, lastUpdateTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("streakLine", offsetof(T, streakLine), kTypeClass, &LineRenderer_Class, kFieldAttrPrivate)
        .Field("overrides", offsetof(T, overrides), kTypeClass, WidgetKit::ListClassOf(&ActiveOverride_Class), kFieldAttrPrivate)
        .Field("initialLightColor", offsetof(T, initialLightColor), kTypeValueType, &Color_Class, kFieldAttrPrivate)
        .Field("baseScreenColor", offsetof(T, baseScreenColor), kTypeValueType, &Color_Class, kFieldAttrPrivate)
        .Field("smoothedSunSpeed", offsetof(T, smoothedSunSpeed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("world", offsetof(T, world), kTypeClass, &WorldData_Class, kFieldAttrPrivate)
        .Field("defaultSkybox", offsetof(T, defaultSkybox), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("pivotObject", offsetof(T, pivotObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("sunAngle", offsetof(T, sunAngle), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("minFogDensity", offsetof(S, minFogDensity), kTypeR4, &::Single_Class)
        .StaticField("maxFogDensity", offsetof(S, maxFogDensity), kTypeR4, &::Single_Class)
        .StaticField("tintProperty", offsetof(S, tintProperty), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("domeProperty", offsetof(S, domeProperty), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("bandProperty", offsetof(S, bandProperty), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("propertiesKnown", offsetof(S, propertiesKnown), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor)
        .Method(s_Update);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
