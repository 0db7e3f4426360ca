#include "ScriptApi/Application/Analytics.h"
#include <deque>
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine::Analytics
{
    ManagedClassRecord Analytics_Class;

    namespace
    {
        MethodRecord s_CustomEvent = MakeMethod<&Analytics_CustomEvent>("CustomEvent", kMethodStatic, &::Int32_Class);

        std::mutex s_QueueMutex;
        std::deque<AnalyticsEventRecord> s_Queue;  // texts only: no managed reference is kept

        std::string Utf8(ManagedString* text)
        {
            if (text == nullptr)
                return std::string();
            char* bytes = StringToUtf8(text);
            std::string result(bytes != nullptr ? bytes : "");
            FreeNative(bytes);
            return result;
        }

        std::string ValueText(ManagedObjectHeader* value)
        {
            return value != nullptr ? Utf8(VirtualCall<ManagedString*>(kSlotToString, value)) : std::string();
        }
    }

    int32_t Analytics_CustomEvent(void*, ManagedString* name, ManagedObjectHeader* values, const MethodRecord*)
    {
        StaticConstructorGuard(&Analytics_Class);
        if (name == nullptr || name->length == 0)
        {
            WarningString("Analytics: a custom event needs a name; nothing recorded");
            return kAnalyticsInvalidData;
        }
        AnalyticsEventRecord record;
        record.name = Utf8(name);
        if (values != nullptr)
        {
            ManagedClassRecord* klass = values->klass;
            // Values are read as references: a dictionary of value-typed values is refused too.
            if (klass->genericDefinition != &::Dictionary_Class || klass->genericArgumentCount != 2 || klass->genericArguments[0] != &::String_Class ||
                klass->genericArguments[1]->IsValueType())
            {
                WarningString(("Analytics: the values of custom event '" + record.name + "' are no string-keyed dictionary; nothing recorded").c_str());
                return kAnalyticsInvalidData;
            }
            ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(static_cast<ManagedDictionary*>(values));
            ManagedString* key = nullptr;
            ManagedObjectHeader* value = nullptr;
            while (DictionaryEnumerator_MoveNext(entries, &key, &value))
                record.values.emplace_back(Utf8(key), ValueText(value));
        }
        record.frame = VEXEL_ICALL(Time_get_frameCount)();

        std::string line = "Analytics: custom event '" + record.name + "' at frame " + std::to_string(record.frame);
        for (const auto& [key, text] : record.values)
            line += ", " + key + "=" + text;
        LogString(line.c_str());
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            if (s_Queue.size() == kAnalyticsQueueCapacity)
                s_Queue.pop_front();
            s_Queue.push_back(std::move(record));
        }
        return kAnalyticsOk;
    }

    std::vector<AnalyticsEventRecord> AnalyticsRecordedEvents()
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        return std::vector<AnalyticsEventRecord>(s_Queue.begin(), s_Queue.end());
    }

    void AnalyticsClearRecordedEvents()
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        s_Queue.clear();
    }

    void DefineAnalyticsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Analytics_Class, "VexelEngine.Analytics", "Analytics", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_CustomEvent);
    }
}
