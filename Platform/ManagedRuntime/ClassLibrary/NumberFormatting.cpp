#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace
{
    constexpr int kSinglePrecision = 7;
    constexpr int kDoublePrecision = 15;
    // The most significant digits a round-trip text of the type can need.
    constexpr int kSingleRoundTripDigits = 9;
    constexpr int kDoubleRoundTripDigits = 17;
    // Invariant culture's NumberDecimalDigits: "F" without a precision.
    constexpr int kDefaultFixedDigits = 2;
    // Enough for every digit of a double plus the longest fraction a format can ask for.
    constexpr int kTextCapacity = 512;

    // A number as the formatter rounds it: value = 0.digits * 10^scale. The digits carry no
    // trailing zeros; none at all is zero.
    struct DecimalNumber
    {
        char digits[kDoublePrecision + 8];
        int count = 0;
        int scale = 0;
        bool negative = false;
    };

    // A standard numeric format: its letter and precision (-1: none given).
    struct NumberFormat
    {
        char letter = 'G';
        int precision = -1;
    };

    class TextBuffer
    {
    public:
        void Put(char c)
        {
            if (m_Length < kTextCapacity)
                m_Text[m_Length++] = c;
        }
        ManagedString* ToManaged() const { return StringFromUtf8Length(m_Text, static_cast<size_t>(m_Length)); }
        std::string ToUtf8() const { return std::string(m_Text, static_cast<size_t>(m_Length)); }

    private:
        char m_Text[kTextCapacity];
        int m_Length = 0;
    };

    // The exponent after the 'e' of std::to_chars' scientific text (at 'e').
    int ExponentOf(const char* e)
    {
        const char* digits = e + 1;
        if (*digits == '+')
            ++digits;
        int exponent = 0;
        std::from_chars(digits, digits + std::strlen(digits), exponent);
        return exponent;
    }

    void StripTrailingZeros(DecimalNumber& number)
    {
        while (number.count > 0 && number.digits[number.count - 1] == '0')
            --number.count;
        if (number.count == 0)
            number.scale = 0;
    }

    DecimalNumber FromMagnitude(uint64_t magnitude, bool negative)
    {
        DecimalNumber number;
        number.negative = negative;
        char reversed[24];
        int count = 0;
        for (; magnitude != 0; magnitude /= 10)
            reversed[count++] = static_cast<char>('0' + magnitude % 10);
        for (int i = 0; i < count; ++i)
            number.digits[i] = reversed[count - 1 - i];
        number.count = count;
        number.scale = count;
        StripTrailingZeros(number);
        return number;
    }

    // The value to `precision` significant digits, half away from zero on its exact expansion
    // (to_chars writes the binary value's decimal digits far enough that only a true tie is a 5).
    DecimalNumber FromFloating(double value, int precision)
    {
        DecimalNumber number;
        number.negative = std::signbit(value);
        if (value == 0.0)
            return number;
        // "d.ddd...e+XX": the leading digit, the 60 after the point, the exponent. to_chars
        // writes the exact binary value's digits whatever the process locale.
        char expansion[96];
        const std::to_chars_result written = std::to_chars(expansion, expansion + sizeof(expansion) - 1, std::fabs(value), std::chars_format::scientific, 60);
        *written.ptr = '\0';
        char all[64] = {};
        int available = 0;
        const char* p = expansion;
        for (; *p != 'e'; ++p)
            if (*p != '.')
                all[available++] = *p;
        number.scale = ExponentOf(p) + 1;
        bool roundUp = all[precision] >= '5';
        for (int i = 0; i < precision; ++i)
            number.digits[i] = all[i];
        number.count = precision;
        if (roundUp)
        {
            int i = precision - 1;
            while (i >= 0 && number.digits[i] == '9')
                number.digits[i--] = '0';
            if (i >= 0)
                ++number.digits[i];
            else
            {
                number.digits[0] = '1';
                number.count = 1;
                ++number.scale;
            }
        }
        StripTrailingZeros(number);
        return number;
    }

    // Keeps the digits before `position` (counted from the first digit), rounding half away
    // from zero; a number that rounds to nothing loses its sign.
    void RoundAt(DecimalNumber& number, int position)
    {
        int kept = position < number.count ? position : number.count;
        if (kept < 0)
            kept = 0;
        if (position >= 0 && position < number.count && number.digits[position] >= '5')
        {
            int i = kept;
            while (i > 0 && number.digits[i - 1] == '9')
                --i;
            if (i > 0)
                ++number.digits[i - 1];
            else
            {
                ++number.scale;
                number.digits[0] = '1';
                i = 1;
            }
            kept = i;
        }
        number.count = kept;
        StripTrailingZeros(number);
        if (number.count == 0)
            number.negative = false;
    }

    char DigitAt(const DecimalNumber& number, int index) { return index < number.count ? number.digits[index] : '0'; }

    void PutFixed(TextBuffer& text, const DecimalNumber& number, int fractionDigits)
    {
        int next = 0;
        if (number.scale > 0)
            for (int i = 0; i < number.scale; ++i)
                text.Put(DigitAt(number, next++));
        else
            text.Put('0');
        if (fractionDigits <= 0)
            return;
        text.Put('.');
        for (int position = number.scale; fractionDigits > 0; ++position, --fractionDigits)
            text.Put(position < 0 ? '0' : DigitAt(number, next++));
    }

    // "G": fixed-point unless the exponent is at least the precision or below -4; an exponent
    // as "E+XX"/"E-XX" with at least two digits.
    void PutGeneral(TextBuffer& text, const DecimalNumber& number, int precision, char exponentLetter)
    {
        int pointPosition = number.scale;
        bool scientific = false;
        if (pointPosition > precision || pointPosition < -3)
        {
            pointPosition = 1;
            scientific = true;
        }
        int next = 0;
        if (pointPosition > 0)
            for (int i = 0; i < pointPosition; ++i)
                text.Put(DigitAt(number, next++));
        else
            text.Put('0');
        if (next < number.count || pointPosition < 0)
        {
            text.Put('.');
            for (; pointPosition < 0; ++pointPosition)
                text.Put('0');
            while (next < number.count)
                text.Put(number.digits[next++]);
        }
        if (!scientific)
            return;
        int exponent = number.scale - 1;
        text.Put(exponentLetter);
        text.Put(exponent < 0 ? '-' : '+');
        // At least two digits.
        char exponentText[8];
        char* end = std::to_chars(exponentText, exponentText + sizeof(exponentText), std::abs(exponent)).ptr;
        if (end - exponentText < 2)
            text.Put('0');
        for (const char* digit = exponentText; digit < end; ++digit)
            text.Put(*digit);
    }

    [[noreturn]] void RaiseBadSpecifier()
    {
        RaiseFormatException("Format specifier was invalid.");
    }

    // The shortest digits that read back as the same value (std::to_chars), scaled as the
    // formatter scales numbers.
    template<class T>
    DecimalNumber FromShortest(T value)
    {
        DecimalNumber number;
        number.negative = std::signbit(value);
        if (value == T(0))
            return number;
        char text[64];
        const std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 1, std::fabs(value), std::chars_format::scientific);
        *written.ptr = '\0';
        const char* p = text;
        for (; *p != 'e'; ++p)
            if (*p != '.')
                number.digits[number.count++] = *p;
        number.scale = ExponentOf(p) + 1;
        StripTrailingZeros(number);
        return number;
    }

    // A letter and at most two digits; anything else would be a custom format, which nothing
    // here formats.
    NumberFormat ParseFormat(ManagedString* format, bool floating)
    {
        NumberFormat result;
        if (format == nullptr || format->length == 0)
            return result;
        ManagedChar letter = format->chars[0];
        bool isLetter = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
        if (!isLetter || format->length > 3)
            RaiseBadSpecifier();
        int precision = -1;
        for (int32_t i = 1; i < format->length; ++i)
        {
            ManagedChar c = format->chars[i];
            if (c < u'0' || c > u'9')
                RaiseBadSpecifier();
            precision = (precision < 0 ? 0 : precision * 10) + (c - u'0');
        }
        result.letter = static_cast<char>(letter);
        result.precision = precision;
        switch (result.letter)
        {
        case 'G':
        case 'g':
            // Only the shortest form; nothing here asks for a count of significant digits.
            if (precision >= 0)
                RaiseBadSpecifier();
            break;
        case 'F':
        case 'f':
            break;
        case 'R':
        case 'r':
            // Round-trip text: floating values only, never with a precision.
            if (!floating || precision >= 0)
                RaiseBadSpecifier();
            break;
        default:
            RaiseBadSpecifier();
        }
        return result;
    }

    ManagedString* FormatNumber(DecimalNumber number, const NumberFormat& format, int generalPrecision)
    {
        TextBuffer text;
        if (format.letter == 'F' || format.letter == 'f')
        {
            int fractionDigits = format.precision >= 0 ? format.precision : kDefaultFixedDigits;
            RoundAt(number, number.scale + fractionDigits);
            if (number.negative)
                text.Put('-');
            PutFixed(text, number, fractionDigits);
        }
        else
        {
            RoundAt(number, generalPrecision);
            if (number.negative)
                text.Put('-');
            PutGeneral(text, number, generalPrecision, format.letter == 'g' ? 'e' : 'E');
        }
        return text.ToManaged();
    }

    ManagedString* FormatSigned(int64_t value, ManagedString* format)
    {
        NumberFormat parsed = ParseFormat(format, false);
        uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        DecimalNumber number = FromMagnitude(magnitude, value < 0);
        // Integers are exact: "G" shows every digit.
        return FormatNumber(number, parsed, number.scale > 0 ? number.scale : 1);
    }

    ManagedString* FormatUnsigned(uint64_t value, ManagedString* format)
    {
        NumberFormat parsed = ParseFormat(format, false);
        DecimalNumber number = FromMagnitude(value, false);
        return FormatNumber(number, parsed, number.scale > 0 ? number.scale : 1);
    }

    // The shortest round-trip digits of a finite value, laid out as "G" with the widest precision
    // the type can need, so that no digit is lost to the layout either.
    template<class T>
    void PutRoundTrip(TextBuffer& text, T value, char exponentLetter)
    {
        const DecimalNumber number = FromShortest(value);
        if (number.negative && number.count > 0)
            text.Put('-');
        PutGeneral(text, number, sizeof(T) == 4 ? kSingleRoundTripDigits : kDoubleRoundTripDigits, exponentLetter);
    }

    template<class T>
    ManagedString* FormatFloating(T value, ManagedString* format)
    {
        constexpr bool single = sizeof(T) == 4;
        constexpr int precision = single ? kSinglePrecision : kDoublePrecision;
        // Not a number and the infinities read the same whatever the format, as the desktop
        // library writes them.
        if (std::isnan(value))
            return StringFromUtf8("NaN");
        if (std::isinf(value))
            return StringFromUtf8(value < 0 ? "-Infinity" : "Infinity");
        NumberFormat parsed = ParseFormat(format, true);
        if (parsed.letter == 'R' || parsed.letter == 'r')
        {
            TextBuffer text;
            PutRoundTrip(text, value, parsed.letter == 'r' ? 'e' : 'E');
            return text.ToManaged();
        }
        return FormatNumber(FromFloating(value, precision), parsed, precision);
    }

    template<class T>
    std::string RoundTripText(T value)
    {
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value < 0 ? "-Infinity" : "Infinity";
        TextBuffer text;
        PutRoundTrip(text, value, 'E');
        return text.ToUtf8();
    }

    std::atomic<uint8_t> s_BooleanToStringFlag;

    // The value type of a ToString(format) function.
    template<auto Format>
    struct FormattedValue;
    template<class T, ManagedString* (*Format)(T*, ManagedString*, const MethodRecord*)>
    struct FormattedValue<Format>
    {
        typedef T Type;
    };

    // ToString(provider) and ToString(format, provider): the one culture is the invariant one,
    // whatever the provider.
    template<auto Format>
    ManagedString* ToStringProvider(typename FormattedValue<Format>::Type* self, ManagedObjectHeader*, const MethodRecord* method)
    {
        return Format(self, nullptr, method);
    }
    template<auto Format>
    ManagedString* ToStringFormatProvider(typename FormattedValue<Format>::Type* self, ManagedString* format, ManagedObjectHeader*,
                                          const MethodRecord* method)
    {
        return Format(self, format, method);
    }

    struct NumberMembers
    {
        ManagedClassRecord* klass;
        MethodRecord toString;
        MethodRecord toStringFormat;
        MethodRecord toStringProvider;
        MethodRecord toStringFormatProvider;
    };

