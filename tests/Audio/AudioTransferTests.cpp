#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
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
