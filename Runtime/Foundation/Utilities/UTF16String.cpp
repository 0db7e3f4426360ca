#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/UTFConversion.h"
#include <cstring>

UTF16String::UTF16String(const char* utf8)
{
    const size_t byteLength = utf8 != nullptr ? strlen(utf8) : 0;
    if (byteLength == 0)
        return;
    // Never more units than bytes.
    m_Data = static_cast<uint16_t*>(VEXEL_MALLOC_ALIGNED(kMemUTF16String, byteLength * 2, 16));
    if (m_Data == nullptr)
        return;
    m_Owns = true;
    if (!ConvertUTF8toUTF16(utf8, byteLength, m_Data, &m_Length))
    {
        ErrorString("UTF16String: the text is not valid UTF-8");
        m_Length = 0;
    }
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        Release();
        CopyFrom(other);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::Borrow(const uint16_t* units, int32_t length)
{
    Release();
    if (units == nullptr || length <= 0)
        return;
    m_Data = const_cast<uint16_t*>(units);
    m_Length = length;
}

void UTF16String::Release()
{
    if (m_Owns)
        VEXEL_FREE(kMemUTF16String, m_Data);
    m_Data = nullptr;
    m_Length = 0;
    m_Owns = false;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    if (other.m_Length <= 0)
        return;
    m_Data = static_cast<uint16_t*>(VEXEL_MALLOC_ALIGNED(kMemUTF16String, size_t(other.m_Length) * 2, 16));
    if (m_Data == nullptr)
        return;
    memcpy(m_Data, other.m_Data, size_t(other.m_Length) * 2);
    m_Length = other.m_Length;
    m_Owns = true;
}
