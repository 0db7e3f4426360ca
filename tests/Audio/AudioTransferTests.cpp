#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Audio/AudioTestSupport.h"

namespace
{
    // "name:type" of the object's own top-level fields, after the fields of its base.
    std::vector<std::string> TopLevelFields(Object& object, size_t skip)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        EXPECT_TRUE(TransferObject(object, builder));
        std::vector<std::string> fields;
        for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
            fields.push_back(std::string(it.Name()) + ":" + it.Type());
        if (fields.size() >= skip)
            fields.erase(fields.begin(), fields.begin() + long(skip));
        return fields;
    }

    AudioSource& NewSource(std::vector<Object*>& objects)
    {
        AudioSource* source = static_cast<AudioSource*>(Object::Produce(AudioSource::kClassID, 0, kMemBaseObject, kRegisterLocking));
        source->SetDefaultValues();
        objects.push_back(source);
        return *source;
    }

    // Reads stored bytes described by their type tree into target, as a file load does.
    void MatchRead(AudioSource& target, dynamic_array<uint8_t>& bytes, const TypeTree& tree)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(0, target.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        TransferObject(target, reader);
        reader.EndReading();
        ASSERT_FALSE(reader.IsOutOfBounds());
        target.CheckConsistency();
    }

    // Reads bytes written in the current layout as data stored with another class version.
    void ReadAsVersion(AudioSource& target, AudioSource& written, int version)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        ASSERT_TRUE(TransferObject(written, builder));
        tree.GetNode(tree.Root()).m_Version = int16_t(version);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(written, bytes);
        MatchRead(target, bytes, tree);
    }
}

TEST(AudioTransfer, SettingsAndClipsStoreTheirFieldsInOrder)
{
    AudioManager* manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    EXPECT_EQ(TopLevelFields(*manager, 0),
              (std::vector<std::string>{"m_Volume:float", "Rolloff Scale:float", "Doppler Factor:float", "Default Speaker Mode:int",
                                        "m_SampleRate:int", "m_DSPBufferSize:int", "m_VirtualVoiceCount:int", "m_RealVoiceCount:int",
                                        "m_SpatializerPlugin:string", "m_DisableAudio:bool", "m_VirtualizeEffects:bool"}));
    Object::DeleteObject(manager);

    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
    EXPECT_EQ(TopLevelFields(*clip, 1), // after the name
              (std::vector<std::string>{"m_LoadType:int", "m_Channels:int", "m_Frequency:int", "m_BitsPerSample:int", "m_Length:float",
                                        "m_IsTrackerFormat:bool", "m_SubsoundIndex:int", "m_PreloadAudioData:bool", "m_LoadInBackground:bool",
                                        "m_Legacy3D:bool", "m_Resource:StreamedResource", "m_CompressionFormat:int"}));
    Object::DeleteObject(clip);
}

TEST(AudioTransfer, SourceFieldsAndCurvesAreStoredInOrderWithTheirFlags)
{
    std::vector<Object*> objects;
    AudioSource& source = NewSource(objects);
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    ASSERT_TRUE(TransferObject(source, builder));
    EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
    {
        fields.push_back(std::string(it.Name()) + ":" + it.Type());
        if (std::string(it.Type()) == "AnimationCurve")
        {
            for (TypeTreeIterator field = it.Children(); field; field = field.Next())
                EXPECT_NE(field.GetNode().m_MetaFlag & 0x1, 0) << it.Name() << "." << field.Name();
        }
        if (std::string(it.Name()) == "m_PlayOnAwake")
        {
            EXPECT_NE(it.GetNode().m_MetaFlag & 0x800, 0);
        }
    }
    const std::vector<std::string> expected = {
        "m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "OutputAudioMixerGroup:PPtr<AudioMixerGroup>", "m_audioClip:PPtr<AudioClip>",
        "m_PlayOnAwake:bool", "m_Volume:float", "m_Pitch:float", "Loop:bool", "Mute:bool", "Spatialize:bool", "Priority:int",
        "DopplerLevel:float", "MinDistance:float", "MaxDistance:float", "Pan2D:float", "rolloffMode:int", "BypassEffects:bool",
        "BypassListenerEffects:bool", "BypassReverbZones:bool", "rolloffCustomCurve:AnimationCurve", "panLevelCustomCurve:AnimationCurve",
        "spreadCustomCurve:AnimationCurve", "reverbZoneMixCustomCurve:AnimationCurve"};
    EXPECT_EQ(fields, expected);
    for (Object* object : objects)
        Object::DeleteObject(object);
}

