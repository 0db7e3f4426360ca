// The curve data of a muscle clip, in three stores the runtime samples: a key stream of cubic
// segments (StreamedClip), uniformly sampled frames (DenseClip) and values that do not change
// (ConstantClip), with an optional description of the values they produce (m_Binding). The
// records are plain blob data; a clip read from a file is checked once (FindClipInconsistency)
// so that no sampler reads past its stores.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Animation/OffsetPtr.h"
#include "Runtime/Animation/ValueArrayConstant.h"

namespace kinetra
{
// The key stream, read as 32-bit words: frames in ascending time, each a time (float), a key count
// k (signed) and k keys of five words: a curve index (signed, below curveCount), then the
// coefficients a, b, c, d of the curve's segment from the frame's time T on, valued
// d + u (c + u (b + u a)) at u = x - T. The stream ends with a closing frame at +infinity, which
// the sampler never passes; only a store without streamed curves may have no frames at all.
struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;

    // Words a frame of k keys takes.
    static constexpr uint32_t kFrameHeaderWords = 2;
    static constexpr uint32_t kKeyWords = 5;

    static const char* GetTypeString() { return "StreamedClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// m_FrameCount frames of m_CurveCount samples, frame by frame (curve j of frame f at
// f * m_CurveCount + j); frame f lies at m_BeginTime + f / m_SampleRate.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One value a constant curve.
struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A clip's curves form one index space, which the muscle clip's channel map and per-curve arrays
// use: the streamed curves first, then the dense ones, then the constant ones in their order.
enum ClipCurveStore
{
    kClipCurveStreamed,
    kClipCurveDense,
    kClipCurveConstant,
    kClipCurveNone
};

struct ClipCurveLocation
{
    ClipCurveStore store;
    // The curve's index within its store.
    uint32_t index;
};

uint64_t GetClipCurveCount(const Clip& clip);
// Where curve index of the clip lives; kClipCurveNone at or past the curve count.
ClipCurveLocation LocateClipCurve(const Clip& clip, uint64_t index);

// Why a sampler of the clip's stores could read past them (a key stream frame running past its
// words, a negative key count, a key's curve index outside the streamed curves, no closing frame;
// a dense store with a negative frame count or fewer samples than its frames and curves need);
// empty when it cannot.
std::string FindClipInconsistency(const Clip& clip);
}
