#include "tests/Audio/AudioTestSupport.h"
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <mutex>
#include <unistd.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Audio/AudioClassList.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Audio/AudioScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/EngineScriptImage.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace AudioTest
{
    namespace
    {
        std::mutex s_LogMutex;
        std::vector<LoggedMessage> s_Log;
        AudioKit::TestControls s_NextControls;

        std::vector<ManagedImage*>& TestImages()
        {
            static std::vector<ManagedImage*> images;
            return images;
        }

        void CaptureMessage(const std::string& message, const std::string&, LogType type, bool)
        {
            std::lock_guard<std::mutex> lock(s_LogMutex);
            s_Log.push_back({message, type});
        }

        void SetUpKit(AudioKit::System* system)
        {
            system->setVolumeRamp(false);
            system->testControls() = s_NextControls;
        }

        class AudioTestEnvironment : public testing::Environment
        {
        public:
            void SetUp() override
            {
                CurrentThread::RecordAsMainThread();
                StaticCallbackRegistry::RunInitCallbacks();
                RegisterObjectClassesWithTransfers();
                RegisterMonoBehaviourClasses();
                VEXEL_AUDIO_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
                Object::InitializeAllClasses();
                Object::CallInitializeClassCallbacks();
                Object::CallPostInitializeClassCallbacks();
                ManagerTable::InitializeClassIDs(GetManagerTable());
                // The engine's script assembly with the tests' scripts, and the audio calls.
                ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, TestImages()));
                RegisterAudioInternalCalls();
                // The module's interface, through which script components reach their filters.
                RegisterAudioModule(m_Modules);
                m_Modules.moduleStart.Invoke();
                GetLogMessageCallbacks().Register(&CaptureMessage);
                AudioManager::SetKitOutput(AudioKit::kOutputCapture);
                AudioManager::SetKitSetUp(&SetUpKit);
            }
            void TearDown() override
            {
                m_Modules.moduleStop.Invoke();
                ManagedRuntimeShutdown();
            }

        private:
            EngineModuleCallbacks m_Modules;
        };

        testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioTestEnvironment);
    }

    AudioKit::TestControls& NextKitControls() { return s_NextControls; }

    bool AddAudioTestImage(ManagedImage* image)
    {
        TestImages().push_back(image);
        return true;
    }

    const std::vector<LoggedMessage>& Log() { return s_Log; }
    void ClearLog()
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_Log.clear();
    }
    bool Logged(const std::string& part, LogType type)
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        for (const LoggedMessage& message : s_Log)
            if (message.type == type && message.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    int ErrorCount()
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        int count = 0;
        for (const LoggedMessage& message : s_Log)
            count += message.type == kLogTypeError || message.type == kLogTypeAssert || message.type == kLogTypeException;
        return count;
    }

    std::vector<int16_t> Ramp(int frames, int first, int step)
    {
        std::vector<int16_t> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[size_t(i)] = int16_t(first + i * step);
        return samples;
    }

    std::vector<uint8_t> Pcm16Bank(const std::vector<int16_t>& samples) { return WriteSoundBank({MakePcm16Entry(samples, 1, uint32_t(kRate))}); }

    void AudioFixture::SetUp()
    {
        const char* root = std::getenv("TEST_TMPDIR");
        std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vexel-audio-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_Folder = made;
        s_NextControls = AudioKit::TestControls();
        SoundManager::SetDisposalWait(nullptr);
        ClearLog();
    }

    void AudioFixture::TearDown()
    {
        StopManager();
        for (AudioClip* clip : m_Clips)
            Object::DeleteObject(clip);
        m_Clips.clear();
        nftw(m_Folder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
        SoundManager::SetDisposalWait(nullptr);
    }

    void AudioFixture::StartManager(void (*configure)(AudioManager&))
    {
        m_Manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Manager->SetDefaultValues();
        m_Manager->m_SampleRate = kRate;
        m_Manager->m_DSPBufferSize = kBlock;
        if (configure != nullptr)
            configure(*m_Manager);
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeAfterLoad(0);
    }

    void AudioFixture::StopManager()
    {
        if (m_Manager == nullptr)
            return;
        // Clips let go of their sounds while the manager still runs.
        for (AudioClip* clip : m_Clips)
            clip->ReleaseSound();
        Object::DeleteObject(m_Manager);
        m_Manager = nullptr;
        SetManagerInContext(kAudioManager, nullptr);
    }

    void AudioFixture::Frame()
    {
        m_Manager->Update();
        if (SoundManager* sounds = m_Manager->GetSoundManager())
            sounds->Update();
    }

    void AudioFixture::Render(uint32_t frames) { ASSERT_EQ(Capture().Render(frames), AudioKit::kOk); }

    AudioKit::CaptureOutput& AudioFixture::Capture() { return *m_Manager->GetKitSystem()->getCaptureOutput(); }

    std::string AudioFixture::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_Folder + "/" + name;
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        return path;
    }

    AudioClip* AudioFixture::NewClip(const std::string& path, uint64_t offset, uint64_t size, bool background)
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
        clip->SetDefaultValues();
        clip->m_Channels = 1;
        clip->m_Frequency = kRate;
        clip->m_BitsPerSample = 16;
        clip->m_LoadInBackground = background;
        clip->m_Resource.m_Source = EngineString(path.c_str());
        clip->m_Resource.m_Offset = offset;
        clip->m_Resource.m_Size = size;
        m_Clips.push_back(clip);
        return clip;
    }

    int AudioFixture::FirstSoundFrame() const
    {
        const AudioKit::CaptureOutput& capture = *m_Manager->GetKitSystem()->getCaptureOutput();
        for (uint32_t frame = 0; frame < capture.Frames(); ++frame)
            if (capture.At(frame, 0) != 0.0f)
                return int(frame);
        return -1;
    }
}
