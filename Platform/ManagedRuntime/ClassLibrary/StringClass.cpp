#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord String_Class;
ManagedClassRecord StringBuilder_Class;

namespace
{
    bool SameUnits(ManagedString* a, ManagedString* b)
    {
        return a->length == b->length && std::memcmp(a->chars, b->chars, sizeof(ManagedChar) * a->length) == 0;
    }

    void EnsureCapacity(ManagedStringBuilder* self, int32_t needed)
    {
        int32_t capacity = self->m_ChunkChars != nullptr ? self->m_ChunkChars->GetLength() : 0;
        if (needed <= capacity)
            return;
        if (needed < 0)
            RaiseManagedException(GetArgumentOutOfRangeException("Capacity exceeds the maximum capacity."));
        int64_t grown = capacity < 16 ? 16 : static_cast<int64_t>(capacity) * 2;
        if (grown < needed)
            grown = needed;
        if (grown > 0x7FFFFFFF)
            grown = 0x7FFFFFFF;
        ManagedArray* chars = NewManagedArray(ArrayClassOf(&Char_Class), static_cast<int32_t>(grown));
        if (self->m_ChunkLength > 0)
            std::memcpy(chars->Elements(), self->m_ChunkChars->Elements(), sizeof(ManagedChar) * self->m_ChunkLength);
        self->m_ChunkChars = chars;
    }

    void AppendUnits(ManagedStringBuilder* self, const ManagedChar* units, int32_t count)
    {
        NullCheck(self);
        if (count <= 0)
            return;
        int64_t needed = static_cast<int64_t>(self->m_ChunkLength) + count;
        if (needed > 0x7FFFFFFF)
            RaiseManagedException(GetArgumentOutOfRangeException("Capacity exceeds the maximum capacity."));
        EnsureCapacity(self, static_cast<int32_t>(needed));
        std::memcpy(self->m_ChunkChars->Data<ManagedChar>() + self->m_ChunkLength, units, sizeof(ManagedChar) * count);
        self->m_ChunkLength += count;
    }

    bool SameAt(const ManagedString* text, int32_t at, const ManagedString* value)
    {
        return std::memcmp(text->chars + at, value->chars, sizeof(ManagedChar) * static_cast<size_t>(value->length)) == 0;
    }

