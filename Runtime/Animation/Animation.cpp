#include "Runtime/Animation/Animation.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/LegacyBlending.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"

namespace
{
    constexpr int32_t kClassRenderer = 25;
    // Awake modes after which a playing world starts the default clip: load, activation, instantiation.
    constexpr int kPlayAutomaticallyModes = 13;
    constexpr const char* kNotAttached =
        "The animation state %s could not be played because it is not attached to the animation component!\n"
        "You have to provide an animation state that is attached to the same animation component.";

    // The two update lists: circular, with heads of their own.
    struct LegacyUpdateLists
    {
        ListNode<Animation> normal;
        ListNode<Animation> physics;
        LegacyUpdateLists()
        {
            normal.next = normal.previous = &normal;
            physics.next = physics.previous = &physics;
        }
    };
    LegacyUpdateLists* s_Lists = nullptr; // main thread only

    double CurrentTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }

    bool InFixedStep()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr && time->IsInFixedStep();
    }

    bool NodeIn(const ListNode<Animation>& node, const ListNode<Animation>& head)
    {
        for (const ListNode<Animation>* at = head.next; at != &head; at = at->next)
            if (at == &node)
                return true;
        return false;
    }

    // Removes one element, keeping the order of the others.
    template<class T>
    void EraseAt(dynamic_array<T>& array, size_t index)
    {
        std::move(array.begin() + std::ptrdiff_t(index) + 1, array.end(), array.begin() + std::ptrdiff_t(index));
        array.pop_back();
    }

    // Remaining play time of a state: to its clip stop for the modes that stop, else forever.
    float RemainingTime(const AnimationState& state)
    {
        const int32_t wrap = state.GetWrapMode();
        if (wrap == AnimationState::kWrapNone || wrap == AnimationState::kWrapClampStop)
            return state.GetLength() - float(state.GetTime());
        return std::numeric_limits<float>::infinity();
    }
}

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_AnimatedTransforms(kMemAnimation), m_WatchedRenderers(kMemAnimation), m_BoundCurves(kMemAnimation),
      m_States(kMemAnimation), m_SyncedLayers(kMemAnimation), m_Animations(kMemAnimation), m_Queue(kMemAnimation)
{
    m_ListNode.owner = this;
}

Animation::~Animation()
{
    m_ListNode.Unlink();
    UnwatchRenderers();
    DestroyStates();
}

void Animation::InitializeClass()
{
    AnimationClip::SetClipChangedCallback(&AnimationState::LegacyClipChangedCallback);
    if (s_Lists == nullptr)
        s_Lists = VEXEL_NEW(LegacyUpdateLists, kMemAnimation);
    GetPlayerLoopHooks().AnimationUpdate = &UpdateLegacyAnimations;
    CreateAnimationStateNetworkProvider();
    CreateTypeTreeCache();
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    AnimationClip::SetClipChangedCallback(nullptr);
    if (GetPlayerLoopHooks().AnimationUpdate == &UpdateLegacyAnimations)
        GetPlayerLoopHooks().AnimationUpdate = nullptr;
    if (s_Lists != nullptr)
    {
        for (ListNode<Animation>* head : {&s_Lists->normal, &s_Lists->physics})
            while (head->next != head)
                head->next->Unlink();
        VEXEL_DELETE(s_Lists, kMemAnimation);
        s_Lists = nullptr;
    }
    DestroyAnimationStateNetworkProvider();
    DestroyTypeTreeCache();
}

void Animation::SetClips(const dynamic_array<InstanceID>& clips)
{
    m_Queue.clear();
    DestroyStates();
    m_Animations = clips;
}

void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_ActiveStateCount = 0;
    m_Queue.clear();
    dynamic_array<BoundCurve>(kMemAnimation).swap(m_BoundCurves);
    m_Flags |= kRebindNeeded;
}

void Animation::AwakeAfterLoad(int mode)
{
    // A stored culling type of 2 or 3 (older forms of culling) culls by renderers.
    if (m_CullingType == 2 || m_CullingType == 3)
        m_CullingType = kCullingByRenderers;
    Super::AwakeAfterLoad(mode);
    UnwatchRenderers();
    if (m_CullingType == kCullingByRenderers && !m_States.empty())
        WatchRenderers();
    if ((mode & kPlayAutomaticallyModes) != 0 && m_PlayAutomatically && GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() &&
        IsWorldPlaying)
        PlayDefaultClip(kStopAllLayers);
}

void Animation::CleanupBeforeDelete()
{
    m_ListNode.Unlink();
    Super::CleanupBeforeDelete();
}

