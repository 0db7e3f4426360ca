#include "Runtime/Platform/iOS/UserInfoConversion.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    const char kInvalidType[] = "Invalid key/value type.";
    // Script values can hold themselves (an ArrayList added to itself); the platform's property
    // lists nest 128 levels at most.
    const int kMaxDepth = 128;
    // 2001-01-01 00:00:00 UTC: in seconds of the system clock and in date-time ticks.
    const int64_t kReferenceUnixSeconds = 978307200;
    const int64_t kReferenceTicks = 631139040000000000;
    const double kTicksPerSecond = 10000000.0;

    [[noreturn]] void RaiseInvalidType() { ScriptingRaiseEngineException("%s", kInvalidType); }

    void CheckDepth(int depth)
    {
        if (depth > kMaxDepth)
            ScriptingRaiseArgumentException("User info nests deeper than %d levels.", kMaxDepth);
    }

    // A method of the object's own class (or a base) by name, or by its explicit interface name
    // when the class has no plain one.
    ScriptingMethodPtr FindMember(ScriptingObject object, const char* name, int parameterCount, const char* explicitName = nullptr)
    {
        ScriptingMethodPtr method = ScriptingClassFindMethod(ScriptingObjectGetClass(object), name, parameterCount, 0);
        if (method == nullptr && explicitName != nullptr)
            method = ScriptingClassFindMethod(ScriptingObjectGetClass(object), explicitName, parameterCount, 0);
        if (method == nullptr)
            RaiseInvalidType();
        return method;
    }

    ScriptingMethodPtr FindClassMember(ScriptingClassPtr klass, const char* name, int parameterCount)
    {
        ScriptingMethodPtr method = klass != nullptr ? ScriptingClassFindMethod(klass, name, parameterCount, 0) : nullptr;
        if (method == nullptr)
            RaiseInvalidType();
        return method;
    }

    // A script exception of the called method goes on to the calling script.
    ScriptingObject Call(ScriptingMethodPtr method, void* target, void** arguments = nullptr)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObject result = ScriptingInvokeMethodDirect(method, target, arguments, &exception);
        if (exception != nullptr)
            RaiseManagedException(exception);
        return result;
    }

    template<class T>
    T Unboxed(ScriptingObject boxed)
    {
        if (boxed == nullptr)
            RaiseInvalidType();
        return *static_cast<const T*>(ScriptingUnbox(boxed));
    }

    // Made without running a constructor: both start empty.
    ScriptingObject NewCollection(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            RaiseInvalidType();
        return ScriptingObjectNew(klass);
    }

    ScriptingObject DictionaryToScript(const PlistValue& dictionary, int depth)
    {
        ScriptingObject table = NewCollection(GetBuiltinScriptingClasses().hashtable);
        ScriptingMethodPtr add = FindMember(table, "Add", 2);
        for (const auto& [key, value] : dictionary.dictionary)
        {
            ScriptingObject converted = ConvertValueToScript(value, depth + 1);
            if (converted == nullptr)
                continue;
            void* arguments[] = {ScriptingStringNew(key.c_str()), converted};
            Call(add, table, arguments);
        }
        return table;
    }

    ScriptingObject DateToScript(const PlistValue& value)
    {
        double seconds = 0.0;
        if (!ParsePlistDate(value.text, seconds))
            RaiseInvalidType();
        ScriptingClassPtr dateTime = GetBuiltinScriptingClasses().dateTime;
        const double ticks = seconds * kTicksPerSecond;
        // Far outside the date-time range the constructor is given ticks it refuses.
        int64_t total = std::fabs(ticks) < 4e18 ? kReferenceTicks + static_cast<int64_t>(ticks) : -1;
        uint64_t storage = 0;
        void* arguments[] = {&total};
        Call(FindClassMember(dateTime, ".ctor", 1), &storage, arguments);
        return ScriptingBox(dateTime, &storage);
    }

    ScriptingObject NumberToScript(const PlistValue& value)
    {
        const BuiltinScriptingClasses& classes = GetBuiltinScriptingClasses();
        if (value.type == PlistValue::kBoolean)
        {
            ManagedBool flag = value.boolean ? 1 : 0;
            return ScriptingBox(classes.systemBoolean, &flag);
        }
        const char code = value.numberType != 0 ? value.numberType : value.type == PlistValue::kInteger ? 'q' : 'd';
        switch (code)
        {
            case 'c':
            {
                ManagedBool flag = value.integer != 0 ? 1 : 0;
                return ScriptingBox(classes.systemBoolean, &flag);
            }
            case 'i':
            {
                int32_t number = static_cast<int32_t>(value.integer);
                return ScriptingBox(classes.systemInt32, &number);
            }
            case 'q':
            {
                int64_t number = value.integer;
                return ScriptingBox(classes.systemInt64, &number);
            }
            case 'f':
            {
                float number = static_cast<float>(value.real);
                return ScriptingBox(classes.systemSingle, &number);
            }
            case 'd':
            {
                double number = value.real;
                return ScriptingBox(classes.systemDouble, &number);
            }
            default: return nullptr;
        }
    }

    PlistValue Number(PlistValue::Type type, char code)
    {
        PlistValue value;
        value.type = type;
        value.numberType = code;
        return value;
    }

    bool IsOfClass(ScriptingObject object, ScriptingClassPtr klass) { return klass != nullptr && IsInstanceOfClass(object, klass) != nullptr; }

    // Each element through the list's enumerator.
    template<class Visit>
    void EnumerateList(ScriptingObject list, Visit visit)
    {
        ScriptingObject enumerator =
            Call(FindMember(list, "GetEnumerator", 0, "System.Collections.Generic.IEnumerable`1.GetEnumerator"), list);
        if (enumerator == nullptr)
            RaiseInvalidType();
        ScriptingMethodPtr moveNext = FindMember(enumerator, "MoveNext", 0);
        ScriptingMethodPtr current = FindMember(enumerator, "get_Current", 0);
        while (Unboxed<ManagedBool>(Call(moveNext, enumerator)) != 0)
            visit(Call(current, enumerator));
    }

    PlistValue ListToPlatform(ScriptingObject list, int depth)
    {
        const BuiltinScriptingClasses& classes = GetBuiltinScriptingClasses();
        const int32_t count =
            Unboxed<int32_t>(Call(FindMember(list, "get_Count", 0, "System.Collections.Generic.ICollection`1.get_Count"), list));
        bool bytes = false;
        if (count > 0)
        {
            int32_t index = 0;
            void* arguments[] = {&index};
            ScriptingObject first = Call(FindMember(list, "get_Item", 1, "System.Collections.Generic.IList`1.get_Item"), list, arguments);
            bytes = first != nullptr && ScriptingObjectGetClass(first) == classes.systemByte;
        }
        PlistValue result;
        if (bytes)
        {
            result.type = PlistValue::kData;
            EnumerateList(list, [&](ScriptingObject element) {
                if (element == nullptr || ScriptingObjectGetClass(element) != classes.systemByte)
                    RaiseInvalidType();
                result.text.push_back(static_cast<char>(Unboxed<uint8_t>(element)));
            });
            return result;
        }
        result.type = PlistValue::kArray;
        EnumerateList(list, [&](ScriptingObject element) {
            if (std::optional<PlistValue> converted = ConvertValueToPlatform(element, depth + 1))
                result.array.push_back(std::move(*converted));
        });
        return result;
    }
}

