// A script's VexelEngine.WWW against a real HTTP server on loopback, through the engine's web-request
// calls and the shell's transfers: GET and POST (a body with headers, and a form) give body,
// text, status and parsed headers; the request carries the engine version header in place of the
// caller's own; a 404, a refused connection and an unverifiable certificate report their errors;
// a redirect is followed; and a disposed request refuses every further call.
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWForm.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

using namespace VexelEngine;
using PlatformScriptTests::Catch;
using PlatformScriptTests::Describe;
using PlatformScriptTests::Text;
using PlatformScriptTests::Utf8;

namespace
{
typedef ManagedObjectHeader* Ref;

class ScriptWWW : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartPlatformScriptRuntime());
        InstallPlatformWebRequests();
        httplib::Server& routes = server.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Answer", "42");
            response.set_content("gr\xc3\xbc\xc3\x9f" "e", "text/plain; charset=utf-8");
        });
        routes.Get("/latin", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("caf\xe9", "text/html; Charset=\"ISO-8859-1\"; format=flowed");
        });
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("echo:" + request.body + "|" + request.get_header_value("Content-Type"), "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nothing here", "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/hello");
        });
        server.Start();
        ASSERT_TRUE(server.IsRunning());
    }

    // new WWW(url), new WWW(url, body, headers) or new WWW(url, form), waited for as a frame loop would.
    static WWW_Instance* New() { return static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class)); }
    static WWW_Instance* Wait(WWW_Instance* www)
    {
        static_cast<WWW*>(www->m_NativePtr)->WaitForCompletion();
        return www;
    }
    WWW_Instance* Get(const std::string& url)
    {
        WWW_Instance* www = New();
        WWW_ctor(www, Text(url.c_str()), nullptr);
        return Wait(www);
    }

    static ManagedDictionary* NewHeaders()
    {
        ManagedClassRecord* const arguments[] = {&String_Class, &String_Class};
        return reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&Dictionary_Class, arguments, 2)));
    }
    static ManagedArray* Bytes(const std::string& text)
    {
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(text.size()));
        std::memcpy(bytes->Elements(), text.data(), text.size());
        return bytes;
    }
    static std::string BytesOf(ManagedArray* bytes) { return std::string(static_cast<const char*>(bytes->Elements()), size_t(bytes->GetLength())); }

    static std::string Header(WWW_Instance* www, const char* name)
    {
        ManagedObjectHeader* value = nullptr;
        if (Dictionary_TryGetValue<Ref, Ref>(WWW_get_responseHeaders(www, nullptr), Text(name), &value) == 0)
            return "<absent>";
        return Utf8(static_cast<ManagedString*>(value));
    }
    static std::string Error(WWW_Instance* www) { return Utf8(WWW_get_error(www, nullptr)); }

    LoopbackHttpServer server;
};
}

TEST_F(ScriptWWW, GetGivesBodyTextStatusAndHeadersAndCarriesTheEngineVersion)
{
    WWW_Instance* www = Get(server.URL("/hello"));
    EXPECT_NE(WWW_get_isDone(www, nullptr), 0);
    EXPECT_EQ(Error(www), "<null>");
    EXPECT_EQ(BytesOf(WWW_get_bytes(www, nullptr)), "gr\xc3\xbc\xc3\x9f" "e");
    EXPECT_EQ(Utf8(WWW_get_text(www, nullptr)), "gr\xc3\xbc\xc3\x9f" "e");
    // Keys are upper-cased and found in any letter case.
    EXPECT_EQ(Header(www, "X-ANSWER"), "42");
    EXPECT_EQ(Header(www, "x-answer"), "42");
    EXPECT_EQ(Header(www, "Content-Type"), "text/plain; charset=utf-8");
    const std::string status = Header(www, "STATUS");
    EXPECT_NE(status.find(" 200"), std::string::npos) << status;
    const auto sent = server.LastRequestHeaders();
    ASSERT_EQ(sent.count("X-Vexel-Version"), 1u);
    EXPECT_EQ(sent.at("X-Vexel-Version"), GetEngineVersionString());
    WWW_Dispose(www, nullptr);
}

TEST_F(ScriptWWW, TextDecodesWithTheCharsetOfTheContentType)
{
    WWW_Instance* www = Get(server.URL("/latin"));
    EXPECT_EQ(Utf8(WWW_get_text(www, nullptr)), "caf\xc3\xa9");
    WWW_Dispose(www, nullptr);
}