void Animation::Deactivate(int mode)
{
    StopAllStates();
    // The queued clones stay in the list, stopped.
    m_Queue.clear();
    ClearBoundCurves();
    Super::Deactivate(mode);
}

void Animation::StopAllStates()
{
    for (AnimationState* state : m_States)
        state->Stop();
}

int Animation::GetUpdateList() const
{
    if (s_Lists == nullptr || !m_ListNode.IsLinked())
        return 0;
    return NodeIn(m_ListNode, s_Lists->physics) ? 2 : 1;
}

void Animation::AddToManager()
{
    m_ListNode.Unlink();
    if (s_Lists == nullptr || GetGameObjectPtr() == nullptr || !GetGameObject().IsActiveInHierarchy())
        return;
    if (IsWorldPlaying)
    {
        const bool culled = m_CullingType != kCullingNone && !m_Visible;
        if (!GetEnabled() || culled || m_States.empty())
            return;
        m_ListNode.InsertBefore(m_AnimatePhysics ? s_Lists->physics : s_Lists->normal);
    }
    else
        m_ListNode.InsertBefore(s_Lists->normal);
}

void Animation::RemoveFromManager() { m_ListNode.Unlink(); }

AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip)
{
    if (clip == nullptr || clip->IsLegacy())
        return clip;
    WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.", clip->GetName(), GetName()).c_str(),
                        clip->GetInstanceID());
    return nullptr;
}

void Animation::BuildStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    for (InstanceID id : m_Animations)
    {
        AnimationClip* clip = CheckLegacyClip(PPtr<AnimationClip>(id).Get());
        if (clip == nullptr)
            continue;
        AnimationState* state = new AnimationState();
        const int32_t wrap = clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode;
        state->Init(EngineString(clip->GetName()), clip, wrap, false, CurrentTime());
        m_States.push_back(state);
    }
    if (m_CullingType == kCullingByRenderers)
        WatchRenderers();
    m_Flags |= kRebindNeeded;
    if (IsAddedToManager())
        AddToManager();
}

size_t Animation::GetStateCount()
{
    BuildStates();
    return m_States.size();
}

AnimationState* Animation::GetStateAtIndex(size_t index)
{
    BuildStates();
    return index < m_States.size() ? m_States[index] : nullptr;
}

AnimationState* Animation::GetState(const char* name)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (std::strcmp(state->GetName().c_str(), name) == 0)
            return state;
    return nullptr;
}

AnimationState* Animation::GetStateWithClip(const AnimationClip* clip)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

void Animation::ReportNotFound(const char* name)
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it couldn't be found!\n"
                                   "Please attach an animation clip with the name '%s' or call this function only for existing animations.",
                                   name, name)
                          .c_str(),
                      GetInstanceID());
}

void Animation::ReportNotAttached(const AnimationState& state)
{
    ErrorStringObject(FormatString(kNotAttached, state.GetName().c_str()).c_str(), GetInstanceID());
}

bool Animation::Play(const char* name, int32_t mode)
{
    if (mode == kQueueBehindLayer)
        QueueByName(name);
    else
        CrossFadeByName(name, mode, 0.0f);
    return true;
}

void Animation::QueueByName(const char* name)
{
    if (AnimationState* state = GetState(name))
        PlayState(*state, false, kStopSameLayer, 0.0f);
    else
        ReportNotFound(name);
}

void Animation::CrossFadeByName(const char* name, int32_t mode, float fade)
{
    if (AnimationState* state = GetState(name))
        CrossFadeStates(*state, mode, true, fade);
    else
        ReportNotFound(name);
}

bool Animation::PlayDefaultClip(int32_t mode)
{
    AnimationClip* clip = PPtr<AnimationClip>(m_Animation).Get();
    if (clip == nullptr)
        return false;
    AnimationState* state = GetStateWithClip(clip);
    if (state == nullptr)
    {
        VEXEL_LOG_AT("Default clip could not be found in attached animations list.", kLogModeLog, GetInstanceID());
        return false;
    }
    PlayStateWithMode(*state, mode);
    return true;
}

void Animation::PlayStateWithMode(AnimationState& state, int32_t mode)
{
    if (mode == kQueueBehindLayer)
        PlayState(state, false, 0, 0.0f);
    else
        CrossFadeStates(state, mode, true, 0.0f);
}

AnimationState* Animation::PlayState(AnimationState& state, bool playNow, int32_t mode, float fade)
{
    AnimationState* clone = CreateQueuedClone(state);
    if (clone == nullptr)
    {
        ReportNotAttached(state);
        return nullptr;
    }
    clone->SetAutoCleanup(true);
    if (playNow)
        CrossFadeStates(*clone, mode, true, fade);
    else
        m_Queue.push_back({mode, 0, fade, clone});
    return clone;
}