ScriptingObject ConvertDictionaryToScript(const PlistValue& dictionary)
{
    return dictionary.type == PlistValue::kDictionary ? DictionaryToScript(dictionary, 0) : NewCollection(GetBuiltinScriptingClasses().hashtable);
}

ScriptingObject ConvertValueToScript(const PlistValue& value, int depth)
{
    CheckDepth(depth);
    switch (value.type)
    {
        case PlistValue::kDictionary: return DictionaryToScript(value, depth);
        case PlistValue::kArray:
        {
            ScriptingObject list = NewCollection(GetBuiltinScriptingClasses().arrayList);
            ScriptingMethodPtr add = FindMember(list, "Add", 1);
            for (const PlistValue& element : value.array)
            {
                ScriptingObject converted = ConvertValueToScript(element, depth + 1);
                if (converted == nullptr)
                    continue;
                void* arguments[] = {converted};
                Call(add, list, arguments);
            }
            return list;
        }
        case PlistValue::kString: return ScriptingStringNewLength(value.text.data(), value.text.size());
        case PlistValue::kData:
        {
            ScriptingObject list = NewCollection(GetBuiltinScriptingClasses().arrayList);
            ScriptingMethodPtr add = FindMember(list, "Add", 1);
            for (char byte : value.text)
            {
                uint8_t unsignedByte = static_cast<uint8_t>(byte);
                void* arguments[] = {ScriptingBox(GetBuiltinScriptingClasses().systemByte, &unsignedByte)};
                Call(add, list, arguments);
            }
            return list;
        }
        case PlistValue::kDate: return DateToScript(value);
        case PlistValue::kInteger:
        case PlistValue::kReal:
        case PlistValue::kBoolean: return NumberToScript(value);
        case PlistValue::kNone: break;
    }
    RaiseInvalidType();
}

