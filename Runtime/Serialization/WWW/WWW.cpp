#include "Runtime/Serialization/WWW/WWW.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/WWW/FileWWW.h"
#include "Runtime/Serialization/WWW/IFileAdapter.h"

WWW::WWW(bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc)
    : m_CacheBundle(cacheBundle), m_BundleVersion(bundleVersion), m_BundleCrc(bundleCrc)
{
}

WWW::~WWW() {}

WWWHeaders WWW::PrepareRequestHeaders(const char* url, const WWWHeaders& headers)
{
    WWWHeaders prepared = headers;
    if (url != nullptr && std::strlen(url) >= 4 && std::strncmp(url, "http", 4) == 0)
        prepared["X-Vexel-Version"] = GetEngineVersionString();
    return prepared;
}

WWW* WWW::Create(const char* url, const void*, int32_t, const WWWHeaders& headers, bool cacheBundle,
                 const Hash128& bundleVersion, uint32_t bundleCrc)
{
    return VEXEL_NEW(FileWWW, kMemFile, url != nullptr ? url : "", PrepareRequestHeaders(url, headers), cacheBundle, bundleVersion, bundleCrc);
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~WWW();
    FreeWithLabel(this, kMemFile);
}

bool WWW::IsDone() { return IsTransferDone(); }

const char* WWW::GetError()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

void WWW::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Error = error;
}

std::string WWW::GetResponseHeaders() { return m_ResponseHeaders; }

void WWW::FeedBundleStream(bool)
{
    if (m_FirstBytesTested)
        return;
    BeginPartialRead();
    const uint64_t size = GetPartialSize();
    bool archive = false;
    if (size != 0)
    {
        uint8_t* copy = static_cast<uint8_t*>(VEXEL_MALLOC(kMemFile, size_t(size)));
        std::memcpy(copy, GetPartialData(), size_t(size));
        FileAccessor file;
        // The memory file takes the copy; closing the accessor frees both.
        if (file.Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, copy, size, true), kFileOpenRead, 0) && file.Seek(0, kFileSeekBegin))
            archive = IsArchiveStream(file);
        file.Close();
    }
    EndPartialRead();
    m_FirstBytesTested = true;
    if (archive)
    {
        // Bundles arriving as downloads are handed to the bundle stream, which this build does
        // not have yet: report it rather than give the archive's bytes out as if they were data.
        m_ArchiveData = true;
        SetError(std::string("Loading an asset bundle from a download is not supported yet URL: ") + GetUrl());
    }
}
