// Compressed rotation curves: the exact packing of times, rotations and slopes, what expanding gives
// back, the clip-level lists with their negative-time message, records whose counts do not hold
// together, and the record's stored form.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"
#include "tests/Foundation/Logging/LogCapture.h"

using namespace ClipFormatTest;
using namespace ClipFormatSamples;

namespace
{
    const float kInf = std::numeric_limits<float>::infinity();
    const char* const kNegativeTimes = "Animation Clip Walk contains negative time keys. This may cause your animation to look wrong, as "
                                       "negative time keys are not supported in compressed animation clips!";

    QuaternionCurve CurveAt(std::initializer_list<float> times, const char* path = "Root/Spine")
    {
        QuaternionCurve record;
        record.path = path;
        for (float t : times)
            record.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(t, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
        return record;
    }

    QuaternionCurve Expand(const CompressedAnimationCurve& compressed)
    {
        QuaternionCurve out;
        EXPECT_EQ(compressed.DecompressQuaternionCurve(out), "");
        return out;
    }

    std::vector<uint32_t> Deltas(const CompressedAnimationCurve& compressed)
    {
        std::vector<uint32_t> out(compressed.m_Times.m_NumItems);
        compressed.m_Times.DecodeIntegers(out.data());
        return out;
    }

    std::vector<float> Times(const QuaternionCurve& record)
    {
        std::vector<float> out;
        for (const auto& key : record.curve.GetKeys())
            out.push_back(key.time);
        return out;
    }

    // The instance ids and modes that messages carried, while a LoggedObjects lives.
    struct LoggedObjects
    {
        static inline std::vector<std::pair<int32_t, int32_t>> seen;
        PreLogHook previous = GetPreLogHook();
        LoggedObjects()
        {
            seen.clear();
            SetPreLogHook([](std::string&, std::string&, std::string&, int32_t, std::string&, int32_t*, int32_t mode, int32_t instanceID) {
                seen.push_back({instanceID, mode});
                return 0;
            });
        }
        ~LoggedObjects() { SetPreLogHook(previous); }
    };

    int CountMessages(const LogCapture& log, LogType type, const std::string& text)
    {
        int count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.type == type && message.message.find(text) != std::string::npos;
        return count;
    }

    // The 32 bits of one packed rotation.
    uint32_t PackedWord(const Quaternionf& q)
    {
        PackedRotationVector packed;
        const float components[4] = {q.x, q.y, q.z, q.w};
        packed.Encode(components, 1);
        uint32_t word = 0;
        std::memcpy(&word, packed.m_Data.data(), 4);
        return word;
    }
}

TEST(CompressedAnimationCurve, CompressionAndExpansion)
{
    RunChecks({
        {"keys at 0, 0.5 and 1.0 s store deltas 0, 50, 50 in 6 bits and expand to the same times",
         [] {
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(CurveAt({0.0f, 0.5f, 1.0f}));
             EXPECT_EQ(compressed.m_Times.m_BitSize, 6);
             EXPECT_EQ(Deltas(compressed), (std::vector<uint32_t>{0, 50, 50}));
             EXPECT_EQ(compressed.m_Times.m_Data.size(), 3u); // 18 bits
             EXPECT_EQ(Times(Expand(compressed)), (std::vector<float>{0.0f, 0.5f, 1.0f}));
         }},
        {"a key at 0.333 s expands to 0.33 s",
         [] {
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(CurveAt({0.333f}));
             EXPECT_EQ(Times(Expand(compressed)), (std::vector<float>{0.33f}));
         }},
        {"keys at -0.5 and 0.5 s expand to 0 and 1.0 s",
         [] {
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(CurveAt({-0.5f, 0.5f}));
             EXPECT_EQ(Deltas(compressed), (std::vector<uint32_t>{0, 100}));
             EXPECT_EQ(Times(Expand(compressed)), (std::vector<float>{0.0f, 1.0f}));
         }},
        {"equal slopes on both sides store 4 floats a key, one differing out-slope 8",
         [] {
             QuaternionCurve record = RotationCurve("Arm", 3);
             for (auto& key : record.curve.GetKeys())
                 key.outSlope = key.inSlope;
             CompressedAnimationCurve same;
             same.CompressQuaternionCurve(record);
             EXPECT_EQ(same.m_Slopes.m_NumItems, 12u);
             EXPECT_EQ(same.m_Slopes.m_BitSize, 6);
             record.curve.GetKeys()[1].outSlope.z = 0.5f;
             CompressedAnimationCurve differing;
             differing.CompressQuaternionCurve(record);
             EXPECT_EQ(differing.m_Slopes.m_NumItems, 24u);
             // Expanded, every key has its own out-slope again: the differing one within a step.
             const QuaternionCurve expanded = Expand(differing);
             const float step = differing.m_Slopes.m_Range / 63.0f;
             EXPECT_NEAR(expanded.curve.GetKey(1).outSlope.z, 0.5f, step);
             EXPECT_NEAR(expanded.curve.GetKey(1).inSlope.z, 0.0f, step);
             const QuaternionCurve shared = Expand(same);
             for (const auto& key : shared.curve.GetKeys())
                 EXPECT_EQ(std::memcmp(&key.inSlope, &key.outSlope, sizeof(Quaternionf)), 0);
         }},
        {"all slope components equal store no bits and expand to that value",
         [] {
             QuaternionCurve record = CurveAt({0.0f, 1.0f});
             for (auto& key : record.curve.GetKeys())
                 key.inSlope = key.outSlope = Quaternionf(0.25f, 0.25f, 0.25f, 0.25f);
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(record);
             EXPECT_EQ(compressed.m_Slopes.m_BitSize, 0);
             EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
             const QuaternionCurve expanded = Expand(compressed);
             for (const auto& key : expanded.curve.GetKeys())
                 for (int i = 0; i < 4; ++i)
                 {
                     EXPECT_EQ(key.inSlope[i], 0.25f);
                     EXPECT_EQ(key.outSlope[i], 0.25f);
                 }
         }},
        {"the identity packs as index 3, sign clear, 255, 511, 511 and expands close to it",
         [] {
             const uint32_t word = PackedWord(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
             EXPECT_EQ(word & 3u, 3u);
             EXPECT_EQ((word >> 2) & 1u, 0u);
             EXPECT_EQ((word >> 3) & 0x1FFu, 255u);
             EXPECT_EQ((word >> 12) & 0x3FFu, 511u);
             EXPECT_EQ((word >> 22) & 0x3FFu, 511u);
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(CurveAt({0.0f}));
             const Quaternionf q = Expand(compressed).curve.GetKey(0).value;
             EXPECT_NEAR(q.x, -0.0019569f, 1e-7f);
             EXPECT_NEAR(q.y, -0.0009775f, 1e-7f);
             EXPECT_NEAR(q.z, -0.0009775f, 1e-7f);
             EXPECT_NEAR(q.w, 0.9999971f, 1e-7f);
         }},
        {"equal largest components in x and w take x; a negative largest sets the sign",
         [] {
             const float h = std::sqrt(0.5f);
             EXPECT_EQ(PackedWord(Quaternionf(h, 0.0f, 0.0f, h)) & 7u, 0u);
             EXPECT_EQ(PackedWord(Quaternionf(0.0f, -h, 0.0f, h)) & 7u, 1u | 4u); // y before w, and negative
             EXPECT_EQ(PackedWord(Quaternionf(0.0f, 0.0f, -0.8f, 0.6f)) & 7u, 2u | 4u);
             EXPECT_EQ(PackedWord(Quaternionf(0.0f, 0.0f, 0.0f, -0.0f)) & 7u, 0u); // all zero: x, negative zero is not negative
         }},
        {"a curve without keys stores no items and expands without keys",
         [] {
             QuaternionCurve record;
             record.path = "Empty";
             record.curve.SetPreInfinity(kWrapPingPong);
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(record);
             EXPECT_EQ(compressed.m_Times.m_NumItems, 0u);
             EXPECT_EQ(compressed.m_Values.m_NumItems, 0u);
             EXPECT_EQ(compressed.m_Slopes.m_NumItems, 0u);
             EXPECT_EQ(compressed.m_Slopes.m_Start, kInf);
             EXPECT_EQ(compressed.m_Slopes.m_Range, -kInf);
             EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
             EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
             QuaternionCurve target = RotationCurve("Old", 3);
             EXPECT_EQ(compressed.DecompressQuaternionCurve(target), "");
             EXPECT_EQ(target.curve.GetKeyCount(), 0);
             EXPECT_EQ(target.path, "Empty");
             EXPECT_EQ(target.curve.GetPreInfinity(), kWrapPingPong);
         }},
        {"expanding copies the path and infinity modes and keeps the target's rotation order",
         [] {
             QuaternionCurve source = RotationCurve("Root/Arm", 4);
             CompressedAnimationCurve compressed;
             compressed.CompressQuaternionCurve(source);
             QuaternionCurve target;
             target.curve.SetRotationOrder(2);
             target.hash = 99;
             EXPECT_EQ(compressed.DecompressQuaternionCurve(target), "");
             EXPECT_EQ(target.path, "Root/Arm");
             EXPECT_EQ(target.curve.GetPreInfinity(), kWrapPingPong);
             EXPECT_EQ(target.curve.GetPostInfinity(), kWrapRepeat);
             EXPECT_EQ(target.curve.GetRotationOrder(), 2);
             EXPECT_EQ(target.hash, 0u);
             ASSERT_EQ(target.curve.GetKeyCount(), 4);
             // Rotations within the 9- and 10-bit steps, times within a hundredth.
             for (int k = 0; k < 4; ++k)
             {
                 EXPECT_NEAR(target.curve.GetKey(k).time, source.curve.GetKey(k).time, 0.01f);
                 for (int i = 0; i < 4; ++i)
                     EXPECT_NEAR(target.curve.GetKey(k).value[i], source.curve.GetKey(k).value[i], 0.004f);
             }
         }},
    });
}

TEST(CompressedAnimationCurve, ClipListsAndTheNegativeTimeMessage)
{
    const struct
    {
        const char* what;
        std::vector<QuaternionCurve> curves;
        int messages;
    } cases[] = {
        {"several curves before 0: one message a call", {CurveAt({-0.5f, 0.5f}), CurveAt({0.0f}), CurveAt({-1.0f, 0.0f})}, 1},
        {"a first key at -0.000005 s: none", {CurveAt({-0.000005f, 1.0f})}, 0},
        {"only a later key before 0 does not count, nor an empty curve", {CurveAt({0.0f, -1.0f}), CurveAt({})}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuaternionCurveSet curves(c.curves.begin(), c.curves.end());
        CompressedAnimationCurveSet compressed(5);
        LogCapture log;
        {
            LoggedObjects objects;
            CompressRotationCurves(curves, compressed, "Walk", 1234);
            // An ordinary log message about the clip.
            for (const auto& seen : LoggedObjects::seen)
                EXPECT_EQ(seen, std::make_pair(1234, int32_t(kLogModeLog)));
        }
        EXPECT_EQ(CountMessages(log, kLogTypeLog, kNegativeTimes), c.messages);
        EXPECT_EQ(log.Messages().size(), size_t(c.messages));
        ASSERT_EQ(compressed.size(), curves.size());
        QuaternionCurveSet expanded(7);
        ExpandRotationCurves(compressed, expanded, "Walk", 1234);
        ASSERT_EQ(expanded.size(), curves.size());
        for (size_t i = 0; i < curves.size(); ++i)
        {
            EXPECT_EQ(expanded[i].path, curves[i].path);
            EXPECT_EQ(expanded[i].curve.GetKeyCount(), curves[i].curve.GetKeyCount());
        }
        // The second call tells again.
        CompressRotationCurves(curves, compressed, "Walk", 1234);
        EXPECT_EQ(CountMessages(log, kLogTypeLog, kNegativeTimes), 2 * c.messages);
    }
}

TEST(CompressedAnimationCurve, RecordsWhoseCountsDoNotAgreeExpandWithoutKeysAndAWarning)
{
    CompressedAnimationCurve valid;
    valid.CompressQuaternionCurve(RotationCurve("Root/Hand", 5));
    ASSERT_EQ(valid.FindInconsistency(), "");
    ASSERT_EQ(valid.m_Slopes.m_NumItems, 40u);
    const struct
    {
        const char* what;
        std::function<void(CompressedAnimationCurve&)> spoil;
    } cases[] = {
        {"m_Values holds fewer rotations than there are keys", [](CompressedAnimationCurve& r) { r.m_Values.m_NumItems = 4; }},
        {"m_Values holds more rotations than there are keys", [](CompressedAnimationCurve& r) { r.m_Values.m_NumItems = 6; }},
        {"m_Values' bytes are shorter than its rotations", [](CompressedAnimationCurve& r) { r.m_Values.m_Data.resize(19); }},
        {"m_Times claims more keys than any stored data backs",
         [](CompressedAnimationCurve& r) {
             r.m_Times.m_NumItems = 0xFFFFFFF0u;
             r.m_Times.m_BitSize = 0;
             r.m_Times.m_Data.clear();
         }},
        {"m_Times' bytes are shorter than its items' bits", [](CompressedAnimationCurve& r) { r.m_Times.m_Data.pop_back(); }},
        {"m_Times' bit size is above 32", [](CompressedAnimationCurve& r) { r.m_Times.m_BitSize = 33; }},
        {"m_Slopes holds 6 floats a key", [](CompressedAnimationCurve& r) { r.m_Slopes.m_NumItems = 30; }},
        {"m_Slopes holds 4 floats too many", [](CompressedAnimationCurve& r) { r.m_Slopes.m_NumItems = 24; }},
        {"m_Slopes' bytes are shorter than its items' bits", [](CompressedAnimationCurve& r) { r.m_Slopes.m_Data.resize(10); }},
        {"m_Slopes' bit size is above 32", [](CompressedAnimationCurve& r) { r.m_Slopes.m_BitSize = 200; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CompressedAnimationCurveSet compressed(2, valid);
        c.spoil(compressed[1]);
        compressed[1].m_Path = "Root/Bad\nPath";
        QuaternionCurveSet expanded{RotationCurve("Old", 3), RotationCurve("Old", 3)};
        LogCapture log;
        LoggedObjects objects;
        ExpandRotationCurves(compressed, expanded, "Wave", 77);
        EXPECT_EQ(LoggedObjects::seen, (std::vector<std::pair<int32_t, int32_t>>{{77, int32_t(kLogModeScriptingWarning)}}));
        ASSERT_EQ(expanded.size(), 2u);
        EXPECT_EQ(expanded[0].curve.GetKeyCount(), 5);
        EXPECT_EQ(expanded[1].curve.GetKeyCount(), 0);
        EXPECT_EQ(expanded[1].path, "Root/Bad\nPath");
        EXPECT_EQ(expanded[1].curve.GetTimeRange(), std::make_pair(kInf, -kInf));
        // One warning naming the clip and the path (its line break shown, not obeyed).
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(CountMessages(log, kLogTypeWarning, "Animation Clip 'Wave': the compressed rotation curve of 'Root/Bad\\x0APath'"), 1);
    }
}

TEST(CompressedAnimationCurve, StoredFormOfTheRecordAndItsPackedVectors)
{
    const std::string kString = "string(Array:Array[4001](size:int,data:char))";
    const std::string kBytes = "m_Data:vector[4000](Array:Array(size:int,data:UInt8))";
    TypeTree tree;
    CompressedAnimationCurve record;
    BuildTree(record, tree);
    EXPECT_EQ(DescribeTypeTree(tree),
              "Base:CompressedAnimationCurve[8000](m_Path:" + kString + ",m_Times:PackedBitVector(m_NumItems:unsigned int," + kBytes +
                  ",m_BitSize:UInt8[4000]),m_Values:PackedBitVector(m_NumItems:unsigned int," + kBytes +
                  "),m_Slopes:PackedBitVector(m_NumItems:unsigned int,m_Range:float,m_Start:float," + kBytes +
                  ",m_BitSize:UInt8[4000]),m_PreInfinity:int,m_PostInfinity:int)");

    // Bits of a packed integer vector run from the least significant bit of the first byte.
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(CurveAt({0.0f, 0.5f, 1.0f}, "Hip"));
    EXPECT_EQ(compressed.m_Times.m_Data, (std::vector<uint8_t>{0x80, 0x2C, 0x03}));

    // A set of it and of an empty curve's record (infinite start and range) in the format's layout,
    // written and read back in both byte orders.
    CompressedAnimationCurveSet set(2);
    set[0] = compressed;
    set[1].CompressQuaternionCurve(QuaternionCurve());
    StoredBytes little(false), big(true);
    little.Set(set);
    big.Set(set);
    const dynamic_array<uint8_t> written = WriteStream(set);
    ASSERT_EQ(written.size(), little.Bytes().size());
    EXPECT_EQ(std::memcmp(written.data(), little.Bytes().data(), written.size()), 0);
    TypeTree setTree;
    BuildTree(set, setTree);
    CompressedAnimationCurveSet streamed, swapped, matched, matchedBig;
    EXPECT_TRUE(ReadStream<StreamedDataReader>(streamed, little.Bytes()));
    EXPECT_TRUE(ReadStream<SwappedStreamedDataReader>(swapped, big.Bytes(), kSwapEndianess));
    EXPECT_TRUE(MatchRead(matched, little.Bytes(), setTree));
    EXPECT_TRUE(MatchRead(matchedBig, big.Bytes(), setTree, kSwapEndianess));
    for (const CompressedAnimationCurveSet* read : {&streamed, &swapped, &matched, &matchedBig})
        ExpectSameSet(set, *read);
}
