#include "Game/World/XmlNodeParser.h"
#include <string>
#include "Game/World/XmlNode.h"

ManagedClassRecord XmlNodeParser_Class;

namespace
{
    constexpr ManagedChar kOutside = u'~';  // what a position outside the text reads as
    constexpr char16_t kCdataOpener[] = u"<![CDATA[";

    ManagedString* Managed(const std::u16string& text) { return StringFromUtf16(text.data(), int32_t(text.size())); }

    // The keys of one parse, made once.
    struct Keys
    {
        ManagedString* text = StringFromUtf8(kXmlTextKey);
        ManagedString* name = StringFromUtf8(kXmlNameKey);
        std::u16string attributePrefix;
        Keys()
        {
            for (const char* c = kXmlAttributePrefix; *c != '\0'; ++c)
                attributePrefix += char16_t(*c);
        }
    };

    // The node's text entry followed by the text.
    void AppendText(ManagedDictionary* node, const Keys& keys, const std::u16string& text)
    {
        auto* stored = IsInstSealed<ManagedString>(Hashtable_get_Item(node, keys.text, nullptr), &::String_Class);
        Hashtable_set_Item(node, keys.text, String_Concat(nullptr, stored, Managed(text), nullptr), nullptr);
    }

    void SetAttribute(ManagedDictionary* node, const Keys& keys, const std::u16string& name, ManagedObjectHeader* value)
    {
        Hashtable_set_Item(node, Managed(keys.attributePrefix + name), value, nullptr);
    }

    // The first index from start whose unit stops the run, or the text's length.
    template<class Stop>
    int32_t SkipUntil(ManagedString* content, int32_t start, Stop stop)
    {
        int32_t end = start;
        while (end < content->length && !stop(content->chars[end]))
            ++end;
        return end;
    }

    ManagedObjectHeader* BoxedTrue()
    {
        ManagedBool value = 1;
        return BoxValue(&::Boolean_Class, &value);
    }

    void XmlNodeParser_ctor_Record(XmlNodeParser_Instance* self, const MethodRecord* method) { XmlNodeParser_ctor(self, method); }

    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_Ctor = MakeMethod<&XmlNodeParser_ctor_Record>(".ctor");
    MethodRecord s_Parse = WithParameterClasses(MakeMethod<&XmlNodeParser_Parse>("Parse", 0, &XmlNode_Class), s_String);
}

XmlNodeParser_Instance* NewXmlNodeParser()
{
    auto* parser = static_cast<XmlNodeParser_Instance*>(NewManagedObject(&XmlNodeParser_Class));
    XmlNodeParser_ctor(parser, nullptr);
    return parser;
}

void XmlNodeParser_ctor(XmlNodeParser_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->lessThan = u'<';
    self->greaterThan = u'>';
    self->space = u' ';
    self->doubleQuote = u'"';
    self->singleQuote = u'\'';
    self->slash = u'/';
    self->questionMark = u'?';
    self->equals = u'=';
    self->exclamationMark = u'!';
    self->dash = u'-';
    self->closingBracket = u']';
}