TEST_F(ScriptWWW, PostWithBodyAndHeadersReplacesTheCallersVersionHeader)
{
    ManagedDictionary* headers = NewHeaders();
    Dictionary_set_Item<Ref, Ref>(headers, Text("Content-Type"), Text("application/octet-stream"));
    Dictionary_set_Item<Ref, Ref>(headers, Text("x-vexel-version"), Text("0.0-forged"));
    WWW_Instance* www = New();
    WWW_ctor_Body(www, Text(server.URL("/echo").c_str()), Bytes("payload"), headers, nullptr);
    Wait(www);
    EXPECT_EQ(Error(www), "<null>");
    EXPECT_EQ(Utf8(WWW_get_text(www, nullptr)), "echo:payload|application/octet-stream");
    const auto sent = server.LastRequestHeaders();
    ASSERT_EQ(sent.count("X-Vexel-Version"), 1u);
    EXPECT_EQ(sent.at("X-Vexel-Version"), GetEngineVersionString());
    for (const auto& header : sent)
        EXPECT_NE(header.second, "0.0-forged") << header.first;
    WWW_Dispose(www, nullptr);
}

TEST_F(ScriptWWW, FormPostsItsUrlEncodedFieldsAndAnEmptyFormIsAGet)
{
    auto* form = static_cast<WWWForm_Instance*>(NewManagedObject(&WWWForm_Class));
    WWWForm_ctor(form, nullptr);
    WWWForm_AddField(form, Text("a"), Text("1"), nullptr);
    WWWForm_AddField(form, Text("b"), Text("x y"), nullptr);
    WWW_Instance* www = New();
    WWW_ctor_Form(www, Text(server.URL("/echo").c_str()), form, nullptr);
    Wait(www);
    EXPECT_EQ(Utf8(WWW_get_text(www, nullptr)), "echo:a=1&b=x+y|application/x-www-form-urlencoded");
    WWW_Dispose(www, nullptr);

    // Without fields the body is empty, which the engine sends as a GET.
    auto* empty = static_cast<WWWForm_Instance*>(NewManagedObject(&WWWForm_Class));
    WWWForm_ctor(empty, nullptr);
    WWW_Instance* get = New();
    WWW_ctor_Form(get, Text(server.URL("/hello").c_str()), empty, nullptr);
    Wait(get);
    EXPECT_EQ(Error(get), "<null>");
    EXPECT_EQ(Header(get, "X-ANSWER"), "42");
    WWW_Dispose(get, nullptr);

    WWW_Instance* none = New();
    EXPECT_EQ(Describe(Catch([&] { WWW_ctor_Form(none, Text(server.URL("/hello").c_str()), nullptr, nullptr); })),
              "System.NullReferenceException: Object reference not set to an instance of an object.");
}

TEST_F(ScriptWWW, ErrorsOfTheServerAndTheConnectionAndARedirect)
{
    WWW_Instance* missing = Get(server.URL("/missing"));
    EXPECT_EQ(Error(missing), "not found");
    EXPECT_EQ(Utf8(WWW_get_text(missing, nullptr)), "nothing here");
    WWW_Dispose(missing, nullptr);

    WWW_Instance* refused = Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/hello");
    EXPECT_EQ(Error(refused), "Could not connect to the server.");
    EXPECT_EQ(BytesOf(WWW_get_bytes(refused, nullptr)), "");
    WWW_Dispose(refused, nullptr);

    WWW_Instance* moved = Get(server.URL("/moved"));
    EXPECT_EQ(Error(moved), "<null>");
    EXPECT_EQ(Header(moved, "X-ANSWER"), "42");
    EXPECT_EQ(Utf8(WWW_get_text(moved, nullptr)), "gr\xc3\xbc\xc3\x9f" "e");
    WWW_Dispose(moved, nullptr);

    LoopbackHttpServer secure(true);
    secure.Routes().Get("/secret", [](const httplib::Request&, httplib::Response& response) { response.set_content("over tls", "text/plain"); });
    secure.Start();
    WWW_Instance* untrusted = Get(secure.URL("/secret"));
    EXPECT_EQ(Error(untrusted).rfind("The certificate for this server is invalid.", 0), 0u) << Error(untrusted);
    EXPECT_EQ(BytesOf(WWW_get_bytes(untrusted, nullptr)), "");
    WWW_Dispose(untrusted, nullptr);
}

TEST_F(ScriptWWW, DisposedRequestRaisesOnEveryCall)
{
    WWW_Instance* www = Get(server.URL("/hello"));
    WWW_Dispose(www, nullptr);
    EXPECT_EQ(www->m_NativePtr, nullptr);
    const std::string disposed = "System.NullReferenceException: WWW class has already been disposed.";
    EXPECT_EQ(Describe(Catch([&] { WWW_get_isDone(www, nullptr); })), disposed);
    EXPECT_EQ(Describe(Catch([&] { WWW_get_text(www, nullptr); })), disposed);
    EXPECT_EQ(Describe(Catch([&] { WWW_get_bytes(www, nullptr); })), disposed);
    // A second Dispose does nothing.
    EXPECT_EQ(Catch([&] { WWW_Dispose(www, nullptr); }), nullptr);
}
