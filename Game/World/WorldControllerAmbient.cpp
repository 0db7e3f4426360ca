// Ambient objects, pooled sounds, popups, distance markers and unloading of the world controller.
#include <algorithm>
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SkyController.h"
#include "Game/World/AmbientBehaviour.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/WorldController.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    using Controller = WorldController_Instance;

    ManagedClassRecord s_Routine_Class;
    const WorldPopupSource* s_PopupSource = nullptr;

    enum RoutineKind : int32_t
    {
        kRoutineFade = 0,
        kRoutineSound = 1,
        kRoutineHidePopup = 2,
        kRoutineScheduledBlock = 3,
        kRoutineDestroyWhenPassed = 4,
    };

    // The controller's coroutines here: an ambient object's fade-in, a pooled sound's play, a
    // popup's delayed hide, a scheduled block activation and a destruction once passed.
    struct AmbientRoutine : ManagedObjectHeader
    {
        Controller* controller;
        int32_t kind;
        int32_t state;
        ManagedObjectHeader* current;
        ManagedObjectHeader* subject;  // the piece, sound object, popup or object the routine works on
        ManagedObjectHeader* material;  // the fade's own material
        Color start;
        float duration;
        float remaining;
        float delay;     // a sound's delay; a destruction's distance
        int32_t value;   // a popup's value; a scheduled block's frames
        int32_t blockX;
        int32_t blockZ;
        int32_t region;
        ManagedBool clearBusy;
    };

    AmbientRoutine* NewRoutine(Controller* self, int32_t kind, ManagedObjectHeader* subject)
    {
        auto* routine = static_cast<AmbientRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->controller = self;
        routine->kind = kind;
        routine->subject = subject;
        return routine;
    }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    ManagedClassRecord* const s_MarkerEntries[] = {&::Object_Class};
    MethodRecord s_ShowDistanceMarkersRecord =
        WithParameterClasses(MakeMethod<&WorldController_ShowDistanceMarkers>("ShowDistanceMarkers"), s_MarkerEntries);

    Vector3 CraftPosition(Controller* self)
    {
        return WidgetKit::Alive(self->craft) ? Transform_get_position(WidgetKit::TransformOf(self->craft), nullptr) : Vector3{};
    }

    GameObject_Instance* ObjectOf(Component_Instance* component) { return Component_get_gameObject(component, nullptr); }

    void DestroyObject(GameObject_Instance* object)
    {
        if (WidgetKit::Alive(object))
            Object_Destroy(nullptr, object, nullptr);
    }

    Renderer_Instance* RendererOf(SpawnedObject_Instance* piece)
    {
        if (!WidgetKit::Alive(piece))
            return nullptr;
        auto* renderer = static_cast<Renderer_Instance*>(Component_GetComponentInChildren(piece, TypeFromHandle(&Renderer_Class), nullptr));
        return WidgetKit::Alive(renderer) ? renderer : nullptr;
    }

    bool WithinReach(Controller* self, int32_t blockX, int32_t blockZ)
    {
        const uint32_t ahead = uint32_t(blockX - self->craftBlockX);
        return ahead <= 2u && std::abs(self->craftBlockZ - blockZ) < 2;
    }

    ManagedBool FadeStep(AmbientRoutine* self)
    {
        Controller* controller = self->controller;
        auto* piece = static_cast<SpawnedObject_Instance*>(self->subject);
        self->current = nullptr;
        if (self->state == 0)
        {
            self->state = 1;
            Renderer_Instance* renderer = RendererOf(piece);
            if (renderer == nullptr)
                return 0;
            Renderer_set_material(renderer, controller->fadeMaterial, nullptr);
            self->material = Renderer_get_material(renderer, nullptr);
            self->duration = kWorldAmbientFadeSeconds;
            self->remaining = kWorldAmbientFadeSeconds;
            const Color fog = RenderSettings_get_fogColor(nullptr, nullptr);
            self->start = Color{fog.r * kWorldAmbientFogShare, fog.g * kWorldAmbientFogShare, fog.b * kWorldAmbientFogShare, fog.a * kWorldAmbientFogShare};
        }
        if (self->remaining > 0.0f)
        {
            self->remaining = std::max(0.0f, self->remaining - VEXEL_ICALL(Time_get_deltaTime)());
            auto* material = static_cast<Object_Instance*>(self->material);
            if (WidgetKit::Alive(material))
                Material_set_color(material, Color_Lerp(nullptr, self->start, controller->fadeTargetColor, (self->duration - self->remaining) / self->duration, nullptr),
                                   nullptr);
            return 1;
        }
        if (Renderer_Instance* renderer = RendererOf(piece))
            Renderer_set_material(renderer, controller->normalMaterial, nullptr);
        return 0;
    }

    ManagedBool SoundStep(AmbientRoutine* self)
    {
        auto* object = static_cast<GameObject_Instance*>(self->subject);
        auto* source = WidgetKit::Alive(object) ? static_cast<AudioSource_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&AudioSource_Class), nullptr)) : nullptr;
        switch (self->state)
        {
            case 0:
                self->state = 1;
                self->current = Seconds(std::max(0.0f, self->delay - kWorldSoundLead));
                return 1;
            case 1:
                self->state = 2;
                if (WidgetKit::Alive(source))
                    AudioSource_Play(source, nullptr);
                self->current = self->controller->waitThreeQuarters;
                return 1;
            default:
                self->current = nullptr;
                if (WidgetKit::Alive(source))
                    AudioSource_Stop(source, nullptr);
                if (WidgetKit::Alive(object))
                    Stack_Push(self->controller->soundPool, object, nullptr);
                return 0;
        }
    }

    ManagedBool HidePopupStep(AmbientRoutine* self)
    {
        if (self->state == 0)
        {
            self->state = 1;
            self->current = self->controller->waitThreeQuarters;
            return 1;
        }
        self->current = nullptr;
        auto* popup = static_cast<MonoBehaviour_Instance*>(self->subject);
        if (!WidgetKit::Alive(popup))
            return 0;
        // A popup shown again meanwhile carries another value's name and keeps showing.
        GameObject_Instance* object = ObjectOf(popup);
        if (Game::Utf8(Object_get_name(object, nullptr)) == std::to_string(self->value))
        {
            Object_set_name(object, Game::Text(kWorldPopupRestName), nullptr);
            GameObject_SetActive(object, 0, nullptr);
        }
        return 0;
    }

    ManagedBool ScheduledBlockStep(AmbientRoutine* self)
    {
        self->current = nullptr;
        if (self->state < self->value)
        {
            ++self->state;
            return 1;
        }
        Controller* controller = self->controller;
        if (WithinReach(controller, self->blockX, self->blockZ))
            WorldController_ActivateBlock(controller, self->blockX, self->blockZ, self->region, nullptr);
        if (self->clearBusy != 0)
            controller->activatingBlocks = 0;
        return 0;
    }

    ManagedBool DestroyWhenPassedStep(AmbientRoutine* self)
    {
        auto* object = static_cast<GameObject_Instance*>(self->subject);
        if (!WidgetKit::Alive(object))
            return 0;
        if (self->state != 0 && CraftPosition(self->controller).x - Transform_get_position(WidgetKit::TransformOf(object), nullptr).x >= self->delay)
        {
            Object_Destroy(nullptr, object, nullptr);
            return 0;
        }
        self->state = 1;
        self->current = Seconds(kWorldPassedCheckSeconds);
        return 1;
    }

    ManagedBool Routine_MoveNext(AmbientRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->kind)
        {
            case kRoutineFade: return FadeStep(self);
            case kRoutineSound: return SoundStep(self);
            case kRoutineHidePopup: return HidePopupStep(self);
            case kRoutineScheduledBlock: return ScheduledBlockStep(self);
            default: return DestroyWhenPassedStep(self);
        }
    }
    ManagedObjectHeader* Routine_get_Current(AmbientRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(AmbientRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedQueue* PopupQueue(int32_t kind)
    {
        ManagedArray* pools = WorldControllerStatics()->popupPools;
        if (pools == nullptr || kind < 0 || kind >= pools->GetLength())
            return nullptr;
        return pools->At<ManagedQueue*>(uint32_t(kind));
    }

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

void SetWorldPopupSource(const WorldPopupSource* source) { s_PopupSource = source; }

void WorldController_UpdateAmbient(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (!(self->distanceSinceAmbient > kWorldAmbientSpacing) || self->ambientEnabled == 0)
        return;
    GameSession_Instance* session = Session();
    const bool always = self->world != nullptr && self->world->ambientSpawnsAlways != 0;
    if (session != nullptr && GameSession_GetSunProgress(session, nullptr) >= kWorldAmbientSunLimit && !always)
        return;
    self->distanceSinceAmbient = 0.0f;
    if (GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr) >= self->ambientChance)
        return;
    const int32_t height = GameRandom_RangeInt(nullptr, kWorldAmbientMinHeight, kWorldAmbientMaxHeight, nullptr);
    const int32_t side = GameRandom_RangeInt(nullptr, -kWorldAmbientSideRange, kWorldAmbientSideRange, nullptr);
    SpawnedObject_Instance* piece = WorldController_TakeAmbientObject(self, nullptr);
    if (piece == nullptr)
        return;
    const Vector3 craft = CraftPosition(self);
    Transform_set_position(WidgetKit::TransformOf(piece), Vector3{craft.x + kWorldAmbientAhead, float(height), craft.z + float(side)}, nullptr);
    Queue_Enqueue(self->activeAmbient, piece, nullptr);
    auto* behaviour = WidgetKit::FindComponent<AmbientBehaviour_Instance>(WidgetKit::GameObjectOf(piece), &AmbientBehaviour_Class);
    if (behaviour != nullptr && Behaviour_get_enabled(behaviour, nullptr) != 0)
        WorldController_ConfigureAmbient(self, behaviour, nullptr, nullptr);
    MonoBehaviour_StartCoroutine(self, WorldController_FadeInAmbient(self, piece, nullptr), nullptr);
    auto* oldest = static_cast<SpawnedObject_Instance*>(Queue_Peek(self->activeAmbient, nullptr));
    if (WidgetKit::Alive(oldest) && Transform_get_position(WidgetKit::TransformOf(oldest), nullptr).x < craft.x)
        WorldController_ReturnAmbientObject(self, static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->activeAmbient, nullptr)), nullptr);
}

