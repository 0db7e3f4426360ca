#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include <atomic>
#include <charconv>
#include <limits>
#include <string>
#include <type_traits>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord IFormatProvider_Class;
ManagedClassRecord CultureInfo_Class;
ManagedClassRecord NumberFormatInfo_Class;
ManagedClassRecord NumberStyles_Class;

namespace
{
    // A number as the text gives it: its significant digits (no leading zeros) and where the
    // decimal point falls among them once the exponent is applied (value = 0.digits * 10^point).
    struct ScannedNumber
    {
        std::string digits;
        int64_t point = 0;
        bool negative = false;
        enum { kFinite, kInfinity, kNaN } special = kFinite;
    };

    // Exponents beyond this give an infinity or a zero whatever the digits; clamping keeps the sums exact.
    constexpr int64_t kExponentLimit = 1000000;

    bool IsWhite(ManagedChar c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
    bool IsDigit(ManagedChar c) { return c >= u'0' && c <= u'9'; }

    // Whether the units from i match the ASCII word, ignoring ASCII case.
    bool MatchesWord(const ManagedChar* text, int32_t i, int32_t end, const char* word)
    {
        for (; *word != '\0'; ++word, ++i)
        {
            if (i >= end)
                return false;
            ManagedChar c = text[i];
            if (c >= u'A' && c <= u'Z')
                c = ManagedChar(c + 32);
            const char w = *word >= 'A' && *word <= 'Z' ? char(*word + 32) : *word;
            if (c != ManagedChar(w))
                return false;
        }
        return i == end;
    }

    // Narrows [i, end) to the text the number grammar reads: trailing NUL units are not part of
    // it, and white space at either end is left out where the styles allow it.
    void TrimWhite(const ManagedChar* text, int32_t styles, int32_t& i, int32_t& end)
    {
        while (end > i && text[end - 1] == 0)
            --end;
        if ((styles & NumberStyles_AllowLeadingWhite) != 0)
            while (i < end && IsWhite(text[i]))
                ++i;
        if ((styles & NumberStyles_AllowTrailingWhite) != 0)
            while (end > i && IsWhite(text[end - 1]))
                --end;
    }

    // The invariant culture's number grammar, as the styles admit it; hexadecimal digits are
    // read by the integer parser itself.
    bool Scan(const ManagedChar* text, int32_t length, int32_t styles, bool floating, ScannedNumber& number)
    {
        int32_t i = 0;
        int32_t end = length;
        TrimWhite(text, styles, i, end);
        bool signed_ = false;
        bool parentheses = false;
        if (i < end && (styles & NumberStyles_AllowLeadingSign) != 0 && (text[i] == u'-' || text[i] == u'+'))
        {
            number.negative = text[i++] == u'-';
            signed_ = true;
        }
        else if (i < end && (styles & NumberStyles_AllowParentheses) != 0 && text[i] == u'(')
        {
            parentheses = true;
            number.negative = true;
            ++i;
        }
        if (floating && !parentheses)
        {
            if (MatchesWord(text, i, end, "Infinity"))
            {
                number.special = ScannedNumber::kInfinity;
                return true;
            }
            if (MatchesWord(text, i, end, "NaN"))
            {
                number.special = ScannedNumber::kNaN;
                return true;
            }
        }
        bool anyDigit = false;
        for (; i < end; ++i)
        {
            const ManagedChar c = text[i];
            if (IsDigit(c))
            {
                anyDigit = true;
                if (!number.digits.empty() || c != u'0')
                {
                    number.digits.push_back(char(c));
                    ++number.point;
                }
            }
            else if (c == u',' && anyDigit && (styles & NumberStyles_AllowThousands) != 0)
                continue;
            else
                break;
        }
        if (i < end && text[i] == u'.' && (styles & NumberStyles_AllowDecimalPoint) != 0)
            for (++i; i < end && IsDigit(text[i]); ++i)
            {
                anyDigit = true;
                if (number.digits.empty() && text[i] == u'0')
                    --number.point;
                else
                    number.digits.push_back(char(text[i]));
            }
        if (!anyDigit)
            return false;
        if (i < end && (text[i] == u'e' || text[i] == u'E') && (styles & NumberStyles_AllowExponent) != 0)
        {
            int32_t k = i + 1;
            bool negativeExponent = false;
            if (k < end && (text[k] == u'-' || text[k] == u'+'))
                negativeExponent = text[k++] == u'-';
            if (k >= end || !IsDigit(text[k]))
                return false;
            int64_t exponent = 0;
            for (; k < end && IsDigit(text[k]); ++k)
                if (exponent < kExponentLimit)
                    exponent = exponent * 10 + (text[k] - u'0');
            number.point += negativeExponent ? -exponent : exponent;
            i = k;
        }
        if (i < end && !signed_ && !parentheses && (styles & NumberStyles_AllowTrailingSign) != 0 && (text[i] == u'-' || text[i] == u'+'))
            number.negative = text[i++] == u'-';
        if (parentheses)
        {
            if (i >= end || text[i] != u')')
                return false;
            ++i;
        }
        // Trailing zeros carry no value.
        while (!number.digits.empty() && number.digits.back() == '0')
            number.digits.pop_back();
        return i == end;
    }

    NumberParseStatus ParseHex(const ManagedChar* text, int32_t length, int32_t styles, uint64_t bits, int64_t& value)
    {
        int32_t i = 0;
        int32_t end = length;
        TrimWhite(text, styles, i, end);
        if (i == end)
            return kNumberBadFormat;
        uint64_t result = 0;
        for (; i < end; ++i)
        {
            const ManagedChar c = text[i];
            const int digit = IsDigit(c) ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
            if (digit < 0)
                return kNumberBadFormat;
            if ((result >> (bits - 4)) != 0)
                return kNumberOverflow;
            result = (result << 4) | uint64_t(digit);
        }
        // The bits are the type's two's complement pattern.
        value = bits == 64 ? int64_t(result) : int64_t(int32_t(uint32_t(result)));
        return kNumberParsed;
    }

    const char kBadFormat[] = "Input string was not in a correct format.";

    void CheckStyle(int32_t style, bool floating)
    {
        if ((style & ~(NumberStyles_Any | NumberStyles_AllowHexSpecifier)) != 0)
            RaiseManagedException(GetArgumentException("An undefined NumberStyles value is being used.\nParameter name: style"));
        if ((style & NumberStyles_AllowHexSpecifier) != 0 && (style & ~NumberStyles_HexNumber) != 0)
            RaiseManagedException(GetArgumentException(
                "With the AllowHexSpecifier bit set in the enum bit field, the only other valid bits that can be combined into the enum value "
                "must be a subset of those in HexNumber.\nParameter name: style"));
        if (floating && (style & NumberStyles_AllowHexSpecifier) != 0)
            RaiseManagedException(GetArgumentException("The number style AllowHexSpecifier is not supported on floating point data types.\nParameter name: style"));
    }

    ManagedString* CheckText(ManagedString* s)
    {
        if (s == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: s"));
        return s;
    }

    template<class T>
    NumberParseStatus ParseText(ManagedString* s, int32_t style, T& value)
    {
        if constexpr (std::is_same_v<T, float>)
            return ParseSingleText(s->chars, s->length, style, value);
        else if constexpr (std::is_same_v<T, double>)
            return ParseDoubleText(s->chars, s->length, style, value);
        else
        {
            int64_t wide = 0;
            const NumberParseStatus status =
                ParseInt64Text(s->chars, s->length, style, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
            value = T(wide);
            return status;
        }
    }

    template<class T>
    const char* OverflowText()
    {
        return sizeof(T) == 4 ? "Value was either too large or too small for an Int32." : "Value was either too large or too small for an Int64.";
    }

    template<class T>
    T Parse(ManagedString* s, int32_t style)
    {
        CheckText(s);
        CheckStyle(style, std::is_floating_point_v<T>);
        T value{};
        switch (ParseText(s, style, value))
        {
            case kNumberParsed: return value;
            case kNumberOverflow: RaiseManagedException(GetOverflowException(OverflowText<T>()));
            default: RaiseFormatException(kBadFormat);
        }
    }

    template<class T>
    ManagedBool TryParse(ManagedString* s, int32_t style, T* result)
    {
        NullCheck(result);
        CheckStyle(style, std::is_floating_point_v<T>);
        T value{};
        const bool parsed = s != nullptr && ParseText(s, style, value) == kNumberParsed;
        *result = parsed ? value : T{};
        return parsed ? 1 : 0;
    }

    template<class T>
    constexpr int32_t kDefaultStyle = std::is_floating_point_v<T> ? (NumberStyles_Float | NumberStyles_AllowThousands) : NumberStyles_Integer;

    std::atomic<ManagedObjectHeader*> s_InvariantCulture{nullptr};
    std::atomic<ManagedObjectHeader*> s_InvariantNumberFormat{nullptr};

    // One object for the process, kept in static storage of the binary, which the collector scans.
    ManagedObjectHeader* Singleton(std::atomic<ManagedObjectHeader*>& slot, ManagedClassRecord* klass)
    {
        ManagedObjectHeader* object = slot.load(std::memory_order_acquire);
        if (object != nullptr)
            return object;
        ManagedObjectHeader* made = NewManagedObject(klass);
        return slot.compare_exchange_strong(object, made, std::memory_order_acq_rel) ? made : object;
    }

    ManagedString* CultureInfo_get_Name(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        return StringFromUtf8("");
    }

    ManagedObjectHeader* CultureInfo_get_NumberFormat(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        return NumberFormatInfo_get_InvariantInfo(nullptr, nullptr);
    }

    ManagedString* NumberFormatInfo_get_NumberDecimalSeparator(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        return StringFromUtf8(".");
    }

    // GetFormat(Type): the number format for NumberFormatInfo, else null.
    ManagedObjectHeader* GetFormat(ManagedObjectHeader* self, ManagedObjectHeader* formatType, const MethodRecord*)
    {
        NullCheck(self);
        return ClassFromSystemType(formatType) == &NumberFormatInfo_Class ? NumberFormatInfo_get_InvariantInfo(nullptr, nullptr) : nullptr;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Text[] = {&String_Class};
    ManagedClassRecord* const s_TextStyle[] = {&String_Class, &NumberStyles_Class};
    ManagedClassRecord* const s_TextProvider[] = {&String_Class, &IFormatProvider_Class};
    ManagedClassRecord* const s_TextStyleProvider[] = {&String_Class, &NumberStyles_Class, &IFormatProvider_Class};

    struct TypeParseMembers
    {
        ManagedClassRecord* klass;
        MethodRecord forms[6];
    };

    // Parse(s), (s, style), (s, provider), (s, style, provider), TryParse(s, out), (s, style, provider, out).
#define VEXEL_PARSE_MEMBERS(Name)                                                                                                   \
    TypeParseMembers{&Name##_Class,                                                                                                 \
                     {WithParameterClasses(MakeMethod<&Name##_Parse>("Parse", kStatic, &Name##_Class), s_Text),                     \
                      WithParameterClasses(MakeMethod<&Name##_Parse_Style>("Parse", kStatic, &Name##_Class), s_TextStyle),          \
                      WithParameterClasses(MakeMethod<&Name##_Parse_Provider>("Parse", kStatic, &Name##_Class), s_TextProvider),    \
                      WithParameterClasses(MakeMethod<&Name##_Parse_StyleProvider>("Parse", kStatic, &Name##_Class), s_TextStyleProvider), \
                      MakeMethod<&Name##_TryParse>("TryParse", kStatic, &Boolean_Class),                                            \
                      MakeMethod<&Name##_TryParse_Style>("TryParse", kStatic, &Boolean_Class)}}
    TypeParseMembers s_ParseMembers[] = {VEXEL_PARSE_MEMBERS(Int32), VEXEL_PARSE_MEMBERS(Int64), VEXEL_PARSE_MEMBERS(Single), VEXEL_PARSE_MEMBERS(Double)};
#undef VEXEL_PARSE_MEMBERS

    MethodRecord s_GetInvariantCulture = MakeMethod<&CultureInfo_get_InvariantCulture>("get_InvariantCulture", kStatic, &CultureInfo_Class);
    MethodRecord s_GetCurrentCulture = MakeMethod<&CultureInfo_get_InvariantCulture>("get_CurrentCulture", kStatic, &CultureInfo_Class);
    MethodRecord s_CultureGetName = MakeMethod<&CultureInfo_get_Name>("get_Name", 0, &String_Class);
    MethodRecord s_CultureGetNumberFormat = MakeMethod<&CultureInfo_get_NumberFormat>("get_NumberFormat", 0, &NumberFormatInfo_Class);
    MethodRecord s_CultureGetFormat = MakeMethod<&GetFormat>("GetFormat", kMethodVirtual);
    MethodRecord s_GetInvariantInfo = MakeMethod<&NumberFormatInfo_get_InvariantInfo>("get_InvariantInfo", kStatic, &NumberFormatInfo_Class);
    MethodRecord s_GetCurrentInfo = MakeMethod<&NumberFormatInfo_get_InvariantInfo>("get_CurrentInfo", kStatic, &NumberFormatInfo_Class);
    MethodRecord s_NumberFormatGetSeparator = MakeMethod<&NumberFormatInfo_get_NumberDecimalSeparator>("get_NumberDecimalSeparator", 0, &String_Class);
    MethodRecord s_NumberFormatGetFormat = MakeMethod<&GetFormat>("GetFormat", kMethodVirtual);
    MethodRecord s_IFormatProviderGetFormat = MakeMethodWithoutCode("GetFormat", kMethodVirtual | kMethodAbstract, 1);
}

NumberParseStatus ParseInt64Text(const ManagedChar* text, int32_t length, int32_t styles, int64_t minimum, int64_t maximum, int64_t& value)
{
    value = 0;
    if ((styles & NumberStyles_AllowHexSpecifier) != 0)
        return ParseHex(text, length, styles, maximum > INT32_MAX ? 64 : 32, value);
    ScannedNumber number;
    if (!Scan(text, length, styles, false, number))
        return kNumberBadFormat;
    if (number.digits.empty())
        return kNumberParsed;
    // A fraction that is not zero cannot be an integer; nor can more digits than 19.
    if (number.point < int64_t(number.digits.size()) || number.point > 19)
        return kNumberOverflow;
    typedef unsigned __int128 Wide;
    Wide magnitude = 0;
    for (int64_t i = 0; i < number.point; ++i)
        magnitude = magnitude * 10 + unsigned(i < int64_t(number.digits.size()) ? number.digits[size_t(i)] - '0' : 0);
    const Wide limit = number.negative ? Wide(-(minimum + 1)) + 1 : Wide(maximum);
    if (magnitude > limit)
        return kNumberOverflow;
    value = number.negative ? int64_t(-static_cast<__int128>(magnitude)) : int64_t(magnitude);
    return kNumberParsed;
}

namespace
{
    template<class T>
    NumberParseStatus ParseFloating(const ManagedChar* text, int32_t length, int32_t styles, T& value)
    {
        ScannedNumber number;
        value = 0;
        if (!Scan(text, length, styles, true, number))
            return kNumberBadFormat;
        if (number.special != ScannedNumber::kFinite)
        {
            value = number.special == ScannedNumber::kNaN ? std::numeric_limits<T>::quiet_NaN()
                    : number.negative                     ? -std::numeric_limits<T>::infinity()
                                                          : std::numeric_limits<T>::infinity();
            return kNumberParsed;
        }
        if (number.digits.empty())
        {
            value = number.negative ? -T(0) : T(0);
            return kNumberParsed;
        }
        // "<digits>e<exponent>": from_chars reads it without the process locale, correctly rounded.
        std::string ascii = number.digits;
        ascii += 'e';
        AppendDecimalDigits(ascii, number.point - int64_t(number.digits.size()));
        T magnitude = 0;
        const std::from_chars_result read = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
        if (read.ec == std::errc::result_out_of_range)
            magnitude = number.point > 0 ? std::numeric_limits<T>::infinity() : T(0);
        else if (read.ec != std::errc())
            return kNumberBadFormat;
        value = number.negative ? -magnitude : magnitude;
        return kNumberParsed;
    }
}

NumberParseStatus ParseDoubleText(const ManagedChar* text, int32_t length, int32_t styles, double& value)
{
    return ParseFloating(text, length, styles, value);
}

NumberParseStatus ParseSingleText(const ManagedChar* text, int32_t length, int32_t styles, float& value)
{
    return ParseFloating(text, length, styles, value);
}

// The four Parse forms and the two TryParse forms of one type.
#define VEXEL_PARSE_FORMS(Name, T)                                                                                                    \
    T Name##_Parse(void*, ManagedString* s, const MethodRecord*) { return Parse<T>(s, kDefaultStyle<T>); }                            \
    T Name##_Parse_Style(void*, ManagedString* s, int32_t style, const MethodRecord*) { return Parse<T>(s, style); }                 \
    T Name##_Parse_Provider(void*, ManagedString* s, ManagedObjectHeader*, const MethodRecord*) { return Parse<T>(s, kDefaultStyle<T>); } \
    T Name##_Parse_StyleProvider(void*, ManagedString* s, int32_t style, ManagedObjectHeader*, const MethodRecord*)                  \
    {                                                                                                                                 \
        return Parse<T>(s, style);                                                                                                    \
    }                                                                                                                                 \
    ManagedBool Name##_TryParse(void*, ManagedString* s, T* result, const MethodRecord*) { return TryParse<T>(s, kDefaultStyle<T>, result); } \
    ManagedBool Name##_TryParse_Style(void*, ManagedString* s, int32_t style, ManagedObjectHeader*, T* result, const MethodRecord*)   \
    {                                                                                                                                 \
        return TryParse<T>(s, style, result);                                                                                         \
    }
VEXEL_PARSE_FORMS(Int32, int32_t)
VEXEL_PARSE_FORMS(Int64, int64_t)
VEXEL_PARSE_FORMS(Single, float)
VEXEL_PARSE_FORMS(Double, double)
#undef VEXEL_PARSE_FORMS

ManagedObjectHeader* CultureInfo_get_InvariantCulture(void*, const MethodRecord*) { return Singleton(s_InvariantCulture, &CultureInfo_Class); }
ManagedObjectHeader* NumberFormatInfo_get_InvariantInfo(void*, const MethodRecord*) { return Singleton(s_InvariantNumberFormat, &NumberFormatInfo_Class); }

void DefineNumberParsingClasses(ManagedImage* image)
{
    static const ManagedEnumMember kStyles[] = {
        {"None", NumberStyles_None},
        {"AllowLeadingWhite", NumberStyles_AllowLeadingWhite},
        {"AllowTrailingWhite", NumberStyles_AllowTrailingWhite},
        {"AllowLeadingSign", NumberStyles_AllowLeadingSign},
        {"Integer", NumberStyles_Integer},
        {"AllowTrailingSign", NumberStyles_AllowTrailingSign},
        {"AllowParentheses", NumberStyles_AllowParentheses},
        {"AllowDecimalPoint", NumberStyles_AllowDecimalPoint},
        {"AllowThousands", NumberStyles_AllowThousands},
        {"Number", NumberStyles_Number},
        {"AllowExponent", NumberStyles_AllowExponent},
        {"Float", NumberStyles_Float},
        {"AllowCurrencySymbol", NumberStyles_AllowCurrencySymbol},
        {"Currency", NumberStyles_Currency},
        {"Any", NumberStyles_Any},
        {"AllowHexSpecifier", NumberStyles_AllowHexSpecifier},
        {"HexNumber", NumberStyles_HexNumber},
    };
    ManagedClassBuilder(image, NumberStyles_Class, "System.Globalization", "NumberStyles", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .Sealed()
        .EnumMembers(kStyles)
        .TypeAttributes(kTypeAttrSerializable)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    ManagedClassBuilder(image, IFormatProvider_Class, "System", "IFormatProvider", nullptr, 0).Interface().Method(s_IFormatProviderGetFormat);
    ManagedClassBuilder(image, CultureInfo_Class, "System.Globalization", "CultureInfo", &Object_Class, sizeof(ManagedObjectHeader))
        .TypeAttributes(kTypeAttrSerializable)
        .Method(s_GetInvariantCulture)
        .Method(s_GetCurrentCulture)
        .Method(s_CultureGetName)
        .Method(s_CultureGetNumberFormat)
        .Virtual(kObjectVirtualSlotCount, s_CultureGetFormat)
        .Implements(&IFormatProvider_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, NumberFormatInfo_Class, "System.Globalization", "NumberFormatInfo", &Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .TypeAttributes(kTypeAttrSerializable)
        .Method(s_GetInvariantInfo)
        .Method(s_GetCurrentInfo)
        .Method(s_NumberFormatGetSeparator)
        .Virtual(kObjectVirtualSlotCount, s_NumberFormatGetFormat)
        .Implements(&IFormatProvider_Class, kObjectVirtualSlotCount);
    for (TypeParseMembers& members : s_ParseMembers)
        for (MethodRecord& method : members.forms)
            ManagedRuntimeInternal::AttachMethod(*members.klass, method);
}
