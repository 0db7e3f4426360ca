#include "tests/Game/Core/LoopbackDownloads.h"
#include <httplib.h>
#include <strings.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
    // What the transfer thread hands over: written once, before done is set.
    struct Answer
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        std::string body;
        std::string error;
        std::string headers;
    };

    std::mutex s_Mutex;
    std::condition_variable s_Changed;
    int s_Started = 0;
    int s_Finished = 0;

    void Fetch(const std::shared_ptr<Answer>& answer, const std::string& url, const std::string& body, bool post, const WWWHeaders& headers)
    {
        const size_t hostEnd = url.find('/', url.find("//") + 2);
        httplib::Client client(url.substr(0, hostEnd));
        const std::string path = hostEnd == std::string::npos ? "/" : url.substr(hostEnd);
        httplib::Headers sent;
        std::string contentType = "application/octet-stream";
        for (const auto& [name, value] : headers)
        {
            if (strcasecmp(name.c_str(), "Content-Type") == 0)
                contentType = value;
            else
                sent.emplace(name, value);
        }
        httplib::Result result = post ? client.Post(path, sent, body, contentType) : client.Get(path, sent);
        std::lock_guard<std::mutex> lock(answer->mutex);
        if (!result)
            answer->error = "Cannot connect to destination host: " + httplib::to_string(result.error());
        else
        {
            answer->body = result->body;
            answer->headers = "HTTP/1.1 " + std::to_string(result->status) + " " + result->reason + "\r\n";
            for (const auto& [name, value] : result->headers)
                answer->headers += name + ": " + value + "\r\n";
            if (result->status >= 400)
                answer->error = std::to_string(result->status) + " " + result->reason;
        }
        answer->done = true;
        answer->changed.notify_all();
    }

    class LoopbackDownload : public WWW
    {
    public:
        LoopbackDownload(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers)
            : WWW(false, Hash128(), 0), m_Url(url != nullptr ? url : ""), m_Answer(std::make_shared<Answer>())
        {
            const std::string payload = body != nullptr && bodyLength > 0 ? std::string(static_cast<const char*>(body), size_t(bodyLength)) : std::string();
            {
                std::lock_guard<std::mutex> lock(s_Mutex);
                ++s_Started;
            }
            std::thread([answer = m_Answer, url = m_Url, payload, post = bodyLength > 0, headers] {
                Fetch(answer, url, payload, post, headers);
                std::lock_guard<std::mutex> lock(s_Mutex);
                ++s_Finished;
                s_Changed.notify_all();
            }).detach();
        }

        const uint8_t* GetData() override { return Done() ? reinterpret_cast<const uint8_t*>(m_Answer->body.data()) : nullptr; }
        const uint8_t* GetPartialData() override { return GetData(); }
        uint64_t GetSize() override { return Done() ? m_Answer->body.size() : 0; }
        uint64_t GetPartialSize() override { return GetSize(); }
        double GetSecondsRemaining() override { return 0.0; }
        void BeginPartialRead() override {}
        void EndPartialRead() override {}
        // The client cannot be stopped mid-request: its answer, when it comes, goes unread.
        void Cancel() override {}
        float GetProgress() override { return Done() ? 1.0f : 0.0f; }
        float GetUploadProgress() override { return Done() ? 1.0f : 0.0f; }
        const char* GetError() override
        {
            if (!Done() || m_Answer->error.empty())
                return nullptr;
            return m_Answer->error.c_str();
        }
        const char* GetUrl() override { return m_Url.c_str(); }
        std::string GetResponseHeaders() override { return Done() ? m_Answer->headers : std::string(); }
        bool IsDownloadComplete() override { return Done(); }
        void WaitForCompletion() override
        {
            std::unique_lock<std::mutex> lock(m_Answer->mutex);
            m_Answer->changed.wait(lock, [&] { return m_Answer->done; });
        }
        int32_t GetKind() override { return 1; }
        bool IsTransferDone() override { return Done(); }

    private:
        bool Done()
        {
            std::lock_guard<std::mutex> lock(m_Answer->mutex);
            return m_Answer->done;
        }

        std::string m_Url;
        std::shared_ptr<Answer> m_Answer;
    };

    WWW* CreateLoopbackDownload(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool, const Hash128&, uint32_t)
    {
        return new LoopbackDownload(url, body, bodyLength, headers);
    }
}

void InstallLoopbackDownloads()
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Started = s_Finished = 0;
    }
    SetPlatformWWWFactory(&CreateLoopbackDownload);
}

void RemoveLoopbackDownloads() { SetPlatformWWWFactory(nullptr); }

void WaitForLoopbackDownloads()
{
    std::unique_lock<std::mutex> lock(s_Mutex);
    s_Changed.wait(lock, [] { return s_Finished >= s_Started; });
}

int LoopbackDownloadsStarted()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Started;
}
