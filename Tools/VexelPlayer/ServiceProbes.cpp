#include "Tools/VexelPlayer/ServiceProbes.h"
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Network/CloudWebServices/CloudJobScheduler.h"
#include "Runtime/Network/CloudWebServices/DataBlock.h"
#include "Runtime/Network/CloudWebServices/RestDownloader.h"
#include "Runtime/Network/CloudWebServices/WebFileDownloader.h"
#include "Runtime/Network/CloudWebServices/WWWRestClient.h"
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include "Runtime/Serialization/FileSystem/DataFolders.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"
#include "Tools/VexelPlayer/ServiceAddresses.h"

using namespace VexelEngine;
using namespace VexelEngine::CloudWebService;

namespace
{
    ManagedClassRecord s_ServiceProbe_Class;

    std::string Text(ManagedString* text)
    {
        if (text == nullptr)
            return "(null)";
        const EngineString utf8 = ScriptingStringToUtf8(text);
        return std::string(utf8.c_str(), utf8.size());
    }

    const char* Flag(ManagedBool value) { return value != 0 ? "1" : "0"; }

    // A data line on standard output, not a log message: the showcase's runs log nothing.
    void PrintLine(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    void PrintCloudLine(const std::string& line) { PrintLine(ShowcaseServices::kCloudLinePrefix + line); }

    // The probe's run of the cloud services: the event post, then two downloads of one file.
    // The probe waits for each transfer before its next frame polls it, so the run's frames never
    // depend on the network's timing.
    class CloudRun : public IRestDownloaderListener
    {
    public:
        enum Step
        {
            kIdle,
            kPosting,
            kFirstDownload,
            kSecondDownload,
            kFinished
        };

        // Main thread, in the probe's Start: builds the block and has the worker save it, read it
        // back and post it; returns once the request is under way.
        void Begin(ManagedObjectHeader* probe, const std::string& address)
        {
            m_Probe = probe;
            m_Address = address;
            const std::string persistent = GetPersistentDataPath();
            m_ServiceFolder = JoinPath(persistent, ShowcaseServices::kCloudServiceFolder);
            const std::string archive = JoinPath(persistent, ShowcaseServices::kCloudArchiveFolder);
            if (persistent.empty() || !CreateDirectoryRecursive(archive))
            {
                WarningString("Driven.ServiceProbe: no persistent data folder for the cloud archive; nothing is posted.");
                return;
            }
            m_Block.SetArchivePath(EngineString(archive.c_str()));
            m_Block.SetSessionHeader(ShowcaseServices::kCloudSessionHeader);
            for (const char* text : ShowcaseServices::kCloudEvents)
            {
                CloudEvent* event = CloudEvent::Create(text, EngineString(), 0);
                m_Block.AddEvent(event);
                event->Release();
            }
            m_Posted.SetListener(this);
            m_Download.SetListener(this);
            if (!m_Scheduler.Start() || !m_Scheduler.ScheduleJob(&CloudRun::SaveAndPost, this))
                return;
            m_JobDone.WaitForSignal();
            if (!m_PostStarted)
                return;
            m_Step = kPosting;
            m_Post.WaitForTransfer();
        }

        // Main thread, once a frame: hands a finished transfer to its downloader (which calls back
        // OnDownloadDone) and waits for the next one.
        void Update()
        {
            switch (m_Step)
            {
                case kPosting:
                    m_Post.Poll();
                    break;
                case kFirstDownload:
                case kSecondDownload:
                    m_Download.GetClient().Poll();
                    break;
                default:
                    return;
            }
            if (m_Step == kFirstDownload || m_Step == kSecondDownload)
                m_Download.GetClient().WaitForTransfer();
            if (m_Step == kFinished)
                m_Scheduler.Stop();
        }

        void OnDownloadDone(RestDownloader* downloader) override
        {
            if (downloader == &m_Posted)
            {
                PrintCloudLine("posted " + std::to_string(m_PostedEvents) + " status " + std::to_string(m_Post.GetResponseCode()));
                StartDownload(kFirstDownload);
                return;
            }
            m_Download.CheckEntityTag();
            m_Download.InvokeCallback();
            if (m_Step == kFirstDownload)
            {
                m_Download.GetClient().SetRequestHeader("If-None-Match", m_Download.GetEntityTag());
                StartDownload(kSecondDownload);
            }
            else
                m_Step = kFinished;
        }

    private:
        // The cloud worker: the block to its folder, read back through the handler-sized buffer,
        // and its body posted.
        static void SaveAndPost(void* data)
        {
            CloudRun& run = *static_cast<CloudRun*>(data);
            if (run.m_Block.Save())
            {
                DataBlock archived;
                archived.SetArchivePath(run.m_Block.GetArchivePath());
                char buffer[2048];
                if (archived.Load(run.m_Block.GetName(), buffer, sizeof(buffer)))
                {
                    run.m_PostedEvents = archived.BuildRequestBody(archived.GetEventCount(), ShowcaseServices::kCloudHeaderMember,
                                                                   ShowcaseServices::kCloudEventsMember, run.m_Body);
                    run.m_Post.SetUrl(EngineString(run.m_Address.c_str()));
                    run.m_Post.SetPostData(reinterpret_cast<const uint8_t*>(run.m_Body.data()), uint32_t(run.m_Body.size()));
                    run.m_Post.SetDownloader(&run.m_Posted);
                    run.m_PostStarted = run.m_PostedEvents != 0 && run.m_Post.Post();
                }
            }
            run.m_JobDone.Signal();
        }

        void StartDownload(Step step)
        {
            m_Step = kFinished;
            if (step == kFirstDownload)
            {
                const std::string url = OriginOf(m_Address) + "/" + ShowcaseServices::kCloudFileName;
                if (!m_Download.Setup(EngineString(m_ServiceFolder.c_str()), ShowcaseServices::kCloudFileName, EngineString(url.c_str())))
                    return;
                m_Download.SetCallback(m_Probe, "OnFileDownloaded");
            }
            if (m_Download.GetClient().Get())
                m_Step = step;
        }

        // "http://127.0.0.1:port" of an address with a path.
        static std::string OriginOf(const std::string& address)
        {
            const size_t hostStart = address.find("//");
            const size_t pathStart = address.find('/', hostStart == std::string::npos ? 0 : hostStart + 2);
            return pathStart == std::string::npos ? address : address.substr(0, pathStart);
        }

        ManagedObjectHeader* m_Probe = nullptr;
        std::string m_Address;
        std::string m_ServiceFolder;
        Step m_Step = kIdle;
        CloudJobScheduler m_Scheduler;
        Semaphore m_JobDone;
        DataBlock m_Block;
        EngineString m_Body;
        uint32_t m_PostedEvents = 0;
        bool m_PostStarted = false;
        RestDownloader m_Posted;
        WWWRestClient m_Post;
        WWWFileDownloader m_Download;
    };

    CloudRun& GetCloudRun()
    {
        static CloudRun* run = new CloudRun();
        return *run;
    }

    void ServiceProbe_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&VexelAnalyticsSettings_Class);
        StaticConstructorGuard(&VexelAnalyticsManager_Class);
        std::string line = ShowcaseServices::kProbeLinePrefix;
        line += std::string("enabled ") + Flag(VEXEL_ICALL(VexelAnalyticsSettings_get_enabled)());
        line += std::string(" testMode ") + Flag(VEXEL_ICALL(VexelAnalyticsSettings_get_testMode)());
        line += " testEventUrl '" + Text(VEXEL_ICALL(VexelAnalyticsSettings_get_testEventUrl)()) + "'";
        line += " testConfigUrl '" + Text(VEXEL_ICALL(VexelAnalyticsSettings_get_testConfigUrl)()) + "'";
        line += " adsId '" + Text(VEXEL_ICALL(VexelAnalyticsManager_get_vexelAdsId)()) + "'";
        line += std::string(" adsTracking ") + Flag(VEXEL_ICALL(VexelAnalyticsManager_get_vexelAdsTrackingEnabled)());
        line += " deviceId '" + Text(VEXEL_ICALL(VexelAnalyticsManager_get_deviceUniqueIdentifier)()) + "'";
        PrintLine(line);

