// The download object without a platform layer (tools and tests of the lower layers): reads
// "file://" URLs through the engine's file system (so "mem:" and archive paths work too) when it
// is created; any other address ends at once with an error, since network transfers belong to
// the application shell.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/WWW/WWW.h"

class FileWWW : public WWW
{
public:
    FileWWW(const char* url, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc);

    const uint8_t* GetData() override { return m_Data.data(); }
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    uint64_t GetSize() override { return m_Data.size(); }
    uint64_t GetPartialSize() override { return m_Data.size(); }
    double GetSecondsRemaining() override { return 0.0; }
    void BeginPartialRead() override {}
    void EndPartialRead() override {}
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadComplete() override { return m_Complete; }
    void WaitForCompletion() override {}
    int32_t GetKind() override { return 1; }
    bool IsTransferDone() override { return true; }
    const WWWHeaders& GetRequestHeaders() const { return m_Headers; }

private:
    void ReadFile(const std::string& path);

    std::string m_Url;
    WWWHeaders m_Headers;
    dynamic_array<uint8_t> m_Data;
    bool m_Complete = false;
};