void WorldController_PrecreateAmbient(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->world == nullptr || (self->world->ambientSpawns == 0 && self->world->ambientSpawnsAlways == 0))
        return;
    for (int32_t i = 0; i < kWorldAmbientPrecreated; ++i)
    {
        SpawnedObject_Instance* piece = WorldController_CreateAmbientObject(self, nullptr);
        if (piece == nullptr)
            return;
        WorldController_ReturnAmbientObject(self, piece, nullptr);
    }
}

SpawnedObject_Instance* WorldController_CreateAmbientObject(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t prefabs = self->ambientPrefabs != nullptr ? List_get_Count(self->ambientPrefabs) : 0;
    // A controller given no ambient prefabs shows no ambient objects.
    if (prefabs == 0)
        return nullptr;
    const float scale = Random_Range(nullptr, kWorldAmbientMinScale, kWorldAmbientMaxScale, nullptr);
    auto* prefab = static_cast<GameObject_Instance*>(List_get_Item<ManagedObjectHeader*>(self->ambientPrefabs, Random_Range_Int(nullptr, 0, prefabs, nullptr)));
    if (!WidgetKit::Alive(prefab))
    {
        Game::LogError(kWorldNoAmbientPrefabMessage);
        return nullptr;
    }
    auto* object = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, prefab, WorldControllerStatics()->ParkingPosition, Transform_get_rotation(WidgetKit::TransformOf(prefab), nullptr),
                                            nullptr),
        &GameObject_Class);
    if (object == nullptr)
    {
        Game::LogError(kWorldNoAmbientPrefabMessage);
        return nullptr;
    }
    Transform_set_localScale(WidgetKit::TransformOf(object), Vector3{scale, scale, scale}, nullptr);
    WorldData_BakeScale(nullptr, object, nullptr);
    auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(object, &SpawnedObject_Class);
    if (piece == nullptr)
    {
        Game::LogError(kWorldCopyWithoutPieceMessage + Game::Utf8(Object_get_name(object, nullptr)));
        Object_Destroy(nullptr, object, nullptr);
        return nullptr;
    }
    SpawnedObject_CacheComponents(piece);
    return piece;
}

