#include "Game/World/XmlNode.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"

ManagedClassRecord XmlNode_Class;
ManagedClassRecord XmlNodeList_Class;

namespace
{
    void XmlNode_ctor(ManagedDictionary* self, const MethodRecord*) { Hashtable_ctor(self, nullptr); }
    void XmlNodeList_ctor(ManagedList* self, const MethodRecord*) { ArrayList_ctor(self, nullptr); }

    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Node[] = {&XmlNode_Class};
    MethodRecord s_NodeCtor = MakeMethod<&XmlNode_ctor>(".ctor");
    MethodRecord s_GetObject = WithParameterClasses(MakeMethod<&XmlNode_GetObject>("GetObject", 0, &::Object_Class), s_String);
    MethodRecord s_GetNodeList = WithParameterClasses(MakeMethod<&XmlNode_GetNodeList>("GetNodeList", 0, &XmlNodeList_Class), s_String);
    MethodRecord s_GetNode = WithParameterClasses(MakeMethod<&XmlNode_GetNode>("GetNode", 0, &XmlNode_Class), s_String);
    MethodRecord s_GetValue = WithParameterClasses(MakeMethod<&XmlNode_GetValue>("GetValue", 0, &::String_Class), s_String);
    MethodRecord s_ListCtor = MakeMethod<&XmlNodeList_ctor>(".ctor");
    MethodRecord s_Push = WithParameterClasses(MakeMethod<&XmlNodeList_Push>("Push", 0, &::Int32_Class), s_Node);
    MethodRecord s_Pop = MakeMethod<&XmlNodeList_Pop>("Pop", 0, &XmlNode_Class);
}

ManagedDictionary* NewXmlNode()
{
    auto* node = static_cast<ManagedDictionary*>(NewManagedObject(&XmlNode_Class));
    XmlNode_ctor(node, nullptr);
    return node;
}

ManagedList* NewXmlNodeList()
{
    auto* list = static_cast<ManagedList*>(NewManagedObject(&XmlNodeList_Class));
    XmlNodeList_ctor(list, nullptr);
    return list;
}

ManagedObjectHeader* XmlNode_GetObject(ManagedDictionary* self, ManagedString* path, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(path);
    ManagedDictionary* current = self;
    ManagedList* selected = nullptr;
    int32_t start = 0;
    // Every component, the empty ones too: "a>" has "a" and "".
    for (int32_t end = 0; end <= path->length; ++end)
    {
        if (end < path->length && path->chars[end] != u'>')
            continue;
        ManagedString* component = StringFromUtf16(path->chars + start, end - start);
        start = end + 1;
        if (selected != nullptr)
        {
            const int32_t index = Int32_Parse(nullptr, component, nullptr);
            current = CastClass<ManagedDictionary>(ArrayList_get_Item(selected, index, nullptr), &XmlNode_Class);
            selected = nullptr;
            continue;
        }
        ManagedObjectHeader* value = Hashtable_get_Item(current, component, nullptr);
        if (auto* list = IsInst<ManagedList>(value, &XmlNodeList_Class))
            selected = list;
        else
            return value;
    }
    return selected != nullptr ? static_cast<ManagedObjectHeader*>(selected) : current;
}

ManagedList* XmlNode_GetNodeList(ManagedDictionary* self, ManagedString* path, const MethodRecord*)
{
    return IsInst<ManagedList>(XmlNode_GetObject(self, path, nullptr), &XmlNodeList_Class);
}

ManagedDictionary* XmlNode_GetNode(ManagedDictionary* self, ManagedString* path, const MethodRecord*)
{
    return IsInst<ManagedDictionary>(XmlNode_GetObject(self, path, nullptr), &XmlNode_Class);
}

ManagedString* XmlNode_GetValue(ManagedDictionary* self, ManagedString* path, const MethodRecord*)
{
    return IsInstSealed<ManagedString>(XmlNode_GetObject(self, path, nullptr), &::String_Class);
}

int32_t XmlNodeList_Push(ManagedList* self, ManagedDictionary* node, const MethodRecord*)
{
    NullCheck(self);
    ArrayList_Add(self, node, nullptr);
    return ArrayList_get_Count(self, nullptr);
}

ManagedDictionary* XmlNodeList_Pop(ManagedList* self, const MethodRecord*)
{
    NullCheck(self);
    auto* node = CastClass<ManagedDictionary>(ArrayList_get_Item(self, ArrayList_get_Count(self, nullptr) - 1, nullptr), &XmlNode_Class);
    // By identity: a node's own Equals is the hash table's.
    for (int32_t i = 0, count = ArrayList_get_Count(self, nullptr); i < count; ++i)
        if (ArrayList_get_Item(self, i, nullptr) == node)
        {
            ArrayList_RemoveAt(self, i, nullptr);
            break;
        }
    return node;
}

void DefineXmlNodeClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, XmlNode_Class, "", "XmlNode", &::Hashtable_Class, sizeof(ManagedDictionary))
        .Method(s_NodeCtor)
        .Method(s_GetObject)
        .Method(s_GetNodeList)
        .Method(s_GetNode)
        .Method(s_GetValue);
    ManagedClassBuilder(image, XmlNodeList_Class, "", "XmlNodeList", &::ArrayList_Class, sizeof(ManagedList))
        .Method(s_ListCtor)
        .Method(s_Push)
        .Method(s_Pop);
}
