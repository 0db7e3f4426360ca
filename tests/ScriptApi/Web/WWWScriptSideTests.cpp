// The script side of web requests, without a transfer: the response-header parser, header
// flattening, form bodies and headers, and the URL and Q escaping.
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWEscaping.h"
#include "ScriptApi/Web/WWWForm.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ApplicationTests::Catch;
using ApplicationTests::ClassName;
using ApplicationTests::Text;
using ApplicationTests::Utf8;

namespace
{
typedef ManagedObjectHeader* Ref;

std::string Value(ManagedDictionary* headers, const char* key)
{
    ManagedObjectHeader* value = nullptr;
    if (Dictionary_TryGetValue<Ref, Ref>(headers, Text(key), &value) == 0)
        return "<absent>";
    return Utf8(static_cast<ManagedString*>(value));
}

std::string BytesOf(ManagedArray* bytes) { return std::string(static_cast<const char*>(bytes->Elements()), size_t(bytes->GetLength())); }

ManagedArray* Bytes(const std::string& text)
{
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    return bytes;
}

// The engine's random numbers, as a double: a fixed walk through 48..109 that differs per form.
int32_t RandomRangeIntDouble(int32_t min, int32_t max)
{
    static int32_t s_Next = 0;
    s_Next = (s_Next * 7 + 3) % 1009;
    return min + s_Next % (max - min);
}

WWWForm_Instance* NewForm()
{
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Random_RandomRangeInt>(&RandomRangeIntDouble);
    auto* form = static_cast<WWWForm_Instance*>(NewManagedObject(&WWWForm_Class));
    WWWForm_ctor(form, nullptr);
    return form;
}
}