SpawnedObject_Instance* WorldController_TakeAmbientObject(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    while (Queue_get_Count(self->ambientPool, nullptr) > 0)
    {
        auto* piece = static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->ambientPool, nullptr));
        if (WidgetKit::Alive(piece))
        {
            SpawnedObject_SetActive(piece, 1);
            return piece;
        }
    }
    if (self->ambientPrefabs == nullptr || List_get_Count(self->ambientPrefabs) == 0)
        return nullptr;
    Game::Log(kWorldAmbientMadeMessage);
    return WorldController_CreateAmbientObject(self, nullptr);
}

void WorldController_ReturnAmbientObject(Controller* self, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(piece))
        return;
    SpawnedObject_SetActive(piece, 0);
    Queue_Enqueue(self->ambientPool, piece, nullptr);
}

void WorldController_ReturnAllAmbient(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->activeAmbient == nullptr)
        return;
    while (Queue_get_Count(self->activeAmbient, nullptr) > 0)
        WorldController_ReturnAmbientObject(self, static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->activeAmbient, nullptr)), nullptr);
}

void WorldController_ConfigureAmbient(Controller* self, MonoBehaviour_Instance* behaviour, GameObject_Instance* target, const MethodRecord*)
{
    NullCheck(self);
    auto* ambient = IsInst<AmbientBehaviour_Instance>(WidgetKit::Alive(behaviour) ? behaviour : nullptr, &AmbientBehaviour_Class);
    if (ambient == nullptr)
        return;
    // Below the full shader level the behaviour is switched off.
    if (self->shaderLevel < kWorldFullShaderLevel)
    {
        Behaviour_set_enabled(ambient, 0, nullptr);
        return;
    }
    // The session's camera object when it holds one, else the main camera.
    GameSession_Instance* session = Session();
    Component_Instance* camera = session != nullptr ? WidgetKit::FindComponent<Component_Instance>(session->cameraRoot, &Camera_Class) : nullptr;
    if (camera == nullptr)
        camera = Camera_get_main(nullptr, nullptr);
    ambient->camera = WidgetKit::Alive(camera) ? camera : nullptr;
    auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
    ambient->light = WidgetKit::Alive(sky) && WidgetKit::Alive(sky->sunLight) ? sky->sunLight : nullptr;
    ambient->follow = WidgetKit::Alive(self->follower) ? WidgetKit::TransformOf(self->follower) : nullptr;
    if (target != nullptr)
        ambient->target = target;
}

