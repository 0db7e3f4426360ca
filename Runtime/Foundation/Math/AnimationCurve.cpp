#include "Runtime/Foundation/Math/AnimationCurve.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
// Per-type access to the float components of a curve value.
inline int ComponentCount(const float&) { return 1; }
inline int ComponentCount(const Vector3f&) { return 3; }
inline int ComponentCount(const Quaternionf&) { return 4; }
inline float& Component(float& v, int) { return v; }
inline float Component(const float& v, int) { return v; }
inline float& Component(Vector3f& v, int i) { return v[i]; }
inline float Component(const Vector3f& v, int i) { return v[i]; }
inline float& Component(Quaternionf& v, int i) { return v[i]; }
inline float Component(const Quaternionf& v, int i) { return v[i]; }

template<class T>
T ZeroValue()
{
    T v;
    for (int i = 0; i < ComponentCount(v); ++i)
        Component(v, i) = 0.0f;
    return v;
}

// A step in component i of the segment (l, r). Quaternion components step together, since
// stepping some of them would not be a rotation between the two keys.
template<class T>
bool IsStep(const KeyframeTpl<T>& l, const KeyframeTpl<T>& r, int i)
{
    return Component(l.outSlope, i) == kInfinity || Component(r.inSlope, i) == kInfinity;
}

template<>
bool IsStep<Quaternionf>(const KeyframeTpl<Quaternionf>& l, const KeyframeTpl<Quaternionf>& r, int)
{
    for (int j = 0; j < 4; ++j)
        if (l.outSlope[j] == kInfinity || r.inSlope[j] == kInfinity)
            return true;
    return false;
}

template<class T>
bool HasNonFiniteValue(const T& v)
{
    for (int i = 0; i < ComponentCount(v); ++i)
        if (IsNonFinite(Component(v, i)))
            return true;
    return false;
}

template<class T>
T EvaluateCache(const AnimationCurveCache<T>& cache, float t)
{
    float u = t - cache.time;
    T r;
    for (int i = 0; i < ComponentCount(r); ++i)
    {
        float a = Component(cache.coeff[0], i), b = Component(cache.coeff[1], i), c = Component(cache.coeff[2], i),
              d = Component(cache.coeff[3], i);
        Component(r, i) = d + u * (c + u * (b + u * a));
    }
    return r;
}

template<class T>
bool CacheCovers(const AnimationCurveCache<T>& cache, float t)
{
    return cache.time <= t && t < cache.timeEnd;
}
} // namespace

template<class T>
KeyframeTpl<T>::KeyframeTpl() : time(0.0f), value(ZeroValue<T>()), inSlope(ZeroValue<T>()), outSlope(ZeroValue<T>())
{
}

template<class T>
KeyframeTpl<T>::KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(ZeroValue<T>()), outSlope(ZeroValue<T>())
{
}

