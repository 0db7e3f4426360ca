#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        unsigned char ca = static_cast<unsigned char>(ToLowerASCII(*a));
        unsigned char cb = static_cast<unsigned char>(ToLowerASCII(*b));
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
}

bool BeginsWith(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (textLength < suffixLength)
        return false;
    return memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (textLength < suffixLength)
        return false;
    const char* tail = text + textLength - suffixLength;
    for (size_t i = 0; i < suffixLength; ++i)
        if (ToLowerASCII(tail[i]) != ToLowerASCII(suffix[i]))
            return false;
    return true;
}

int64_t StringToInt(const char* text)
{
    return strtoll(text, nullptr, 10);
}

std::string IntToString(int32_t value)
{
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

float SimpleStringToFloat(const char* text, int32_t* consumed)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (consumed != nullptr)
        *consumed = int32_t(p - text);
    return float(negative ? -value : value);
}

namespace
{
inline uint8_t HexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'Z')
        return uint8_t(c - 55);
    return uint8_t(c - 87);
}
}

void HexToBytes(const char* text, size_t byteCount, uint8_t* out)
{
    size_t i = 0;
    for (; i < byteCount && text[0] != '\0' && text[1] != '\0'; ++i, text += 2)
        out[i] = uint8_t((HexNibble(text[0]) << 4) | HexNibble(text[1]));
    for (; i < byteCount; ++i)
        out[i] = 0;
}

void BytesToHexString(const void* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        out[i * 2] = kDigits[p[i] >> 4];
        out[i * 2 + 1] = kDigits[p[i] & 15];
    }
}

std::string BytesToHex(const void* bytes, size_t count)
{
    std::string text(count * 2, '\0');
    BytesToHexString(bytes, count, text.data());
    return text;
}

std::string ConcatCStrings(const char* a, const char* b)
{
    const size_t lengthA = strlen(a), lengthB = strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

std::string ConcatStringAndCString(const std::string& a, const char* b)
{
    const size_t lengthB = strlen(b);
    std::string result;
    result.reserve(a.size() + lengthB);
    result.append(a);
    result.append(b, lengthB);
    return result;
}

EngineString JoinWithSeparator(const char* a, const char* separator, const char* b)
{
    EngineString result(a);
    if (*a != '\0' && *b != '\0')
        result += separator;
    result += b;
    return result;
}

std::string Trim(const std::string& text, const char* characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitBuffer(const char* bytes, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || bytes[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(bytes + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

void Split(const std::string& text, char separator, std::vector<std::string>& out, int32_t maxPieces)
{
    if (maxPieces == 1)
    {
        if (!text.empty())
            out.push_back(text);
        return;
    }
    int32_t pieces = 0;
    size_t position = 0;
    while (position < text.size())
    {
        position = text.find_first_not_of(separator, position);
        if (position == std::string::npos)
            return;
        if (maxPieces >= 2 && pieces == maxPieces - 1)
        {
            out.push_back(text.substr(position));
            return;
        }
        size_t end = text.find(separator, position);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(position, end - position));
        ++pieces;
        position = end;
    }
}

namespace
{
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t ReleaseCode(char letter)
{
    switch (ToLowerASCII(letter))
    {
        case 'd': return 2;
        case 'a': return 4;
        case 'b': return 6;
        case 'f': return 8;
        case 'r': return 8;
        case 'p': return 10;
        default: return 0;
    }
}
}

uint32_t VersionTextToNumber(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    const char* p = text;
    uint32_t majorTens = 0, majorUnits = 0;
    if (IsDigit(p[0]) && IsDigit(p[1]))
    {
        majorTens = uint32_t(p[0] - '0');
        majorUnits = uint32_t(p[1] - '0');
        p += 2;
    }
    else
    {
        majorUnits = IsDigit(p[0]) ? uint32_t(p[0] - '0') : 0;
        ++p;
    }
    uint32_t minor = 0, patch = 0;
    if (*p == '.')
    {
        ++p;
        if (IsDigit(*p))
            minor = uint32_t(*p++ - '0');
        if (*p == '.')
        {
            ++p;
            if (IsDigit(*p))
                patch = uint32_t(*p++ - '0');
        }
    }
    char letter = 'r';
    if (*p != '\0')
        letter = *p++;
    uint32_t build = 0;
    for (int digits = 0; digits < 3 && IsDigit(*p); ++digits, ++p)
        build = build * 10 + uint32_t(*p - '0');

    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | (ReleaseCode(letter) << 12) |
           ((build / 100) << 8) | (((build / 10) % 10) << 4) | (build % 10);
}

namespace
{
// Built on first use, never by a static constructor; the lock keeps the script API's reads
// and writes whole if a plugin thread ever touches it.
struct CopyBuffer
{
    Mutex mutex;
    std::string text;
};

CopyBuffer& GetCopyBuffer()
{
    static CopyBuffer buffer;
    return buffer;
}
}

std::string GetCopyBufferText()
{
    CopyBuffer& buffer = GetCopyBuffer();
    Mutex::AutoLock lock(buffer.mutex);
    return buffer.text;
}

void SetCopyBufferText(const std::string& text)
{
    CopyBuffer& buffer = GetCopyBuffer();
    Mutex::AutoLock lock(buffer.mutex);
    buffer.text = text;
}
