// Keyframed curves of cubic Hermite segments (float, Vector3f and Quaternionf values), with two
// evaluation caches holding the polynomial of the segment last used. Evaluation writes the
// caches, so one curve is evaluated by one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"

// A slope of +infinity marks a step: the segment holds its first key's value.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    // All zero, also a quaternion key's value and slopes: arrays grown by a read start from zero keys.
    KeyframeTpl();
    KeyframeTpl(float t, const T& v);

    static const char* GetTypeString() { return "Keyframe"; }
    // Every key is its floats stored in memory order (time, then the components of value, inSlope
    // and outSlope): arrays of them move as one block.
    static constexpr bool kStoredAsBlock = std::is_same_v<T, float> || std::is_same_v<T, Vector3f> || std::is_same_v<T, Quaternionf>;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

typedef KeyframeTpl<float> Keyframe;
static_assert(sizeof(Keyframe) == 16 && offsetof(Keyframe, outSlope) == 12, "a stored key is its four floats");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40 && offsetof(KeyframeTpl<Vector3f>, outSlope) == 28, "a stored key is its ten floats");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52 && offsetof(KeyframeTpl<Quaternionf>, outSlope) == 36,
              "a stored key is its thirteen floats");

// Behaviour before the first and after the last key; values outside 0..2 behave as repeat.
enum AnimationCurveWrapMode
{
    kWrapPingPong = 0,
    kWrapRepeat = 1,
    kWrapClamp = 2
};

// The polynomial d + u·(c + u·(b + u·a)), u = t − time, valid for time <= t < timeEnd.
template<class T>
struct AnimationCurveCache
{
    int32_t index;
    float time;
    float timeEnd;
    T coeff[4]; // a, b, c, d

    void Invalidate();
};

template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> KeyframeType;
    typedef dynamic_array<KeyframeType> KeyframeContainer;

    explicit AnimationCurveTpl(MemoryLabel label = kMemAnimation);

    // Version 2: "m_Curve" (the keys), "m_PreInfinity", "m_PostInfinity", "m_RotationOrder", each
    // hidden (meta flag 0x1). The caches are not stored; reading invalidates them.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", TransferFunction::kMetaHidden);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", TransferFunction::kMetaHidden);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", TransferFunction::kMetaHidden);
        transfer.Transfer(m_RotationOrder, "m_RotationOrder", TransferFunction::kMetaHidden);
        if constexpr (TransferFunction::IsReading())
            InvalidateCache();
    }

    // Honours the wrap modes; uses cache 0.
    T Evaluate(float t);
    // Holds the end keys' values outside the key range; uses cache 1. Quaternions are not
    // normalised.
    T SampleClamped(float t);

    // (first key time, last key time), or (+infinity, −infinity) without keys.
    std::pair<float, float> GetTimeRange() const;

    // Index of the inserted key; −1 when a key with the same time exists (or the time is NaN,
    // or memory ran out).
    int InsertKey(const KeyframeType& key);
    // Removes the keys [first, end); positions outside the key range are clipped.
    void EraseKeys(int first, int end);
    // Removes keys whose time or value is infinite or NaN; the caller invalidates the caches.
    void RemoveNonFiniteKeys();
    void ScaleTimeAxis(float scale);
    void InvalidateCache();

    int GetKeyCount() const { return int(m_Curve.size()); }
    const KeyframeType& GetKey(int i) const { return m_Curve[i]; }
    // Direct edits must be followed by InvalidateCache.
    KeyframeContainer& GetKeys() { return m_Curve; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }

    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetPostInfinity(int mode) { m_PostInfinity = mode; InvalidateCache(); }
    int GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int order) { m_RotationOrder = order; }

    // Exposed for owners that evaluate segments themselves and for tests.
    void FindSegment(const AnimationCurveCache<T>& hint, float t, int& outLeft, int& outRight) const;
    void CalculateCacheData(AnimationCurveCache<T>& cache, int left, int right, float timeOffset) const;
    float MapTimeIntoRange(float t) const;
    const AnimationCurveCache<T>& GetEvaluationCache() const { return m_Cache; }
    const AnimationCurveCache<T>& GetClampCache() const { return m_ClampCache; }

private:
    T EvaluateUncached(float t) const;
    float WrapRepeat(float t, float first, float last) const;
    void SetConstantCache(AnimationCurveCache<T>& cache, int index, float start, float end, const T& value) const;

    AnimationCurveCache<T> m_Cache;
    AnimationCurveCache<T> m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
    int32_t m_RotationOrder;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuaternion;

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