        const std::string address = ServiceAddresses::CloudEventsURL();
        if (address.empty())
            return;
        if (!IsLoopbackReportAddress(address))
        {
            WarningString("The cloud events address is not a numeric loopback address; no event is posted.");
            return;
        }
        GetCloudRun().Begin(self, address);
    }

    void ServiceProbe_Update(MonoBehaviour_Instance*, const MethodRecord*) { GetCloudRun().Update(); }

    // The download's callback: the file name, the entity tag, whether the content changed and the status.
    void ServiceProbe_OnFileDownloaded(MonoBehaviour_Instance*, ManagedString* fileName, ManagedString* entityTag, ManagedBool modified, int32_t status,
                                       const MethodRecord*)
    {
        PrintCloudLine("file " + Text(fileName) + " tag " + Text(entityTag) + " modified " + Flag(modified) + " status " + std::to_string(status));
    }

    MethodRecord s_Start = MakeMethod<&ServiceProbe_Start>("Start");
    MethodRecord s_Update = MakeMethod<&ServiceProbe_Update>("Update");
    ManagedClassRecord* const s_OnFileDownloadedParameters[] = {&String_Class, &String_Class, &Boolean_Class, &Int32_Class};
    MethodRecord s_OnFileDownloaded = WithParameterClasses(MakeMethod<&ServiceProbe_OnFileDownloaded>("OnFileDownloaded"), s_OnFileDownloadedParameters);
}

void DefineServiceProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ServiceProbe_Class, "Driven", "ServiceProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Start)
        .Method(s_Update)
        .Method(s_OnFileDownloaded);
}