TEST(WWWResponseHeaders, LaterLinesReplaceEarlierOnesInAnyCaseAndMalformedLinesAreSkipped)
{
    ManagedDictionary* headers = WWW_ParseResponseHeaders(
        nullptr,
        Text("Status: HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\ncontent-type: text/plain\r\nX-NoBlank:value\r\n"
             "X-Two:  spaced\nX-Last: end"),
        nullptr);
    EXPECT_EQ(Dictionary_get_Count(headers), 4);
    EXPECT_EQ(Value(headers, "CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(Value(headers, "STATUS"), "HTTP/1.1 200 OK");
    EXPECT_EQ(Value(headers, "X-NOBLANK"), "<absent>");
    EXPECT_EQ(Value(headers, "x-two"), " spaced");
    EXPECT_EQ(Value(headers, "X-LAST"), "end");
    // A bare status line as the first line is stored whole under the status key.
    EXPECT_EQ(Value(WWW_ParseResponseHeaders(nullptr, Text("HTTP/1.0 404 Not Found\nA: b"), nullptr), "STATUS"), "HTTP/1.0 404 Not Found");
    EXPECT_EQ(ClassName(Catch([] { WWW_ParseResponseHeaders(nullptr, nullptr, nullptr); })), "System.ArgumentException");
}

TEST(WWWRequestHeaders, FlattenInPairsAndANullValueRaises)
{
    EXPECT_EQ(WWW_FlattenHeaders(nullptr, nullptr, nullptr), nullptr);
    auto* form = NewForm();
    ManagedArray* flat = WWW_FlattenHeaders(nullptr, WWWForm_get_headers(form, nullptr), nullptr);
    ASSERT_EQ(flat->GetLength(), 2);
    EXPECT_EQ(Utf8(flat->At<ManagedString*>(0)), "Content-Type");
    EXPECT_EQ(Utf8(flat->At<ManagedString*>(1)), "application/x-www-form-urlencoded");
    ManagedDictionary* headers = WWWForm_get_headers(form, nullptr);
    Dictionary_set_Item<Ref, Ref>(headers, Text("X-Null"), nullptr);
    EXPECT_EQ(ClassName(Catch([&] { WWW_FlattenHeaders(nullptr, headers, nullptr); })), "System.NullReferenceException");
}

TEST(WWWForms, BoundaryBodiesAndHeaders)
{
    WWWForm_Instance* form = NewForm();
    ASSERT_EQ(form->boundary->GetLength(), 40);
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_TRUE(std::isalnum(form->boundary->At<uint8_t>(i))) << i;
    EXPECT_NE(BytesOf(form->boundary), BytesOf(NewForm()->boundary));
    EXPECT_EQ(BytesOf(WWWForm_get_data(form, nullptr)), "");

    WWWForm_AddField(form, Text("a"), Text("1"), nullptr);
    WWWForm_AddField(form, Text("b"), Text("x y"), nullptr);
    WWWForm_AddField(form, Text("c"), Text("\xc3\xa9\t\x7f"), nullptr);
    EXPECT_EQ(BytesOf(WWWForm_get_data(form, nullptr)), "a=1&b=x+y&c=%c3%a9%09%7f");
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(List_get_Item<Ref>(form->contentTypes, 0))), "text/plain; charset=\"utf-8\"");

    // Latin-1 bytes are stored and escaped as they are.
    WWWForm_Instance* latin = NewForm();
    WWWForm_AddField_Encoding(latin, Text("n"), Text("\xc3\xa9"), Encoding_GetEncoding(nullptr, Text("latin1"), nullptr), nullptr);
    EXPECT_EQ(BytesOf(WWWForm_get_data(latin, nullptr)), "n=%e9");
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(List_get_Item<Ref>(latin->contentTypes, 0))), "text/plain; charset=\"iso-8859-1\"");

    // Multipart: plain names stay, a name with e-acute or "=?" becomes an encoded word.
    WWWForm_Instance* multi = NewForm();
    WWWForm_AddField(multi, Text("plain"), Text("v"), nullptr);
    WWWForm_AddField(multi, Text("caf\xc3\xa9"), Text("w"), nullptr);
    WWWForm_AddField(multi, Text("a=?b"), Text("z"), nullptr);
    multi->hasFiles = 1;
    const std::string boundary = BytesOf(multi->boundary);
    EXPECT_EQ(Value(WWWForm_get_headers(multi, nullptr), "Content-Type"), "multipart/form-data; boundary=\"" + boundary + "\"");
    const std::string body = BytesOf(WWWForm_get_data(multi, nullptr));
    EXPECT_EQ(body.substr(0, 4 + boundary.size() + 2), "\r\n--" + boundary + "\r\n");
    EXPECT_NE(body.find("name=\"plain\"\r\n\r\nv"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"=?utf-8?Q?caf=C3=A9?=\""), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"=?utf-8?Q?a=3D=3Fb?=\""), std::string::npos) << body;
    EXPECT_EQ(body.substr(body.size() - boundary.size() - 8), "\r\n--" + boundary + "--\r\n");

    // A null value fails in the encoding after the name and file name were appended.
    WWWForm_Instance* broken = NewForm();
    EXPECT_EQ(ClassName(Catch([&] { WWWForm_AddField(broken, Text("k"), nullptr, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(List_get_Count(broken->fieldNames), 1);
    EXPECT_EQ(List_get_Count(broken->values), 0);
}

TEST(WWWEscapingCodes, UrlAndQEncodingDecodeBackToTheirBytes)
{
    struct Case
    {
        const char* input;
        const char* url;
        const char* q;
    } const cases[] = {
        {"x y", "x+y", "x_y"},
        {"\xc3\xa9", "%c3%a9", "=C3=A9"},
        {"a&b=c+d%", "a%26b%3dc%2bd%25", "a=26b=3Dc=2Bd=25"},
        {"_?", "_%3f", "=5F=3F"},
        {"", "", ""},
    };
    ManagedEncoding* utf8 = Encoding_get_UTF8(nullptr, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(BytesOf(WWWEscaping_UrlEncode(nullptr, Bytes(c.input), nullptr)), c.url);
        EXPECT_EQ(Utf8(WWWEscaping_QEncode(nullptr, Text(c.input), utf8, nullptr)), c.q);
    }
    EXPECT_NE(WWWEscaping_IsSevenBitClean(nullptr, Bytes(""), nullptr), 0);
    EXPECT_EQ(WWWEscaping_IsSevenBitClean(nullptr, Bytes("a\x7f"), nullptr), 0);
    EXPECT_EQ(WWWEscaping_IsSevenBitClean_Text(nullptr, Text("caf\xc3\xa9"), utf8, nullptr), 0);
}
