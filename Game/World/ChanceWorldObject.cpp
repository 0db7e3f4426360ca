#include "Game/World/ChanceWorldObject.h"
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/GameRandom.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"

using namespace VexelEngine;

ManagedClassRecord ChanceWorldObject_Class;

namespace
{
    ChanceRunStateSource s_StateSource = nullptr;

    ChanceRunState RunState()
    {
        ChanceRunState state;
        if (s_StateSource != nullptr)
            s_StateSource(&state);
        return state;
    }

    void SetObjectActive(GameObject_Instance* object, bool on)
    {
        if (WidgetKit::Alive(object))
            GameObject_SetActive(object, on ? 1 : 0, nullptr);
    }

    ManagedClassRecord* const s_Session[] = {&MonoBehaviour_Class};
    ManagedClassRecord* const s_Collider[] = {&Collider_Class};
    MethodRecord s_Ctor = MakeMethod<&ChanceWorldObject_ctor>(".ctor");
    MethodRecord s_ResetDistance = MakeMethod<&ChanceWorldObject_ResetDistance>("ResetDistance", kMethodStatic);
    MethodRecord s_ShouldAppear = WithParameterClasses(MakeMethod<&ChanceWorldObject_ShouldAppear>("ShouldAppear", 0, &::Boolean_Class), s_Session);
    MethodRecord s_OnSpawned = MakeMethod<&ChanceWorldObject_OnSpawned>("OnBuilt", kMethodVirtual);
    MethodRecord s_Release = MakeMethod<&ChanceWorldObject_Release>("ReleaseAttached", kMethodVirtual);
    MethodRecord s_OnTriggerEnter = WithParameterClasses(MakeMethod<&ChanceWorldObject_OnTriggerEnter>("OnTriggerEnter"), s_Collider);
}

void SetChanceRunStateSource(ChanceRunStateSource source) { s_StateSource = source; }

// The runtime runs only a class's own constructor: without this one the pooled object's defaults
// (not pooled, no placement) would never be set.
void ChanceWorldObject_ctor(ChanceWorldObject_Instance* self, const MethodRecord*) { SpawnedObject_ctor(self, nullptr); }

ChanceWorldObject_Statics* ChanceWorldObjectStatics() { return WidgetKit::StaticsOf<ChanceWorldObject_Statics>(ChanceWorldObject_Class); }

void ChanceWorldObject_ResetDistance(void*, const MethodRecord*) { ChanceWorldObjectStatics()->lastShownDistance = 0.0; }

ManagedBool ChanceWorldObject_ShouldAppear(ChanceWorldObject_Instance* self, MonoBehaviour_Instance* session, const MethodRecord*)
{
    NullCheck(self);
    const ChanceRunState state = RunState();
    if (!WidgetKit::Alive(session) || !state.running || state.editorOpen)
    {
        Game::Log(kChanceNoRunMessage);
        return 1;
    }
    if (state.suppressed || state.regionIndex < self->minRegion)
        return 0;
    if (state.runDistance - ChanceWorldObjectStatics()->lastShownDistance < double(self->minDistanceGap))
        return 0;
    return GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr) <= self->chance ? 1 : 0;
}

void ChanceWorldObject_OnSpawned(ChanceWorldObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    const bool appear = ChanceWorldObject_ShouldAppear(self, session, nullptr) != 0;
    const ChanceRunState state = RunState();
    bool extra = true;
    if (session != nullptr && !state.editorOpen)
        extra = state.extraUnlocked;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Debug_Log_Context(nullptr, Game::Text(std::string(kChanceDecisionLabel) + (appear ? "True" : "False")), self, nullptr);
    SetObjectActive(self->visual, appear);
    if (WidgetKit::Alive(self->extraCollider))
        Collider_set_enabled(static_cast<Collider_Instance*>(self->extraCollider), appear && extra ? 1 : 0, nullptr);
    SetObjectActive(self->extraVisual, appear && extra);
    if (appear)
        ChanceWorldObjectStatics()->lastShownDistance = state.runDistance;
    SpawnedObject_OnBuiltBase(self, nullptr);
}

void ChanceWorldObject_Release(ChanceWorldObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    SpawnedObject_ReleaseAttachedBase(self, nullptr);
    SetObjectActive(self->visual, false);
}

void ChanceWorldObject_OnTriggerEnter(ChanceWorldObject_Instance* self, Component_Instance* other, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(other))
        return;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr || !WidgetKit::Alive(session->craft))
        return;
    GameObject_Instance* craft = Component_get_gameObject(session->craft, nullptr);
    Component_Instance* collider = GameObject_GetComponent(craft, TypeFromHandle(&Collider_Class), nullptr);
    if (collider == nullptr || collider != other)
        return;
    if (auto* player = IsInst<PlayerCraft_Instance>(session->craft, &PlayerCraft_Class))
        PlayerCraft_Stop(player, nullptr);
    GameSession_StartDetour(session, nullptr);
}

void DefineChanceWorldObjectClass(ManagedImage* image)
{
    using T = ChanceWorldObject_Instance;
    ManagedClassBuilder(image, ChanceWorldObject_Class, "", "ChanceWorldObject", &SpawnedObject_Class, sizeof(T))
        .Field("visual", offsetof(T, visual), kTypeClass, &GameObject_Class)
        .Field("extraVisual", offsetof(T, extraVisual), kTypeClass, &GameObject_Class)
        .Field("chance", offsetof(T, chance), kTypeR4, &::Single_Class)
        .Field("minDistanceGap", offsetof(T, minDistanceGap), kTypeR4, &::Single_Class)
        .Field("minRegion", offsetof(T, minRegion), kTypeI4, &::Int32_Class)
        .Field("extraCollider", offsetof(T, extraCollider), kTypeClass, &Collider_Class)
        .StaticField("lastShownDistance", offsetof(ChanceWorldObject_Statics, lastShownDistance), kTypeR8, &::Double_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(ChanceWorldObject_Statics))
        .Method(s_Ctor)
        .Method(s_ResetDistance)
        .Method(s_ShouldAppear)
        .Method(s_OnTriggerEnter)
        .Virtual(kSlotSpawnedOnBuilt, s_OnSpawned)
        .Virtual(kSlotSpawnedReleaseAttached, s_Release);
}
