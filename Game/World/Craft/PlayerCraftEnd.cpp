// The end of a craft's run: the crash and its routine, death, power loss and the fall below the
// world, the best scores kept per world and per period, the stat reported to the platform, and
// the screenshot of the run's last moment.
#include <algorithm>
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include <cmath>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/WholeFileWrite.h"
#include "Game/Core/MenuHub.h"
#include "Game/Menus/ResultsScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    // The results screen of the menu root: the session's, else the one found already (a scene
    // without a menu root has none, and looking for one would log its absence).
    ResultsScreen_Instance* ResultsScreenOf(GameSession_Instance* session)
    {
        MenuHub_Instance* hub = session != nullptr && WidgetKit::Alive(session->menuHub) ? session->menuHub : MenuHubStatics()->instance;
        if (!WidgetKit::Alive(hub) || !WidgetKit::Alive(hub->resultsScreen))
            return nullptr;
        return static_cast<ResultsScreen_Instance*>(IsInst(hub->resultsScreen, &ResultsScreen_Class));
    }

    void DestroyIfAlive(Object_Instance* object)
    {
        if (WidgetKit::Alive(object))
            Object_Destroy(nullptr, object, nullptr);
    }

    // An effect prefab at the craft's pose, handed to the world controller's loose objects.
    GameObject_Instance* SpawnLooseEffect(Craft* self, GameObject_Instance* prefab)
    {
        Transform_Instance* own = WidgetKit::TransformOf(self);
        Object_Instance* made = Object_Instantiate_PositionRotation(nullptr, prefab, Transform_get_position(own, nullptr),
                                                                    Transform_get_rotation(own, nullptr), nullptr);
        auto* effect = IsInst<GameObject_Instance>(made, &GameObject_Class);
        if (effect != nullptr)
            CraftAddLooseObject(effect);
        return effect;
    }

    ManagedClassRecord s_CrashRoutine_Class;

    struct CrashRoutine : ManagedObjectHeader
    {
        Craft* craft;
        ManagedString* text;
        int32_t state;
        ManagedObjectHeader* current;
    };

    ManagedBool CrashRoutine_MoveNext(CrashRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Craft* craft = self->craft;
        self->current = nullptr;
        switch (self->state)
        {
            case 0:
                // The craft's remains pass through the world's objects while it goes down.
                Physics_IgnoreLayerCollision(nullptr, kWorldLayer, kCraftOwnLayer, 1, nullptr);
                self->state = 1;
                self->current = NewManagedObject(&WaitForEndOfFrame_Class);
                return 1;
            case 1:
            {
                if (Vector3_get_magnitude(&craft->velocity, nullptr) > 50.0f)
                    craft->velocity = Vector3_op_Multiply(nullptr, Vector3_get_normalized(&craft->velocity, nullptr), 50.0f, nullptr);
                if (craft->stats != nullptr)
                    craft->stats->frameDistance = 0.0;
                PlayerCraft_Die(craft, self->text, nullptr);
                if (WidgetKit::Alive(craft->crashEffectPrefab))
                {
                    craft->crashEffect = SpawnLooseEffect(craft, craft->crashEffectPrefab);
                    if (craft->crashEffect != nullptr)
                        Object_Destroy_Delay(nullptr, craft->crashEffect, 10.0f, nullptr);
                }
                if (WidgetKit::Alive(craft->crashSmokePrefab))
                    SpawnLooseEffect(craft, craft->crashSmokePrefab);
                PlayerCraft_SetModelVisible(craft, 0, nullptr);
                self->state = 2;
                return 1;
            }
            case 2:
            {
                auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
                wait->m_WaitSeconds = 1.5f;
                self->current = wait;
                self->state = 3;
                return 1;
            }
            case 3:
                self->current = NewManagedObject(&WaitForEndOfFrame_Class);
                self->state = 4;
                return 1;
            case 4:
                self->state = 5;
                PlayerCraft_CaptureScreenshot(craft, nullptr);
                return 0;
            default: return 0;
        }
    }
    ManagedObjectHeader* CrashRoutine_get_Current(CrashRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void CrashRoutine_Reset(CrashRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_CrashMoveNext = MakeMethod<&CrashRoutine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_CrashCurrent = MakeMethod<&CrashRoutine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_CrashReset = MakeMethod<&CrashRoutine_Reset>("Reset", kMethodVirtual);
}

ManagedObjectHeader* PlayerCraft_CrashRoutine(Craft* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<CrashRoutine*>(NewManagedObject(&s_CrashRoutine_Class));
    routine->craft = self;
    routine->text = text;
    return routine;
}

void PlayerCraft_Crash(Craft* self, ManagedString* cause, const MethodRecord*)
{
    NullCheck(self);
    if (self->destroyed != 0)
        return;
    ManagedString* text = nullptr;
    if (cause != nullptr && String_get_Length(cause, nullptr) > 0)
    {
        self->deathCause = cause;
        text = String_Concat(nullptr, Game::Text(kCraftCausePrefix), cause, nullptr);
    }
    else
    {
        self->deathCause = Game::Text("");
        text = Game::Text(kCraftDefaultCause);
    }
    self->destroyed = 1;
    MonoBehaviour_StartCoroutine(self, PlayerCraft_CrashRoutine(self, text, nullptr), nullptr);
}

void PlayerCraft_Die(Craft* self, ManagedString* cause, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftPowerWarningRoutine), nullptr);
    self->destroyed = 1;
    if (self->boostTimer > 0.0f)
        PlayerCraft_EndBoost(self, nullptr);
    const int64_t score = self->stats != nullptr ? self->stats->score : 0;
    const ManagedBool newBest = PlayerCraft_RecordScore(nullptr, score, nullptr);
    if (ResultsScreen_Instance* results = ResultsScreenOf(Session()))
        ResultsScreen_Setup(results, cause, newBest, nullptr);
    PlayerCraft_ClearJumps(self, 1, nullptr);
    PlayerCraft_ClearShields(self, 1, nullptr);
    if (GameSession_Instance* session = Session())
        GameSession_OnCraftDestroyed(session, nullptr);
    if (WidgetKit::Alive(self->soundPlayer))
        SoundPlayer_PlayDeathMusic(self->soundPlayer, nullptr);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kCraftDeathMessage);
    PlayerCraft_ZoomFieldOfView(self, self->baseFieldOfView + 10.0f, 0.8f, nullptr);
}