PlistValue ConvertScriptDictionaryToPlatform(ScriptingObject dictionary, int depth)
{
    CheckDepth(depth);
    PlistValue result;
    result.type = PlistValue::kDictionary;
    if (dictionary == nullptr)
        return result;
    ScriptingObject enumerator = Call(FindMember(dictionary, "GetEnumerator", 0), dictionary);
    if (enumerator == nullptr)
        RaiseInvalidType();
    ScriptingMethodPtr moveNext = FindMember(enumerator, "MoveNext", 0);
    ScriptingMethodPtr getKey = FindMember(enumerator, "get_Key", 0, "System.Collections.IDictionaryEnumerator.get_Key");
    ScriptingMethodPtr getValue = FindMember(enumerator, "get_Value", 0, "System.Collections.IDictionaryEnumerator.get_Value");
    ScriptingClassPtr stringClass = GetBuiltinScriptingClasses().systemString;
    while (Unboxed<ManagedBool>(Call(moveNext, enumerator)) != 0)
    {
        ScriptingObject key = Call(getKey, enumerator);
        if (key == nullptr || ScriptingObjectGetClass(key) != stringClass)
            RaiseInvalidType();
        std::optional<PlistValue> value = ConvertValueToPlatform(Call(getValue, enumerator), depth + 1);
        if (!value)
            continue;
        const EngineString text = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(key));
        result.dictionary.emplace_back(std::string(text.c_str(), text.size()), std::move(*value));
    }
    return result;
}

std::optional<PlistValue> ConvertValueToPlatform(ScriptingObject value, int depth)
{
    CheckDepth(depth);
    if (value == nullptr)
        return std::nullopt;
    const BuiltinScriptingClasses& classes = GetBuiltinScriptingClasses();
    if (IsOfClass(value, classes.iDictionary))
        return ConvertScriptDictionaryToPlatform(value, depth);
    if (IsOfClass(value, classes.iList))
        return ListToPlatform(value, depth);
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    if (klass == classes.systemString)
    {
        PlistValue text;
        text.type = PlistValue::kString;
        const EngineString utf8 = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(value));
        text.text.assign(utf8.c_str(), utf8.size());
        return text;
    }
    if (klass == classes.dateTime)
    {
        ScriptingObject universal = Call(FindMember(value, "ToUniversalTime", 0), ScriptingUnbox(value));
        const int64_t ticks = Unboxed<int64_t>(Call(FindMember(universal, "get_Ticks", 0), ScriptingUnbox(universal)));
        PlistValue date;
        date.type = PlistValue::kDate;
        date.text = FormatPlistDate(double(ticks - kReferenceTicks) / kTicksPerSecond);
        return date;
    }
    if (klass == classes.systemInt32)
    {
        PlistValue number = Number(PlistValue::kInteger, 'i');
        number.integer = Unboxed<int32_t>(value);
        return number;
    }
    if (klass == classes.systemInt64)
    {
        PlistValue number = Number(PlistValue::kInteger, 'q');
        number.integer = Unboxed<int64_t>(value);
        return number;
    }
    if (klass == classes.systemSingle)
    {
        PlistValue number = Number(PlistValue::kReal, 'f');
        number.real = Unboxed<float>(value);
        return number;
    }
    if (klass == classes.systemDouble)
    {
        PlistValue number = Number(PlistValue::kReal, 'd');
        number.real = Unboxed<double>(value);
        return number;
    }
    if (klass == classes.systemBoolean)
    {
        PlistValue flag = Number(PlistValue::kBoolean, 'c');
        flag.boolean = Unboxed<ManagedBool>(value) != 0;
        return flag;
    }
    RaiseInvalidType();
}

bool ParsePlistDate(const std::string& text, double& secondsSinceReference)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    int consumed = 0;
    if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &year, &month, &day, &hour, &minute, &second, &zone, &consumed) != 7 ||
        consumed != 20 || zone != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const time_t unix = timegm(&parts);
    // timegm normalises an impossible day (30 February) into the next month.
    if (parts.tm_mday != day)
        return false;
    secondsSinceReference = double(int64_t(unix) - kReferenceUnixSeconds);
    return true;
}

std::string FormatPlistDate(double secondsSinceReference)
{
    const time_t unix = static_cast<time_t>(std::floor(secondsSinceReference)) + kReferenceUnixSeconds;
    std::tm parts{};
    if (gmtime_r(&unix, &parts) == nullptr)
        return std::string();
    char text[80];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}
