#include "ScriptApi/Logging/LogText.h"
#include <cstring>
#include <utility>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::LogText
{
    namespace
    {
        std::atomic<uint8_t> s_ReplaceFlag;

        ManagedString* FromUnits(const ManagedChar* units, int32_t length)
        {
            ManagedString* result = AllocateManagedString(length);
            if (length > 0)
                std::memcpy(result->chars, units, sizeof(ManagedChar) * static_cast<size_t>(length));
            return result;
        }

        bool SameAt(const ManagedString* text, int32_t at, const ManagedString* value)
        {
            return std::memcmp(text->chars + at, value->chars, sizeof(ManagedChar) * static_cast<size_t>(value->length)) == 0;
        }

        ManagedString* Join(const ManagedChar* a, int32_t aLength, const ManagedChar* b, int32_t bLength, const ManagedChar* c, int32_t cLength)
        {
            int64_t total = int64_t(aLength) + bLength + cLength;
            if (total > 0x3FFFFFFF)
                RaiseManagedException(GetOutOfMemoryException());
            ManagedString* result = AllocateManagedString(static_cast<int32_t>(total));
            ManagedChar* out = result->chars;
            for (auto [part, length] : {std::pair{a, aLength}, std::pair{b, bLength}, std::pair{c, cLength}})
                if (length > 0)
                {
                    std::memcpy(out, part, sizeof(ManagedChar) * static_cast<size_t>(length));
                    out += length;
                }
            return result;
        }

        void CheckRange(ManagedString* text, int32_t start, int32_t count)
        {
            if (start < 0 || count < 0 || start > text->length || count > text->length - start)
                RaiseManagedException(GetArgumentOutOfRangeException("Index and count must refer to a location within the string."));
        }
    }

    bool IsWhiteSpace(ManagedChar c)
    {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
               c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    }

    ManagedString* Trim(ManagedString* text)
    {
        NullCheck(text);
        int32_t start = 0;
        int32_t end = text->length;
        while (start < end && IsWhiteSpace(text->chars[start]))
            ++start;
        while (end > start && IsWhiteSpace(text->chars[end - 1]))
            --end;
        if (start == 0 && end == text->length)
            return text;
        return FromUnits(text->chars + start, end - start);
    }

    ManagedArray* Split(ManagedString* text, ManagedChar separator)
    {
        NullCheck(text);
        int32_t count = 1;
        for (int32_t i = 0; i < text->length; ++i)
            if (text->chars[i] == separator)
                ++count;
        ManagedArray* segments = NewManagedArray(ArrayClassOf(&String_Class), count);
        int32_t start = 0;
        int32_t segment = 0;
        for (int32_t i = 0; i <= text->length; ++i)
            if (i == text->length || text->chars[i] == separator)
            {
                segments->At<ManagedString*>(static_cast<uint32_t>(segment++)) = FromUnits(text->chars + start, i - start);
                start = i + 1;
            }
        return segments;
    }

    int32_t IndexOf(ManagedString* text, ManagedString* value, int32_t start)
    {
        NullCheck(text);
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        if (start < 0 || start > text->length)
            RaiseManagedException(GetArgumentOutOfRangeException("Index was out of range."));
        for (int32_t i = start; i + value->length <= text->length; ++i)
            if (SameAt(text, i, value))
                return i;
        return -1;
    }

    int32_t LastIndexOf(ManagedString* text, ManagedString* value)
    {
        NullCheck(text);
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        for (int32_t i = text->length - value->length; i >= 0; --i)
            if (SameAt(text, i, value))
                return i;
        return -1;
    }

    bool StartsWith(ManagedString* text, ManagedString* value)
    {
        NullCheck(text);
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        return value->length <= text->length && SameAt(text, 0, value);
    }

    bool EndsWith(ManagedString* text, ManagedString* value)
    {
        NullCheck(text);
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        return value->length <= text->length && SameAt(text, text->length - value->length, value);
    }

    bool Contains(ManagedString* text, ManagedString* value)
    {
        return IndexOf(text, value, 0) >= 0;
    }

    ManagedString* Substring(ManagedString* text, int32_t start, int32_t length)
    {
        NullCheck(text);
        CheckRange(text, start, length);
        return FromUnits(text->chars + start, length);
    }

    ManagedString* Remove(ManagedString* text, int32_t start, int32_t count)
    {
        NullCheck(text);
        CheckRange(text, start, count);
        int32_t tail = start + count;
        return Join(text->chars, start, text->chars + tail, text->length - tail, nullptr, 0);
    }

    ManagedString* Insert(ManagedString* text, int32_t index, ManagedString* value)
    {
        NullCheck(text);
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        CheckRange(text, index, 0);
        return Join(text->chars, index, value->chars, value->length, text->chars + index, text->length - index);
    }

    ManagedString* Replace(ManagedString* text, ManagedString* oldValue, ManagedString* newValue)
    {
        NullCheck(text);
        MethodMetadataGuard(s_ReplaceFlag, kUsage_LogTextReplace);
        if (oldValue == nullptr)
            RaiseWithMessage(&ArgumentNullException_Class, MetadataSlotValue<ManagedString>(kSlot_LogTextReplaceNullOld));
        if (oldValue->length == 0)
            RaiseWithMessage(&ArgumentException_Class, MetadataSlotValue<ManagedString>(kSlot_LogTextReplaceEmptyOld));
        int32_t found = IndexOf(text, oldValue, 0);
        if (found < 0)
            return text;
        int32_t newLength = newValue != nullptr ? newValue->length : 0;
        int64_t total = 0;
        for (int32_t at = found; at >= 0; at = IndexOf(text, oldValue, at + oldValue->length))
            total += newLength - oldValue->length;
        total += text->length;
        if (total > 0x3FFFFFFF)
            RaiseManagedException(GetOutOfMemoryException());
        ManagedString* result = AllocateManagedString(static_cast<int32_t>(total));
        ManagedChar* out = result->chars;
        int32_t copied = 0;
        for (int32_t at = found; at >= 0; at = IndexOf(text, oldValue, at + oldValue->length))
        {
            std::memcpy(out, text->chars + copied, sizeof(ManagedChar) * static_cast<size_t>(at - copied));
            out += at - copied;
            if (newLength > 0)
                std::memcpy(out, newValue->chars, sizeof(ManagedChar) * static_cast<size_t>(newLength));
            out += newLength;
            copied = at + oldValue->length;
        }
        std::memcpy(out, text->chars + copied, sizeof(ManagedChar) * static_cast<size_t>(text->length - copied));
        return result;
    }

    ManagedString* ReplaceChar(ManagedString* text, ManagedChar oldChar, ManagedChar newChar)
    {
        NullCheck(text);
        ManagedString* result = nullptr;
        for (int32_t i = 0; i < text->length; ++i)
            if (text->chars[i] == oldChar)
            {
                if (result == nullptr)
                    result = FromUnits(text->chars, text->length);
                result->chars[i] = newChar;
            }
        return result != nullptr ? result : text;
    }

    bool EqualsUtf8(ManagedString* text, const char* utf8)
    {
        if (text == nullptr || utf8 == nullptr)
            return text == nullptr && utf8 == nullptr;
        int32_t i = 0;
        for (; utf8[i] != '\0'; ++i)
        {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x80)
            {
                // Names beyond ASCII: compare through a converted copy.
                char* converted = StringToUtf8(text);
                bool same = converted != nullptr && std::strcmp(converted, utf8) == 0;
                FreeNative(converted);
                return same;
            }
            if (i >= text->length || text->chars[i] != c)
                return false;
        }
        return i == text->length;
    }

    void RaiseWithMessage(ManagedClassRecord* exceptionClass, ManagedString* message)
    {
        ManagedException* exception = CreateManagedException(exceptionClass, nullptr);
        exception->message = message;
        RaiseManagedException(exception);
    }
}
