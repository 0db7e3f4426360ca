#include "Runtime/Serialization/WWW/FileWWW.h"
#include <cstring>
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

namespace
{
const uint64_t kReadPiece = 64 * 1024;
}

FileWWW::FileWWW(const char* url, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion, uint32_t bundleCrc)
    : WWW(cacheBundle, bundleVersion, bundleCrc), m_Url(url), m_Headers(headers), m_Data(kMemFile)
{
    static const char kFileScheme[] = "file://";
    if (m_Url.compare(0, sizeof(kFileScheme) - 1, kFileScheme) == 0)
        ReadFile(m_Url.substr(sizeof(kFileScheme) - 1));
    else
        SetError("Cannot connect to destination host: network transfers are not available");
}

void FileWWW::ReadFile(const std::string& path)
{
    FileAccessor file;
    if (!file.OpenPath(path.c_str(), kFileOpenRead, 0))
    {
        SetError("Couldn't open file " + path);
        return;
    }
    const uint64_t size = file.Size();
    while (m_Data.size() < size)
    {
        const size_t at = m_Data.size();
        const uint64_t want = size - at < kReadPiece ? size - at : kReadPiece;
        m_Data.resize_uninitialized(at + size_t(want), true);
        uint64_t got = 0;
        if (m_Data.size() != at + want || !file.Read(want, m_Data.data() + at, &got))
        {
            m_Data.resize_uninitialized(at);
            SetError("Couldn't read file " + path);
            return;
        }
        m_Data.resize_uninitialized(at + size_t(got));
        if (got == 0)
            break;
        FeedBundleStream(false);
    }
    FeedBundleStream(true);
    m_Complete = m_Data.size() >= size;
}
