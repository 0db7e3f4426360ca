#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlValueText.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace
{
    bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The text without XML white space around it.
    std::string Trimmed(const char* text)
    {
        const char* begin = text;
        const char* end = text + std::strlen(text);
        while (begin < end && IsXmlSpace(*begin))
            ++begin;
        while (end > begin && IsXmlSpace(end[-1]))
            --end;
        return std::string(begin, end);
    }

    // Numbers are ASCII: anything else cannot be one.
    bool ToUnits(const std::string& text, std::u16string& units)
    {
        units.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                return false;
            units[i] = static_cast<char16_t>(text[i]);
        }
        return true;
    }

    template<class T>
    const char* ParseInteger(const std::string& text, void* destination, const char* failure)
    {
        std::u16string units;
        int64_t value = 0;
        if (!ToUnits(text, units))
            return failure;
        if constexpr (std::is_same_v<T, uint64_t>)
        {
            // Beyond Int64: read the digits themselves.
            uint64_t unsignedValue = 0;
            const char* begin = text.data();
            if (!text.empty() && text[0] == '+')
                ++begin;
            const std::from_chars_result read = std::from_chars(begin, text.data() + text.size(), unsignedValue);
            if (read.ec != std::errc() || read.ptr != text.data() + text.size() || begin == text.data() + text.size())
                return failure;
            std::memcpy(destination, &unsignedValue, sizeof(T));
            return nullptr;
        }
        else
        {
            if (ParseInt64Text(units.data(), int32_t(units.size()), NumberStyles_AllowLeadingSign, int64_t(std::numeric_limits<T>::min()),
                               int64_t(std::numeric_limits<T>::max()), value) != kNumberParsed)
                return failure;
            const T narrowed = static_cast<T>(value);
            std::memcpy(destination, &narrowed, sizeof(T));
            return nullptr;
        }
    }

    template<class T>
    const char* ParseFloating(const std::string& text, void* destination, const char* failure)
    {
        T value;
        if (text == "INF")
            value = std::numeric_limits<T>::infinity();
        else if (text == "-INF")
            value = -std::numeric_limits<T>::infinity();
        else if (text == "NaN")
            value = std::numeric_limits<T>::quiet_NaN();
        else
        {
            std::u16string units;
            if (!ToUnits(text, units))
                return failure;
            const int32_t styles = NumberStyles_AllowLeadingSign | NumberStyles_AllowDecimalPoint | NumberStyles_AllowExponent;
            double read = 0;
            float readSingle = 0;
            const NumberParseStatus status = sizeof(T) == 4 ? ParseSingleText(units.data(), int32_t(units.size()), styles, readSingle)
                                                            : ParseDoubleText(units.data(), int32_t(units.size()), styles, read);
            if (status != kNumberParsed)
                return failure;
            // The schema's special values have their own names: "Infinity" and "NaN" are not numbers here.
            value = sizeof(T) == 4 ? T(readSingle) : T(read);
            if (!std::isfinite(value) && text.find_first_of("0123456789") == std::string::npos)
                return failure;
        }
        std::memcpy(destination, &value, sizeof(T));
        return nullptr;
    }

    template<class T>
    std::string FloatingText(T value)
    {
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value < 0 ? "-INF" : "INF";
        return sizeof(T) == 4 ? SingleRoundTripText(float(value)) : DoubleRoundTripText(double(value));
    }

    template<class T>
    std::string IntegerText(const void* value)
    {
        T number;
        std::memcpy(&number, value, sizeof(T));
        std::string text;
        AppendDecimalDigits(text, number);
        return text;
    }

    int64_t EnumValue(const XmlTypeMapping& type, const void* value)
    {
        ManagedClassRecord* underlying = type.klass->underlyingClass;
        switch (type.valueSize)
        {
            case 1: return underlying == &SByte_Class ? int64_t(*static_cast<const int8_t*>(value)) : int64_t(*static_cast<const uint8_t*>(value));
            case 2: return underlying == &Int16_Class ? int64_t(*static_cast<const int16_t*>(value)) : int64_t(*static_cast<const uint16_t*>(value));
            case 4: return underlying == &Int32_Class ? int64_t(*static_cast<const int32_t*>(value)) : int64_t(*static_cast<const uint32_t*>(value));
            default: return *static_cast<const int64_t*>(value);
        }
    }
}

