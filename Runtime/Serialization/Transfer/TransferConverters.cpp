// The scalar conversions of the match reader: a stored field of one type read into a field of
// another. Integers extend by the stored type's signedness and truncate to the destination.
#include <cstring>
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

namespace
{
    template<class Stored, class Expected>
    bool Convert(void* data, TypeTreeMatchReader& reader)
    {
        Stored value{};
        reader.ReadStored(reader.GetCurrentPosition(), value);
        if constexpr (std::is_same_v<Expected, bool>)
            *static_cast<bool*>(data) = value != 0;
        else
            *static_cast<Expected*>(data) = Expected(value);
        return true;
    }

    struct ConverterEntry
    {
        const char* stored;
        const char* expected;
        ConversionFunction function;
    };

    // "bool" is stored as one byte, read here as an unsigned byte.
#define VEXEL_CONVERT_TO_ALL(NAME, TYPE)                        \
    {NAME, "UInt64", &Convert<TYPE, uint64_t>},                 \
    {NAME, "SInt64", &Convert<TYPE, int64_t>},                  \
    {NAME, "int", &Convert<TYPE, int32_t>},                     \
    {NAME, "unsigned int", &Convert<TYPE, uint32_t>},           \
    {NAME, "UInt16", &Convert<TYPE, uint16_t>},                 \
    {NAME, "SInt16", &Convert<TYPE, int16_t>},                  \
    {NAME, "UInt8", &Convert<TYPE, uint8_t>},                   \
    {NAME, "SInt8", &Convert<TYPE, int8_t>},                    \
    {NAME, "bool", &Convert<TYPE, bool>},

    const ConverterEntry kConverters[] = {
        VEXEL_CONVERT_TO_ALL("UInt64", uint64_t)
        VEXEL_CONVERT_TO_ALL("int", int32_t)
        VEXEL_CONVERT_TO_ALL("unsigned int", uint32_t)
        VEXEL_CONVERT_TO_ALL("UInt16", uint16_t)
        VEXEL_CONVERT_TO_ALL("SInt16", int16_t)
        VEXEL_CONVERT_TO_ALL("UInt8", uint8_t)
        VEXEL_CONVERT_TO_ALL("SInt8", int8_t)
        VEXEL_CONVERT_TO_ALL("bool", uint8_t)
        {"float", "double", &Convert<float, double>},
        {"double", "float", &Convert<double, float>},
        {"int", "float", &Convert<int32_t, float>},
    };
#undef VEXEL_CONVERT_TO_ALL
    static_assert(sizeof(kConverters) / sizeof(kConverters[0]) == 75, "72 integer conversions and three floating ones");
}

ConversionFunction FindConverter(const char* storedType, const char* expectedType)
{
    if (storedType == nullptr || expectedType == nullptr)
        return nullptr;
    for (const ConverterEntry& entry : kConverters)
        if (std::strcmp(entry.stored, storedType) == 0 && std::strcmp(entry.expected, expectedType) == 0)
            return entry.function;
    return nullptr;
}
