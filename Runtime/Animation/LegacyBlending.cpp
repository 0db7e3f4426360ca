#include "Runtime/Animation/LegacyBlending.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    constexpr float kDegreesToRadians = 0.017453292f;
    // Scratch weights up to this many states live on the stack (2000 bytes), beyond in TempAlloc.
    constexpr int32_t kStackWeights = 500;

    typedef AnimationCurveTpl<float> FloatCurveData;
    typedef AnimationCurveTpl<Vector3f> Vector3CurveData;
    typedef AnimationCurveTpl<Quaternionf> QuaternionCurveData;

    // Curve tables hold the clip's records; their evaluation caches are the only thing sampling changes.
    template<class Curve>
    Curve& CurveAt(const AnimationState& state, size_t index)
    {
        return *const_cast<Curve*>(static_cast<const Curve*>(state.GetCurves()[index]));
    }

    bool HasCurve(const AnimationState& state, size_t index) { return state.GetCurves() != nullptr && state.GetCurves()[index] != nullptr; }

    Quaternionf RotationOf(const AnimationState& state, size_t index, int32_t kind, float t)
    {
        if (kind == kBindEuler)
            return EulerToQuaternion(CurveAt<Vector3CurveData>(state, index).SampleClamped(t) * kDegreesToRadians, kOrderZXY);
        return CurveAt<QuaternionCurveData>(state, index).SampleClamped(t);
    }

    Quaternionf FirstRotationOf(const AnimationState& state, size_t index, int32_t kind)
    {
        if (kind == kBindEuler)
            return EulerToQuaternion(CurveAt<Vector3CurveData>(state, index).GetKey(0).value * kDegreesToRadians, kOrderZXY);
        return CurveAt<QuaternionCurveData>(state, index).GetKey(0).value;
    }

    Quaternionf NormalizedOrIdentity(const Quaternionf& q)
    {
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (length < 0.00001f)
            return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    }

    float Dot4(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    void WriteTransform(const BoundCurve& bound, const Vector3f& value)
    {
        Transform* transform = static_cast<Transform*>(bound.targetObject);
        if (bound.Kind() == kBindPosition)
            transform->SetLocalPositionDeferred(value);
        else
        {
            transform->SetLocalScaleDeferred(value);
            transform->UpdateScaleType();
        }
    }

    void WriteRotation(const BoundCurve& bound, const Quaternionf& value)
    {
        static_cast<Transform*>(bound.targetObject)->SetLocalRotationDeferred(NormalizedOrIdentity(value));
    }

    // Tells each object written through plain fields or the binding cache once per run of curves
    // on it.
    class WrittenObjects
    {
    public:
        void Note(const BoundCurve& bound)
        {
            const int32_t kind = bound.Kind();
            if (kind != kBindFloat && kind != kBindBool && kind != kBindGeneric)
                return;
            if (bound.targetObject != m_Last)
                Flush();
            m_Last = bound.targetObject;
        }
        void Flush()
        {
            if (m_Last != nullptr)
                NotifyAnimatedObject(*m_Last);
            m_Last = nullptr;
        }

    private:
        Object* m_Last = nullptr;
    };

    // The blended value of one bound curve over the states with nonzero weights; false when none
    // contributed.
    bool Combine(const BoundCurve& bound, size_t index, AnimationState* const* states, const float* weights, int32_t count, WrittenObjects& written)
    {
        const int32_t kind = bound.Kind();
        if (kind == kBindUnbound)
            return false;
        bool any = false;
        if (kind == kBindPosition || kind == kBindScale)
        {
            Vector3f sum(0.0f, 0.0f, 0.0f);
            for (int32_t k = 0; k < count; ++k)
                if (weights[k] > 0.0f && HasCurve(*states[k], index))
                {
                    sum += CurveAt<Vector3CurveData>(*states[k], index).SampleClamped(states[k]->GetWrappedTime()) * weights[k];
                    any = true;
                }
            if (any)
                WriteTransform(bound, sum);
            return any;
        }
        if (kind == kBindRotation || kind == kBindEuler)
        {
            Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
            for (int32_t k = 0; k < count; ++k)
                if (weights[k] > 0.0f && HasCurve(*states[k], index))
                {
                    Quaternionf q = RotationOf(*states[k], index, kind, states[k]->GetWrappedTime());
                    if (Dot4(q, sum) < 0.0f)
                        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
                    sum = Quaternionf(sum.x + q.x * weights[k], sum.y + q.y * weights[k], sum.z + q.z * weights[k], sum.w + q.w * weights[k]);
                    any = true;
                }
            if (any)
                WriteRotation(bound, sum);
            return any;
        }
        float value = 0.0f;
        for (int32_t k = 0; k < count; ++k)
            if (weights[k] > 0.0f && HasCurve(*states[k], index))
            {
                value += CurveAt<FloatCurveData>(*states[k], index).SampleClamped(states[k]->GetWrappedTime()) * weights[k];
                any = true;
            }
        if (any)
        {
            written.Note(bound);
            WriteBoundValue(bound, value);
        }
        return any;
    }

    template<class Selected>
    void LayerWeights(AnimationState* const* states, int32_t count, const Selected& selected, float* out)
    {
        // Provisional weights and their groups' sums; a group is a run of one layer among the
        // selected states.
        float groupSums[Animation::kMaxActiveStates + 1];
        dynamic_array<float> moreSums(kMemTempAlloc);
        float* sums = groupSums;
        if (count > Animation::kMaxActiveStates)
        {
            moreSums.resize_initialized(size_t(count), 0.0f);
            sums = moreSums.data();
        }
        dynamic_array<int32_t> moreGroups(kMemTempAlloc);
        int32_t stackGroups[kStackWeights];
        int32_t* groups = stackGroups;
        if (count > kStackWeights)
        {
            moreGroups.resize_initialized(size_t(count), 0);
            groups = moreGroups.data();
        }
        int32_t groupCount = 0;
        int32_t lastLayer = 0;
        for (int32_t k = 0; k < count; ++k)
        {
            groups[k] = -1;
            out[k] = 0.0f;
            if (!selected(k))
                continue;
            const int32_t layer = states[k]->GetLayer();
            if (groupCount == 0 || layer != lastLayer)
            {
                sums[groupCount] = 0.0f;
                ++groupCount;
                lastLayer = layer;
            }
            groups[k] = groupCount - 1;
            out[k] = states[k]->GetWeight();
            sums[groupCount - 1] += out[k];
        }
        float remaining = 1.0f;
        for (int32_t g = 0; g < groupCount; ++g)
        {
            const float factor = remaining / std::max(sums[g], 1.0f);
            remaining -= sums[g] * remaining;
            if (!(remaining > 0.0f))
                remaining = 0.0f;
            sums[g] = factor;
        }
        float total = 0.0f;
        for (int32_t k = 0; k < count; ++k)
        {
            out[k] = groups[k] >= 0 ? out[k] * sums[groups[k]] : 0.0f;
            total += out[k];
        }
        for (int32_t k = 0; k < count; ++k)
            out[k] = total > kLegacyWeightThreshold ? out[k] / total : 0.0f;
    }
}

