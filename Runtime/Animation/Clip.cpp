#include "Runtime/Animation/Clip.h"
#include <cmath>
#include <cstring>
#include "Runtime/Animation/BlobTransfers.h"

namespace kinetra
{
template<class TransferFunction>
void StreamedClip::Transfer(TransferFunction& transfer)
{
    TransferOffsetPtrArray("data", dataSize, data, transfer);
    transfer.Transfer(curveCount, "curveCount");
}

template<class TransferFunction>
void DenseClip::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FrameCount, "m_FrameCount");
    transfer.Transfer(m_CurveCount, "m_CurveCount");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_BeginTime, "m_BeginTime");
    TransferOffsetPtrArray("m_SampleArray", m_SampleArraySize, m_SampleArray, transfer);
}

template<class TransferFunction>
void ConstantClip::Transfer(TransferFunction& transfer)
{
    TransferOffsetPtrArray("data", dataSize, data, transfer);
}

template<class TransferFunction>
void Clip::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_StreamedClip, "m_StreamedClip");
    transfer.Transfer(m_DenseClip, "m_DenseClip");
    transfer.Transfer(m_ConstantClip, "m_ConstantClip");
    TransferOffsetPtr("m_Binding", m_Binding, transfer);
}

uint64_t GetClipCurveCount(const Clip& clip)
{
    return uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

ClipCurveLocation LocateClipCurve(const Clip& clip, uint64_t index)
{
    const uint64_t counts[] = {clip.m_StreamedClip.curveCount, clip.m_DenseClip.m_CurveCount, clip.m_ConstantClip.dataSize};
    const ClipCurveStore stores[] = {kClipCurveStreamed, kClipCurveDense, kClipCurveConstant};
    for (int store = 0; store < 3; ++store)
    {
        if (index < counts[store])
            return ClipCurveLocation{stores[store], uint32_t(index)};
        index -= counts[store];
    }
    return ClipCurveLocation{kClipCurveNone, 0};
}

namespace
{
std::string FindKeyStreamInconsistency(const StreamedClip& stream)
{
    const uint32_t* words = stream.data.Get();
    const uint64_t wordCount = words != nullptr ? stream.dataSize : 0;
    uint64_t at = 0;
    float lastTime = 0.0f;
    while (at < wordCount)
    {
        if (wordCount - at < StreamedClip::kFrameHeaderWords)
            return FormatString("the key stream's frame at word %llu runs past its %llu words", (unsigned long long)at,
                                (unsigned long long)wordCount);
        std::memcpy(&lastTime, &words[at], sizeof(float));
        const int32_t keyCount = int32_t(words[at + 1]);
        if (keyCount < 0)
            return FormatString("the key stream's frame at %g s has %d keys", double(lastTime), keyCount);
        at += StreamedClip::kFrameHeaderWords;
        if (uint64_t(keyCount) > (wordCount - at) / StreamedClip::kKeyWords)
            return FormatString("the key stream's frame at %g s holds %d keys, which run past its %llu words", double(lastTime), keyCount,
                                (unsigned long long)wordCount);
        for (int32_t k = 0; k < keyCount; ++k, at += StreamedClip::kKeyWords)
        {
            const int32_t curve = int32_t(words[at]);
            if (curve < 0 || uint32_t(curve) >= stream.curveCount)
                return FormatString("a key at %g s animates curve %d, not one of the %u streamed curves", double(lastTime), curve,
                                    stream.curveCount);
        }
    }
    // An empty stream belongs to a clip without streamed curves; any other ends with its closing frame.
    if (wordCount == 0)
        return stream.curveCount == 0 ? std::string() : FormatString("the key stream of %u curves holds no frames", stream.curveCount);
    if (!(std::isinf(lastTime) && lastTime > 0.0f))
        return FormatString("the key stream ends with a frame at %g s, not with a closing frame at +infinity", double(lastTime));
    return std::string();
}

std::string FindDenseInconsistency(const DenseClip& dense)
{
    if (dense.m_CurveCount == 0)
        return std::string();
    if (dense.m_FrameCount < 0)
        return FormatString("the dense store of %u curves has %d frames", dense.m_CurveCount, dense.m_FrameCount);
    const uint64_t needed = uint64_t(dense.m_FrameCount) * dense.m_CurveCount;
    const uint64_t held = dense.m_SampleArray.IsNull() ? 0 : dense.m_SampleArraySize;
    if (held < needed)
        return FormatString("the dense store holds %llu samples for %d frames of %u curves", (unsigned long long)held, dense.m_FrameCount,
                            dense.m_CurveCount);
    return std::string();
}
}

std::string FindClipInconsistency(const Clip& clip)
{
    std::string problem = FindKeyStreamInconsistency(clip.m_StreamedClip);
    if (problem.empty())
        problem = FindDenseInconsistency(clip.m_DenseClip);
    return problem;
}
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::StreamedClip)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::DenseClip)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::ConstantClip)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::Clip)