#define VEXEL_NUMBER_MEMBERS(Name)                                                                                             \
    {&Name##_Class, MakeValueToString<&Name##_ToString>(), MakeMethod<&Name##_ToString_Format>("ToString", 0, &String_Class), \
     MakeMethod<&ToStringProvider<&Name##_ToString_Format>>("ToString", 0, &String_Class),                                    \
     MakeMethod<&ToStringFormatProvider<&Name##_ToString_Format>>("ToString", 0, &String_Class)}
    NumberMembers s_NumberMembers[] = {
        VEXEL_NUMBER_MEMBERS(SByte),  VEXEL_NUMBER_MEMBERS(Byte),  VEXEL_NUMBER_MEMBERS(Int16),  VEXEL_NUMBER_MEMBERS(UInt16),
        VEXEL_NUMBER_MEMBERS(Int32),  VEXEL_NUMBER_MEMBERS(UInt32), VEXEL_NUMBER_MEMBERS(Int64),  VEXEL_NUMBER_MEMBERS(UInt64),
        VEXEL_NUMBER_MEMBERS(Single), VEXEL_NUMBER_MEMBERS(Double),
    };
#undef VEXEL_NUMBER_MEMBERS

    MethodRecord s_BooleanToString = MakeValueToString<&Boolean_ToString>();
    MethodRecord s_CharToString = MakeValueToString<&Char_ToString>();
    MethodRecord s_CharIsWhiteSpace = MakeMethod<&Char_IsWhiteSpace>("IsWhiteSpace", kMethodStatic, &Boolean_Class);
}

