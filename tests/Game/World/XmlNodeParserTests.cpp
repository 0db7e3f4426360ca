// XmlNodeParser on the forgiving reader's edge cases, each document against the tree it gives
// (written out as nested entries in key order), its raises, and the path lookups over a tree.
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/World/XmlNode.h"
#include "Game/World/XmlNodeParser.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    std::string TreeText(ManagedObjectHeader* value);

    // {key=value ...} with the keys sorted; lists as [..]; texts quoted; true as true.
    std::string NodeText(ManagedDictionary* node)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        ManagedDictionaryEnumerator it = Dictionary_GetEnumerator(node);
        ManagedObjectHeader* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedObjectHeader*>(it, &key, &value))
            entries.emplace_back(Utf8(static_cast<ManagedString*>(key)), TreeText(value));
        std::sort(entries.begin(), entries.end());
        std::string text = "{";
        for (const auto& [name, entry] : entries)
            text += (text.size() > 1 ? " " : "") + name + "=" + entry;
        return text + "}";
    }

    std::string TreeText(ManagedObjectHeader* value)
    {
        if (value == nullptr)
            return "null";
        if (value->klass == &::String_Class)
            return "\"" + Utf8(static_cast<ManagedString*>(value)) + "\"";
        if (value->klass == &::Boolean_Class)
            return *static_cast<ManagedBool*>(UnboxValue(value)) != 0 ? "true" : "false";
        if (value->klass == &XmlNodeList_Class)
        {
            auto* list = static_cast<ManagedList*>(value);
            std::string text = "[";
            for (int32_t i = 0; i < ArrayList_get_Count(list, nullptr); ++i)
                text += (i > 0 ? " " : "") + TreeText(ArrayList_get_Item(list, i, nullptr));
            return text + "]";
        }
        if (value->klass == &XmlNode_Class)
            return NodeText(static_cast<ManagedDictionary*>(value));
        return "<" + ClassFullName(value->klass) + ">";
    }

    ManagedDictionary* Parse(const char* document) { return XmlNodeParser_Parse(NewXmlNodeParser(), Text(document), nullptr); }

    class XmlNodeParserTest : public GameSceneTest
    {
    };
}

TEST_F(XmlNodeParserTest, DocumentsGiveTheirTrees)
{
    const struct
    {
        const char* what;
        const char* document;
        const char* tree;
    } kCases[] = {
        {"text before the first element", "lead<a>x</a>tail", R"({#text="lead" a=[{#name="a" #text="x"}]})"},
        {"siblings of one name, in order", "<r><i>1</i><i>2</i><j/></r>",
         R"({#text="" r=[{#name="r" #text="" i=[{#name="i" #text="1"} {#name="i" #text="2"}] j/=[{#name="j/" #text=""}]}]})"},
        {"quoted attributes, a self-closing tag", R"(<a k="v 1" j='w' />)", R"({#text="" a=[{#name="a" #text="" @j="w" @k="v 1"}]})"},
        {"unquoted values end at a space or the tag's end", "<a k=v n=1>t</a>", R"({#text="" a=[{#name="a" #text="t" @k="" @n=""}]})"},
        {"valueless: true before a slash, empty before the tag's end", "<r><a flag /><b flag></b></r>",
         R"({#text="" r=[{#name="r" #text="" a=[{#name="a" #text="" @flag=true}] b=[{#name="b" #text="" @flag=""}]}]})"},
        {"no space before the slash: the element stays open", "<a/><b/>x",
         R"({#text="" a/=[{#name="a/" #text="" b/=[{#name="b/" #text=""}]}]})"},
        {"CDATA is text", "<a>1<![CDATA[<b>&amp;]]>2</a>", R"({#text="" a=[{#name="a" #text="1<b>&amp;2"}]})"},
        {"comments and declarations are dropped", "<?xml version=\"1.0\"?><a>x<!-- <b>y</b> -->z<?pi?></a>",
         R"({#text="" a=[{#name="a" #text="xz"}]})"},
        {"any closing tag closes the current element", "<a><b>t</c>u</a>", R"({#text="" a=[{#name="a" #text="u" b=[{#name="b" #text="t"}]}]})"},
        {"a declaration opened inside CDATA", "<a><![CDATA[x<?y?>z]]></a>", R"({#text="" a=[{#name="a" #text="xz"}]})"},
        {"a CDATA opener at the very end is a comment", "<a>t</a><b><![CDATA[", R"({#text="" a=[{#name="a" #text="t"}] b=[{#name="b" #text=""}]})"},
        {"an open element keeps what was read", "<a>t<b k='1'>u", R"({#text="" a=[{#name="a" #text="t" b=[{#name="b" #text="" @k="1"}]}]})"},
        {"empty", "", R"({#text=""})"},
    };
    for (const auto& test : kCases)
    {
        ManagedDictionary* root = nullptr;
        ManagedException* raised = Catch([&] { root = Parse(test.document); });
        ASSERT_EQ(raised, nullptr) << test.what << ": " << DescribeGameException(raised);
        EXPECT_EQ(TreeText(root), test.tree) << test.what;
    }
}