AnimationState* Animation::CreateQueuedClone(AnimationState& state)
{
    if (std::find(m_States.begin(), m_States.end(), &state) == m_States.end())
        return nullptr;
    AnimationState* clone = new AnimationState();
    EngineString name(state.GetName());
    name += " - Queued Clone";
    clone->Init(name, state.GetClip(), state.GetWrapMode(), true, CurrentTime());
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurves(state);
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_Flags |= kResortNeeded;
    return clone;
}

void Animation::CrossFadeStates(AnimationState& target, int32_t mode, bool stopQueued, float fade)
{
    // Bit 4 of the mode (the value 4) affects every layer.
    const bool allLayers = (mode & kStopAllLayers) != 0;
    bool met = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            met = true;
            state->SetEnabled(true);
            if (fade > 0.001f)
                state->FadeTo(1.0f, fade, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fade);
        }
        else if (fade > 0.001f)
            state->FadeTo(0.0f, fade, true);
        else
        {
            state->Stop();
            state->SetWeightImmediate(0.0f, false);
        }
    }
    if (stopQueued)
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].clone;
            if (allLayers || clone->GetLayer() == target.GetLayer())
            {
                clone->Stop();
                clone->SetAutoCleanup(true);
                clone->MarkCleanupPending();
                RemoveQueueEntry(i);
            }
            else
                ++i;
        }
    if (!met)
        ReportNotAttached(target);
}

void Animation::RemoveQueueEntry(size_t index) { EraseAt(m_Queue, index); }

bool Animation::IsPlaying(const char* name)
{
    if (AnimationState* state = GetState(name))
        if (state->IsEnabled())
            return true;
    for (AnimationState* state : m_States)
        if ((state->GetFlags() & AnimationState::kIsClone) != 0 && state->IsEnabled() && std::strcmp(state->GetParentName().c_str(), name) == 0)
            return true;
    return false;
}

bool Animation::HasPlayingState() const
{
    for (AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        m_Flags |= uint32_t(state->GetDirtyMask());
        state->ClearDirtyMask();
        any = any || (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kLegacyWeightThreshold);
    }
    if (any)
        SampleAndApply();
}

void Animation::SyncLayer(int32_t layer)
{
    float speedSum = 0.0f, timeSum = 0.0f, total = 0.0f;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetLength();
        const float w = std::max(state->GetWeight(), 0.0f);
        total += w;
        // A clip of no length syncs to its start: it adds no speed and no time.
        if (length > 0.0f)
        {
            speedSum += w * state->GetSpeed() / length;
            timeSum += w * float(state->GetTime()) / length;
        }
    }
    if (total <= kLegacyWeightThreshold)
        return;
    for (AnimationState* state : m_States)
        if (state->IsEnabled() && state->GetLayer() == layer)
        {
            const float length = state->GetLength();
            state->SetEffectiveSpeed(speedSum / total * length);
            state->SetTime(double(timeSum / total * length));
        }
}

void Animation::ProcessQueue()
{
    float allLayers = -1.0f, oneLayer = -1.0f;
    int32_t oneLayerOf = 0;
    for (size_t i = 0; i < m_Queue.size();)
    {
        const QueuedPlay entry = m_Queue[i];
        float remaining;
        if (entry.mode == kStopAllLayers)
        {
            if (allLayers < 0.0f)
            {
                allLayers = 0.0f;
                for (AnimationState* state : m_States)
                    if (state->IsEnabled())
                        allLayers = std::max(allLayers, RemainingTime(*state));
            }
            remaining = allLayers;
        }
        else
        {
            const int32_t layer = entry.clone->GetLayer();
            if (oneLayer < 0.0f || layer != oneLayerOf)
            {
                oneLayer = 0.0f;
                oneLayerOf = layer;
                for (AnimationState* state : m_States)
                    if (state->IsEnabled() && state->GetLayer() == layer)
                        oneLayer = std::max(oneLayer, RemainingTime(*state));
            }
            remaining = oneLayer;
        }
        if (entry.fadeLength >= remaining)
        {
            RemoveQueueEntry(i);
            CrossFadeStates(*entry.clone, entry.mode, false, entry.fadeLength);
            allLayers = oneLayer = -1.0f;
            m_Flags |= kNeedsSample;
        }
        else
            ++i;
    }
}

