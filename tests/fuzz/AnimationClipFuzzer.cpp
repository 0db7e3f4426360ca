// Feeds a clip's stored records to the streamed, swapped and type-tree readers (AnimationClipFuzz.h
// gives the input form), then uses what was read as a clip does: expands the compressed rotation
// curves, evaluates and measures every curve, compresses the rotations again and writes it all back.
#include <cstddef>
#include <cstdint>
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
    template<class Reader>
    void ReadStream(ClipFormatRecords& clip, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemAnimation);
        reader.SetupRead(cacher, 0, bytes.size());
        reader.Transfer(clip, "Base");
        reader.EndReading();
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
    TransferInstructionFlags flags = (mode & kClipFuzzSwapped) != 0 ? kSwapEndianess : 0;
    if ((mode & kClipFuzzFileReferences) != 0)
        flags |= kReadWriteFromSerializedFile;

    ClipFormatRecords clip;
    if ((mode & kClipFuzzTypeTree) != 0)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        builder.Transfer(clip, "Base");
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, kMemAnimation);
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        reader.Transfer(clip, "Base");
        reader.EndReading();
    }
    else if ((mode & kClipFuzzSwapped) != 0)
        ReadStream<SwappedStreamedDataReader>(clip, bytes, flags);
    else
        ReadStream<StreamedDataReader>(clip, bytes, flags);

    ExpandRotationCurves(clip.m_CompressedRotationCurves, clip.m_RotationCurves, "Fuzz", 0);
    float sink = 0.0f;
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

    dynamic_array<uint8_t> written(kMemTempAlloc);
    MemoryCacheWriter cacher(written);
    StreamedDataWriter writer;
    writer.SetupWrite(cacher);
    writer.Transfer(clip, "Base");
    writer.CompleteWriting();
    g_ClipFuzzSink = sink + float(written.size());
    return 0;
}
