#include "Game/Core/OutsideLimits.h"
#include <cstring>
#include <string>

ManagedString* Game::Shortened(ManagedString* text, int32_t maxLength)
{
    if (text == nullptr || text->length <= maxLength)
        return text;
    const int32_t mark = int32_t(std::strlen(kOutsideShortenedMark));
    int32_t kept = maxLength > mark ? maxLength - mark : 0;
    const ManagedChar* chars = text->chars;
    // A high surrogate at the cut would lose its pair.
    if (kept > 0 && chars[kept - 1] >= 0xD800 && chars[kept - 1] <= 0xDBFF)
        --kept;
    std::u16string shortened(chars, size_t(kept));
    for (const char* c = kOutsideShortenedMark; *c != '\0'; ++c)
        shortened += char16_t(*c);
    return StringFromUtf16(shortened.data(), int32_t(shortened.size()));
}