TEST_F(XmlNodeParserTest, AStrayClosingTagRaisesToTheCaller)
{
    for (const char* document : {"</a>", "<a></a></b>", "<a/></a></a>"})
        EXPECT_EQ(DescribeGameException(Catch([&] { Parse(document); })).rfind("System.ArgumentOutOfRangeException", 0), 0u) << document;
    EXPECT_EQ(DescribeGameException(Catch([] { XmlNodeParser_Parse(NewXmlNodeParser(), nullptr, nullptr); })).rfind("System.NullReferenceException", 0), 0u);
    ManagedList* empty = NewXmlNodeList();
    EXPECT_EQ(DescribeGameException(Catch([&] { XmlNodeList_Pop(empty, nullptr); })).rfind("System.ArgumentOutOfRangeException", 0), 0u);
}

TEST_F(XmlNodeParserTest, PathsNameListsNodesAndValues)
{
    ManagedDictionary* root = Parse(R"(<root><item id="1">one</item><item id="2">two<sub>s</sub></item></root>)");
    ManagedList* items = XmlNode_GetNodeList(root, Text("root>0>item"), nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(ArrayList_get_Count(items, nullptr), 2);
    ManagedDictionary* second = XmlNode_GetNode(root, Text("root>0>item>1"), nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Utf8(XmlNode_GetValue(second, Text(kXmlTextKey), nullptr)), "two");
    EXPECT_EQ(Utf8(XmlNode_GetValue(second, Text("@id"), nullptr)), "2");
    EXPECT_EQ(Utf8(XmlNode_GetValue(root, Text("root>0>item>1>sub>0>#text"), nullptr)), "s");
    // A text on the way is the answer, even with components left.
    EXPECT_EQ(Utf8(XmlNode_GetValue(root, Text("root>0>item>0>@id>more>0"), nullptr)), "1");
    // The lookups of the wrong kind and of absent names give null.
    EXPECT_EQ(XmlNode_GetNode(root, Text("root"), nullptr), nullptr);
    EXPECT_EQ(XmlNode_GetNodeList(root, Text("root>0"), nullptr), nullptr);
    EXPECT_EQ(XmlNode_GetValue(root, Text("root>0>missing"), nullptr), nullptr);
    EXPECT_EQ(XmlNode_GetObject(root, Text("nothing>0>at>all"), nullptr), nullptr);
    // An index that is no number, or outside the list, raises.
    EXPECT_EQ(DescribeGameException(Catch([&] { XmlNode_GetObject(root, Text("root>first"), nullptr); })).rfind("System.FormatException", 0), 0u);
    EXPECT_EQ(DescribeGameException(Catch([&] { XmlNode_GetObject(root, Text("root>0>item>2"), nullptr); })).rfind("System.ArgumentOutOfRangeException", 0), 0u);
}
