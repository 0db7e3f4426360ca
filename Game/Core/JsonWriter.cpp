#include "Game/Core/JsonWriter.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"

ManagedClassRecord JsonWriter_Class;

namespace
{
    bool IsGenericOf(ManagedClassRecord* klass, ManagedClassRecord* definition)
    {
        if (klass->genericDefinition != definition)
            return false;
        for (int32_t i = 0; i < klass->genericArgumentCount; ++i)
            if (klass->genericArguments[i]->IsValueType())
                return false;
        return true;
    }

    bool IsNumber(ManagedClassRecord* klass)
    {
        for (ManagedClassRecord* number : {&::SByte_Class, &::Byte_Class, &::Int16_Class, &::UInt16_Class, &::Int32_Class, &::UInt32_Class,
                                           &::Int64_Class, &::UInt64_Class})
            if (klass == number)
                return true;
        return false;
    }

    class Writer
    {
    public:
        explicit Writer(ManagedStringBuilder* builder) : m_Builder(builder) {}

        void Value(ManagedObjectHeader* value)
        {
            if (value == nullptr)
                return Append("null");
            ManagedClassRecord* klass = value->klass;
            if (klass == &::String_Class)
                return Quoted(static_cast<ManagedString*>(value));
            if (klass == &::Boolean_Class)
                return Append(*static_cast<ManagedBool*>(UnboxValue(value)) != 0 ? "true" : "false");
            if (IsInst(value, &::ArrayList_Class) != nullptr || IsGenericOf(klass, &List_Class))
                return List(static_cast<ManagedList*>(value));
            if (IsInst(value, &::Hashtable_Class) != nullptr || IsGenericOf(klass, &Dictionary_Class))
                return Map(static_cast<ManagedDictionary*>(value));
            if (klass == &::Char_Class)
            {
                const ManagedChar c = *static_cast<ManagedChar*>(UnboxValue(value));
                return Quoted(StringFromUtf16(&c, 1));
            }
            if (klass == &::Single_Class)
                return AppendString(Single_ToString_Format(static_cast<float*>(UnboxValue(value)), StringFromUtf8("R"), nullptr));
            if (klass == &::Double_Class)
                return AppendString(Double_ToString_Format(static_cast<double*>(UnboxValue(value)), StringFromUtf8("R"), nullptr));
            if (IsNumber(klass))
                return AppendString(VirtualCall<ManagedString*>(kSlotToString, value));
            Quoted(VirtualCall<ManagedString*>(kSlotToString, value));
        }

    private:
        void Append(const char* text) { StringBuilder_Append(m_Builder, StringFromUtf8(text), nullptr); }
        void AppendString(ManagedString* text) { StringBuilder_Append(m_Builder, text, nullptr); }
        void Char(ManagedChar c) { StringBuilder_AppendChar(m_Builder, c, nullptr); }

        void Quoted(ManagedString* text)
        {
            static const char kHex[] = "0123456789abcdef";
            Char(u'"');
            const int32_t length = text != nullptr ? text->length : 0;
            for (int32_t i = 0; i < length; ++i)
            {
                const ManagedChar c = text->chars[i];
                switch (c)
                {
                    case u'"': Append("\\\""); continue;
                    case u'\\': Append("\\\\"); continue;
                    case u'\b': Append("\\b"); continue;
                    case u'\f': Append("\\f"); continue;
                    case u'\n': Append("\\n"); continue;
                    case u'\r': Append("\\r"); continue;
                    case u'\t': Append("\\t"); continue;
                    default: break;
                }
                if (c >= 32 && c <= 126)
                {
                    Char(c);
                    continue;
                }
                const char escape[] = {'\\', 'u', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15], '\0'};
                Append(escape);
            }
            Char(u'"');
        }

        void List(ManagedList* list)
        {
            Char(u'[');
            for (int32_t i = 0; i < list->_size; ++i)
            {
                if (i > 0)
                    Char(u',');
                Value(List_get_Item<ManagedObjectHeader*>(list, i));
            }
            Char(u']');
        }

        void Map(ManagedDictionary* map)
        {
            Char(u'{');
            ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(map);
            ManagedObjectHeader* key = nullptr;
            ManagedObjectHeader* value = nullptr;
            bool first = true;
            while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedObjectHeader*>(entries, &key, &value))
            {
                if (!first)
                    Char(u',');
                first = false;
                Quoted(VirtualCall<ManagedString*>(kSlotToString, key));
                Char(u':');
                Value(value);
            }
            Char(u'}');
        }

        ManagedStringBuilder* m_Builder;
    };

    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    MethodRecord s_Write = WithParameterClasses(MakeMethod<&JsonWriter_Write>("Write", kMethodStatic, &::String_Class), s_Object);
}

ManagedString* JsonWriter_Write(void*, ManagedObjectHeader* value, const MethodRecord*)
{
    auto* writer = static_cast<JsonWriter_Instance*>(NewManagedObject(&JsonWriter_Class));
    writer->builder = static_cast<ManagedStringBuilder*>(NewManagedObject(&::StringBuilder_Class));
    StringBuilder_ctor(writer->builder, nullptr);
    Writer(writer->builder).Value(value);
    return StringBuilder_ToString(writer->builder, nullptr);
}

void DefineJsonWriterClass(ManagedImage* image)
{
    ManagedClassBuilder(image, JsonWriter_Class, "", "JsonWriter", &::Object_Class, sizeof(JsonWriter_Instance))
        .Sealed()
        .Field("builder", offsetof(JsonWriter_Instance, builder), kTypeClass, &::StringBuilder_Class, kFieldAttrPrivate)
        .Method(s_Write);
}