void Animation::UpdateAnimation(double globalTime)
{
    for (int32_t layer : m_SyncedLayers)
        SyncLayer(layer);
    AnimationState* stoppedStack[kMaxActiveStates];
    dynamic_array<AnimationState*> moreStopped(kMemTempAlloc);
    size_t stoppedCount = 0;
    m_Flags &= ~uint32_t(kNeedsSample);
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // A state marked for clean-up (a queued clone that stopped or was dropped) goes now,
        // never advanced again.
        if ((state->GetFlags() & AnimationState::kCleanupPending) != 0)
        {
            for (size_t q = 0; q < m_Queue.size(); ++q)
                if (m_Queue[q].clone == state)
                {
                    RemoveQueueEntry(q);
                    break;
                }
            EraseAt(m_States, i);
            delete state;
            m_Flags |= kResortNeeded;
            m_ActiveStateCount = 0;
            continue;
        }
        if (state->IsEnabled() && state->UpdateTime(this, globalTime) && (state->GetFlags() & AnimationState::kCleanupPending) == 0)
        {
            if (stoppedCount < size_t(kMaxActiveStates))
                stoppedStack[stoppedCount] = state;
            else
            {
                if (moreStopped.empty())
                    moreStopped.assign(stoppedStack, stoppedStack + kMaxActiveStates);
                moreStopped.push_back(state);
            }
            ++stoppedCount;
        }
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kLegacyWeightThreshold)
            m_Flags |= kNeedsSample;
        m_Flags |= uint32_t(state->GetDirtyMask());
        state->ClearDirtyMask();
        ++i;
    }
    ProcessQueue();
    AnimationState* const* stopped = moreStopped.empty() ? stoppedStack : moreStopped.data();
    if (stoppedCount > 0)
    {
        for (size_t i = 0; i < stoppedCount; ++i)
            stopped[i]->BeginFinalSample();
        m_Flags |= kNeedsSample;
    }
    else if ((m_Flags & kNeedsSample) == 0)
        return;
    SampleAndApply();
    for (size_t i = 0; i < stoppedCount; ++i)
        stopped[i]->EndFinalSample();
}

void Animation::WatchRenderers()
{
    UnwatchRenderers();
    if (GetGameObjectPtr() == nullptr)
        return;
    dynamic_array<Transform*> stack(kMemTempAlloc);
    if (Transform* root = GetGameObject().QueryComponent<Transform>())
        stack.push_back(root);
    while (!stack.empty())
    {
        Transform* at = stack.back();
        stack.pop_back();
        if (GameObject* gameObject = at->GetGameObjectPtr())
            if (Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(kClassRenderer)))
            {
                m_WatchedRenderers.push_back(renderer);
                renderer->AddEvent(&Animation::RendererEvent, this);
            }
        for (size_t c = at->GetChildrenCount(); c-- > 0;)
            stack.push_back(&at->GetChild(c));
    }
    SetVisible(AnyWatchedRendererVisible());
}

void Animation::UnwatchRenderers()
{
    for (Renderer* renderer : m_WatchedRenderers)
        renderer->RemoveEvent(&Animation::RendererEvent, this);
    m_WatchedRenderers.clear();
}

bool Animation::AnyWatchedRendererVisible() const
{
    for (const Renderer* renderer : m_WatchedRenderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

void Animation::RendererEvent(void* userData, Object* sender, int eventCode)
{
    Animation& animation = *static_cast<Animation*>(userData);
    switch (eventCode)
    {
        case kObjectEventBecameVisible: animation.SetVisible(true); break;
        case kObjectEventBecameInvisible: animation.SetVisible(animation.AnyWatchedRendererVisible()); break;
        case kObjectEventWillDestroy:
        {
            dynamic_array<Renderer*>& watched = animation.m_WatchedRenderers;
            for (size_t i = 0; i < watched.size(); ++i)
                if (watched[i] == sender)
                {
                    watched[i] = watched.back();
                    watched.pop_back();
                    break;
                }
            break;
        }
        default: break;
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible ? 1 : 0;
    if (!IsWorldPlaying || !IsAddedToManager())
        return;
    const bool wasListed = m_ListNode.IsLinked();
    AddToManager();
    if (!wasListed && m_ListNode.IsLinked())
        UpdateAnimation(CurrentTime());
}

void UpdateLegacyAnimations()
{
    if (s_Lists == nullptr)
        return;
    const double globalTime = CurrentTime();
    ListNode<Animation>& list = InFixedStep() ? s_Lists->physics : s_Lists->normal;
    // The walk takes the components into a list of its own and puts each back before its update,
    // so components that leave or join lists meanwhile do not disturb it.
    ListNode<Animation> local;
    local.next = local.previous = &local;
    while (list.next != &list)
        list.next->InsertBefore(local);
    while (local.next != &local)
    {
        ListNode<Animation>* node = local.next;
        node->InsertBefore(list);
        node->owner->UpdateAnimation(globalTime);
    }
}
