#include "Game/Core/JsonReader.h"
#include <array>
#include <string>
#include <string_view>
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"

ManagedClassRecord JsonReader_Class;

namespace
{
    enum Token { kNone, kObjectStart, kObjectEnd, kArrayStart, kArrayEnd, kColon, kComma, kString, kNumber, kTrue, kFalse, kNull };

    constexpr std::u16string_view kWhitespace = u" \t\n\r";
    constexpr std::u16string_view kWordBreak = u" \t\n\r{}[],:\"";

    ManagedClassRecord* s_ObjectClass = nullptr;
    ManagedClassRecord* s_ArrayClass = nullptr;

    bool In(std::u16string_view set, ManagedChar c) { return set.find(c) != std::u16string_view::npos; }

    // Counts the containers open while one is read; a text nesting deeper than the limit raises
    // before the reader's recursion can exhaust the stack.
    class NestingLevel
    {
    public:
        explicit NestingLevel(int32_t& depth) : m_Depth(depth)
        {
            if (++m_Depth > kJsonMaxNestingDepth)
                RaiseFormatException(("The JSON text nests objects and arrays deeper than " + std::to_string(kJsonMaxNestingDepth) + " levels.").c_str());
        }
        ~NestingLevel() { --m_Depth; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        int32_t& m_Depth;
    };

    class Reader
    {
    public:
        explicit Reader(ManagedStringReader* json) : m_Json(json) {}

        // The value of the next token; null when a structural fault made it (or a container
        // inside it) null.
        ManagedObjectHeader* ParseValue()
        {
            bool whole = true;
            return ParseByToken(NextToken(), whole);
        }

    private:
        // The next character, not consumed; the end of the text raises.
        ManagedChar PeekChar()
        {
            const int32_t c = StringReader_Peek(m_Json, nullptr);
            if (c < 0)
                RaiseFormatException("The JSON text ended where a character was expected.");
            return ManagedChar(c);
        }
        ManagedChar NextChar()
        {
            const int32_t c = StringReader_Read(m_Json, nullptr);
            if (c < 0)
                RaiseFormatException("The JSON text ended where a character was expected.");
            return ManagedChar(c);
        }
        bool AtEnd() { return StringReader_Peek(m_Json, nullptr) < 0; }

        void EatWhitespace()
        {
            while (In(kWhitespace, PeekChar()))
            {
                StringReader_Read(m_Json, nullptr);
                if (AtEnd())
                    break;
            }
        }

        std::u16string NextWord()
        {
            std::u16string word;
            while (!In(kWordBreak, PeekChar()))
            {
                word += NextChar();
                if (AtEnd())
                    break;
            }
            return word;
        }

        Token NextToken()
        {
            EatWhitespace();
            if (AtEnd())
                return kNone;
            const ManagedChar c = PeekChar();
            switch (c)
            {
                case u'"': return kString;
                case u',': StringReader_Read(m_Json, nullptr); return kComma;
                case u':': return kColon;
                case u'[': return kArrayStart;
                case u']': StringReader_Read(m_Json, nullptr); return kArrayEnd;
                case u'{': return kObjectStart;
                case u'}': StringReader_Read(m_Json, nullptr); return kObjectEnd;
                default: break;
            }
            if (c == u'-' || (c >= u'0' && c <= u'9'))
                return kNumber;
            const std::u16string word = NextWord();
            if (word == u"false")
                return kFalse;
            if (word == u"true")
                return kTrue;
            if (word == u"null")
                return kNull;
            return kNone;
        }

        // whole turns false when a structural fault made the value null: the container holding
        // it is null too.
        ManagedObjectHeader* ParseByToken(Token token, bool& whole)
        {
            ManagedObjectHeader* container = nullptr;
            switch (token)
            {
                case kNone: whole = false; return nullptr;
                case kObjectStart: container = ParseObject(); whole = container != nullptr; return container;
                case kArrayStart: container = ParseArray(); whole = container != nullptr; return container;
                case kString: return ParseString();
                case kNumber: return ParseNumber();
                case kTrue: return Boolean(1);
                case kFalse: return Boolean(0);
                default: return nullptr;
            }
        }

        static ManagedObjectHeader* Boolean(ManagedBool value) { return BoxValue(&::Boolean_Class, &value); }

        ManagedObjectHeader* ParseObject()
        {
            const NestingLevel level(m_Depth);
            StringReader_Read(m_Json, nullptr);
            auto* table = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_ObjectClass));
            for (;;)
            {
                switch (NextToken())
                {
                    case kNone: return nullptr;
                    case kComma: continue;
                    case kObjectEnd: return table;
                    default: break;
                }
                ManagedString* name = ParseString();
                if (name == nullptr)
                    return nullptr;
                if (NextToken() != kColon)
                    return nullptr;
                StringReader_Read(m_Json, nullptr);
                bool whole = true;
                ManagedObjectHeader* value = ParseByToken(NextToken(), whole);
                if (!whole)
                    return nullptr;
                Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(table, name, value);
            }
        }

