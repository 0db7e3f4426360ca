#include "tests/Animation/LegacyAnimationTestSupport.h"
#include <cmath>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

void LegacyAnimationTest::SetUpTestSuite()
{
    static const bool registered = (RegisterClassWithTransfers<LegacyProbe>(nullptr, nullptr, nullptr), true);
    (void)registered;
    AnimationEventTest::SetUpTestSuite();
    // A class registered once the class list has started (another suite ran first) joins it here,
    // with its place in the derivation table (registration skips the classes already there).
    if (Object::FindClassInfo(LegacyProbe::kClassID) == nullptr)
        Object::InitializeAllClasses();
}

void LegacyAnimationTest::SetUp()
{
    m_WasPlaying = IsWorldPlaying;
    IsWorldPlaying = true;
    m_PreviousTime = GetManagerFromContext(kTimeManager);
    m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Time->SetDefaultValues();
    m_Time->SetCaptureFrameRate(10);
    SetManagerInContext(kTimeManager, m_Time);
}

void LegacyAnimationTest::TearDown()
{
    AnimationEventTest::TearDown();
    SetManagerInContext(kTimeManager, m_PreviousTime);
    Object::DeleteObject(m_Time);
    IsWorldPlaying = m_WasPlaying;
}

void LegacyAnimationTest::Advance(double seconds)
{
    for (long i = 0, n = std::lround(seconds * 10.0); i < n; ++i)
        m_Time->Update();
}

double LegacyAnimationTest::Now() const { return m_Time->GetCurTime(); }

AnimationClip& LegacyAnimationTest::MovingClip(const char* name, float length, int32_t wrapMode, const char* path)
{
    AnimationClip& clip = NewClip(name);
    AnimationClipStoredFields& stored = clip.GetStored();
    stored.m_Legacy = true;
    stored.m_WrapMode = wrapMode;
    Vector3Curve curve;
    curve.path = path;
    for (float t : {0.0f, length})
    {
        KeyframeTpl<Vector3f> key(t, Vector3f(t, 0.0f, 0.0f));
        key.inSlope = key.outSlope = Vector3f(1.0f, 0.0f, 0.0f);
        curve.curve.GetKeys().push_back(key);
        if (length == 0.0f)
            break;
    }
    stored.m_PositionCurves.push_back(curve);
    clip.AwakeAfterLoad(0);
    return clip;
}

Animation& LegacyAnimationTest::AddAnimation(GameObject& gameObject, const std::vector<AnimationClip*>& clips, AnimationClip* defaultClip)
{
    Animation* animation = static_cast<Animation*>(AddComponentByName(gameObject, "Animation", nullptr));
    animation->SetPlayAutomatically(false);
    dynamic_array<InstanceID> ids(kMemAnimation);
    for (AnimationClip* clip : clips)
        ids.push_back(clip != nullptr ? clip->GetInstanceID() : 0);
    animation->SetClips(ids);
    AnimationClip* first = defaultClip != nullptr ? defaultClip : (clips.empty() ? nullptr : clips[0]);
    animation->SetDefaultClip(first != nullptr ? first->GetInstanceID() : 0);
    return *animation;
}

int32_t LiveAnimationAllocations()
{
    int32_t count = 0;
    for (MemoryLabel label : {kMemAnimation, kMemTypeTree, kMemTempAlloc, kMemDynamicArray, kMemString, kMemDefault})
        if (BaseAllocator* allocator = GetMemoryManager().GetAllocator(label))
            count += allocator->GetNumberOfAllocations();
    return count;
}