bool StateContributes(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kLegacyWeightThreshold && state.GetBlendMode() == 0;
}

bool StateIsAdditive(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kLegacyWeightThreshold && state.GetBlendMode() == 1;
}

void ComputeLayerWeights(AnimationState* const* states, int32_t count, uint32_t mask, float* outWeights)
{
    LayerWeights(states, count, [mask](int32_t k) { return k < 32 && (mask & (1u << k)) != 0; }, outWeights);
}

void ComputeLayerWeightsForCurve(AnimationState* const* states, int32_t count, int32_t curveIndex, float* outWeights)
{
    LayerWeights(states, count, [states, curveIndex](int32_t k) { return StateContributes(*states[k]) && HasCurve(*states[k], size_t(curveIndex)); },
                 outWeights);
}

bool WriteBoundValue(const BoundCurve& bound, float value)
{
    const int32_t kind = bound.Kind();
    const bool on = value > 0.001f || value < -0.001f;
    switch (kind)
    {
        case kBindFloat: *reinterpret_cast<float*>(bound.target) = value; return true;
        case kBindBool: *reinterpret_cast<uint8_t*>(bound.target) = on ? 1 : 0; return true;
        case kBindBlendShape:
            if (SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(bound.targetObject))
            {
                renderer->SetBlendShapeWeight(uint32_t(bound.kindWord) >> 4, value);
                return true;
            }
            return false;
        case kBindGameObjectActive:
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(bound.targetObject))
            {
                gameObject->SetActive(on);
                return true;
            }
            return false;
        case kBindGeneric: bound.boundValue.SetFloat(value); return true;
        case kBindMaterialFloat:
        case kBindMaterialColor:
        case kBindMaterialScaleOffset:
        {
            Renderer* renderer = dynamic_pptr_cast<Renderer>(bound.targetObject);
            const int32_t slot = int32_t(bound.target);
            if (renderer == nullptr || slot >= renderer->GetMaterialCount() || renderer->GetMaterialID(slot) == 0)
                return false;
            Vexel::Material* material = renderer->GetInstantiatedMaterial(slot, 0);
            if (material == nullptr)
                return false;
            const int32_t id = (bound.kindWord >> 4) & 0xFFFFFF;
            const int32_t component = (bound.kindWord >> 28) & 3;
            if (kind == kBindMaterialFloat)
                material->SetFloat(id, value);
            else if (kind == kBindMaterialColor)
                material->SetColorComponent(id, component, value);
            else
                material->SetTextureScaleAndOffsetComponent(id, component, value);
            return true;
        }
        default: return false;
    }
}

void Animation::SortStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) > 0;
    });
}