template<class T>
void AnimationCurveCache<T>::Invalidate()
{
    index = 0;
    time = kInfinity;
    timeEnd = -kInfinity;
    for (T& c : coeff)
        c = ZeroValue<T>();
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl(MemoryLabel label)
    : m_Curve(label), m_PreInfinity(kWrapClamp), m_PostInfinity(kWrapClamp), m_RotationOrder(4)
{
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetTimeRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
void AnimationCurveTpl<T>::FindSegment(const AnimationCurveCache<T>& hint, float t, int& outLeft, int& outRight) const
{
    const int n = int(m_Curve.size());
    const KeyframeType* keys = m_Curve.data();
    int h = hint.index;
    if (h >= 0 && h < n)
    {
        if (keys[h].time < t)
        {
            for (int i = 0; i < 3; ++i)
                if (h + 1 + i < n && keys[h + 1 + i].time > t)
                {
                    outLeft = h + i;
                    outRight = std::min(h + i + 1, n - 1);
                    return;
                }
        }
        else
        {
            for (int i = 0; i < 3; ++i)
                if (h - i >= 0 && keys[h - i].time <= t)
                {
                    outLeft = h - i;
                    outRight = std::min(h - i + 1, n - 1);
                    return;
                }
        }
    }

    // Number of keys whose time is <= t.
    int lo = 0, count = n;
    while (count > 0)
    {
        int step = count / 2;
        if (!(t < keys[lo + step].time))
        {
            lo += step + 1;
            count -= step + 1;
        }
        else
            count = step;
    }
    // Unsorted data can leave no key at or before t; stay inside the array.
    outLeft = std::max(lo - 1, 0);
    outRight = std::min(lo, n - 1);
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(AnimationCurveCache<T>& cache, int l, int r, float timeOffset) const
{
    const KeyframeType& left = m_Curve[l];
    const KeyframeType& right = m_Curve[r];
    cache.index = l;
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    float dx = right.time - left.time;
    if (dx < 0.0001f)
        dx = 0.0001f;
    T a, b, c, d;
    for (int i = 0; i < ComponentCount(a); ++i)
    {
        float v0 = Component(left.value, i);
        if (IsStep(left, right, i))
        {
            Component(a, i) = Component(b, i) = Component(c, i) = 0.0f;
            Component(d, i) = v0;
            continue;
        }
        float dy = Component(right.value, i) - v0;
        float m0 = Component(left.outSlope, i);
        float m1 = Component(right.inSlope, i);
        Component(a, i) = (dx * m0 + dx * m1 - 2.0f * dy) / (dx * dx * dx);
        Component(b, i) = (3.0f * dy - 2.0f * dx * m0 - dx * m1) / (dx * dx);
        Component(c, i) = m0;
        Component(d, i) = v0;
    }
    cache.coeff[0] = a;
    cache.coeff[1] = b;
    cache.coeff[2] = c;
    cache.coeff[3] = d;
}

template<class T>
void AnimationCurveTpl<T>::SetConstantCache(AnimationCurveCache<T>& cache, int index, float start, float end,
                                           const T& value) const
{
    cache.index = index;
    cache.time = start;
    cache.timeEnd = end;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = ZeroValue<T>();
    cache.coeff[3] = value;
}

template<class T>
float AnimationCurveTpl<T>::WrapRepeat(float t, float first, float last) const
{
    float span = last - first;
    // Keys that all share one time (possible in loaded data) have no period: stay on them.
    if (!(span > 0.0f))
        return first;
    float w = first + ((t - first) - span * std::floor((t - first) / span));
    return Clamp(w, first, last);
}

template<class T>
float AnimationCurveTpl<T>::MapTimeIntoRange(float t) const
{
    float first = m_Curve.front().time;
    float last = m_Curve.back().time;
    if (t >= first && t <= last)
        return t;
    if ((t < first && m_PreInfinity == kWrapClamp))
        return first;
    if ((t > last && m_PostInfinity == kWrapClamp))
        return last;
    float span = last - first;
    if (!(span > 0.0f))
        return first;
    int mode = t < first ? m_PreInfinity : m_PostInfinity;
    float mapped;
    if (mode == kWrapPingPong)
        mapped = first + span - std::fabs((t - first) - 2.0f * span * std::floor((t - first) / (2.0f * span)) - span);
    else
        mapped = first + (t - first) - span * std::floor((t - first) / span);
    if (!(mapped >= first))
        return first; // NaN from an infinite time
    return mapped > last ? last : mapped;
}

template<class T>
T AnimationCurveTpl<T>::EvaluateUncached(float t) const
{
    float mapped = MapTimeIntoRange(t);
    int l, r;
    FindSegment(m_Cache, mapped, l, r);
    const KeyframeType& left = m_Curve[l];
    const KeyframeType& right = m_Curve[r];
    float dx = right.time - left.time;
    if (dx == 0.0f)
        return left.value;
    float f = (mapped - left.time) / dx;
    float f2 = f * f, f3 = f2 * f;
    float h00 = 2.0f * f3 - 3.0f * f2 + 1.0f;
    float h10 = f3 - 2.0f * f2 + f;
    float h01 = 3.0f * f2 - 2.0f * f3;
    float h11 = f3 - f2;
    T result;
    for (int i = 0; i < ComponentCount(result); ++i)
    {
        float v0 = Component(left.value, i);
        if (IsStep(left, right, i))
        {
            Component(result, i) = v0;
            continue;
        }
        float m0 = dx * Component(left.outSlope, i);
        float m1 = dx * Component(right.inSlope, i);
        Component(result, i) = h00 * v0 + h10 * m0 + h01 * Component(right.value, i) + h11 * m1;
    }
    return result;
}

template<class T>
T AnimationCurveTpl<T>::Evaluate(float t)
{
    const int n = int(m_Curve.size());
    if (n == 0)
        return ZeroValue<T>();
    if (n == 1)
        return m_Curve[0].value;
    if (CacheCovers(m_Cache, t))
        return EvaluateCache(m_Cache, t);

    float first = m_Curve[0].time;
    float last = m_Curve[n - 1].time;
    // A constant cache at an infinite time would multiply infinity by zero; hold the ends.
    if (t == kInfinity)
        return m_Curve[n - 1].value;
    if (t == -kInfinity || t != t)
        return m_Curve[0].value;

    int l, r;
    if (t >= last)
    {
        if (m_PostInfinity == kWrapClamp)
            SetConstantCache(m_Cache, n - 1, last, kInfinity, m_Curve[n - 1].value);
        else if (m_PostInfinity == kWrapPingPong)
            return EvaluateUncached(t);
        else
        {
            float w = WrapRepeat(t, first, last);
            FindSegment(m_Cache, w, l, r);
            CalculateCacheData(m_Cache, l, r, t - w);
        }
    }
    else if (t >= first)
    {
        FindSegment(m_Cache, t, l, r);
        CalculateCacheData(m_Cache, l, r, 0.0f);
    }
    else
    {
        if (m_PreInfinity == kWrapClamp)
            SetConstantCache(m_Cache, 0, t - 1000.0f, first, m_Curve[0].value);
        else if (m_PreInfinity == kWrapPingPong)
            return EvaluateUncached(t);
        else
        {
            float w = WrapRepeat(t, first, last);
            FindSegment(m_Cache, w, l, r);
            CalculateCacheData(m_Cache, l, r, t - w);
        }
    }
    return EvaluateCache(m_Cache, t);
}

template<class T>
T AnimationCurveTpl<T>::SampleClamped(float t)
{
    const int n = int(m_Curve.size());
    if (n == 0)
        return ZeroValue<T>();
    if (n == 1)
        return m_Curve[0].value;
    if (CacheCovers(m_ClampCache, t))
        return EvaluateCache(m_ClampCache, t);

    float first = m_Curve[0].time;
    float last = m_Curve[n - 1].time;
    if (t == kInfinity)
        return m_Curve[n - 1].value;
    if (t == -kInfinity || t != t)
        return m_Curve[0].value;

    if (t > last)
        SetConstantCache(m_ClampCache, n - 1, last, kInfinity, m_Curve[n - 1].value);
    else if (t < first)
        SetConstantCache(m_ClampCache, 0, t - 1000.0f, first, m_Curve[0].value);
    else
    {
        int l, r;
        FindSegment(m_ClampCache, t, l, r);
        CalculateCacheData(m_ClampCache, l, r, 0.0f);
    }
    return EvaluateCache(m_ClampCache, t);
}

template<class T>
int AnimationCurveTpl<T>::InsertKey(const KeyframeType& key)
{
    InvalidateCache();
    if (key.time != key.time)
        return -1;
    const int n = int(m_Curve.size());
    int lo = 0, count = n;
    while (count > 0)
    {
        int step = count / 2;
        if (m_Curve[lo + step].time < key.time)
        {
            lo += step + 1;
            count -= step + 1;
        }
        else
            count = step;
    }
    if (lo < n && !(m_Curve[lo].time > key.time))
        return -1;

    const KeyframeType copy = key;
    m_Curve.push_back(copy);
    if (int(m_Curve.size()) != n + 1)
        return -1; // out of memory, already reported by the memory manager
    KeyframeType* keys = m_Curve.data();
    std::memmove(static_cast<void*>(keys + lo + 1), keys + lo, size_t(n - lo) * sizeof(KeyframeType));
    keys[lo] = copy;
    return lo;
}

template<class T>
void AnimationCurveTpl<T>::EraseKeys(int first, int end)
{
    const int n = int(m_Curve.size());
    first = Clamp(first, 0, n);
    end = Clamp(end, first, n);
    if (end > first)
    {
        KeyframeType* keys = m_Curve.data();
        std::memmove(static_cast<void*>(keys + first), keys + end, size_t(n - end) * sizeof(KeyframeType));
        m_Curve.resize_uninitialized(size_t(n - (end - first)));
    }
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::RemoveNonFiniteKeys()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Curve.size(); ++i)
    {
        const KeyframeType& k = m_Curve[i];
        if (IsNonFinite(k.time) || HasNonFiniteValue(k.value))
            continue;
        m_Curve[kept++] = k;
    }
    m_Curve.resize_uninitialized(kept);
}

template<class T>
void AnimationCurveTpl<T>::ScaleTimeAxis(float scale)
{
    for (KeyframeType& k : m_Curve)
    {
        k.time *= scale;
        for (int i = 0; i < ComponentCount(k.value); ++i)
        {
            Component(k.inSlope, i) /= scale;
            Component(k.outSlope, i) /= scale;
        }
    }
    InvalidateCache();
}

template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template struct AnimationCurveCache<float>;
template struct AnimationCurveCache<Vector3f>;
template struct AnimationCurveCache<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