    void RequireValue(ManagedString* value, const char* message)
    {
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException(message));
    }

    // a + b + c of unit runs (any may be empty) as a new string.
    ManagedString* JoinUnits(const ManagedChar* a, int32_t aLength, const ManagedChar* b, int32_t bLength, const ManagedChar* c, int32_t cLength)
    {
        int64_t total = int64_t(aLength) + bLength + cLength;
        if (total > 0x3FFFFFFF)
            RaiseManagedException(GetOutOfMemoryException());
        ManagedString* result = AllocateManagedString(static_cast<int32_t>(total));
        ManagedChar* out = result->chars;
        const ManagedChar* parts[3] = {a, b, c};
        const int32_t lengths[3] = {aLength, bLength, cLength};
        for (int k = 0; k < 3; ++k)
            if (lengths[k] > 0)
            {
                std::memcpy(out, parts[k], sizeof(ManagedChar) * static_cast<size_t>(lengths[k]));
                out += lengths[k];
            }
        return result;
    }

    int32_t FindOrdinal(ManagedString* text, ManagedString* value, int32_t start)
    {
        for (int32_t i = start; i <= text->length - value->length; ++i)
            if (SameAt(text, i, value))
                return i;
        return -1;
    }

    bool IsSeparator(ManagedChar c, ManagedArray* separators)
    {
        if (separators == nullptr || separators->GetLength() == 0)
            return Char_IsWhiteSpace(nullptr, c, nullptr) != 0;
        const ManagedChar* list = separators->Data<ManagedChar>();
        for (int32_t k = 0; k < separators->GetLength(); ++k)
            if (list[k] == c)
                return true;
        return false;
    }

    std::atomic<uint8_t> s_EmptyFlag;

    MethodRecord s_GetLength = MakeMethod<&String_get_Length>("get_Length", 0, &Int32_Class);
    MethodRecord s_GetChars = MakeMethod<&String_get_Chars>("get_Chars", 0, &Char_Class);
    MethodRecord s_Equals = MakeMethod<&String_Equals>("Equals", 0, &Boolean_Class);
    MethodRecord s_GetHashCode = MakeMethod<&String_GetHashCode>("GetHashCode", 0, &Int32_Class);
    MethodRecord s_ToString = MakeMethod<&String_ToString>("ToString");
    MethodRecord s_OpEquality = MakeMethod<&String_op_Equality>("op_Equality", kMethodStatic, &Boolean_Class);
    MethodRecord s_OpInequality = MakeMethod<&String_op_Inequality>("op_Inequality", kMethodStatic, &Boolean_Class);
    MethodRecord s_IsNullOrEmpty = MakeMethod<&String_IsNullOrEmpty>("IsNullOrEmpty", kMethodStatic, &Boolean_Class);
    MethodRecord s_Concat = MakeMethod<&String_Concat>("Concat", kMethodStatic);
    MethodRecord s_Concat3 = MakeMethod<&String_Concat3>("Concat", kMethodStatic);
    MethodRecord s_Substring = MakeMethod<&String_Substring>("Substring");
    MethodRecord s_IndexOf = MakeMethod<&String_IndexOf>("IndexOf", 0, &Int32_Class);
    ManagedClassRecord* const kStringParameter[] = {&String_Class};
    ManagedClassRecord* const kStringIntParameters[] = {&String_Class, &Int32_Class};
    ManagedClassRecord* const kIntStringParameters[] = {&Int32_Class, &String_Class};
    ManagedClassRecord* const kStringStringParameters[] = {&String_Class, &String_Class};
    ManagedClassRecord* const kCharCharParameters[] = {&Char_Class, &Char_Class};
    ManagedClassRecord* const kObjectArrayParameters[] = {&String_Class, nullptr};

    MethodRecord WithParameters(MethodRecord record, ManagedClassRecord* const* parameters)
    {
        record.parameterClasses = parameters;
        return record;
    }

    MethodRecord s_IndexOfString = WithParameters(MakeMethod<&String_IndexOf_String>("IndexOf", 0, &Int32_Class), kStringParameter);
    MethodRecord s_IndexOfStringInt = WithParameters(MakeMethod<&String_IndexOf_StringInt>("IndexOf", 0, &Int32_Class), kStringIntParameters);
    MethodRecord s_LastIndexOfString = WithParameters(MakeMethod<&String_LastIndexOf_String>("LastIndexOf", 0, &Int32_Class), kStringParameter);
    MethodRecord s_Trim = MakeMethod<&String_Trim>("Trim", 0, &String_Class);
    MethodRecord s_Split = MakeMethod<&String_Split>("Split");
    MethodRecord s_Remove = MakeMethod<&String_Remove>("Remove", 0, &String_Class);
    MethodRecord s_Insert = WithParameters(MakeMethod<&String_Insert>("Insert", 0, &String_Class), kIntStringParameters);
    MethodRecord s_Replace = WithParameters(MakeMethod<&String_Replace>("Replace", 0, &String_Class), kStringStringParameters);
    MethodRecord s_ReplaceChar = WithParameters(MakeMethod<&String_Replace_Char>("Replace", 0, &String_Class), kCharCharParameters);
    MethodRecord s_Format = WithParameters(MakeMethod<&String_Format>("Format", kMethodStatic, &String_Class), kObjectArrayParameters);
    MethodRecord s_StartsWith = MakeMethod<&String_StartsWith>("StartsWith", 0, &Boolean_Class);
    MethodRecord s_EndsWith = MakeMethod<&String_EndsWith>("EndsWith", 0, &Boolean_Class);
    MethodRecord s_Contains = MakeMethod<&String_Contains>("Contains", 0, &Boolean_Class);
    MethodRecord s_CompareOrdinal = MakeMethod<&String_CompareOrdinal>("CompareOrdinal", kMethodStatic, &Int32_Class);
    MethodRecord s_GetEmpty = MakeMethod<&String_get_Empty>("get_Empty", kMethodStatic);
    ManagedClassRecord* const kIntParameter[] = {&Int32_Class};
    MethodRecord s_SubstringStart = WithParameters(MakeMethod<&String_Substring_Start>("Substring", 0, &String_Class), kIntParameter);
    MethodRecord s_IndexOfStringComparison = MakeMethod<&String_IndexOf_StringComparison>("IndexOf", 0, &Int32_Class);
    MethodRecord s_TrimChars = MakeMethod<&String_Trim_Chars>("Trim", 0, &String_Class);
    MethodRecord s_ToUpper = MakeMethod<&String_ToUpper>("ToUpper", 0, &String_Class);

    MethodRecord s_SbCtor = MakeMethod<&StringBuilder_ctor>(".ctor");
    MethodRecord s_SbAppend = MakeMethod<&StringBuilder_Append>("Append");
    MethodRecord s_SbAppendChar = MakeMethod<&StringBuilder_AppendChar>("Append");
    MethodRecord s_SbAppendInt = MakeMethod<&StringBuilder_AppendInt32>("Append");
    MethodRecord s_SbGetLength = MakeMethod<&StringBuilder_get_Length>("get_Length", 0, &Int32_Class);
    MethodRecord s_SbClear = MakeMethod<&StringBuilder_Clear>("Clear");
    MethodRecord s_SbToString = MakeMethod<&StringBuilder_ToString>("ToString");
}

