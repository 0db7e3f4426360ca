#include "Runtime/Animation/CompressedAnimationCurve.h"
#include <cstring>
#include "Runtime/Animation/RecordTransfers.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
// Whole hundredths of a second from origin to time, truncated; what is not a count of them (NaN,
// below 0, past 32 bits) is held to the nearest one that is.
uint32_t HundredthsSince(float time, float origin) { return FloatToUInt32Saturate((time - origin) * 100.0f); }

void StoreQuaternion(const Quaternionf& q, float* out)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

Quaternionf LoadQuaternion(const float* in) { return Quaternionf(in[0], in[1], in[2], in[3]); }

bool SameComponents(const Quaternionf& a, const Quaternionf& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
}

void CompressedAnimationCurve::CompressTimes(const AnimationCurveQuaternion::KeyframeContainer& keys)
{
    float origin = 0.0f;
    for (const auto& key : keys)
        if (key.time < origin)
            origin = key.time;
    dynamic_array<uint32_t> deltas(kMemTempAlloc);
    deltas.resize_uninitialized(keys.size());
    if (deltas.size() != keys.size())
        return;
    uint32_t previous = 0;
    for (size_t k = 0; k < keys.size(); ++k)
    {
        const uint32_t hundredths = HundredthsSince(keys[k].time, origin);
        deltas[k] = hundredths - previous; // wraps like the running sum that restores it
        previous = hundredths;
    }
    m_Times.EncodeIntegers(deltas.data(), uint32_t(keys.size()));
}

void CompressedAnimationCurve::DecompressTimes(AnimationCurveQuaternion::KeyframeContainer& keys) const
{
    const uint32_t count = m_Times.m_NumItems;
    keys.clear();
    keys.resize_initialized(count);
    dynamic_array<uint32_t> deltas(kMemTempAlloc);
    deltas.resize_uninitialized(count);
    if (keys.size() != count || deltas.size() != count)
    {
        keys.clear();
        return;
    }
    m_Times.DecodeIntegers(deltas.data());
    uint32_t sum = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        sum += deltas[k];
        keys[k].time = float(double(sum) * 0.01);
    }
}

void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& source)
{
    m_Path = source.path;
    const AnimationCurveQuaternion::KeyframeContainer& keys = source.curve.GetKeys();
    const size_t count = keys.size();
    CompressTimes(keys);

    // Rotations first, then the slopes: every in-slope, then every out-slope.
    dynamic_array<float> floats(kMemTempAlloc);
    floats.resize_uninitialized(count * 8);
    if (floats.size() != count * 8)
        return;
    for (size_t k = 0; k < count; ++k)
        StoreQuaternion(keys[k].value, &floats[k * 4]);
    m_Values.Encode(floats.data(), uint32_t(count));

    bool sameSlopes = true;
    for (size_t k = 0; k < count; ++k)
    {
        StoreQuaternion(keys[k].inSlope, &floats[k * 4]);
        StoreQuaternion(keys[k].outSlope, &floats[(count + k) * 4]);
        sameSlopes = sameSlopes && SameComponents(keys[k].inSlope, keys[k].outSlope);
    }
    const int slopeChunks = int(sameSlopes ? count : count * 2);
    m_Slopes.EncodeFloats(floats.data(), 4, 4 * sizeof(float), slopeChunks, kSlopeBitSize, false);

    m_PreInfinity = source.curve.GetPreInfinity();
    m_PostInfinity = source.curve.GetPostInfinity();
}

std::string CompressedAnimationCurve::FindInconsistency() const
{
    const uint64_t count = m_Times.m_NumItems;
    if (!m_Times.IsConsistent())
        return FormatString("m_Times holds %u keys of %u bits in %zu bytes", m_Times.m_NumItems, unsigned(m_Times.m_BitSize),
                            m_Times.m_Data.size());
    if (m_Values.m_NumItems != count)
        return FormatString("m_Values holds %u rotations for %u keys", m_Values.m_NumItems, m_Times.m_NumItems);
    if (!m_Values.IsConsistent())
        return FormatString("m_Values holds %u rotations of 4 bytes in %zu bytes", m_Values.m_NumItems, m_Values.m_Data.size());
    if (!m_Slopes.IsConsistent())
        return FormatString("m_Slopes holds %u slopes of %u bits in %zu bytes", m_Slopes.m_NumItems, unsigned(m_Slopes.m_BitSize),
                            m_Slopes.m_Data.size());
    if (m_Slopes.m_NumItems != count * 4 && m_Slopes.m_NumItems != count * 8)
        return FormatString("m_Slopes holds %u floats for %u keys, not 4 or 8 a key", m_Slopes.m_NumItems, m_Times.m_NumItems);
    return std::string();
}

