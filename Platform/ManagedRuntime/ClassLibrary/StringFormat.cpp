// System.String.Format: composite formatting of a format string with an argument array.
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace
{
    // Indices and widths at or beyond this are malformed, as the desktop library has it.
    constexpr int32_t kMaxIndexOrWidth = 1000000;

    [[noreturn]] void RaiseMalformed()
    {
        RaiseFormatException("Input string was not in a correct format.");
    }

    bool IsDigit(ManagedChar c) { return c >= u'0' && c <= u'9'; }

    // A decimal number at i; a missing one is malformed.
    int32_t ReadNumber(const ManagedString* format, int32_t& i)
    {
        if (i >= format->length || !IsDigit(format->chars[i]))
            RaiseMalformed();
        int32_t value = 0;
        while (i < format->length && IsDigit(format->chars[i]))
        {
            value = value * 10 + (format->chars[i] - u'0');
            if (value >= kMaxIndexOrWidth)
                RaiseMalformed();
            ++i;
        }
        return value;
    }

    void SkipSpaces(const ManagedString* format, int32_t& i)
    {
        while (i < format->length && format->chars[i] == u' ')
            ++i;
    }

    void AppendPadding(ManagedStringBuilder* builder, int32_t count)
    {
        for (int32_t k = 0; k < count; ++k)
            StringBuilder_AppendChar(builder, u' ', nullptr);
    }

    // The item format after ':' up to the closing brace, "{{" and "}}" read as one brace each;
    // null when it is empty.
    ManagedString* ReadItemFormat(const ManagedString* format, int32_t& i)
    {
        const int32_t length = format->length;
        const int32_t start = i;
        int32_t units = 0;
        while (i < length)
        {
            ManagedChar c = format->chars[i];
            bool escaped = (c == u'{' || c == u'}') && i + 1 < length && format->chars[i + 1] == c;
            if (c == u'}' && !escaped)
                break;
            if (c == u'{' && !escaped)
                RaiseMalformed();
            i += escaped ? 2 : 1;
            ++units;
        }
        if (units == 0)
            return nullptr;
        ManagedString* text = AllocateManagedString(units);
        for (int32_t from = start, to = 0; to < units; ++to)
        {
            ManagedChar c = format->chars[from];
            text->chars[to] = c;
            from += (c == u'{' || c == u'}') ? 2 : 1;
        }
        return text;
    }
}

ManagedString* String_Format(void*, ManagedString* format, ManagedArray* args, const MethodRecord*)
{
    if (format == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: format"));
    if (args == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: args"));

    ManagedStringBuilder* builder = reinterpret_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
    StringBuilder_ctor(builder, nullptr);
    const int32_t length = format->length;
    int32_t i = 0;
    while (i < length)
    {
        ManagedChar c = format->chars[i++];
        if (c == u'}')
        {
            if (i < length && format->chars[i] == u'}')
            {
                StringBuilder_AppendChar(builder, u'}', nullptr);
                ++i;
                continue;
            }
            RaiseMalformed();
        }
        if (c != u'{')
        {
            StringBuilder_AppendChar(builder, c, nullptr);
            continue;
        }
        if (i < length && format->chars[i] == u'{')
        {
            StringBuilder_AppendChar(builder, u'{', nullptr);
            ++i;
            continue;
        }

        const int32_t index = ReadNumber(format, i);
        SkipSpaces(format, i);
        int32_t width = 0;
        bool leftAligned = false;
        if (i < length && format->chars[i] == u',')
        {
            ++i;
            SkipSpaces(format, i);
            if (i < length && format->chars[i] == u'-')
            {
                leftAligned = true;
                ++i;
            }
            width = ReadNumber(format, i);
            SkipSpaces(format, i);
        }
        ManagedString* itemFormat = nullptr;
        if (i < length && format->chars[i] == u':')
        {
            ++i;
            itemFormat = ReadItemFormat(format, i);
        }
        if (i >= length || format->chars[i] != u'}')
            RaiseMalformed();
        ++i;
        if (index >= args->GetLength())
            RaiseFormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");

        ManagedObjectHeader* argument = args->At<ManagedObjectHeader*>(static_cast<uint32_t>(index));
        ManagedString* text = itemFormat != nullptr ? FormatBoxedNumber(argument, itemFormat) : nullptr;
        if (text == nullptr && argument != nullptr)
            text = VirtualCall<ManagedString*>(kSlotToString, argument);
        const int32_t textLength = text != nullptr ? text->length : 0;
        if (!leftAligned && width > textLength)
            AppendPadding(builder, width - textLength);
        StringBuilder_Append(builder, text, nullptr);
        if (leftAligned && width > textLength)
            AppendPadding(builder, width - textLength);
    }
    return StringBuilder_ToString(builder, nullptr);
}