int32_t String_get_Length(ManagedString* self, const MethodRecord*)
{
    NullCheck(self);
    return self->length;
}

ManagedChar String_get_Chars(ManagedString* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->length))
        RaiseIndexOutOfRange();
    return self->chars[index];
}

ManagedBool String_Equals(ManagedString* self, ManagedObjectHeader* other, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* string = IsInstSealed<ManagedString>(other, &String_Class);
    return string != nullptr && SameUnits(self, string) ? 1 : 0;
}

int32_t String_GetHashCode(ManagedString* self, const MethodRecord*)
{
    NullCheck(self);
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < self->length; ++i)
        hash = (hash ^ self->chars[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

ManagedString* String_ToString(ManagedString* self, const MethodRecord*)
{
    return self;
}

ManagedBool String_op_Equality(void*, ManagedString* a, ManagedString* b, const MethodRecord*)
{
    if (a == b)
        return 1;
    return a != nullptr && b != nullptr && SameUnits(a, b) ? 1 : 0;
}

ManagedBool String_op_Inequality(void*, ManagedString* a, ManagedString* b, const MethodRecord* method)
{
    return String_op_Equality(nullptr, a, b, method) ? 0 : 1;
}

ManagedBool String_IsNullOrEmpty(void*, ManagedString* value, const MethodRecord*)
{
    return value == nullptr || value->length == 0 ? 1 : 0;
}

ManagedString* String_Concat(void*, ManagedString* a, ManagedString* b, const MethodRecord* method)
{
    return String_Concat3(nullptr, a, b, nullptr, method);
}

ManagedString* String_Concat3(void*, ManagedString* a, ManagedString* b, ManagedString* c, const MethodRecord*)
{
    int64_t total = int64_t(a ? a->length : 0) + (b ? b->length : 0) + (c ? c->length : 0);
    if (total > 0x3FFFFFFF)
        RaiseManagedException(GetOutOfMemoryException());
    ManagedString* result = AllocateManagedString(static_cast<int32_t>(total));
    ManagedChar* out = result->chars;
    for (ManagedString* part : {a, b, c})
        if (part != nullptr)
        {
            std::memcpy(out, part->chars, sizeof(ManagedChar) * part->length);
            out += part->length;
        }
    return result;
}

ManagedString* String_Substring(ManagedString* self, int32_t start, int32_t length, const MethodRecord*)
{
    NullCheck(self);
    if (start < 0 || length < 0 || start > self->length || length > self->length - start)
        RaiseManagedException(GetArgumentOutOfRangeException("Index and length must refer to a location within the string."));
    return StringFromUtf16(self->chars + start, length);
}

ManagedString* String_Substring_Start(ManagedString* self, int32_t start, const MethodRecord* method)
{
    NullCheck(self);
    if (start < 0 || start > self->length)
        RaiseManagedException(GetArgumentOutOfRangeException("startIndex cannot be larger than length of string."));
    return String_Substring(self, start, self->length - start, method);
}

ManagedChar CharToUpper(ManagedChar unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? ManagedChar(unit - 32) : unit;
    if (unit == 0xB5)
        return 0x39C;
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return ManagedChar(unit - 32);
    if (unit == 0xFF)
        return 0x178;
    // Latin Extended-A: upper case at the even unit of each pair, except the odd-based runs.
    if ((unit >= 0x100 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177))
        return ManagedChar(unit & ~1u);
    if ((unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E))
        return (unit & 1u) == 0 ? ManagedChar(unit - 1) : unit;
    if (unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2)
        return ManagedChar(unit - 32);
    if (unit >= 0x430 && unit <= 0x44F)
        return ManagedChar(unit - 32);
    if (unit >= 0x450 && unit <= 0x45F)
        return ManagedChar(unit - 80);
    return unit;
}

ManagedString* String_ToUpper(ManagedString* self, const MethodRecord*)
{
    NullCheck(self);
    int32_t first = 0;
    while (first < self->length && CharToUpper(self->chars[first]) == self->chars[first])
        ++first;
    if (first == self->length)
        return self;
    ManagedString* result = StringFromUtf16(self->chars, self->length);
    for (int32_t i = first; i < result->length; ++i)
        result->chars[i] = CharToUpper(result->chars[i]);
    return result;
}

int32_t String_IndexOf_StringComparison(ManagedString* self, ManagedString* value, int32_t comparisonType, const MethodRecord* method)
{
    NullCheck(self);
    RequireValue(value, "Value cannot be null.\nParameter name: value");
    if (comparisonType < 0 || comparisonType > 5)
        RaiseManagedException(GetArgumentException("The string comparison type passed in is currently not supported.\nParameter name: comparisonType"));
    const bool ignoreCase = comparisonType == 1 || comparisonType == 3 || comparisonType == 5;
    if (!ignoreCase)
        return String_IndexOf_StringInt(self, value, 0, method);
    for (int32_t start = 0; start + value->length <= self->length; ++start)
    {
        int32_t i = 0;
        while (i < value->length && CharToUpper(self->chars[start + i]) == CharToUpper(value->chars[i]))
            ++i;
        if (i == value->length)
            return start;
    }
    return -1;
}

int32_t String_IndexOf(ManagedString* self, ManagedChar value, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < self->length; ++i)
        if (self->chars[i] == value)
            return i;
    return -1;
}

int32_t String_IndexOf_String(ManagedString* self, ManagedString* value, const MethodRecord* method)
{
    return String_IndexOf_StringInt(self, value, 0, method);
}

int32_t String_IndexOf_StringInt(ManagedString* self, ManagedString* value, int32_t startIndex, const MethodRecord*)
{
    NullCheck(self);
    RequireValue(value, "Value cannot be null.\nParameter name: value");
    if (startIndex < 0 || startIndex > self->length)
        RaiseManagedException(
            GetArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: startIndex"));
    return FindOrdinal(self, value, startIndex);
}

int32_t String_LastIndexOf_String(ManagedString* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    RequireValue(value, "Value cannot be null.\nParameter name: value");
    if (value->length == 0)
        return self->length > 0 ? self->length - 1 : 0;
    for (int32_t i = self->length - value->length; i >= 0; --i)
        if (SameAt(self, i, value))
            return i;
    return -1;
}

ManagedString* String_Trim(ManagedString* self, const MethodRecord*)
{
    NullCheck(self);
    int32_t start = 0;
    int32_t end = self->length;
    while (start < end && Char_IsWhiteSpace(nullptr, self->chars[start], nullptr))
        ++start;
    while (end > start && Char_IsWhiteSpace(nullptr, self->chars[end - 1], nullptr))
        --end;
    if (start == 0 && end == self->length)
        return self;
    return StringFromUtf16(self->chars + start, end - start);
}

ManagedString* String_Trim_Chars(ManagedString* self, ManagedArray* trimChars, const MethodRecord* method)
{
    NullCheck(self);
    if (trimChars == nullptr || trimChars->GetLength() == 0)
        return String_Trim(self, method);
    auto inSet = [trimChars](ManagedChar unit) {
        for (int32_t i = 0; i < trimChars->GetLength(); ++i)
            if (trimChars->At<ManagedChar>(i) == unit)
                return true;
        return false;
    };
    int32_t start = 0;
    int32_t end = self->length;
    while (start < end && inSet(self->chars[start]))
        ++start;
    while (end > start && inSet(self->chars[end - 1]))
        --end;
    if (start == 0 && end == self->length)
        return self;
    return StringFromUtf16(self->chars + start, end - start);
}

ManagedArray* String_Split(ManagedString* self, ManagedArray* separator, const MethodRecord*)
{
    NullCheck(self);
    int32_t count = 1;
    for (int32_t i = 0; i < self->length; ++i)
        if (IsSeparator(self->chars[i], separator))
            ++count;
    ManagedArray* segments = NewManagedArray(ArrayClassOf(&String_Class), count);
    if (count == 1)
    {
        segments->At<ManagedString*>(0) = self;
        return segments;
    }
    int32_t start = 0;
    uint32_t segment = 0;
    for (int32_t i = 0; i <= self->length; ++i)
        if (i == self->length || IsSeparator(self->chars[i], separator))
        {
            segments->At<ManagedString*>(segment++) = StringFromUtf16(self->chars + start, i - start);
            start = i + 1;
        }
    return segments;
}

ManagedString* String_Remove(ManagedString* self, int32_t startIndex, int32_t count, const MethodRecord*)
{
    NullCheck(self);
    if (startIndex < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("StartIndex cannot be less than zero.\nParameter name: startIndex"));
    if (count < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("Count cannot be less than zero.\nParameter name: count"));
    if (startIndex > self->length || count > self->length - startIndex)
        RaiseManagedException(GetArgumentOutOfRangeException("Index and count must refer to a location within the string.\nParameter name: count"));
    int32_t tail = startIndex + count;
    return JoinUnits(self->chars, startIndex, self->chars + tail, self->length - tail, nullptr, 0);
}

ManagedString* String_Insert(ManagedString* self, int32_t startIndex, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    RequireValue(value, "Value cannot be null.\nParameter name: value");
    if (startIndex < 0 || startIndex > self->length)
        RaiseManagedException(GetArgumentOutOfRangeException("Specified argument was out of the range of valid values.\nParameter name: startIndex"));
    return JoinUnits(self->chars, startIndex, value->chars, value->length, self->chars + startIndex, self->length - startIndex);
}

ManagedString* String_Replace(ManagedString* self, ManagedString* oldValue, ManagedString* newValue, const MethodRecord*)
{
    NullCheck(self);
    RequireValue(oldValue, "Value cannot be null.\nParameter name: oldValue");
    if (oldValue->length == 0)
        RaiseManagedException(GetArgumentException("String cannot be of zero length.\nParameter name: oldValue"));
    int32_t found = FindOrdinal(self, oldValue, 0);
    if (found < 0)
        return self;
    const int32_t newLength = newValue != nullptr ? newValue->length : 0;
    int64_t total = self->length;
    for (int32_t at = found; at >= 0; at = FindOrdinal(self, oldValue, at + oldValue->length))
        total += newLength - oldValue->length;
    if (total > 0x3FFFFFFF)
        RaiseManagedException(GetOutOfMemoryException());
    ManagedString* result = AllocateManagedString(static_cast<int32_t>(total));
    ManagedChar* out = result->chars;
    int32_t copied = 0;
    for (int32_t at = found; at >= 0; at = FindOrdinal(self, oldValue, at + oldValue->length))
    {
        std::memcpy(out, self->chars + copied, sizeof(ManagedChar) * static_cast<size_t>(at - copied));
        out += at - copied;
        if (newLength > 0)
            std::memcpy(out, newValue->chars, sizeof(ManagedChar) * static_cast<size_t>(newLength));
        out += newLength;
        copied = at + oldValue->length;
    }
    std::memcpy(out, self->chars + copied, sizeof(ManagedChar) * static_cast<size_t>(self->length - copied));
    return result;
}

ManagedString* String_Replace_Char(ManagedString* self, ManagedChar oldChar, ManagedChar newChar, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* result = nullptr;
    for (int32_t i = 0; i < self->length; ++i)
        if (self->chars[i] == oldChar)
        {
            if (result == nullptr)
                result = StringFromUtf16(self->chars, self->length);
            result->chars[i] = newChar;
        }
    return result != nullptr ? result : self;
}

bool StringEqualsUtf8(ManagedString* text, const char* utf8)
{
    if (text == nullptr || utf8 == nullptr)
        return text == nullptr && utf8 == nullptr;
    int32_t i = 0;
    for (; utf8[i] != '\0'; ++i)
    {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
        {
            // Beyond ASCII: compare through a converted copy.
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

ManagedBool String_StartsWith(ManagedString* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
    return value->length <= self->length && std::memcmp(self->chars, value->chars, sizeof(ManagedChar) * value->length) == 0;
}

ManagedBool String_EndsWith(ManagedString* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
    return value->length <= self->length &&
           std::memcmp(self->chars + self->length - value->length, value->chars, sizeof(ManagedChar) * value->length) == 0;
}

ManagedBool String_Contains(ManagedString* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
    for (int32_t i = 0; i + value->length <= self->length; ++i)
        if (std::memcmp(self->chars + i, value->chars, sizeof(ManagedChar) * value->length) == 0)
            return 1;
    return 0;
}

int32_t String_CompareOrdinal(void*, ManagedString* a, ManagedString* b, const MethodRecord*)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    int32_t common = a->length < b->length ? a->length : b->length;
    for (int32_t i = 0; i < common; ++i)
        if (a->chars[i] != b->chars[i])
            return static_cast<int32_t>(a->chars[i]) - static_cast<int32_t>(b->chars[i]);
    return a->length - b->length;
}

ManagedString* String_get_Empty(void*, const MethodRecord*)
{
    MethodMetadataGuard(s_EmptyFlag, kUsage_StringEmpty);
    return MetadataSlotValue<ManagedString>(kSlot_EmptyString);
}

void StringBuilder_ctor(ManagedStringBuilder* self, const MethodRecord*)
{
    NullCheck(self);
    self->m_MaxCapacity = 0x7FFFFFFF;
}

ManagedStringBuilder* StringBuilder_Append(ManagedStringBuilder* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value != nullptr)
        AppendUnits(self, value->chars, value->length);
    return self;
}

ManagedStringBuilder* StringBuilder_AppendChar(ManagedStringBuilder* self, ManagedChar value, const MethodRecord*)
{
    AppendUnits(self, &value, 1);
    return self;
}

ManagedStringBuilder* StringBuilder_AppendInt32(ManagedStringBuilder* self, int32_t value, const MethodRecord*)
{
    std::string text;
    AppendDecimalDigits(text, value);
    ManagedChar units[16];
    for (size_t i = 0; i < text.size(); ++i)
        units[i] = static_cast<ManagedChar>(text[i]);
    AppendUnits(self, units, int32_t(text.size()));
    return self;
}

int32_t StringBuilder_get_Length(ManagedStringBuilder* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_ChunkLength;
}

void StringBuilder_Clear(ManagedStringBuilder* self, const MethodRecord*)
{
    NullCheck(self);
    self->m_ChunkLength = 0;
}

ManagedString* StringBuilder_ToString(ManagedStringBuilder* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->m_ChunkLength == 0)
        return AllocateManagedString(0);
    return StringFromUtf16(self->m_ChunkChars->Data<ManagedChar>(), self->m_ChunkLength);
}

void DefineStringClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, String_Class, "System", "String", &Object_Class, offsetof(ManagedString, chars), kTypeString)
        .Sealed()
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_stringLength", offsetof(ManagedString, length), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("m_firstChar", offsetof(ManagedString, chars), kTypeChar, &Char_Class, kFieldAttrPrivate)
        .Method(s_GetLength)
        .Method(s_GetChars)
        .Virtual(kSlotEquals, s_Equals)
        .Virtual(kSlotGetHashCode, s_GetHashCode)
        .Virtual(kSlotToString, s_ToString)
        .Method(s_OpEquality)
        .Method(s_OpInequality)
        .Method(s_IsNullOrEmpty)
        .Method(s_Concat)
        .Method(s_Concat3)
        .Method(s_Substring)
        .Method(s_IndexOf)
        .Method(s_IndexOfString)
        .Method(s_IndexOfStringInt)
        .Method(s_LastIndexOfString)
        .Method(s_Trim)
        .Method(s_Split)
        .Method(s_Remove)
        .Method(s_Insert)
        .Method(s_Replace)
        .Method(s_ReplaceChar)
        .Method(s_Format)
        .Method(s_StartsWith)
        .Method(s_EndsWith)
        .Method(s_Contains)
        .Method(s_CompareOrdinal)
        .Method(s_GetEmpty)
        .Method(s_SubstringStart)
        .Method(s_IndexOfStringComparison)
        .Method(s_TrimChars)
        .Method(s_ToUpper);
    ManagedClassBuilder(image, StringBuilder_Class, "System.Text", "StringBuilder", &Object_Class, sizeof(ManagedStringBuilder))
        .Sealed()
        .Field("m_ChunkChars", offsetof(ManagedStringBuilder, m_ChunkChars), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("m_ChunkLength", offsetof(ManagedStringBuilder, m_ChunkLength), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("m_MaxCapacity", offsetof(ManagedStringBuilder, m_MaxCapacity), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_SbCtor)
        .Method(s_SbAppend)
        .Method(s_SbAppendChar)
        .Method(s_SbAppendInt)
        .Method(s_SbGetLength)
        .Method(s_SbClear)
        .Virtual(kSlotToString, s_SbToString);
}
