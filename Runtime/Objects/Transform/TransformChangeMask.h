// The bits that describe a transform change as it travels down the hierarchy, and the scale
// classification of one transform or of a whole chain.
#pragma once
#include <cstdint>

enum TransformChangeMask : int
{
    kChangeNone = 0,
    kChangePosition = 1,
    kChangeRotation = 2,
    kChangeScale = 8,
    kChangeAnimatePhysics = 16,
    kChangeParent = 32,
    kChangeLayout = 64,
    kChangeParentOther = 128, // treated like kChangeParent for OnTransformParentChanged
    kChangeFromAncestor = 256,
    // Position, rotation and scale together.
    kChangePositionRotationScale = kChangePosition | kChangeRotation | kChangeScale
};

enum TransformScaleType : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4
};

// Combines the type of one more transform into the running type of a chain: mirrorings cancel in pairs.
inline int CombineScaleTypeStep(int result, int type)
{
    return ((result | type) & ~kOddNegativeScaleTransform) | ((result ^ type) & kOddNegativeScaleTransform);
}

// A chain with non-uniform scale is not also uniform.
inline int FinishScaleType(int type)
{
    return (type & kNonUniformScaleTransform) != 0 ? (type & ~kUniformScaleTransform) : type;
}
