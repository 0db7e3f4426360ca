#include <string>
#include <vector>
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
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

    // Reads bytes written in the current layout as data stored with another class version.
    void ReadAsVersion(AudioSource& target, AudioSource& written, int version)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        ASSERT_TRUE(TransferObject(written, builder));
        tree.GetNode(tree.Root()).m_Version = int16_t(version);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(written, bytes);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(0, target.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        TransferObject(target, reader);
        reader.EndReading();
        ASSERT_FALSE(reader.IsOutOfBounds());
        target.CheckConsistency();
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
