// The REST layer's receivers: a downloader takes the response body and the outcome of a
// request, and tells its listener when it is done. RestFileDownloader writes the body to a file,
// replacing what the file held.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

namespace VexelEngine
{
namespace CloudWebService
{
    class RestDownloader;

    class IRestDownloaderListener
    {
    public:
        virtual void OnDownloadDone(RestDownloader* downloader) = 0;
        virtual ~IRestDownloaderListener() {}
    };

    class IRestDownloader
    {
    public:
        virtual ~IRestDownloader() {}
        // Returns the number of bytes taken.
        virtual uint64_t OnData(const uint8_t* bytes, uint64_t length) = 0;
        virtual void SetContext(void* context) = 0;
        virtual void OnSuccess() = 0;
        virtual void OnFailure() = 0;
        virtual bool IsDone() = 0;
        virtual bool HasFailed() = 0;
        virtual void Reset() = 0;
    };

    class RestDownloader : public IRestDownloader
    {
    public:
        explicit RestDownloader(IRestDownloaderListener* listener = nullptr) : m_Listener(listener) {}

        uint64_t OnData(const uint8_t*, uint64_t length) override { return length; }
        void SetContext(void*) override {}
        void OnSuccess() override;
        void OnFailure() override;
        bool IsDone() override { return m_Done != 0; }
        bool HasFailed() override { return m_Failed != 0; }
        void Reset() override { m_Done = m_Failed = 0; }

        void SetListener(IRestDownloaderListener* listener) { m_Listener = listener; }
        IRestDownloaderListener* GetListener() const { return m_Listener; }

    private:
        uint8_t m_Done = 0;
        uint8_t m_Failed = 0;
        IRestDownloaderListener* m_Listener;
    };

    class RestFileDownloader : public RestDownloader
    {
    public:
        explicit RestFileDownloader(IRestDownloaderListener* listener = nullptr) : RestDownloader(listener) {}
        ~RestFileDownloader() override { CloseFile(); }
        RestFileDownloader(const RestFileDownloader&) = delete;
        RestFileDownloader& operator=(const RestFileDownloader&) = delete;

        // Opens the file from scratch ("wb") on the first bytes of a response, marked excluded
        // from backups; 0 once opening failed.
        uint64_t OnData(const uint8_t* bytes, uint64_t length) override;
        void SetContext(void* context) override { m_Context = context; }
        void OnSuccess() override;
        void OnFailure() override;
        // Makes sure a file exists at path (an empty one when missing); false when it cannot be
        // made, or the path names a folder.
        virtual bool SetFilePath(const EngineString& path);

        const EngineString& GetFilePath() const { return m_FilePath; }
        uint64_t GetBytesWritten() const { return m_BytesWritten; }

    private:
        void CloseFile();

        EngineString m_FilePath;
        FileEntry m_Entry;
        FileAccessor m_File;
        uint64_t m_BytesWritten = 0;
        uint8_t m_FilePrepared = 0;
        uint8_t m_FileOpen = 0;
        uint8_t m_OpenFailed = 0;
        void* m_Context = nullptr;
    };
}
}