void PlayerCraft_Kill(Craft* self, ManagedString* cause, const MethodRecord*)
{
    NullCheck(self);
    // A second end of the same run would record the score and end the session's run again.
    if (self->destroyed != 0)
        return;
    // The cause of this end, as a crash keeps its own: GetDeathCause must not answer an earlier one.
    self->deathCause = cause != nullptr ? cause : Game::Text("");
    PlayerCraft_Die(self, cause, nullptr);
}

void PlayerCraft_PowerOut(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    // The frame after the loss still finds no power: the run ends once.
    if (self->destroyed != 0)
        return;
    self->destroyed = 1;
    PlayerCraft_Die(self, Game::Text(kCraftPowerOutCause), nullptr);
    AnalyticsTracker_LogEvent(nullptr, Game::Text(kCraftRunAnalyticsCategory), Game::Text(kCraftPowerOutEvent), Game::Text(""), 0, nullptr);
}

void PlayerCraft_FallOut(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    // The session abandons the run; asking again every frame until it does would repeat it.
    if (self->fallReported != 0)
        return;
    self->fallReported = 1;
    if (GameSession_Instance* session = Session())
        GameSession_ReturnToMenu(session, 1, nullptr);
}

ManagedBool PlayerCraft_RecordScore(void*, int64_t score, const MethodRecord*)
{
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return 0;
    ManagedString* bestKey = nullptr;
    ManagedString* periodKey = nullptr;
    if (GameSession_GetScoreKeys(session, session->currentEntry, &bestKey, &periodKey, nullptr) == 0)
        return 0;
    const int64_t best = SaveData_GetLong(nullptr, bestKey, 0, nullptr);
    const bool newBest = best < score;
    SaveData_SetLong(nullptr, bestKey, newBest ? score : best, nullptr);
    const int64_t periodBest = SaveData_IsPeriodOver(nullptr, nullptr) != 0 ? 0 : SaveData_GetLong(nullptr, periodKey, 0, nullptr);
    SaveData_SetLong(nullptr, periodKey, std::max(periodBest, score), nullptr);
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        PlatformServices_ReportStat(nullptr, Game::Text(kStatCategoryKeys[kStatCategoryScore]),
                                    int32_t(std::min(score, kCraftReportedScoreLimit)), 1, nullptr);
    SaveData_StampPeriod(nullptr, nullptr);
    return newBest ? 1 : 0;
}

