#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    class ClipSettingsTest : public AudioFixture {};
}

TEST_F(ClipSettingsTest, OpenModeFollowsTheLoadSettings)
{
    using namespace AudioKit;
    const Mode kSoftware3DLoop = kModeSoftware | kMode3D | kModeLoopNormal;
    const Mode kHardware3DLoop = kModeHardware | kMode3D | kModeLoopNormal;
    const struct { const char* what; int channels; int loadType; float length; int compression; bool background; Mode mode; uint32_t flags; } kCases[] = {
        {"decompressed PCM", 1, 0, 1.0f, 0, false, kSoftware3DLoop | kModeCreateSample, 0},
        {"compressed in memory", 2, 1, 1.0f, 2, false, kSoftware3DLoop | kModeCreateCompressedSample, 0},
        {"stream", 2, 2, 3.0f, 2, false, kSoftware3DLoop | kModeCreateStream, SoundHandle::kFlagOneChannel},
        {"short stereo stream", 2, 2, 0.4f, 2, false, kSoftware3DLoop | kModeCreateCompressedSample, 0},
        {"six channels compressed, format 3", 6, 1, 3.0f, 3, false, kSoftware3DLoop | kModeCreateStream, SoundHandle::kFlagOneChannel},
        {"six channels compressed PCM", 6, 1, 3.0f, 0, false, kSoftware3DLoop | kModeCreateCompressedSample, 0},
        {"background", 1, 0, 1.0f, 0, true, kSoftware3DLoop | kModeCreateSample | kModeNonBlocking, 0},
        {"format 4", 1, 0, 1.0f, 4, false, kHardware3DLoop | kModeCreateSample, 0},
        {"format 5", 1, 0, 1.0f, 5, false, kHardware3DLoop | kModeCreateSample, 0},
        {"format 8", 1, 0, 1.0f, 8, false, kHardware3DLoop | kModeCreateSample, 0},
        {"format 7", 1, 0, 1.0f, 7, false, kSoftware3DLoop | kModeCreateSample, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        AudioClip* clip = NewClip("", 0, 0, c.background);
        clip->m_Channels = c.channels;
        clip->m_LoadType = c.loadType;
        clip->m_Length = c.length;
        clip->m_CompressionFormat = c.compression;
        EXPECT_EQ(clip->CalculateKitMode(), c.mode);
        EXPECT_EQ(clip->CalculateHandleFlags(), c.flags);
    }
}

TEST_F(ClipSettingsTest, HardwareFormatsOpenAndPlayAsSoftware)
{
    StartManager();
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(480, 100, 1));
    const std::string path = WriteFile("hw.bank", bank);
    for (int format : {4, 5, 8})
    {
        SCOPED_TRACE(format);
        AudioClip* clip = NewClip(path, 0, bank.size());
        clip->m_CompressionFormat = format;
        clip->AwakeAfterLoad(0);
        ASSERT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
        EXPECT_TRUE(clip->CreateChannel(false).IsAlive());
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ClipSettingsTest, SoundTypesByExtension)
{
    const struct { const char* extension; int type; bool supported; } kCases[] = {
        {"ogg", 14, false}, {"OgG", 14, false}, {"MP3", 13, true}, {"mp2", 13, true}, {"wav", 20, true},
        {"it", 10, true}, {"XM", 21, true}, {"s3m", 17, true}, {"mod", 12, true}, {"flac", 0, false}, {"", 0, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(GetSoundTypeFromExtension(c.extension), c.type);
        EXPECT_EQ(IsSupportedAudioExtension(c.extension), c.supported);
    }
}

TEST_F(ClipSettingsTest, LoadAndUnloadAudioDataOfClipsThatDoNotPreload)
{
    StartManager();
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(480, 100, 1));
    AudioClip* preloaded = NewClip(WriteFile("preloaded.bank", bank), 0, bank.size());
    preloaded->AwakeAfterLoad(0);
    EXPECT_FALSE(preloaded->UnloadAudioData());
    EXPECT_TRUE(Logged("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", kLogTypeError));
    EXPECT_FALSE(preloaded->LoadAudioData());

    ClearLog();
    AudioClip* onRequest = NewClip(WriteFile("onrequest.bank", bank), 0, bank.size());
    onRequest->m_PreloadAudioData = false;
    onRequest->AwakeAfterLoad(0);
    EXPECT_FALSE(onRequest->GetSound().IsSet());
    EXPECT_FALSE(onRequest->UnloadAudioData()); // never loaded: false, silently
    EXPECT_EQ(Log().size(), 0u);
    EXPECT_TRUE(onRequest->LoadAudioData());
    EXPECT_EQ(onRequest->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_FALSE(onRequest->LoadAudioData());
    EXPECT_TRUE(onRequest->UnloadAudioData());
    EXPECT_FALSE(onRequest->GetSound().IsSet());
    EXPECT_EQ(m_Manager->GetSoundManager()->GetLoadedCount(), 1u); // only the preloaded clip's
    EXPECT_EQ(ErrorCount(), 0);
}
