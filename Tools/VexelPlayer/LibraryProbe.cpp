#include "Tools/VexelPlayer/LibraryProbe.h"
#include <array>
#include <cstring>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Cryptography.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/FieldInfo.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"

namespace
{
    ManagedClassRecord s_Probe_Class;
    ManagedClassRecord s_ProbeDocument_Class;
    ManagedClassRecord s_ProbeEntry_Class;
    ManagedClassRecord s_ProbeMood_Class;
    ManagedClassRecord* s_EntryList_Class;

    struct ProbeEntry : ManagedObjectHeader
    {
        ManagedString* key;
        ManagedObjectHeader* value;
    };

    struct ProbeDocument : ManagedObjectHeader
    {
        float version;
        ManagedString* created;
        int32_t mood;
        ManagedList* entries;  // List<ProbeEntry>
    };

    const ManagedEnumMember kMoods[] = {{"Calm", 0, "calm and steady"}, {"Eager", 1, "eager to start"}, {"Weary", 2}};

    // ---- helpers of the probe's script code ----
    ManagedString* Text(const char* utf8) { return StringFromUtf8(utf8); }

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "null";
        FreeNative(utf8);
        return result;
    }

    std::string ClassName(ManagedClassRecord* klass)
    {
        char* name = ClassGetFullName(klass);
        std::string result = name;
        FreeNative(name);
        return result;
    }

    // Debug.Log(prefix + text)
    void Log(const std::string& text) { VexelEngine::Debug_Log(nullptr, Text((kLibraryProbeLogPrefix + text).c_str()), nullptr); }

    const char* BoolText(ManagedBool value) { return value != 0 ? "True" : "False"; }

    // value.ToString() (its own text form), or "null".
    std::string ValueText(ManagedObjectHeader* value)
    {
        return value != nullptr ? Utf8(VirtualCall<ManagedString*>(kSlotToString, value)) : "null";
    }

    std::string SingleText(float value) { return Utf8(Single_ToString_Format(&value, Text("R"), nullptr)); }
    std::string DoubleText(double value) { return Utf8(Double_ToString_Format(&value, Text("R"), nullptr)); }

    ManagedXmlSerializer* NewSerializer()
    {
        auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
        XmlSerializer_ctor(serializer, TypeFromHandle(&s_ProbeDocument_Class), nullptr);
        return serializer;
    }

    void AddEntry(ProbeDocument* document, const char* key, ManagedObjectHeader* value)
    {
        ProbeEntry* entry = static_cast<ProbeEntry*>(NewManagedObject(&s_ProbeEntry_Class));
        entry->key = Text(key);
        entry->value = value;
        List_Add<ManagedObjectHeader*>(document->entries, entry);
    }

    template<class T>
    ManagedObjectHeader* Box(ManagedClassRecord& klass, T value)
    {
        return BoxValue(&klass, &value);
    }

    // ---- ProbeDocument ----
    void ProbeDocument_ctor(ProbeDocument* self, const MethodRecord*)
    {
        self->version = 1.01f;
        self->created = Text("");
        self->entries = static_cast<ManagedList*>(CreateInstanceOfClass(s_EntryList_Class));
    }
    MethodRecord s_DocumentCtor = MakeMethod<&ProbeDocument_ctor>(".ctor");

    // ---- LibraryProbe ----
    void ProbeXml(ManagedString* documents)
    {
        ProbeDocument* document = static_cast<ProbeDocument*>(CreateInstanceOfClass(&s_ProbeDocument_Class));
        ManagedDateTime created{};
        DateTime_ctor_Parts(&created, 2024, 12, 31, 23, 59, 58, nullptr);
        document->created = DateTime_ToString(&created, nullptr);
        document->mood = 1;
        AddEntry(document, "count", Box(Int32_Class, int32_t(7)));
        AddEntry(document, "big", Box(Int64_Class, int64_t(1) << 40));
        AddEntry(document, "ratio", Box(Single_Class, 0.1f));
        AddEntry(document, "name", Text("a<b"));
        AddEntry(document, "flag", Box(Boolean_Class, ManagedBool(1)));
        AddEntry(document, "none", nullptr);

        ManagedString* path = Path_Combine(nullptr, documents, Text(kLibraryProbeFileName), nullptr);
        ManagedObjectHeader* output = File_Create(nullptr, path, nullptr);
        XmlSerializer_Serialize(NewSerializer(), output, document, nullptr);
        StreamClose(output);
        ManagedArray* written = File_ReadAllBytes(nullptr, path, nullptr);
        Log("wrote " + std::string(kLibraryProbeFileName) + ", " + std::to_string(written->GetLength()) + " bytes");

        ManagedObjectHeader* input = File_OpenRead(nullptr, path, nullptr);
        ProbeDocument* read = static_cast<ProbeDocument*>(XmlSerializer_Deserialize(NewSerializer(), input, nullptr));
        StreamClose(input);
        ManagedObjectHeader* mood = Box(s_ProbeMood_Class, read->mood);
        Log("read version " + SingleText(read->version) + ", created " + Utf8(read->created) + ", mood " + ValueText(mood) + ", " +
            std::to_string(read->entries->_size) + " entries");
        for (int32_t i = 0; i < read->entries->_size; ++i)
        {
            ProbeEntry* entry = read->entries->_items->At<ProbeEntry*>(uint32_t(i));
            const std::string type = entry->value != nullptr ? " (" + ClassName(entry->value->klass) + ")" : "";
            Log("entry " + Utf8(entry->key) + " = " + ValueText(entry->value) + type);
        }

        auto* again = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(again, nullptr);
        XmlSerializer_Serialize(NewSerializer(), again, read, nullptr);
        ManagedArray* rewritten = MemoryStream_ToArray(again, nullptr);
        const bool same = rewritten->GetLength() == written->GetLength() &&
                          std::memcmp(rewritten->Elements(), written->Elements(), size_t(written->GetLength())) == 0;
        Log(std::string("written again to the same bytes ") + (same ? "True" : "False"));
    }

    void ProbeNumbers()
    {
        ManagedObjectHeader* invariant = CultureInfo_get_InvariantCulture(nullptr, nullptr);
        const float floatStyle = Single_Parse_StyleProvider(nullptr, Text(" -1.5e3 "), NumberStyles_Float, invariant, nullptr);
        Log("parse \" -1.5e3 \" with style 167 = " + SingleText(floatStyle));
        const double numberStyle = Double_Parse_StyleProvider(nullptr, Text("1,234.5"), NumberStyles_Number, invariant, nullptr);
        Log("parse \"1,234.5\" with style 111 = " + DoubleText(numberStyle));
        Log("round trip of 1.01 = " + SingleText(Single_Parse(nullptr, Text("1.01"), nullptr)));
        Log("round trip of 0.1 + 0.2 = " + DoubleText(0.1 + 0.2));
        int32_t integer = 0;
        Log(std::string("parse \"abc\" as Int32 = ") + BoolText(Int32_TryParse(nullptr, Text("abc"), &integer, nullptr)));
    }

    void ProbeDates()
    {
        ManagedDateTime last{};
        DateTime_ctor_Parts(&last, 2024, 12, 31, 23, 59, 58, nullptr);
        ManagedString* text = DateTime_ToString(&last, nullptr);
        Log("date " + Utf8(text) + " is day " + std::to_string(DateTime_get_DayOfYear(&last, nullptr)) + " of its year");
        ManagedDateTime parsed = DateTime_Parse(nullptr, text, nullptr);
        Log(std::string("its text parsed back is equal ") + BoolText(DateTime_op_Equality(nullptr, parsed, last, nullptr)));
        ManagedDateTime next = DateTime_AddDays(&last, 1.0, nullptr);
        ManagedTimeSpan day = DateTime_op_Subtraction(nullptr, next, last, nullptr);
        Log("one day later is " + Utf8(DateTime_ToString(&next, nullptr)) + ", " + DoubleText(TimeSpan_get_TotalMilliseconds(&day, nullptr)) + " ms");
        ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
        Log("UtcNow kind " + ValueText(Box(DateTimeKind_Class, DateTime_get_Kind(&now, nullptr))));
    }

    void ProbeOthers(ManagedString* documents)
    {
        ManagedArray* bytes = Encoding_GetBytes(Encoding_get_UTF8(nullptr, nullptr), Text("abc"), nullptr);
        ManagedArray* digest = HashAlgorithm_ComputeHash(MD5_Create(nullptr, nullptr), bytes, nullptr);
        std::string hex;
        for (int32_t i = 0; i < digest->GetLength(); ++i)
        {
            static const char kDigits[] = "0123456789abcdef";
            hex += kDigits[digest->At<uint8_t>(uint32_t(i)) >> 4];
            hex += kDigits[digest->At<uint8_t>(uint32_t(i)) & 15];
        }
        Log("MD5 of \"abc\" = " + hex);

        auto* random = static_cast<ManagedRandom*>(NewManagedObject(&::Random_Class));
        Random_ctor_Seed(random, 42, nullptr);
        std::string draws;
        for (int32_t i = 0; i < 5; ++i)
            draws += (i > 0 ? ", " : "") + std::to_string(Random_Next_Range(random, 0, 100, nullptr));
        Log("Random(42) draws " + draws);

        ManagedObjectHeader* moodType = TypeFromHandle(&s_ProbeMood_Class);
        ManagedArray* names = Enum_GetNames(nullptr, moodType, nullptr);
        std::string described;
        for (int32_t i = 0; i < names->GetLength(); ++i)
        {
            ManagedString* name = names->At<ManagedString*>(uint32_t(i));
            ManagedArray* descriptions = FieldInfo_GetCustomAttributes(Type_GetField(moodType, name, nullptr), TypeFromHandle(&DescriptionAttribute_Class), 0, nullptr);
            described += (i > 0 ? ", " : "") + Utf8(name);
            if (descriptions->GetLength() > 0)
                described += " (" + Utf8(DescriptionAttribute_get_Description(descriptions->At<ManagedDescriptionAttribute*>(0), nullptr)) + ")";
        }
        Log("ProbeMood members " + described);

        auto* queue = static_cast<ManagedQueue*>(NewManagedObject(&Queue_Class));
        Queue_ctor(queue, nullptr);
        for (int32_t i = 1; i <= 3; ++i)
            Queue_Enqueue(queue, Box(Int32_Class, i), nullptr);
        std::string order;
        while (Queue_get_Count(queue, nullptr) > 0)
            order += (order.empty() ? "" : ", ") + ValueText(Queue_Dequeue(queue, nullptr));
        Log("Queue order " + order);

        ManagedArray* arguments = Environment_GetCommandLineArgs(nullptr, nullptr);
        bool batchMode = false;
        for (int32_t i = 0; i < arguments->GetLength(); ++i)
            batchMode = batchMode || Utf8(arguments->At<ManagedString*>(uint32_t(i))) == "-batchmode";
        Log(std::string("command line holds -batchmode ") + (batchMode ? "True" : "False"));
        Log(std::string("documents folder exists ") + BoolText(Directory_Exists(nullptr, documents, nullptr)));
    }

    void Probe_Start(VexelEngine::MonoBehaviour_Instance*, const MethodRecord*)
    {
        ManagedString* documents = Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr);
        ProbeXml(documents);
        ProbeNumbers();
        ProbeDates();
        ProbeOthers(documents);
        Log("done");
    }
    MethodRecord s_Start = MakeMethod<&Probe_Start>("Start");
}

void DefineLibraryProbeClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ProbeMood_Class, "Driven", "ProbeMood", &Enum_Class, 0).Enum(&Int32_Class).EnumMembers(kMoods);
    ManagedClassBuilder(image, s_ProbeEntry_Class, "Driven", "ProbeEntry", &Object_Class, sizeof(ProbeEntry))
        .Field("key", offsetof(ProbeEntry, key), kTypeString, &String_Class)
        .Field("value", offsetof(ProbeEntry, value), kTypeObject, &Object_Class);
    s_EntryList_Class = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&s_ProbeEntry_Class}.data(), 1);
    ManagedClassBuilder(image, s_ProbeDocument_Class, "Driven", "ProbeDocument", &Object_Class, sizeof(ProbeDocument))
        .Field("version", offsetof(ProbeDocument, version), kTypeR4, &Single_Class)
        .Field("created", offsetof(ProbeDocument, created), kTypeString, &String_Class)
        .Field("mood", offsetof(ProbeDocument, mood), kTypeValueType, &s_ProbeMood_Class)
        .Field("entries", offsetof(ProbeDocument, entries), kTypeGenericInst, s_EntryList_Class)
        .Method(s_DocumentCtor);
    // ProbeEntry keeps the default form: each public field a child element.
    XmlRecord(s_ProbeDocument_Class).Attribute("version").Attribute("created").Element("mood").Element("entries");
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "LibraryProbe", &VexelEngine::MonoBehaviour_Class, sizeof(VexelEngine::MonoBehaviour_Instance))
        .Method(s_Start);
}