void Animation::SampleAndApply()
{
    ValidateBoundCurves();
    if (m_Flags & kRebindNeeded)
        RebuildBindings();
    if (m_Flags & kResortNeeded)
    {
        SortStates();
        m_Flags &= ~uint32_t(kResortNeeded);
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    if (!RebuildActiveStates())
        BlendAndApplyPerCurve();
    else if (m_ActiveStateCount > 0)
        BlendAndApply();
    ApplyAdditive();
    SendTransformChanges();
}

bool Animation::RebuildActiveStates()
{
    int32_t collected = 0;
    bool changed = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState* state = m_States[i];
        if (!StateContributes(*state))
            continue;
        if (collected == kMaxActiveStates)
            return false;
        changed = changed || m_ActiveStates[collected] != state;
        m_ActiveStates[collected++] = state;
    }
    if (!changed && collected == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = collected;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        uint32_t mask = 0;
        for (int32_t k = 0; k < collected; ++k)
            if (HasCurve(*m_ActiveStates[k], b))
                mask |= 1u << k;
        m_BoundCurves[b].activeStateMask = mask;
    }
    return true;
}

void Animation::BlendAndApply()
{
    float weights[kMaxActiveStates];
    uint32_t weightsMask = 0;
    bool computed = false;
    WrittenObjects written;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        if (bound.activeStateMask == 0)
            continue;
        if (!computed || bound.activeStateMask != weightsMask)
        {
            ComputeLayerWeights(m_ActiveStates, m_ActiveStateCount, bound.activeStateMask, weights);
            weightsMask = bound.activeStateMask;
            computed = true;
        }
        Combine(bound, b, m_ActiveStates, weights, m_ActiveStateCount, written);
    }
    written.Flush();
}

void Animation::BlendAndApplyPerCurve()
{
    const int32_t count = int32_t(m_States.size());
    float stackWeights[kStackWeights];
    dynamic_array<float> moreWeights(kMemTempAlloc);
    float* weights = stackWeights;
    if (count > kStackWeights)
    {
        moreWeights.resize_initialized(size_t(count), 0.0f);
        weights = moreWeights.data();
    }
    WrittenObjects written;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        ComputeLayerWeightsForCurve(m_States.data(), count, int32_t(b), weights);
        for (int32_t k = 0; k < count; ++k)
            if (weights[k] <= kLegacyWeightThreshold)
                weights[k] = 0.0f;
        Combine(m_BoundCurves[b], b, m_States.data(), weights, count, written);
    }
    written.Flush();
}

void Animation::ApplyAdditive()
{
    AnimationState* stackStates[kMaxActiveStates];
    dynamic_array<AnimationState*> moreStates(kMemTempAlloc);
    int32_t count = 0;
    for (AnimationState* state : m_States)
        if (StateIsAdditive(*state))
        {
            if (count < kMaxActiveStates)
                stackStates[count] = state;
            else
            {
                if (moreStates.empty())
                    moreStates.assign(stackStates, stackStates + kMaxActiveStates);
                moreStates.push_back(state);
            }
            ++count;
        }
    if (count == 0)
        return;
    AnimationState* const* additive = moreStates.empty() ? stackStates : moreStates.data();
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        const int32_t kind = bound.Kind();
        if (kind < kBindPosition || kind > kBindEuler)
            continue;
        Transform* transform = static_cast<Transform*>(bound.targetObject);
        bool any = false;
        if (kind == kBindPosition || kind == kBindScale)
        {
            Vector3f v = kind == kBindPosition ? transform->GetLocalPosition() : transform->GetLocalScale();
            for (int32_t k = 0; k < count; ++k)
                if (HasCurve(*additive[k], b))
                {
                    Vector3CurveData& curve = CurveAt<Vector3CurveData>(*additive[k], b);
                    const float w = std::clamp(additive[k]->GetWeight(), 0.0f, 1.0f);
                    v += (curve.SampleClamped(additive[k]->GetWrappedTime()) - curve.GetKey(0).value) * w;
                    any = true;
                }
            if (any)
                WriteTransform(bound, v);
            continue;
        }
        Quaternionf r = transform->GetLocalRotation();
        for (int32_t k = 0; k < count; ++k)
            if (HasCurve(*additive[k], b))
            {
                const float w = std::clamp(additive[k]->GetWeight(), 0.0f, 1.0f);
                const Quaternionf c = RotationOf(*additive[k], b, kind, additive[k]->GetWrappedTime());
                const Quaternionf c0 = FirstRotationOf(*additive[k], b, kind);
                Quaternionf d = Conjugate(c0) * c;
                if (d.w < 0.0f)
                    d = Quaternionf(-d.x, -d.y, -d.z, -d.w);
                const Quaternionf scaled = NormalizedOrIdentity(Quaternionf(w * d.x, w * d.y, w * d.z, w * (d.w - 1.0f) + 1.0f));
                r = r * scaled;
                any = true;
            }
        if (any)
            WriteRotation(bound, r);
    }
}

void Animation::SendTransformChanges()
{
    const int mask = m_TransformChangeMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
