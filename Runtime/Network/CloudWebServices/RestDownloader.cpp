#include "Runtime/Network/CloudWebServices/RestDownloader.h"
#include "Runtime/Network/CloudWebServices/CloudFiles.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

namespace VexelEngine
{
namespace CloudWebService
{
    void RestDownloader::OnSuccess()
    {
        m_Done = 1;
        m_Failed = 0;
        if (m_Listener != nullptr)
            m_Listener->OnDownloadDone(this);
    }

    void RestDownloader::OnFailure()
    {
        m_Done = 1;
        m_Failed = 1;
        if (m_Listener != nullptr)
            m_Listener->OnDownloadDone(this);
    }

    void RestFileDownloader::CloseFile()
    {
        if (m_FileOpen != 0)
            m_File.Close();
        m_FileOpen = 0;
    }

    bool RestFileDownloader::SetFilePath(const EngineString& path)
    {
        if (m_FilePrepared != 0)
            CloseFile();
        m_FilePrepared = 0;
        m_OpenFailed = 0;
        m_BytesWritten = 0;
        m_FilePath = path;
        const std::string plain(path.data(), path.size());
        if (!CreateFileIfMissing(plain) || !m_Entry.SetPath(plain.c_str()))
            return false;
        m_FilePrepared = 1;
        return true;
    }

    uint64_t RestFileDownloader::OnData(const uint8_t* bytes, uint64_t length)
    {
        if (m_OpenFailed != 0 || m_FilePrepared == 0)
            return 0;
        if (m_FileOpen == 0)
        {
            m_Entry.SetFlags(kCloudFileFlags, kCloudFileFlags);
            if (!m_File.Open(m_Entry, kFileOpenWrite, 0))
            {
                m_OpenFailed = 1;
                return 0;
            }
            m_FileOpen = 1;
        }
        uint64_t written = 0;
        if (length != 0 && bytes != nullptr)
            m_File.Write(length, bytes, &written);
        m_BytesWritten += written;
        return written;
    }

    void RestFileDownloader::OnSuccess()
    {
        CloseFile();
        RestDownloader::OnSuccess();
    }

    void RestFileDownloader::OnFailure()
    {
        CloseFile();
        RestDownloader::OnFailure();
    }
}
}