ManagedObjectHeader* WorldController_FadeInAmbient(Controller* self, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kRoutineFade, piece);
}

void WorldController_ResetSoundPool(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    while (Stack_get_Count(self->soundPool, nullptr) > 0)
        DestroyObject(static_cast<GameObject_Instance*>(Stack_Pop(self->soundPool, nullptr)));
    if (!WidgetKit::Alive(self->soundPrefab))
        return;
    for (int32_t i = 0; i < kWorldSoundPoolSize; ++i)
    {
        auto* object = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, self->soundPrefab, nullptr), &GameObject_Class);
        if (object != nullptr)
            Stack_Push(self->soundPool, object, nullptr);
    }
}

void WorldController_PlaySoundAt(Controller* self, Vector3 position, float delay, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* object = nullptr;
    while (object == nullptr && Stack_get_Count(self->soundPool, nullptr) > 0)
    {
        auto* pooled = static_cast<GameObject_Instance*>(Stack_Pop(self->soundPool, nullptr));
        object = WidgetKit::Alive(pooled) ? pooled : nullptr;
    }
    if (object == nullptr && WidgetKit::Alive(self->soundPrefab))
        object = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, self->soundPrefab, nullptr), &GameObject_Class);
    if (object == nullptr)
        return;
    Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
    AmbientRoutine* routine = NewRoutine(self, kRoutineSound, object);
    routine->delay = delay;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void WorldController_PreparePopupPools(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (s_PopupSource == nullptr || s_PopupSource->read == nullptr || s_PopupSource->popupOf == nullptr)
        return;
    WorldController_Statics* statics = WorldControllerStatics();
    if (statics->popupPools == nullptr || statics->popupPools->GetLength() != s_PopupSource->kindCount)
        statics->popupPools = NewManagedArray(ArrayClassOf(&Queue_Class), std::max(0, s_PopupSource->kindCount));
    const int32_t entries = self->popupPrefabs != nullptr ? self->popupPrefabs->GetLength() : 0;
    for (int32_t e = 0; e < entries; ++e)
    {
        auto* prefab = self->popupPrefabs->At<GameObject_Instance*>(uint32_t(e));
        int32_t kind = -1;
        GameObject_Instance* popupPrefab = nullptr;
        if (!WidgetKit::Alive(prefab) || !s_PopupSource->read(prefab, &kind, &popupPrefab) || !WidgetKit::Alive(popupPrefab) || kind < 0 ||
            kind >= statics->popupPools->GetLength())
            continue;
        ManagedQueue*& queue = statics->popupPools->At<ManagedQueue*>(uint32_t(kind));
        if (queue == nullptr)
            queue = static_cast<ManagedQueue*>(NewManagedObject(&Queue_Class));
        if (Queue_get_Count(queue, nullptr) > 0)
            continue;
        const Quaternion rotation = Transform_get_rotation(WidgetKit::TransformOf(popupPrefab), nullptr);
        for (int32_t c = 0; c < kWorldPopupCopies; ++c)
        {
            auto* copy = IsInst<GameObject_Instance>(Object_Instantiate_PositionRotation(nullptr, popupPrefab, statics->ParkingPosition, rotation, nullptr),
                                                     &GameObject_Class);
            if (copy == nullptr)
                continue;
            GameObject_SetActive(copy, 0, nullptr);
            MonoBehaviour_Instance* popup = s_PopupSource->popupOf(copy);
            if (!WidgetKit::Alive(popup))
            {
                Game::LogError(kWorldPopupWithoutComponentMessage + Game::Utf8(Object_get_name(prefab, nullptr)));
                continue;
            }
            Queue_Enqueue(queue, popup, nullptr);
        }
    }
}