std::string CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& target) const
{
    target.path.assign(m_Path.data(), m_Path.size());
    target.hash = 0;
    AnimationCurveQuaternion& curve = target.curve;
    curve.GetKeys().clear();
    curve.SetPreInfinity(m_PreInfinity);
    curve.SetPostInfinity(m_PostInfinity);
    std::string problem = FindInconsistency();
    if (!problem.empty())
        return problem;

    // The rotations' bytes bound the count: every allocation below is backed by stored bytes.
    AnimationCurveQuaternion::KeyframeContainer& keys = curve.GetKeys();
    const uint32_t count = m_Times.m_NumItems;
    DecompressTimes(keys);
    dynamic_array<float> rotations(kMemTempAlloc), slopes(kMemTempAlloc);
    rotations.resize_uninitialized(size_t(count) * 4);
    slopes.resize_uninitialized(m_Slopes.m_NumItems);
    if (keys.size() != count || rotations.size() != size_t(count) * 4 || slopes.size() != m_Slopes.m_NumItems)
    {
        keys.clear();
        curve.InvalidateCache();
        return "its keys could not be allocated";
    }
    m_Values.Decode(rotations.data());
    m_Slopes.DecodeFloats(slopes.data(), 4, 4 * sizeof(float));
    const bool ownOutSlopes = m_Slopes.m_NumItems == uint64_t(count) * 8;
    for (uint32_t k = 0; k < count; ++k)
    {
        keys[k].value = LoadQuaternion(&rotations[size_t(k) * 4]);
        keys[k].inSlope = LoadQuaternion(&slopes[size_t(k) * 4]);
        keys[k].outSlope = ownOutSlopes ? LoadQuaternion(&slopes[(size_t(count) + k) * 4]) : keys[k].inSlope;
    }
    curve.InvalidateCache();
    return std::string();
}

template<class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    // Nothing here is a reference.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Path, "m_Path");
        TransferPackedIntegers(m_Times, transfer, "m_Times");
        TransferPackedRotations(m_Values, transfer, "m_Values");
        TransferPackedFloats(m_Slopes, transfer, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(CompressedAnimationCurve)

void CompressRotationCurves(const QuaternionCurveSet& rotationCurves, CompressedAnimationCurveSet& compressed,
                            const char* clipName, InstanceID clipID)
{
    compressed.resize(rotationCurves.size());
    bool toldOfNegativeTimes = false;
    for (size_t i = 0; i < rotationCurves.size(); ++i)
    {
        const AnimationCurveQuaternion& curve = rotationCurves[i].curve;
        if (!toldOfNegativeTimes && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f)
        {
            toldOfNegativeTimes = true;
            VEXEL_LOG_AT(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                                      "negative time keys are not supported in compressed animation clips!",
                                      EscapeForLog(OrEmpty(clipName)).c_str())
                             .c_str(),
                         kLogModeLog, clipID);
        }
        compressed[i].CompressQuaternionCurve(rotationCurves[i]);
    }
}

void ExpandRotationCurves(const CompressedAnimationCurveSet& compressed, QuaternionCurveSet& rotationCurves, const char* clipName,
                          InstanceID clipID)
{
    rotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        const std::string problem = compressed[i].DecompressQuaternionCurve(rotationCurves[i]);
        if (!problem.empty())
            WarningStringObject(FormatString("Animation Clip '%s': the compressed rotation curve of '%s' does not hold together (%s); "
                                             "it is left without keys",
                                             EscapeForLog(OrEmpty(clipName)).c_str(),
                                             EscapeForLog(std::string_view(compressed[i].m_Path.data(), compressed[i].m_Path.size())).c_str(),
                                             problem.c_str())
                                    .c_str(),
                                clipID);
    }
}