// Version 2 curves ran over the distance: a key at 25 of a source reaching 50 lands at 0.5.
TEST(AudioTransfer, VersionTwoCurvesAreScaledToTheNormalisedDistance)
{
    std::vector<Object*> objects;
    AudioSource& written = NewSource(objects);
    written.m_MaxDistance = 50;
    AnimationCurve::KeyframeContainer& keys = written.m_RolloffCustomCurve.GetKeys();
    keys.clear();
    Keyframe key(25.0f, 0.5f);
    key.inSlope = key.outSlope = 0.01f;
    keys.push_back(key);
    keys.push_back(Keyframe(50.0f, 0.0f));
    written.m_RolloffCustomCurve.InvalidateCache();

    struct Case { int version; float time; float slope; } cases[] = {{2, 0.5f, 0.5f}, {4, 25.0f, 0.01f}};
    for (const Case& c : cases)
    {
        AudioSource& read = NewSource(objects);
        ReadAsVersion(read, written, c.version);
        ASSERT_EQ(read.m_RolloffCustomCurve.GetKeyCount(), 2) << c.version;
        EXPECT_FLOAT_EQ(read.m_RolloffCustomCurve.GetKey(0).time, c.time) << c.version;
        EXPECT_FLOAT_EQ(read.m_RolloffCustomCurve.GetKey(0).outSlope, c.slope) << c.version;
        EXPECT_FLOAT_EQ(read.m_RolloffCustomCurve.Evaluate(c.time), 0.5f) << c.version;
        EXPECT_EQ(read.m_MaxDistance, 50.0f);
    }
    for (Object* object : objects)
        Object::DeleteObject(object);
}

namespace
{
    // The first version's stored source: a volume range and a rolloff factor instead of curves.
    struct FirstVersionSource
    {
        bool playOnAwake = true;
        float volume = 1, pitch = 1, minVolume = 0, maxVolume = 1, rolloffFactor = 1;
        bool loop = true;
        static const char* GetTypeString() { return "AudioSource"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(playOnAwake, "m_PlayOnAwake", kTransferMetaAlignBytes);
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(loop, "Loop");
        }
    };

    void ReadFirstVersion(AudioSource& target, FirstVersionSource& stored)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        builder.Transfer(stored, "Base");
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacheWriter(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacheWriter);
        writer.Transfer(stored, "Base");
        writer.CompleteWriting();
        MatchRead(target, bytes, tree);
    }
}

// The first version's volume range and rolloff factor become a custom rolloff curve with keys at
// 0, 0.1, 0.2, 0.4, ... below MaxDistance and at MaxDistance.
TEST(AudioTransfer, FirstVersionRolloffBecomesACustomCurve)
{
    struct Case
    {
        const char* what;
        float volume, minVolume, maxVolume, rolloffFactor, maxDistance;
        int keys;
    };
    const Case cases[] = {
        {"the inverse rolloff", 1, 0, 1, 1, 10, 9},
        {"a factor of 0 is flat at the limited volume", 0.8f, 0.1f, 0.5f, 0, 500, 15},
        {"a reach of 0.1 keeps the two ends", 1, 0, 1, 0.5f, 0.1f, 2},
    };
    for (const Case& c : cases)
    {
        std::vector<Object*> objects;
        AudioSource& read = NewSource(objects);
        read.m_MaxDistance = c.maxDistance;
        FirstVersionSource stored;
        stored.volume = c.volume;
        stored.minVolume = c.minVolume;
        stored.maxVolume = c.maxVolume;
        stored.rolloffFactor = c.rolloffFactor;
        ReadFirstVersion(read, stored);

        // f(d) = volume / ((d - 1) x factor + 1) (1 where that is not above 0), limited.
        auto f = [&](float d)
        {
            const float denominator = (d - 1.0f) * c.rolloffFactor + 1.0f;
            return std::max(std::min(c.volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f), c.maxVolume), c.minVolume);
        };
        EXPECT_EQ(read.m_RolloffMode, AudioSource::kRolloffCustom) << c.what;
        EXPECT_TRUE(read.m_Loop) << c.what;
        const AnimationCurve& curve = read.m_RolloffCustomCurve;
        ASSERT_EQ(curve.GetKeyCount(), c.keys) << c.what;
        EXPECT_EQ(curve.GetKey(0).time, 0.0f) << c.what;
        EXPECT_EQ(curve.GetKey(c.keys - 1).time, c.maxDistance) << c.what;
        EXPECT_EQ(curve.GetKey(c.keys - 1).outSlope, 0.0f) << c.what;
        float e = 0.1f;
        for (int i = 0; i < c.keys; ++i)
        {
            const Keyframe& key = curve.GetKey(i);
            EXPECT_FLOAT_EQ(key.value, f(key.time)) << c.what << " key " << i;
            if (i == 0 || i == c.keys - 1)
                continue;
            EXPECT_FLOAT_EQ(key.time, e) << c.what << " key " << i;
            const float h = e / 10.0f;
            EXPECT_FLOAT_EQ(key.inSlope, (f(e) - f(e - h)) / h) << c.what << " key " << i;
            EXPECT_FLOAT_EQ(key.outSlope, (f(e + h) - f(e)) / h) << c.what << " key " << i;
            e *= 2.0f;
        }
        if (c.rolloffFactor == 0)
        {
            for (int i = 0; i < c.keys; ++i)
                EXPECT_EQ(curve.GetKey(i).value, 0.5f) << c.what;
        }
        for (Object* object : objects)
            Object::DeleteObject(object);
    }
}