MonoBehaviour_Instance* WorldController_ShowPopup(Controller* self, int32_t kind, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    ManagedQueue* queue = PopupQueue(kind);
    if (queue == nullptr || Queue_get_Count(queue, nullptr) == 0)
    {
        Game::LogError(kWorldNoPopupMessage + std::to_string(kind));
        return nullptr;
    }
    auto* popup = static_cast<MonoBehaviour_Instance*>(Queue_Dequeue(queue, nullptr));
    Queue_Enqueue(queue, popup, nullptr);
    if (!WidgetKit::Alive(popup))
    {
        Game::LogError(kWorldNoPopupMessage + std::to_string(kind));
        return nullptr;
    }
    GameObject_Instance* object = ObjectOf(popup);
    Object_set_name(object, Game::Text(std::to_string(value)), nullptr);
    GameObject_SetActive(object, 1, nullptr);
    return popup;
}

ManagedObjectHeader* WorldController_HidePopupLater(Controller* self, MonoBehaviour_Instance* popup, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    AmbientRoutine* routine = NewRoutine(self, kRoutineHidePopup, popup);
    routine->value = value;
    return routine;
}

void WorldController_DestroyPopupPools(void*, const MethodRecord*)
{
    ManagedArray* pools = WorldControllerStatics()->popupPools;
    if (pools == nullptr)
        return;
    for (int32_t kind = 0; kind < pools->GetLength(); ++kind)
    {
        ManagedQueue* queue = pools->At<ManagedQueue*>(uint32_t(kind));
        if (queue == nullptr)
            continue;
        while (Queue_get_Count(queue, nullptr) > 0)
        {
            auto* popup = static_cast<MonoBehaviour_Instance*>(Queue_Dequeue(queue, nullptr));
            if (WidgetKit::Alive(popup))
                DestroyObject(ObjectOf(popup));
        }
        Queue_Clear(queue, nullptr);
    }
}

