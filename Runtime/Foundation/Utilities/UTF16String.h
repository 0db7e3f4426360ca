// UTF16String: UTF-16 text for the text and font code, owning its buffer (label UTF16String)
// or borrowing one.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/Assert.h"

class UTF16String
{
public:
    UTF16String() = default;
    // Converts UTF-8; invalid input gives length 0 (with an error log).
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Points at units owned elsewhere; they must outlive this string.
    void Borrow(const uint16_t* units, int32_t length);

    const uint16_t* GetData() const { return m_Data; }
    int32_t GetLength() const { return m_Length; }
    bool Owns() const { return m_Owns; }
    uint16_t operator[](int32_t index) const
    {
        VEXEL_ASSERT(index >= 0 && index < m_Length);
        return m_Data[index];
    }

private:
    void Release();
    void CopyFrom(const UTF16String& other);

    uint16_t* m_Data = nullptr;
    int32_t m_Length = 0;
    bool m_Owns = false;
};
