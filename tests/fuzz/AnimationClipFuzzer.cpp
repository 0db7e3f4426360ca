// Feeds a clip's stored records to the streamed, swapped and type-tree readers (AnimationClipFuzz.h
// gives the input form), then uses what was read as a clip does: expands the compressed rotation
// curves, evaluates and measures every curve, compresses the rotations again and writes it all
// back; or, for a muscle clip, walks every store the way a sampler does, trusting the check that
// reading made, and writes it back; or reads a whole clip object, then asks it for its range and
// motion values, walks its events' firing windows and writes it back; or reads a legacy Animation
// component's stored fields and writes them back.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationTransfer.h"
#include "Runtime/Animation/AnimationEventWindow.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Common/ClipFormatRecords.h"
#include "tests/fuzz/AnimationClipFuzz.h"

namespace
{
    template<class Reader, class Records>
    void ReadStream(Records& records, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemAnimation);
        reader.SetupRead(cacher, 0, bytes.size());
        reader.Transfer(records, "Base");
        reader.EndReading();
    }

    template<class Records>
    void Read(Records& records, dynamic_array<uint8_t>& bytes, uint8_t mode, TransferInstructionFlags flags)
    {
        if ((mode & kClipFuzzTypeTree) != 0)
        {
            TypeTree tree;
            TypeTreeBuilder builder(tree);
            builder.Transfer(records, "Base");
            MemoryCacheReader cacher(bytes);
            TypeTreeMatchReader reader(flags, kMemAnimation);
            reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
            reader.Transfer(records, "Base");
            reader.EndReading();
        }
        else if ((mode & kClipFuzzSwapped) != 0)
            ReadStream<SwappedStreamedDataReader>(records, bytes, flags);
        else
            ReadStream<StreamedDataReader>(records, bytes, flags);
    }

    // A whole clip: its class's transfer under its type name, as files reach it.
    struct WholeClip
    {
        AnimationClip& clip;
        static const char* GetTypeString() { return "AnimationClip"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { clip.Transfer(transfer); }
    };

    // A whole legacy component under its type name.
    struct WholeAnimation
    {
        Animation& animation;
        static const char* GetTypeString() { return "Animation"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { animation.Transfer(transfer); }
    };

    template<class Records>
    size_t WrittenSize(Records& records)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter cacher(written);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.Transfer(records, "Base");
        writer.CompleteWriting();
        return written.size();
    }

    template<class Record>
    void Touch(CurveSet<Record>& set, float& sink)
    {
        for (Record& record : set)
        {
            const auto range = record.curve.GetTimeRange();
            for (float t : {range.first, 0.5f * (range.first + range.second), range.second, 0.0f, -1.0f})
            {
                const auto value = record.curve.Evaluate(t);
                const auto clamped = record.curve.SampleClamped(t);
                sink += reinterpret_cast<const float*>(&value)[0] + reinterpret_cast<const float*>(&clamped)[0];
            }
        }
    }

    void TouchClip(AnimationClip& clip, float& sink)
    {
        const std::pair<float, float> range = clip.GetRange();
        sink += range.first + range.second + clip.GetTurnAdjustedSpeed() + clip.GetMuscleDuration() + float(clip.HasLoopTime());
        sink += float(clip.AnimatesHumanoid());
        const AnimationEventList& events = clip.GetEvents();
        for (bool backwards : {false, true})
            for (const auto& window : {std::make_pair(range.first, range.second), std::make_pair(range.second, range.first), std::make_pair(0.5f, 0.25f)})
                VisitCrossedEvents(events, backwards, window.first, window.second, [&](size_t i) { sink += events[i].time + float(events[i].functionName.size()); });
        Touch(clip.GetStored().m_RotationCurves, sink);
        Touch(clip.GetStored().m_FloatCurves, sink);
    }

    // The key stream as the sampler consumes it: from the start, every frame whose time the
    // sampled time has reached, each key into its curve's slot; the closing frame stops it.
    void TouchKeyStream(const kinetra::StreamedClip& stream, float& sink)
    {
        if (stream.dataSize == 0)
            return;
        std::vector<float> keyed(stream.curveCount);
        const uint32_t* words = stream.data.Get();
        for (float x : {-1.0f, 0.0f, 0.75f, FLT_MAX})
        {
            size_t at = 0;
            for (;;)
            {
                float time;
                std::memcpy(&time, &words[at], sizeof(time));
                if (!(x >= time))
                    break;
                const int32_t keys = int32_t(words[at + 1]);
                at += 2;
                for (int32_t k = 0; k < keys; ++k, at += 5)
                {
                    float d;
                    std::memcpy(&d, &words[at + 4], sizeof(d));
                    keyed[words[at]] = d + (x - time);
                }
            }
        }
        for (float value : keyed)
            sink += value;
    }

    void TouchMuscleClip(const kinetra::ClipMuscleConstant& m, float& sink)
    {
        if (const kinetra::Clip* clip = m.m_Clip.Get())
        {
            TouchKeyStream(clip->m_StreamedClip, sink);
            const kinetra::DenseClip& dense = clip->m_DenseClip;
            for (int32_t f = 0; dense.m_CurveCount != 0 && f < dense.m_FrameCount; ++f)
                for (uint32_t j = 0; j < dense.m_CurveCount; ++j)
                    sink += dense.m_SampleArray[size_t(f) * dense.m_CurveCount + j];
            for (uint32_t i = 0; i < clip->m_ConstantClip.dataSize; ++i)
                sink += clip->m_ConstantClip.data[i];
            if (const kinetra::ValueArrayConstant* binding = clip->m_Binding.Get())
                for (uint32_t i = 0; i < binding->m_ValueArrayCount; ++i)
                    sink += float(binding->m_ValueArray[i].m_Type);
        }
        for (int32_t index : m.m_IndexArray)
            sink += float(index);
        for (uint32_t i = 0; i < m.m_ValueArrayDeltaCount; ++i)
            sink += m.m_ValueArrayDelta[i].m_Stop - m.m_ValueArrayDelta[i].m_Start;
        for (uint32_t i = 0; i < m.m_ValueArrayReferencePoseCount; ++i)
            sink += m.m_ValueArrayReferencePose[i];
        sink += m.m_DeltaPose.m_DoFArray[0] + m.m_DeltaPose.m_TDoFArray[6].z + m.m_DeltaPose.m_GoalArray[3].m_HintWeightT;
    }
}