// A world whose entry has a leaderboard shows its scores as markers: the session's score list,
// built as a coroutine on the session, comes back to ShowDistanceMarkers.
void WorldController_RequestMarkers(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr || GameSession_IsLeaderboardWorldCurrent(session, nullptr) == 0)
        return;
    WorldController_DestroyMarkers(self, nullptr);
    ManagedDelegate* show = NewDelegate(&Action1_Class, self, &s_ShowDistanceMarkersRecord);
    MonoBehaviour_StartCoroutine(session, GameSession_LoadScoreList(session, show, nullptr), nullptr);
}

// Each entry above kMarkerMinimumScore becomes a score popup (FloatingScorePopup) on a copy of the
// session's marker prefab, at the origin: the popup places itself by its value.
void WorldController_ShowDistanceMarkers(Controller* self, ManagedList* entries, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (entries == nullptr || session == nullptr || !WidgetKit::Alive(session->markerPrefab))
        return;
    WorldController_MakeContainers(self, nullptr);
    const int32_t count = List_get_Count(entries);
    for (int32_t i = 0; i < count; ++i)
    {
        const FloatingScoreData entry = List_get_Item<FloatingScoreData>(entries, i);
        if (entry.value <= kMarkerMinimumScore)
            continue;
        auto* marker = static_cast<GameObject_Instance*>(Object_Instantiate_PositionRotation(
            nullptr, session->markerPrefab, Vector3_get_zero(nullptr, nullptr), Quaternion_get_identity(nullptr, nullptr), nullptr));
        auto* popup = static_cast<FloatingScorePopup_Instance*>(GameObject_AddComponent(marker, TypeFromHandle(&FloatingScorePopup_Class), nullptr));
        List_Add<ManagedObjectHeader*>(self->markers, popup);
        FloatingScorePopup_Setup(popup, entry, nullptr);
    }
}

void WorldController_DestroyMarkers(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->markers == nullptr)
        return;
    const int32_t count = List_get_Count(self->markers);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* marker = static_cast<MonoBehaviour_Instance*>(List_get_Item<ManagedObjectHeader*>(self->markers, i));
        if (WidgetKit::Alive(marker))
            DestroyObject(ObjectOf(marker));
    }
    List_Clear<ManagedObjectHeader*>(self->markers);
}

