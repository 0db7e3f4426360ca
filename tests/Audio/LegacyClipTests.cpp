// Clips that play a download or a script's samples: the download code's refusals by sound type,
// a whole download played through the download file callbacks, the queue of handed-over bytes,
// script-fed clips played sample for sample, and a throwing reader.
#include <cmath>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    // A finished download of fixed bytes; nothing is transferred.
    class FixedDownload : public WWW
    {
    public:
        FixedDownload(const char* url, std::vector<uint8_t> bytes) : WWW(false, Hash128(), 0), m_Url(url), m_Bytes(std::move(bytes)) {}
        const uint8_t* GetData() override { return m_Bytes.data(); }
        const uint8_t* GetPartialData() override { return m_Bytes.data(); }
        uint64_t GetSize() override { return m_Bytes.size(); }
        uint64_t GetPartialSize() override { return m_Bytes.size(); }
        double GetSecondsRemaining() override { return 0; }
        void BeginPartialRead() override {}
        void EndPartialRead() override {}
        void Cancel() override {}
        float GetProgress() override { return 1; }
        float GetUploadProgress() override { return 1; }
        const char* GetUrl() override { return m_Url.c_str(); }
        bool IsDownloadComplete() override { return true; }
        void WaitForCompletion() override {}
        int32_t GetKind() override { return 1; }
        bool IsTransferDone() override { return true; }

    private:
        std::string m_Url;
        std::vector<uint8_t> m_Bytes;
    };

    // The samples the script readers made, in order; the sine's next sample.
    std::vector<float> s_ReaderSamples;
    uint32_t s_SineCursor = 0;
    void WriteSine(ManagedObjectHeader*, ManagedArray* data, const MethodRecord*)
    {
        float* samples = static_cast<float*>(data->Elements());
        for (uint32_t i = 0; i < data->length; ++i)
        {
            samples[i] = 0.5f * std::sin(6.2831853f * 440.0f * float(++s_SineCursor) / float(kRate));
            s_ReaderSamples.push_back(samples[i]);
        }
    }
    void ThrowFromReader(ManagedObjectHeader*, ManagedArray* data, const MethodRecord*)
    {
        static_cast<float*>(data->Elements())[0] = 1.0f; // never heard
        RaiseIndexOutOfRange();
    }
    MethodRecord s_WriteSine = MakeMethod<&WriteSine>("WriteSine", kMethodStatic);
    MethodRecord s_ThrowFromReader = MakeMethod<&ThrowFromReader>("ThrowFromReader", kMethodStatic);

    class LegacyClipTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            StartManager();
            const char* ear[] = {"Transform", "AudioListener", nullptr};
            m_Objects.push_back(&CreateGameObject("Ear", ear));
        }
        void TearDown() override
        {
            for (GameObject* gameObject : m_Objects)
                DestroyObjectHighLevel(gameObject);
            m_Objects.clear();
            for (Object* clip : m_MadeClips)
                Object::DeleteObject(clip);
            m_MadeClips.clear();
            AudioFixture::TearDown();
        }
        AudioSource& PlayClip(AudioClip* clip)
        {
            const char* names[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObject("Speaker", names);
            m_Objects.push_back(&gameObject);
            gameObject.SetActive(false);
            AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source.m_PlayOnAwake = false;
            source.SetAudioClip(clip);
            gameObject.SetActive(true);
            source.Play();
            return source;
        }
        // A mono clip at the kit's rate whose samples the reader makes.
        AudioClip* ScriptClip(const MethodRecord& reader, int samples, bool stream)
        {
            AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_MadeClips.push_back(clip);
            clip->SetDefaultValues();
            clip->m_Frequency = kRate;
            clip->m_Channels = 1;
            auto* managed = reinterpret_cast<VexelEngine::AudioClip_Instance*>(GetManagedWrapper(clip));
            managed->m_PCMReaderCallback = NewDelegate(&VexelEngine::PCMReaderCallback_Class, nullptr, &reader);
            clip->InitScriptGenerated(samples, stream);
            return clip;
        }
        bool LoggedPart(const std::string& part)
        {
            for (const LoggedMessage& message : Log())
                if (message.text.find(part) != std::string::npos)
                    return true;
            return false;
        }
        std::vector<GameObject*> m_Objects;
        std::vector<Object*> m_MadeClips;
    };
}

