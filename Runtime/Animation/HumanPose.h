// The pose records of the animation runtime as a muscle clip stores them: a body pose with its
// four limb goals, two hand poses, the muscle values and the translation degrees of freedom. The
// operations on poses belong to the human-pose code of the runtime; here are their fields, their
// defaults (zeros, identity transforms) and their transfers.
#pragma once
#include <cstdint>
#include "Runtime/Animation/StaticVector.h"
#include "Runtime/Animation/Xform.h"

namespace kinetra
{
// The runtime's goal order: left foot, right foot, left hand, right hand.
inline constexpr uint32_t kHumanGoalCount = 4;
inline constexpr uint32_t kHumanMuscleCount = 52;
inline constexpr uint32_t kHandDoFCount = 20;
inline constexpr uint32_t kHumanTDoFCount = 7;

struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    math::float4 m_HintT;
    float m_HintWeightT = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct HandPose
{
    math::xform m_GrabX;
    staticvector<float, kHandDoFCount> m_DoFArray;
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct HumanPose
{
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    staticvector<HumanGoal, kHumanGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    staticvector<float, kHumanMuscleCount> m_DoFArray;
    // x, y and z of each are used.
    staticvector<math::float4, kHumanTDoFCount> m_TDoFArray;

    static const char* GetTypeString() { return "HumanPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
}