ManagedString* Boolean_ToString(ManagedBool* self, const MethodRecord*)
{
    MethodMetadataGuard(s_BooleanToStringFlag, kUsage_BooleanToString);
    return MetadataSlotValue<ManagedString>(*self != 0 ? kSlot_TrueString : kSlot_FalseString);
}

ManagedString* Char_ToString(ManagedChar* self, const MethodRecord*)
{
    return StringFromUtf16(self, 1);
}

ManagedString* SByte_ToString(int8_t* self, const MethodRecord*) { return FormatSigned(*self, nullptr); }
ManagedString* Byte_ToString(uint8_t* self, const MethodRecord*) { return FormatUnsigned(*self, nullptr); }
ManagedString* Int16_ToString(int16_t* self, const MethodRecord*) { return FormatSigned(*self, nullptr); }
ManagedString* UInt16_ToString(uint16_t* self, const MethodRecord*) { return FormatUnsigned(*self, nullptr); }
ManagedString* Int32_ToString(int32_t* self, const MethodRecord*) { return FormatSigned(*self, nullptr); }
ManagedString* UInt32_ToString(uint32_t* self, const MethodRecord*) { return FormatUnsigned(*self, nullptr); }
ManagedString* Int64_ToString(int64_t* self, const MethodRecord*) { return FormatSigned(*self, nullptr); }
ManagedString* UInt64_ToString(uint64_t* self, const MethodRecord*) { return FormatUnsigned(*self, nullptr); }
ManagedString* Single_ToString(float* self, const MethodRecord*) { return FormatFloating(*self, nullptr); }
ManagedString* Double_ToString(double* self, const MethodRecord*) { return FormatFloating(*self, nullptr); }