// What the touches read, kept so that none of the reads is left out.
volatile float g_ClipFuzzSink = 0.0f;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    TransferInstructionFlags flags = (mode & kClipFuzzSwapped) != 0 ? TransferInstructionFlags(kSwapEndianess) : 0;
    if ((mode & kClipFuzzFileReferences) != 0)
        flags |= kReadWriteFromSerializedFile;

    float sink = 0.0f;
    if ((mode & kClipFuzzAnimation) != 0)
    {
        Animation animation(kMemAnimation, kNoRegistration);
        WholeAnimation whole{animation};
        Read(whole, bytes, mode, flags);
        sink += float(animation.GetClips().size()) + float(animation.GetCullingType()) + float(animation.GetWrapMode());
        g_ClipFuzzSink = sink + float(WrittenSize(whole));
        return 0;
    }
    if ((mode & kClipFuzzWholeClip) != 0)
    {
        AnimationClip clip(kMemAnimation, kNoRegistration);
        WholeClip whole{clip};
        Read(whole, bytes, mode, flags);
        clip.AwakeAfterLoad(0);
        TouchClip(clip, sink);
        g_ClipFuzzSink = sink + float(WrittenSize(whole));
        return 0;
    }
    if ((mode & kClipFuzzMuscleClip) != 0)
    {
        MuscleClipRecords muscle;
        Read(muscle, bytes, mode, flags);
        if (const kinetra::ClipMuscleConstant* m = muscle.m_MuscleClip.Get())
            TouchMuscleClip(*m, sink);
        g_ClipFuzzSink = sink + float(WrittenSize(muscle));
        return 0;
    }

    ClipFormatRecords clip;
    Read(clip, bytes, mode, flags);
    ExpandRotationCurves(clip.m_CompressedRotationCurves, clip.m_RotationCurves, "Fuzz", 0);
    Touch(clip.m_RotationCurves, sink);
    Touch(clip.m_EulerCurves, sink);
    Touch(clip.m_PositionCurves, sink);
    Touch(clip.m_ScaleCurves, sink);
    Touch(clip.m_FloatCurves, sink);
    for (const PPtrCurve& curve : clip.m_PPtrCurves)
        for (const PPtrKeyframe& key : curve.curve)
            sink += key.time + float(key.value.GetInstanceID() & 1);
    for (const GenericBinding& binding : clip.m_ClipBindingConstant.genericBindings)
        sink += float(binding.customType);
    CompressRotationCurves(clip.m_RotationCurves, clip.m_CompressedRotationCurves, "Fuzz", 0);
    ExpandRotationCurves(clip.m_CompressedRotationCurves, clip.m_RotationCurves, "Fuzz", 0);
    g_ClipFuzzSink = sink + float(WrittenSize(clip));
    return 0;
}
