#include "Classes/UI/ComposedSequences.h"
#include <climits>
#include <unicode/ubrk.h>

namespace
{
    // One UTF-8 character at p into c; the byte count, 0 for a malformed or cut-off character.
    int DecodeUTF8(const unsigned char* p, const unsigned char* end, uint32_t& c)
    {
        c = *p;
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || end - p <= extra)
            return 0;
        if (extra > 0)
            c &= 0x3Fu >> extra;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return 0;
            c = (c << 6) | (p[i] & 0x3F);
        }
        return c > 0x10FFFF ? 0 : extra + 1;
    }

    // The character break iterator of this thread, opened once (opening loads ICU's rules).
    class CharacterBreaks
    {
    public:
        CharacterBreaks()
        {
            UErrorCode status = U_ZERO_ERROR;
            m_Iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            if (U_FAILURE(status))
            {
                ubrk_close(m_Iterator);
                m_Iterator = nullptr;
            }
        }
        ~CharacterBreaks() { ubrk_close(m_Iterator); }
        CharacterBreaks(const CharacterBreaks&) = delete;
        CharacterBreaks& operator=(const CharacterBreaks&) = delete;
        UBreakIterator* Get() const { return m_Iterator; }

    private:
        UBreakIterator* m_Iterator = nullptr;
    };
}

bool UTF8ToUTF16Units(const std::string& text, std::u16string& units)
{
    units.clear();
    units.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end)
    {
        uint32_t c = 0;
        const int bytes = DecodeUTF8(p, end, c);
        if (bytes == 0)
            return false;
        if (c > 0xFFFF)
        {
            units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(char16_t(c));  // an encoded lone surrogate stays one unpaired unit
        p += bytes;
    }
    return true;
}

bool ComposedSequenceEnds(const char16_t* units, size_t count, std::vector<size_t>& ends)
{
    ends.clear();
    static thread_local CharacterBreaks s_Breaks;
    UBreakIterator* iterator = s_Breaks.Get();
    if (iterator == nullptr || count > size_t(INT32_MAX))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, reinterpret_cast<const UChar*>(units), int32_t(count), &status);
    if (U_FAILURE(status))
        return false;
    ubrk_first(iterator);
    for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator))
        ends.push_back(size_t(at));
    return true;
}