        ManagedObjectHeader* ParseArray()
        {
            const NestingLevel level(m_Depth);
            StringReader_Read(m_Json, nullptr);
            auto* array = static_cast<ManagedList*>(CreateInstanceOfClass(s_ArrayClass));
            for (;;)
            {
                const Token token = NextToken();
                switch (token)
                {
                    case kNone: return nullptr;
                    case kComma: continue;
                    case kArrayEnd: return array;
                    // A colon cannot stand for an element: the array ends as on any other
                    // structural fault, as null.
                    case kColon: return nullptr;
                    default: break;
                }
                bool whole = true;
                ManagedObjectHeader* element = ParseByToken(token, whole);
                if (!whole)
                    return nullptr;
                List_Add<ManagedObjectHeader*>(array, element);
            }
        }

        // Consumes the opening quote, whatever character it is.
        ManagedString* ParseString()
        {
            std::u16string text;
            StringReader_Read(m_Json, nullptr);
            while (!AtEnd())
            {
                const ManagedChar c = NextChar();
                if (c == u'"')
                    break;
                if (c != u'\\')
                {
                    text += c;
                    continue;
                }
                if (AtEnd())
                    break;
                const ManagedChar escaped = NextChar();
                switch (escaped)
                {
                    case u'"':
                    case u'\\':
                    case u'/': text += escaped; break;
                    case u'b': text += u'\b'; break;
                    case u'f': text += u'\f'; break;
                    case u'n': text += u'\n'; break;
                    case u'r': text += u'\r'; break;
                    case u't': text += u'\t'; break;
                    case u'u': text += ReadHexUnit(); break;
                    default: break;  // any other escaped character is dropped
                }
            }
            return StringFromUtf16(text.data(), int32_t(text.size()));
        }

        ManagedChar ReadHexUnit()
        {
            uint32_t unit = 0;
            for (int32_t i = 0; i < 4; ++i)
            {
                const ManagedChar c = NextChar();
                uint32_t digit = 0;
                if (c >= u'0' && c <= u'9')
                    digit = c - u'0';
                else if (c >= u'a' && c <= u'f')
                    digit = c - u'a' + 10;
                else if (c >= u'A' && c <= u'F')
                    digit = c - u'A' + 10;
                else
                    RaiseFormatException("A \\u escape of the JSON text holds a character that is not a hexadecimal digit.");
                unit = unit * 16 + digit;
            }
            return ManagedChar(unit);
        }

        // A word with a decimal point or an exponent is a double (RFC 8259 numbers: "1e5" is
        // 100000), any other an integer; one that does not read gives 0 of its kind.
        ManagedObjectHeader* ParseNumber()
        {
            const std::u16string word = NextWord();
            ManagedString* text = StringFromUtf16(word.data(), int32_t(word.size()));
            ManagedObjectHeader* invariant = CultureInfo_get_InvariantCulture(nullptr, nullptr);
            if (word.find_first_of(u".eE") == std::u16string::npos)
            {
                int64_t value = 0;
                Int64_TryParse_Style(nullptr, text, NumberStyles_Integer, invariant, &value, nullptr);
                return BoxValue(&::Int64_Class, &value);
            }
            double value = 0.0;
            Double_TryParse_Style(nullptr, text, NumberStyles_Float, invariant, &value, nullptr);
            return BoxValue(&::Double_Class, &value);
        }

        ManagedStringReader* m_Json;
        int32_t m_Depth = 0;
    };

    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_Parse = WithParameterClasses(MakeMethod<&JsonReader_Parse>("Parse", kMethodStatic, &::Object_Class), s_String);
}

ManagedObjectHeader* JsonReader_Parse(void*, ManagedString* text, const MethodRecord*)
{
    auto* reader = static_cast<JsonReader_Instance*>(NewManagedObject(&JsonReader_Class));
    reader->json = static_cast<ManagedStringReader*>(NewManagedObject(&StringReader_Class));
    StringReader_ctor(reader->json, text, nullptr);
    struct DisposeAlways
    {
        ManagedStringReader* json;
        ~DisposeAlways() { StringReader_Dispose(json, nullptr); }
    } dispose{reader->json};
    return Reader(reader->json).ParseValue();
}

ManagedClassRecord* JsonObjectClass() { return s_ObjectClass; }
ManagedClassRecord* JsonArrayClass() { return s_ArrayClass; }

void DefineJsonReaderClass(ManagedImage* image)
{
    ManagedClassBuilder(image, JsonReader_Class, "", "JsonReader", &::Object_Class, sizeof(JsonReader_Instance))
        .Sealed()
        .Field("json", offsetof(JsonReader_Instance, json), kTypeClass, &StringReader_Class, kFieldAttrPrivate)
        .Method(s_Parse);
    s_ObjectClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Object_Class}.data(), 2);
    s_ArrayClass = WidgetKit::ListClassOf(&::Object_Class);
}