void WorldController_UnloadUnused(Controller* self, ManagedBool full, const MethodRecord*)
{
    NullCheck(self);
    WorldController_MakeContainers(self, nullptr);
    if (WidgetKit::Alive(self->craft))
        PlayerCraft_ResetCamera(self->craft, nullptr);
    if (WidgetKit::Alive(self->craft) && full != 0)
    {
        Object_DestroyImmediate(nullptr, ObjectOf(self->craft), nullptr);
        self->craft = nullptr;
    }
    WorldController_ReleaseSlots(self, full, nullptr);
    WorldController_ReturnAllAmbient(self, nullptr);
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    if (full == 0)
    {
        WorldController_RequestMarkers(self, nullptr);
        WorldController_ProcessReleaseQueue(self, Queue_get_Count(self->releaseQueue, nullptr), nullptr);
    }
    else
    {
        while (Queue_get_Count(self->ambientPool, nullptr) > 0)
        {
            auto* piece = static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->ambientPool, nullptr));
            if (WidgetKit::Alive(piece))
                DestroyObject(ObjectOf(piece));
        }
        Queue_Clear(self->releaseQueue, nullptr);
        self->releaseRemaining = 0;
        Pickup_ClearRegistry(nullptr, nullptr);
        WorldController_DestroyMarkers(self, nullptr);
    }
    const int32_t loose = List_get_Count(self->looseObjects);
    for (int32_t i = 0; i < loose; ++i)
    {
        auto* object = static_cast<GameObject_Instance*>(List_get_Item<ManagedObjectHeader*>(self->looseObjects, i));
        if (!WidgetKit::Alive(object))
            continue;
        auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(object, &SpawnedObject_Class);
        if (piece != nullptr && piece->poolIndex >= 0 && WorldController_IsPooled(self, piece, nullptr) == 0)
            WorldController_Recycle(self, piece, piece->poolIndex, 1, 0, nullptr);
        if (full != 0 || piece == nullptr)
            DestroyObject(object);
    }
    List_Clear<ManagedObjectHeader*>(self->looseObjects);
    if (full == 0)
        return;
    PickupSpawner_ClearPools(nullptr, nullptr);
    WorldController_DestroyPopupPools(nullptr, nullptr);
    Resources_UnloadUnusedAssets(nullptr, nullptr);
    GC_Collect(nullptr, nullptr);
    DestroyObject(self->alternateBase);
    self->alternateBase = nullptr;
    while (Stack_get_Count(self->soundPool, nullptr) > 0)
        DestroyObject(static_cast<GameObject_Instance*>(Stack_Pop(self->soundPool, nullptr)));
}

float WorldController_SetSpawnDensity(void*, const MethodRecord*)
{
    GameSession_Instance* session = Session();
    ProgressionCatalog_Instance* catalog = session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
    float factor = 1.0f;
    if (catalog != nullptr && session->progress != nullptr)
    {
        if (ProgressionCatalog_IsItemEquipped(catalog, session->progress, kWorldDoubleDensityItem, nullptr) != 0)
            factor = 2.0f;
        else if (ProgressionCatalog_IsItemEquipped(catalog, session->progress, kWorldQuadDensityItem, nullptr) != 0)
            factor = 4.0f;
    }
    WorldControllerStatics()->SpawnDensity = factor;
    return factor;
}

void WorldController_OnProgressChanged(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    self->resetupPending = 1;
    const float previous = WorldControllerStatics()->SpawnDensity;
    // A changed factor is logged with the number of registered pickups, which re-size to it.
    if (WorldController_SetSpawnDensity(nullptr, nullptr) != previous)
    {
        ManagedList* registry = PickupStatics()->registry;
        Game::Log(kWorldDensityChangedMessage + std::to_string(registry != nullptr ? List_get_Count(registry) : 0));
        Pickup_ApplyRadiusToRegistered(nullptr, nullptr);
    }
}

void WorldController_SkipToStageEnd(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->craft))
        return;
    Transform_Instance* transform = WidgetKit::TransformOf(self->craft);
    const Vector3 position = Transform_get_position(transform, nullptr);
    const float forward = kWorldBlockSize - position.x / kWorldBlockSize + float(self->blocksLeft) * kWorldBlockSize;
    Transform_set_position(transform, Vector3{position.x + forward, position.y, position.z}, nullptr);
    self->blocksLeft = 1;
    WorldController_Tick(self, nullptr);
}