ManagedString* SByte_ToString_Format(int8_t* self, ManagedString* format, const MethodRecord*) { return FormatSigned(*self, format); }
ManagedString* Byte_ToString_Format(uint8_t* self, ManagedString* format, const MethodRecord*) { return FormatUnsigned(*self, format); }
ManagedString* Int16_ToString_Format(int16_t* self, ManagedString* format, const MethodRecord*) { return FormatSigned(*self, format); }
ManagedString* UInt16_ToString_Format(uint16_t* self, ManagedString* format, const MethodRecord*) { return FormatUnsigned(*self, format); }
ManagedString* Int32_ToString_Format(int32_t* self, ManagedString* format, const MethodRecord*) { return FormatSigned(*self, format); }
ManagedString* UInt32_ToString_Format(uint32_t* self, ManagedString* format, const MethodRecord*) { return FormatUnsigned(*self, format); }
ManagedString* Int64_ToString_Format(int64_t* self, ManagedString* format, const MethodRecord*) { return FormatSigned(*self, format); }
ManagedString* UInt64_ToString_Format(uint64_t* self, ManagedString* format, const MethodRecord*) { return FormatUnsigned(*self, format); }
ManagedString* Single_ToString_Format(float* self, ManagedString* format, const MethodRecord*)
{
    return FormatFloating(*self, format);
}
ManagedString* Double_ToString_Format(double* self, ManagedString* format, const MethodRecord*)
{
    return FormatFloating(*self, format);
}

