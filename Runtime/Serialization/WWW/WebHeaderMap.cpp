#include "Runtime/Serialization/WWW/WebHeaderMap.h"
#include <cstring>

namespace
{
unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}

bool WebHeaderNameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void WebHeaderMap::Set(const std::string& name, const std::string& value)
{
    auto found = m_Entries.find(name);
    if (found != m_Entries.end())
        found->second = value;
    else
        m_Entries.emplace(name, value);
}

void WebHeaderMap::Add(const std::string& name, const std::string& value) { m_Entries.emplace(name, value); }

const std::string* WebHeaderMap::Find(const std::string& name) const
{
    auto found = m_Entries.find(name);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void WebHeaderMap::ParseHeaderText(const char* text)
{
    if (text == nullptr)
        return;
    const char* end = text + std::strlen(text);
    const char* position = text;
    while (position < end)
    {
        while (position < end && IsLineEnd(*position))
            ++position;
        // Find the colon of this line; a line end before it drops the line.
        const char* colon = position;
        while (colon < end && *colon != ':' && !IsLineEnd(*colon))
            ++colon;
        if (colon >= end)
            return;
        if (*colon != ':')
        {
            position = colon;
            continue;
        }
        const std::string name(position, colon);
        const char* lineEnd = colon + 1;
        while (lineEnd < end && !IsLineEnd(*lineEnd))
            ++lineEnd;
        const char* valueStart = colon + 1;
        while (valueStart < lineEnd && IsSpace(*valueStart))
            ++valueStart;
        Set(name, std::string(valueStart, lineEnd));
        position = lineEnd;
    }
}

std::string WebHeaderMap::FormatAsText() const
{
    std::string text;
    for (const auto& entry : m_Entries)
        text += entry.first + ": " + entry.second + "\r\n";
    return text;
}