ManagedObjectHeader* WorldController_ScheduleBlockActivation(Controller* self, int32_t frames, int32_t blockX, int32_t blockZ, int32_t region,
                                                             ManagedBool clearBusy, const MethodRecord*)
{
    NullCheck(self);
    AmbientRoutine* routine = NewRoutine(self, kRoutineScheduledBlock, nullptr);
    routine->value = frames;
    routine->blockX = blockX;
    routine->blockZ = blockZ;
    routine->region = region;
    routine->clearBusy = clearBusy;
    return routine;
}

ManagedObjectHeader* WorldController_DestroyWhenPassed(Controller* self, GameObject_Instance* object, float distance, const MethodRecord*)
{
    NullCheck(self);
    AmbientRoutine* routine = NewRoutine(self, kRoutineDestroyWhenPassed, object);
    routine->delay = distance;
    return routine;
}

// A spawn entry is a PickupDefinition; its prefab's Pickup gives the kind.
ManagedBool WorldController_MaySpawnEntry(Controller* self, ManagedObjectHeader* entry, int32_t region, const MethodRecord*)
{
    NullCheck(self);
    auto* definition = static_cast<PickupDefinition_Instance*>(IsInst(entry, &PickupDefinition_Class));
    if (definition == nullptr || !WidgetKit::Alive(definition->prefab))
    {
        Game::LogError(kPickupNoPrefabMessage);
        return 0;
    }
    float last = 0.0f;
    if (self->lastSpawnDistance != nullptr &&
        Dictionary_TryGetValue<ManagedObjectHeader*, float>(self->lastSpawnDistance, definition->prefab, &last) != 0)
    {
        const float since = self->distanceRun - last;
        if (since > 0.0f && since < definition->spacing)
            return 0;
    }
    auto* pickup = WidgetKit::FindComponent<Pickup_Instance>(definition->prefab, &Pickup_Class);
    GameSession_Instance* session = Session();
    if (pickup != nullptr && pickup->kind == kPickupLateDayKind && (session == nullptr || GameSession_GetSunProgress(session, nullptr) < kPickupEarliestLateDaySun))
        return 0;
    ProgressionCatalog_Instance* catalog = session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
    if (definition->item != 0 &&
        (catalog == nullptr || session->progress == nullptr || ProgressionCatalog_IsUnlocked(catalog, session->progress, definition->item, nullptr) == 0))
        return 0;
    return region >= definition->firstRegion && (definition->lastRegion == -1 || region <= definition->lastRegion) ? 1 : 0;
}

void DefineWorldControllerRoutineClasses(ManagedImage* image)
{
    DefineWorldControllerFillPoolsClass(image);
    using R = AmbientRoutine;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder(image, s_Routine_Class, "", "WorldController/<AmbientRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("controller", offsetof(R, controller), kTypeClass, &WorldController_Class, kPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kPrivate)
        .Field("subject", offsetof(R, subject), kTypeObject, &::Object_Class, kPrivate)
        .Field("material", offsetof(R, material), kTypeObject, &::Object_Class, kPrivate)
        .Field("start", offsetof(R, start), kTypeValueType, &Color_Class, kPrivate)
        .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kPrivate)
        .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kPrivate)
        .Field("delay", offsetof(R, delay), kTypeR4, &::Single_Class, kPrivate)
        .Field("value", offsetof(R, value), kTypeI4, &::Int32_Class, kPrivate)
        .Field("blockX", offsetof(R, blockX), kTypeI4, &::Int32_Class, kPrivate)
        .Field("blockZ", offsetof(R, blockZ), kTypeI4, &::Int32_Class, kPrivate)
        .Field("region", offsetof(R, region), kTypeI4, &::Int32_Class, kPrivate)
        .Field("clearBusy", offsetof(R, clearBusy), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