// The download code's clip: refused, with the type's own message, for an Ogg Vorbis URL (whole or
// streamed), a streamed tracker module and a URL without a known extension; the extension query
// takes a bare extension only.
TEST_F(LegacyClipTest, DownloadsOfTypesThisPlatformCannotPlayAreRefused)
{
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    struct Case
    {
        const char* url;
        bool stream;
        const char* message;
    };
    const Case cases[] = {
        {"http://example.invalid/music.ogg", false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://example.invalid/music.OGG", true, "Streaming of 'ogg' on this platform is not supported"},
        {"http://example.invalid/song.xm", true, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
        {"http://example.invalid/song.it", true, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"},
        {"http://example.invalid/noise", false, "Unable to determine the audio type from the URL (http://example.invalid/noise) . Please specify the type."},
    };
    for (const Case& c : cases)
    {
        ClearLog();
        FixedDownload* download = new FixedDownload(c.url, std::vector<uint8_t>(64, 0));
        EXPECT_EQ(audio->CreateAudioClipFromStream(*download, c.stream, false, 0), nullptr) << c.url;
        EXPECT_TRUE(LoggedPart(c.message)) << c.url;
        EXPECT_EQ(download->GetRefCount(), 1) << c.url; // the refused clip keeps no reference
        download->Release();
    }
    struct Extension
    {
        const char* text;
        bool supported;
    };
    for (const Extension& e : {Extension{"mp3", true}, Extension{"WAV", true}, Extension{"xm", true}, Extension{"ogg", false},
                               Extension{"song.mp3", false}, Extension{"", false}})
        EXPECT_EQ(audio->IsSupportedAudioPath(e.text), e.supported) << e.text;
}

// A finished WAVE download plays through the download's file callbacks sample for sample.
TEST_F(LegacyClipTest, AWholeDownloadPlaysThroughTheDownloadFileCallbacks)
{
    const std::vector<int16_t> ramp = Ramp(kRate / 2, 100, 3);
    FixedDownload* download = new FixedDownload("http://example.invalid/tone.wav", WriteWaveFile(ramp, 1, kRate));
    Object* made = GetIAudio()->CreateAudioClipFromStream(*download, false, false, 0);
    ASSERT_NE(made, nullptr);
    m_MadeClips.push_back(made);
    AudioClip* clip = static_cast<AudioClip*>(made);
    EXPECT_EQ(download->GetRefCount(), 2);
    EXPECT_EQ(download->GetAttachedObject(), clip);
    EXPECT_NEAR(clip->GetLengthSec(), 0.5f, 1e-3f);
    PlayClip(clip);
    Frame();
    Render(kBlock * 4);
    const int first = FirstSoundFrame();
    ASSERT_GE(first, 0);
    for (int f = 0; f < kBlock * 3 && first + f < int(Capture().Frames()); ++f)
        ASSERT_EQ(Capture().At(uint32_t(first + f), 0), float(ramp[size_t(f)]) / 32768.0f) << f;
    EXPECT_EQ(ErrorCount(), 0);
    // Deleting the clip lets go of the download.
    Object::DeleteObject(clip);
    m_MadeClips.clear();
    EXPECT_EQ(download->GetRefCount(), 1);
    download->Release();
}

// The queue hands out whole requests only, from its front; a clip of stored data has none.
TEST_F(LegacyClipTest, QueuedAudioDataIsTakenWholeFromTheFront)
{
    AudioClip* stored = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_MadeClips.push_back(stored);
    uint8_t out[16] = {};
    void* buffer = out;
    ClearLog();
    EXPECT_FALSE(stored->GetQueuedAudioData(&buffer, 4));
    EXPECT_TRUE(Logged("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!", kLogTypeError));

    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    stored->QueueAudioData(bytes, sizeof(bytes));
    EXPECT_FALSE(stored->GetQueuedAudioData(&buffer, 16));
    ASSERT_TRUE(stored->GetQueuedAudioData(&buffer, 8));
    EXPECT_EQ(std::memcmp(out, bytes, 8), 0);
    EXPECT_FALSE(stored->GetQueuedAudioData(&buffer, 4));
    ASSERT_TRUE(stored->GetQueuedAudioData(&buffer, 2));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 10);
}

// A script-fed clip read as it plays or all at once plays exactly the samples its reader made.
TEST_F(LegacyClipTest, AScriptFedClipPlaysItsReadersSineSampleForSample)
{
    for (bool stream : {true, false})
    {
        SCOPED_TRACE(stream ? "streamed" : "read whole");
        s_ReaderSamples.clear();
        s_SineCursor = 0;
        AudioClip* clip = ScriptClip(s_WriteSine, kRate, stream);
        ASSERT_TRUE(clip->GetSound().IsSet());
        AudioSource& source = PlayClip(clip);
        Frame();
        Capture().Clear();
        Render(kBlock * 8);
        const int first = FirstSoundFrame();
        ASSERT_GE(first, 0);
        const int frames = int(Capture().Frames()) - first;
        ASSERT_GE(int(s_ReaderSamples.size()), frames);
        for (int f = 0; f < frames; ++f)
        {
            ASSERT_EQ(Capture().At(uint32_t(first + f), 0), s_ReaderSamples[size_t(f)]) << f;
            ASSERT_EQ(Capture().At(uint32_t(first + f), 1), s_ReaderSamples[size_t(f)]) << f;
        }
        source.Stop(true);
        Frame();
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// A reader that throws is logged and its clip plays silence.
TEST_F(LegacyClipTest, AThrowingReaderIsLoggedAndItsClipIsSilent)
{
    ClearLog();
    AudioClip* clip = ScriptClip(s_ThrowFromReader, kRate, true);
    PlayClip(clip);
    Frame();
    Capture().Clear();
    Render(kBlock * 4);
    EXPECT_GE(ErrorCount(), 1);
    EXPECT_TRUE(LoggedPart("IndexOutOfRangeException"));
    EXPECT_EQ(FirstSoundFrame(), -1);
}

// The module's settings and driver slots reach the audio manager.
TEST_F(LegacyClipTest, TheSettingsAndDriverSlotsReachTheManager)
{
    IAudio* audio = GetIAudio();
    EXPECT_EQ(audio->GetOutputDriverCount(), m_Manager->GetNumOutputDrivers());
    EXPECT_GE(audio->GetOutputDriverCount(), 1);
    EXPECT_TRUE(audio->SetOutputDriverByGUID(nullptr));
    const uint8_t unknown[16] = {9, 9, 9};
    EXPECT_FALSE(audio->SetOutputDriverByGUID(unknown));
    audio->StoreOutputDriverGUID(unknown);
    m_Manager->m_Volume = 0.25f;
    audio->ApplyAudioManagerSettings(0);
    float volume = 0;
    ASSERT_EQ(m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume), AudioKit::kOk);
    EXPECT_FLOAT_EQ(volume, 0.25f);
}
