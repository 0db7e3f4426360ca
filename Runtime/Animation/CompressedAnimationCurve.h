// The compressed form of a rotation curve, which a compressed clip stores instead of its
// QuaternionCurves: key times in hundredths of a second as packed deltas, rotations in 32 bits each,
// and the tangents quantised to 6 bits, in the packed vectors of compressed meshes.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Animation/CurveSets.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct CompressedAnimationCurve
{
    // Bits a tangent is quantised to.
    static constexpr int kSlopeBitSize = 6;

    EngineString m_Path;
    // One unsigned delta of hundredths of a second a key, from the first key's time when it is
    // below 0, else from 0.
    PackedBitVector m_Times;
    PackedRotationVector m_Values;
    // Every key's in-slope (x, y, z, w), then every key's out-slope; the in-slopes alone when each
    // key's two slopes are the same.
    PackedBitVector m_Slopes;
    int32_t m_PreInfinity = kWrapClamp;
    int32_t m_PostInfinity = kWrapClamp;

    // Fills this record from the curve; its rotation order is not stored.
    void CompressQuaternionCurve(const QuaternionCurve& curve);
    // Restores the curve's path, keys and infinity modes, keeping its rotation order. A record that
    // does not hold together is not expanded: the curve keeps the path and infinity modes and no
    // keys, and the reason is returned (empty on success).
    std::string DecompressQuaternionCurve(QuaternionCurve& curve) const;

    void CompressTimes(const AnimationCurveQuaternion::KeyframeContainer& keys);
    // Resizes keys to m_Times' count and sets their times. The caller has checked the record
    // (FindInconsistency), which bounds the count by the bytes of its rotations.
    void DecompressTimes(AnimationCurveQuaternion::KeyframeContainer& keys) const;

    // Why the stored counts do not agree (times and slopes readable, one rotation and 4 or 8
    // slopes a key); empty when they do.
    std::string FindInconsistency() const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

typedef CurveSet<CompressedAnimationCurve> CompressedAnimationCurveSet;

// A clip's rotation curves into its compressed list, record for record. While writing, the first
// curve that starts before time 0 logs (once a call, naming the clip) that compression moves it.
void CompressRotationCurves(const QuaternionCurveSet& rotationCurves, CompressedAnimationCurveSet& compressed,
                            const char* clipName, InstanceID clipID);
// The compressed list into the clip's rotation curves, record for record. A record that does not
// hold together expands to a curve without keys, with a warning that names the clip and its path.
void ExpandRotationCurves(const CompressedAnimationCurveSet& compressed, QuaternionCurveSet& rotationCurves,
                          const char* clipName, InstanceID clipID);
