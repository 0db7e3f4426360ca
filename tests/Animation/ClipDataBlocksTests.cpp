// A muscle clip's curve data: the three stores' stream layout in both byte orders, the numbering of
// their curves, and the check after reading that releases a muscle clip whose stores a sampler
// could read past.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Foundation/Logging/LogCapture.h"

// Its own namespace: the suite's sources are compiled together, and these names stay here.
namespace ClipDataBlocksTest
{
using namespace ClipFormatTest;
using namespace kinetra;
using kinetra::memory::ChainedAllocator;

namespace
{
    // The sample muscle clip's curve data: two streamed curves, two dense ones over three frames,
    // one constant.
    const ClipFormatSamples::MuscleClipShape kShape{2, 2, 3, 1};

    std::vector<std::string> Warnings(const LogCapture& log)
    {
        std::vector<std::string> out;
        for (const LogCapture::Message& message : log.Messages())
            if (message.type == kLogTypeWarning)
                out.push_back(message.message);
        return out;
    }
}

TEST(ClipDataBlocks, LayoutAndNumbering)
{
    RunChecks({
        {"an empty Clip writes eight zero words and the zero count of its binding: 36 bytes",
         [] {
             ChainedAllocator chain;
             Clip clip;
             dynamic_array<uint8_t> bytes = WriteStream(clip, 0, static_cast<memory::Allocator*>(&chain));
             ASSERT_EQ(bytes.size(), 36u);
             for (uint8_t byte : bytes)
                 EXPECT_EQ(byte, 0);
         }},
        {"a big-endian stream read by the swapped reader gives the same words",
         [] {
             MuscleClipRecords sample;
             ClipFormatSamples::MuscleClip(sample, {3, 2, 4, 2});
             const Clip& clip = *sample.m_MuscleClip.Get()->m_Clip;
             StoredBytes big(true), little(false);
             big.Record(&clip);
             little.Record(&clip);
             dynamic_array<uint8_t> bigBytes = big.Bytes();
             ChainedAllocator chain;
             Clip swapped;
             ASSERT_TRUE(ReadStream<SwappedStreamedDataReader>(swapped, bigBytes, kSwapEndianess, static_cast<memory::Allocator*>(&chain)));
             ExpectSameRecord(clip, swapped);
             // Word by word: times, key counts, curve indices and coefficients alike.
             ASSERT_EQ(swapped.m_StreamedClip.dataSize, clip.m_StreamedClip.dataSize);
             EXPECT_EQ(std::memcmp(swapped.m_StreamedClip.data.Get(), clip.m_StreamedClip.data.Get(), 4 * clip.m_StreamedClip.dataSize), 0);
             // And the plain reader the same from the little-endian stream, which the writer produces.
             dynamic_array<uint8_t> littleBytes = little.Bytes();
             dynamic_array<uint8_t> written = WriteStream(const_cast<Clip&>(clip));
             ASSERT_EQ(written.size(), littleBytes.size());
             EXPECT_EQ(std::memcmp(written.data(), littleBytes.data(), written.size()), 0);
             Clip plain;
             ASSERT_TRUE(ReadStream<StreamedDataReader>(plain, littleBytes, 0, static_cast<memory::Allocator*>(&chain)));
             ExpectSameRecord(clip, plain);
         }},
        {"curve counts 3 streamed, 2 dense and 4 constant number 0-2, 3-4 and 5-8",
         [] {
             Clip clip;
             clip.m_StreamedClip.curveCount = 3;
             clip.m_DenseClip.m_CurveCount = 2;
             clip.m_ConstantClip.dataSize = 4;
             EXPECT_EQ(GetClipCurveCount(clip), 9u);
             const struct
             {
                 uint64_t index;
                 ClipCurveStore store;
                 uint32_t within;
             } expected[] = {{0, kClipCurveStreamed, 0}, {2, kClipCurveStreamed, 2}, {3, kClipCurveDense, 0}, {4, kClipCurveDense, 1},
                             {5, kClipCurveConstant, 0}, {8, kClipCurveConstant, 3}, {9, kClipCurveNone, 0},
                             {uint64_t(1) << 40, kClipCurveNone, 0}};
             for (const auto& e : expected)
             {
                 SCOPED_TRACE(e.index);
                 const ClipCurveLocation at = LocateClipCurve(clip, e.index);
                 EXPECT_EQ(at.store, e.store);
                 EXPECT_EQ(at.index, e.within);
             }
         }},
    });
}

// Each store that would let a sampler read out of bounds, written as a file would hold it: every
// reader releases the muscle clip (the clip reports none) with one warning naming the clip.
TEST(ClipDataBlocks, MalformedStoresAreReleased)
{
    const float kInf = std::numeric_limits<float>::infinity();
    // The sample's key stream: frames at 0 and 0.5 s of two keys (12 words each, a key's curve at
    // words 2 and 7 of its frame), then the closing frame (words 24 and 25).
    struct Case
    {
        const char* what;
        std::function<void(Clip&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {"a frame whose keys run past the words", [](Clip& c) { c.m_StreamedClip.dataSize = 22; },
         "the key stream's frame at 0.5 s holds 2 keys, which run past its 22 words"},
        {"a frame header past the words", [](Clip& c) { c.m_StreamedClip.dataSize = 25; },
         "the key stream's frame at word 24 runs past its 25 words"},
        {"a negative key count", [](Clip& c) { c.m_StreamedClip.data[13] = uint32_t(-1); }, "the key stream's frame at 0.5 s has -1 keys"},
        {"a curve index not below curveCount", [](Clip& c) { c.m_StreamedClip.data[7] = 2; },
         "a key at 0 s animates curve 2, not one of the 2 streamed curves"},
        {"a negative curve index", [](Clip& c) { c.m_StreamedClip.data[2] = uint32_t(-3); },
         "a key at 0 s animates curve -3, not one of the 2 streamed curves"},
        {"no closing frame", [](Clip& c) { c.m_StreamedClip.dataSize = 24; },
         "the key stream ends with a frame at 0.5 s, not with a closing frame at +infinity"},
        {"streamed curves without frames", [](Clip& c) { c.m_StreamedClip.dataSize = 0; }, "the key stream of 2 curves holds no frames"},
        {"fewer dense samples than frames times curves", [](Clip& c) { c.m_DenseClip.m_SampleArraySize = 5; },
         "the dense store holds 5 samples for 3 frames of 2 curves"},
        {"a negative dense frame count", [](Clip& c) { c.m_DenseClip.m_FrameCount = -1; }, "the dense store of 2 curves has -1 frames"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MuscleClipRecords clip;
        ClipFormatSamples::MuscleClip(clip, kShape);
        ASSERT_EQ(clip.m_MuscleClip.Get()->m_Clip->m_StreamedClip.dataSize, 26u);
        c.spoil(*clip.m_MuscleClip.GetRecord()->m_Clip);
        StoredBytes little(false), big(true);
        little.Record(clip);
        big.Record(clip);
        TypeTree tree;
        BuildTree(clip, tree);
        for (int reader = 0; reader < 3; ++reader)
        {
            SCOPED_TRACE(reader);
            dynamic_array<uint8_t> bytes = reader == 1 ? big.Bytes() : little.Bytes();
            MuscleClipRecords read;
            LogCapture log;
            const bool ok = reader == 0   ? ReadStream<StreamedDataReader>(read, bytes)
                            : reader == 1 ? ReadStream<SwappedStreamedDataReader>(read, bytes, kSwapEndianess)
                                          : MatchRead(read, bytes, tree);
            EXPECT_TRUE(ok);
            EXPECT_EQ(read.m_MuscleClip.Get(), nullptr);
            EXPECT_EQ(read.m_MuscleClip.GetRecord(), nullptr);
            EXPECT_EQ(read.m_MuscleClip.GetStoredSize(), 0u);
            const std::vector<std::string> warnings = Warnings(log);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("Animation Clip 'Sample': its muscle clip is left out, as its curve data does not hold "
                                               "together (") + c.problem + ")");
        }
    }

    // The sound sample, and stores at their limits, are kept without a word.
    const std::function<void(Clip&)> sound[] = {
        [](Clip&) {},
        // More samples than the frames need; a dense store of no frames; no streamed curves and no frames.
        [](Clip& c) { c.m_DenseClip.m_FrameCount = 2; },
        [](Clip& c) { c.m_DenseClip.m_FrameCount = 0; },
        [](Clip& c) {
            c.m_StreamedClip.curveCount = 0;
            c.m_StreamedClip.dataSize = 0;
        },
        // Only the closing frame.
        [kInf](Clip& c) {
            c.m_StreamedClip.data[0] = ClipFormatSamples::FloatWord(kInf);
            c.m_StreamedClip.data[1] = 0;
            c.m_StreamedClip.dataSize = 2;
        },
    };
    for (size_t i = 0; i < std::size(sound); ++i)
    {
        SCOPED_TRACE(i);
        MuscleClipRecords clip;
        ClipFormatSamples::MuscleClip(clip, kShape);
        sound[i](*clip.m_MuscleClip.GetRecord()->m_Clip);
        dynamic_array<uint8_t> bytes = WriteStream(clip);
        MuscleClipRecords read;
        LogCapture log;
        ASSERT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
        ASSERT_NE(read.m_MuscleClip.Get(), nullptr);
        ExpectSameRecord(*clip.m_MuscleClip.Get(), *read.m_MuscleClip.Get());
        EXPECT_TRUE(Warnings(log).empty());
    }
}
}
