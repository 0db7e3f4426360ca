#include "Runtime/Text/RichTextMarkup.h"
#include <cstdio>
#include <cstring>
#include "Runtime/Foundation/Utilities/TextUtilities.h"

namespace
{
    const char* const kTagNames[kRichTextTagCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
    // The kind bit each tag sets; x, y, width and height set none.
    const int32_t kTagFlags[kRichTextTagCount] = {kTextFormatBold, kTextFormatItalic, kTextFormatColor, kTextFormatSize,
                                                   kTextFormatMaterial, kTextFormatQuad, 0, 0, 0, 0};

    // ASCII letters fold to lower case; other units only match themselves.
    uint16_t FoldAscii(uint16_t unit) { return unit >= 'A' && unit <= 'Z' ? uint16_t(unit + ('a' - 'A')) : unit; }

    // Whether the name stands at position with at least one unit after it.
    bool NameAt(const uint16_t* text, int32_t length, int32_t position, const char* name, int32_t nameLength)
    {
        if (position + nameLength >= length)
            return false;
        for (int32_t i = 0; i < nameLength; ++i)
            if (FoldAscii(text[position + i]) != uint16_t(uint8_t(name[i])))
                return false;
        return true;
    }

    int32_t ParseInteger(const EngineString& value) { return int32_t(StringToInt(value.c_str())); }

    void ParseFloat(const EngineString& value, float& out)
    {
        float parsed;
        if (std::sscanf(value.c_str(), "%f", &parsed) == 1)
            out = parsed;
    }
}

int32_t ParseRichTextTag(const uint16_t* text, int32_t length, int32_t& position, bool& closing)
{
    if (position < 0 || position + 1 >= length || text[position] != '<')
        return kRichTextTagNone;
    int32_t p = position + 1;
    closing = text[p] == '/';
    if (closing)
        ++p;
    for (int32_t tag = 0; tag < kRichTextTagCount; ++tag)
    {
        const int32_t nameLength = int32_t(std::strlen(kTagNames[tag]));
        if (!NameAt(text, length, p, kTagNames[tag], nameLength))
            continue;
        const uint16_t after = text[p + nameLength];
        if (after == '>' || (after == '=' && !closing) || (after == ' ' && !closing && tag == kRichTextTagQuad))
        {
            position = p + nameLength;
            return tag;
        }
    }
    return kRichTextTagNone;
}

EngineString ParseTagValue(const uint16_t* text, int32_t length, int32_t& position, bool stopAtSpace)
{
    EngineString value;
    if (position < length && text[position] == '=')
        ++position;
    for (; position < length && text[position] != '>' && !(stopAtSpace && text[position] == ' '); ++position)
        // A unit outside ASCII can be part of no colour, name or number: it stands as DEL.
        value.push_back(text[position] < 0x80 ? char(text[position]) : char(0x7f));
    if (value.size() > 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

int32_t ParseQuadAttributeName(const uint16_t* text, int32_t length, int32_t& position)
{
    for (int32_t tag = 0; tag < kRichTextTagCount; ++tag)
    {
        const int32_t nameLength = int32_t(std::strlen(kTagNames[tag]));
        if (NameAt(text, length, position, kTagNames[tag], nameLength) && text[position + nameLength] == '=')
        {
            position += nameLength;
            return tag;
        }
    }
    return kRichTextTagNone;
}

void ParseQuadAttributes(const uint16_t* text, int32_t length, int32_t& position, TextFormatChange& change)
{
    while (position < length && text[position] != '>')
    {
        const int32_t tag = ParseQuadAttributeName(text, length, position);
        if (tag == kRichTextTagNone)
        {
            ++position;
            continue;
        }
        const EngineString value = ParseTagValue(text, length, position, true);
        switch (tag)
        {
            case kRichTextTagColor:
                ParseColorText(value, change.color);
                change.flags |= kTextFormatColor;
                break;
            case kRichTextTagSize:
                change.size = ParseInteger(value);
                change.flags |= kTextFormatSize;
                break;
            case kRichTextTagMaterial:
                change.material = ParseInteger(value);
                change.flags |= kTextFormatMaterial;
                break;
            case kRichTextTagX: ParseFloat(value, change.x); break;
            case kRichTextTagY: ParseFloat(value, change.y); break;
            case kRichTextTagWidth: ParseFloat(value, change.width); break;
            case kRichTextTagHeight: ParseFloat(value, change.height); break;
            default: break; // "b", "i" and "quad" are accepted and set nothing
        }
    }
}

bool ValidateFormatChanges(const TextFormatChanges& changes)
{
    dynamic_array<int32_t> open(kMemTempAlloc);
    for (const TextFormatChange& change : changes)
    {
        if (!change.IsClosing())
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kTextFormatClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}

void ParseRichText(const uint16_t* text, int32_t length, TextFormatChanges& out)
{
    out.clear();
    for (int32_t p = 0; p < length;)
    {
        int32_t position = p;
        bool closing = false;
        const int32_t tag = ParseRichTextTag(text, length, position, closing);
        if (tag == kRichTextTagNone)
        {
            ++p;
            continue;
        }
        TextFormatChange change;
        change.start = p;
        const int32_t kind = kTagFlags[tag];
        change.flags = closing ? (kTextFormatClosing | kind) : (kind != 0 ? kind : kTextFormatClosing);
        if (!closing && text[position] == '=')
        {
            const EngineString value =
                (tag == kRichTextTagColor || tag == kRichTextTagSize || tag == kRichTextTagMaterial) ? ParseTagValue(text, length, position, false)
                                                                                                    : EngineString();
            if (tag == kRichTextTagColor)
                ParseColorText(value, change.color);
            else if (tag == kRichTextTagSize)
                change.size = ParseInteger(value);
            else if (tag == kRichTextTagMaterial)
                change.material = ParseInteger(value);
        }
        else if (!closing && tag == kRichTextTagQuad)
            ParseQuadAttributes(text, length, position, change);
        // Through the character where parsing stopped: the ">", an "=" no value follows, or the end.
        change.length = (position < length ? position + 1 : length) - p;
        out.push_back(change);
        if (!closing && tag == kRichTextTagQuad)
        {
            TextFormatChange end = change;
            end.length = 0;
            end.flags |= kTextFormatClosing;
            out.push_back(end);
        }
        p += change.length;
    }
    if (!ValidateFormatChanges(out))
        out.clear();
}