bool FormatXmlScalar(const XmlTypeMapping& type, const void* value, std::string& text)
{
    switch (type.kind)
    {
        case XmlValueKind::Boolean: text = *static_cast<const ManagedBool*>(value) != 0 ? "true" : "false"; return true;
        case XmlValueKind::SByte: text = IntegerText<int8_t>(value); return true;
        case XmlValueKind::Byte: text = IntegerText<uint8_t>(value); return true;
        case XmlValueKind::Int16: text = IntegerText<int16_t>(value); return true;
        case XmlValueKind::UInt16: text = IntegerText<uint16_t>(value); return true;
        case XmlValueKind::Int32: text = IntegerText<int32_t>(value); return true;
        case XmlValueKind::UInt32: text = IntegerText<uint32_t>(value); return true;
        case XmlValueKind::Int64: text = IntegerText<int64_t>(value); return true;
        case XmlValueKind::UInt64: text = IntegerText<uint64_t>(value); return true;
        case XmlValueKind::Single: text = FloatingText(*static_cast<const float*>(value)); return true;
        case XmlValueKind::Double: text = FloatingText(*static_cast<const double*>(value)); return true;
        case XmlValueKind::String:
        {
            ManagedString* string = *static_cast<ManagedString* const*>(value);
            char* utf8 = string != nullptr ? StringToUtf8(string) : nullptr;
            text = utf8 != nullptr ? utf8 : "";
            FreeNative(utf8);
            return true;
        }
        case XmlValueKind::Enum:
        {
            const int64_t number = EnumValue(type, value);
            for (int32_t i = 0; i < type.klass->enumMemberCount; ++i)
                if (type.klass->enumMembers[i].value == number)
                {
                    text = type.klass->enumMembers[i].name;
                    return true;
                }
            text = std::to_string(number);
            return false;
        }
        default: return false;
    }
}

const char* ParseXmlScalar(const XmlTypeMapping& type, const char* text, void* destination)
{
    if (type.kind == XmlValueKind::String)
    {
        *static_cast<ManagedString**>(destination) = StringFromUtf8(text);
        return nullptr;
    }
    const std::string value = Trimmed(text);
    switch (type.kind)
    {
        case XmlValueKind::Boolean:
        {
            ManagedBool flag;
            if (value == "true" || value == "1")
                flag = 1;
            else if (value == "false" || value == "0")
                flag = 0;
            else
                return "is not a valid boolean";
            *static_cast<ManagedBool*>(destination) = flag;
            return nullptr;
        }
        case XmlValueKind::SByte: return ParseInteger<int8_t>(value, destination, "is not a valid byte");
        case XmlValueKind::Byte: return ParseInteger<uint8_t>(value, destination, "is not a valid unsignedByte");
        case XmlValueKind::Int16: return ParseInteger<int16_t>(value, destination, "is not a valid short");
        case XmlValueKind::UInt16: return ParseInteger<uint16_t>(value, destination, "is not a valid unsignedShort");
        case XmlValueKind::Int32: return ParseInteger<int32_t>(value, destination, "is not a valid int");
        case XmlValueKind::UInt32: return ParseInteger<uint32_t>(value, destination, "is not a valid unsignedInt");
        case XmlValueKind::Int64: return ParseInteger<int64_t>(value, destination, "is not a valid long");
        case XmlValueKind::UInt64: return ParseInteger<uint64_t>(value, destination, "is not a valid unsignedLong");
        case XmlValueKind::Single: return ParseFloating<float>(value, destination, "is not a valid float");
        case XmlValueKind::Double: return ParseFloating<double>(value, destination, "is not a valid double");
        case XmlValueKind::Enum:
            for (int32_t i = 0; i < type.klass->enumMemberCount; ++i)
                if (value == type.klass->enumMembers[i].name)
                {
                    const int64_t number = type.klass->enumMembers[i].value;
                    std::memcpy(destination, &number, type.valueSize);  // little-endian: the low bytes
                    return nullptr;
                }
            return "names no member of the enumeration";
        default: return "cannot be read as a simple value";
    }
}

bool IsDefaultXmlScalar(const XmlTypeMapping& type, const void* value)
{
    if (type.kind == XmlValueKind::String)
    {
        ManagedString* string = *static_cast<ManagedString* const*>(value);
        return string == nullptr || string->length == 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(value);
    for (uint32_t i = 0; i < type.valueSize; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}