ManagedBool Char_IsWhiteSpace(void*, ManagedChar c, const MethodRecord*)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
                   c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000
               ? 1
               : 0;
}

ManagedString* FormatBoxedNumber(ManagedObjectHeader* value, ManagedString* format)
{
    if (value == nullptr)
        return nullptr;
    ManagedClassRecord* klass = value->klass;
    void* data = UnboxValue(value);
    if (klass == &SByte_Class)
        return SByte_ToString_Format(static_cast<int8_t*>(data), format, nullptr);
    if (klass == &Byte_Class)
        return Byte_ToString_Format(static_cast<uint8_t*>(data), format, nullptr);
    if (klass == &Int16_Class)
        return Int16_ToString_Format(static_cast<int16_t*>(data), format, nullptr);
    if (klass == &UInt16_Class)
        return UInt16_ToString_Format(static_cast<uint16_t*>(data), format, nullptr);
    if (klass == &Int32_Class)
        return Int32_ToString_Format(static_cast<int32_t*>(data), format, nullptr);
    if (klass == &UInt32_Class)
        return UInt32_ToString_Format(static_cast<uint32_t*>(data), format, nullptr);
    if (klass == &Int64_Class)
        return Int64_ToString_Format(static_cast<int64_t*>(data), format, nullptr);
    if (klass == &UInt64_Class)
        return UInt64_ToString_Format(static_cast<uint64_t*>(data), format, nullptr);
    if (klass == &Single_Class)
        return Single_ToString_Format(static_cast<float*>(data), format, nullptr);
    if (klass == &Double_Class)
        return Double_ToString_Format(static_cast<double*>(data), format, nullptr);
    return nullptr;
}

void DefinePrimitiveTextMembers(ManagedClassBuilder& builder, ManagedClassRecord& klass)
{
    if (&klass == &Boolean_Class)
        builder.Virtual(kSlotToString, s_BooleanToString);
    else if (&klass == &Char_Class)
        builder.Virtual(kSlotToString, s_CharToString).Method(s_CharIsWhiteSpace);
    else
        for (NumberMembers& members : s_NumberMembers)
            if (members.klass == &klass)
                builder.Virtual(kSlotToString, members.toString)
                    .Method(members.toStringFormat)
                    .Method(members.toStringProvider)
                    .Method(members.toStringFormatProvider);
}

std::string SingleRoundTripText(float value) { return RoundTripText(value); }
std::string DoubleRoundTripText(double value) { return RoundTripText(value); }