void PlayerCraft_CaptureScreenshot(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t width = VEXEL_ICALL(Screen_get_width)();
    const int32_t height = VEXEL_ICALL(Screen_get_height)();
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
    Texture2D_ctor_Format(texture, width, height, kCraftScreenshotFormat, 0, nullptr);
    Texture2D_ReadPixels(texture, Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0, nullptr);
    Texture2D_Apply_Default(texture, nullptr);
    // A screenshot not yet saved or discarded gives way to the newer one.
    DestroyIfAlive(self->screenshot);
    self->screenshot = texture;
}

void PlayerCraft_SaveScreenshot(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->screenshot))
        return;
    GameSession_Instance* session = Session();
    ManagedArray* png = Texture2D_EncodeToPNG(self->screenshot, nullptr);
    if (session != nullptr && png != nullptr)
    {
        ManagedString* path = GameSession_GetDataFilePath(session, nullptr);
        // Replaced whole; a failed write (a full or unwritable disk) is logged and the run's end
        // goes on.
        std::string error;
        if (!Game::WriteWholeFile(path, png, &error))
            Game::LogError(kCraftScreenshotFailedMessage + Game::Utf8(path) + ": " + error);
    }
    Object_Destroy(nullptr, self->screenshot, nullptr);
    self->screenshot = nullptr;
}

void PlayerCraft_DiscardScreenshot(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyIfAlive(self->screenshot);
    self->screenshot = nullptr;
}

void PlayerCraft_ClearJumps(Craft* self, ManagedBool keepCount, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->jumpIndicator))
        Renderer_set_enabled(self->jumpIndicator, 0, nullptr);
    if (keepCount == 0 && self->stats != nullptr)
        self->stats->jumps = 0;
}

void PlayerCraft_ClearShields(Craft* self, ManagedBool keepCount, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->shieldIndicator))
        Renderer_set_enabled(self->shieldIndicator, 0, nullptr);
    if (keepCount == 0 && self->stats != nullptr)
        self->stats->shields = 0;
}

ManagedString* PlayerCraft_GetDeathCause(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->deathCause;
}

ManagedString* PlayerCraft_GetModeText(void*, int32_t mode, const MethodRecord*)
{
    return Game::Text(mode == 0 || mode == 1 ? kCraftModeTexts[mode] : "");
}

void PlayerCraft_OnDisable(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyIfAlive(self->groundEffect);
    DestroyIfAlive(self->crashEffect);
}

void PlayerCraft_OnDestroy(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyIfAlive(self->groundEffect);
}

void DefinePlayerCraftEndRoutines(ManagedImage* image)
{
    using R = CrashRoutine;
    ManagedClassBuilder(image, s_CrashRoutine_Class, "", "PlayerCraft/<CrashRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("craft", offsetof(R, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("text", offsetof(R, text), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_CrashMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_CrashCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_CrashReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