ManagedDictionary* XmlNodeParser_Parse(XmlNodeParser_Instance* self, ManagedString* content, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(content);
    const XmlNodeParser_Instance& p = *self;
    const Keys keys;
    ManagedString* empty = String_get_Empty(nullptr, nullptr);
    ManagedDictionary* root = NewXmlNode();
    Hashtable_set_Item(root, keys.text, empty, nullptr);
    ManagedDictionary* current = root;
    ManagedList* parents = NewXmlNodeList();
    std::u16string text, name, attributeName, attributeValue;
    bool inDeclaration = false, inComment = false, inCdata = false, inElement = false;
    bool readingName = false, readingAttributeName = false, readingAttributeValue = false, quoted = false;

    const int32_t length = content->length;
    auto at = [&](int64_t index) { return index >= 0 && index < length ? content->chars[index] : kOutside; };
    auto clearAttribute = [&] {
        attributeName.clear();
        attributeValue.clear();
        quoted = false;
        readingAttributeName = false;
        readingAttributeValue = false;
    };
    for (int32_t i = 0; i < length; ++i)
    {
        const ManagedChar c = at(i);
        const ManagedChar next = at(int64_t(i) + 1);
        if (inDeclaration)
        {
            // Everything up to the next question mark is dropped.
            if (c != p.questionMark)
            {
                i = SkipUntil(content, i, [&](ManagedChar u) { return u == p.questionMark; }) - 1;
                continue;
            }
            if (next == p.greaterThan)
            {
                inDeclaration = false;
                ++i;
            }
            continue;
        }
        if (!quoted && c == p.lessThan && next == p.questionMark)
        {
            inDeclaration = true;
            continue;
        }
        if (inComment)
        {
            // Up to the next dash (the end) or less-than (a declaration) is dropped.
            if (c != p.dash)
            {
                i = SkipUntil(content, i + 1, [&](ManagedChar u) { return u == p.dash || u == p.lessThan; }) - 1;
                continue;
            }
            if (at(int64_t(i) - 1) == p.dash && next == p.greaterThan)
            {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (!quoted && c == p.lessThan && next == p.exclamationMark)
        {
            if (int64_t(i) + 9 < length && std::u16string_view(content->chars + i, 9) == kCdataOpener)
            {
                inCdata = true;
                i += 8;
            }
            else
                inComment = true;
            continue;
        }
        if (inCdata)
        {
            // A run without a bracket or a less-than is text as it stands.
            if (c != p.closingBracket && c != p.lessThan)
            {
                const int32_t end = SkipUntil(content, i, [&](ManagedChar u) { return u == p.closingBracket || u == p.lessThan; });
                text.append(content->chars + i, size_t(end - i));
                i = end - 1;
                continue;
            }
            if (c == p.closingBracket && next == p.closingBracket && at(int64_t(i) + 2) == p.greaterThan)
            {
                inCdata = false;
                i += 2;
            }
            else
                text += c;
            continue;
        }
        if (!inElement)
        {
            if (c == p.lessThan)
            {
                inElement = true;
                readingName = true;
            }
            else
            {
                // The run up to the next less-than is text.
                const int32_t end = SkipUntil(content, i, [&](ManagedChar u) { return u == p.lessThan; });
                text.append(content->chars + i, size_t(end - i));
                i = end - 1;
            }
            continue;
        }
        if (readingName)
        {
            if ((c == p.space || c == p.greaterThan) && !name.empty())
            {
                readingName = false;
                if (c == p.greaterThan)
                    inElement = false;
                if (!text.empty())
                    AppendText(current, keys, text);
                text.clear();
                if (name[0] == p.slash)
                    current = XmlNodeList_Pop(parents, nullptr);
                else
                {
                    ManagedDictionary* node = NewXmlNode();
                    Hashtable_set_Item(node, keys.text, empty, nullptr);
                    ManagedString* elementName = Managed(name);
                    Hashtable_set_Item(node, keys.name, elementName, nullptr);
                    ManagedObjectHeader* entry = Hashtable_get_Item(current, elementName, nullptr);
                    if (entry == nullptr)
                    {
                        entry = NewXmlNodeList();
                        Hashtable_set_Item(current, elementName, entry, nullptr);
                    }
                    XmlNodeList_Push(CastClass<ManagedList>(entry, &XmlNodeList_Class), node, nullptr);
                    XmlNodeList_Push(parents, current, nullptr);
                    current = node;
                }
                name.clear();
            }
            else
                name += c;
            continue;
        }
        if (!quoted && c == p.slash && next == p.greaterThan)
        {
            // A self-closing tag: a pending attribute without a value is a flag.
            if (!attributeName.empty())
                SetAttribute(current, keys, attributeName, attributeValue.empty() ? BoxedTrue() : Managed(attributeValue));
            inElement = false;
            clearAttribute();
            ++i;
            current = XmlNodeList_Pop(parents, nullptr);
            continue;
        }
        if (!quoted && c == p.greaterThan)
        {
            if (!attributeName.empty())
                SetAttribute(current, keys, attributeName, Managed(attributeValue));
            inElement = false;
            clearAttribute();
            continue;
        }
        if (readingAttributeName)
        {
            if (c == p.space || c == p.equals)
            {
                readingAttributeName = false;
                readingAttributeValue = true;
            }
            else
                attributeName += c;
            continue;
        }
        if (readingAttributeValue)
        {
            if (c == p.doubleQuote || c == p.singleQuote)
            {
                if (!quoted)
                    quoted = true;
                else
                {
                    SetAttribute(current, keys, attributeName, Managed(attributeValue));
                    clearAttribute();
                }
            }
            else if (quoted)
                attributeValue += c;
            else if (c == p.space)
            {
                SetAttribute(current, keys, attributeName, Managed(attributeValue));
                clearAttribute();
            }
            continue;
        }
        if (c == p.space)
            continue;
        attributeName.assign(1, c);
        attributeValue.clear();
        quoted = false;
        readingAttributeName = true;
    }
    return root;
}

void DefineXmlNodeParserClass(ManagedImage* image)
{
    using P = XmlNodeParser_Instance;
    ManagedClassBuilder(image, XmlNodeParser_Class, "", "XmlNodeParser", &::Object_Class, sizeof(P))
        .Field("LT", offsetof(P, lessThan), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("GT", offsetof(P, greaterThan), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("SPACE", offsetof(P, space), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("QUOTE", offsetof(P, doubleQuote), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("QUOTE2", offsetof(P, singleQuote), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("SLASH", offsetof(P, slash), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("QMARK", offsetof(P, questionMark), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("EQUALS", offsetof(P, equals), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("EXCLAMATION", offsetof(P, exclamationMark), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("DASH", offsetof(P, dash), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Field("SQR", offsetof(P, closingBracket), kTypeChar, &::Char_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_Parse);
}
