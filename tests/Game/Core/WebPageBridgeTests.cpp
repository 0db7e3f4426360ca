// The page bridge outside a browser and with a page that answered: unavailable and silent until
// the page's information message, the object made on first use and a second bridge removing its
// own object, the call forms reaching the page script, the empty list, the flag and the
// information message with their failures.
#include <gtest/gtest.h>
#include "Game/Core/WebPageBridge.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;
    using Lines = std::vector<std::string>;

    Lines& PageScripts()
    {
        static Lines scripts;
        return scripts;
    }
    void RecordPageScript(ManagedString* script) { PageScripts().push_back(Utf8(script)); }

    class WebPageBridgeTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            RegisterInternalCallDouble<InternalCalls::Application_Internal_ExternalCall>(&RecordPageScript);
            PageScripts().clear();
        }
        void TearDown() override
        {
            for (const char* name : {kWebPageBridgeName, "SecondBridge"})
                while (GameObject_Instance* object = GameObject_Find(nullptr, Text(name), nullptr))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            GameSceneTest::TearDown();
        }
        WebPageBridge_Instance* Answered()
        {
            WebPageBridge_Instance* bridge = WebPageBridge_GetInstance(nullptr, nullptr);
            WebPageBridge_OnPageInfo(bridge, Text("7|page|third"), nullptr);
            return bridge;
        }
    };
}

TEST_F(WebPageBridgeTest, OutsideABrowserTheBridgeStaysUnavailableAndOnlyItsObjectIsMade)
{
    EXPECT_EQ(GameObject_Find(nullptr, Text(kWebPageBridgeName), nullptr), nullptr);
    WebPageBridge_CallPageFunction(nullptr, Text("levelUp"), 3, nullptr);
    GameObject_Instance* object = GameObject_Find(nullptr, Text(kWebPageBridgeName), nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(WebPageBridge_IsAvailable(nullptr, nullptr), 0);
    EXPECT_EQ(WebPageBridge_GetPageText(nullptr, nullptr), String_get_Empty(nullptr, nullptr));
    EXPECT_EQ(WebPageBridge_GetPageList(nullptr, nullptr)->GetLength(), 0u);
    WebPageBridge_LogToPage(nullptr, Text("line"), nullptr);
    EXPECT_EQ(PageScripts(), Lines{});
    // The same bridge on every use.
    EXPECT_EQ(WebPageBridge_GetInstance(nullptr, nullptr), WebPageBridge_GetInstance(nullptr, nullptr));
}

TEST_F(WebPageBridgeTest, ASecondBridgeRemovesItsOwnObjectAndTheFirstStays)
{
    WebPageBridge_Instance* first = WebPageBridge_GetInstance(nullptr, nullptr);
    auto* second = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(second, Text("SecondBridge"), nullptr);
    GameObject_AddComponent(second, TypeFromHandle(&WebPageBridge_Class), nullptr);
    RunFrame();
    EXPECT_EQ(GameObject_Find(nullptr, Text("SecondBridge"), nullptr), nullptr);
    EXPECT_EQ(WebPageBridge_GetInstance(nullptr, nullptr), first);
}

TEST_F(WebPageBridgeTest, OnceThePageAnsweredCallsReachThePageScript)
{
    WebPageBridge_Instance* bridge = Answered();
    EXPECT_NE(WebPageBridge_IsAvailable(nullptr, nullptr), 0);
    EXPECT_EQ(Utf8(WebPageBridge_GetPageNumber(nullptr, nullptr)), "7");
    EXPECT_EQ(Utf8(WebPageBridge_GetPageText(nullptr, nullptr)), "page");
    EXPECT_EQ(Utf8(bridge->thirdPageText), "third");
    WebPageBridge_CallPage(bridge, Text("f"), Text("x"), nullptr);
    WebPageBridge_CallPage(bridge, Text("g()"), nullptr, nullptr);
    WebPageBridge_CallPageFunction(nullptr, Text("levelUp"), 4, nullptr);
    WebPageBridge_SetPageList(nullptr, Text("a,b,,c"), nullptr);
    ManagedArray* list = WebPageBridge_GetPageList(nullptr, nullptr);
    ASSERT_EQ(list->GetLength(), 4u);
    EXPECT_EQ(Utf8(ArrayElement<ManagedString*>(list, 3)), "c");
    ASSERT_EQ(PageScripts().size(), 4u);
    EXPECT_EQ(PageScripts()[0], "f('x');");
    EXPECT_EQ(PageScripts()[1], "g();");
    EXPECT_NE(PageScripts()[2].find(kWebPageNotifyFunction), std::string::npos);
    EXPECT_NE(PageScripts()[2].find("levelUp"), std::string::npos);
    EXPECT_NE(PageScripts()[2].find("4"), std::string::npos);
    EXPECT_NE(PageScripts()[3].find(kWebPageListFunction), std::string::npos);
}

TEST_F(WebPageBridgeTest, PageMessagesAreParsedOrIgnoredWithoutStoringHalfAnswers)
{
    WebPageBridge_Instance* bridge = Answered();
    struct Case
    {
        const char* flag;
        bool expected;
        bool textKept;
    } flags[] = {{"True", true, false}, {" false ", false, true}, {"maybe", false, true}};
    for (const Case& c : flags)
    {
        WebPageBridge_SetPageText(nullptr, Text("kept"), nullptr);
        WebPageBridge_SetPageFlag(bridge, Text(c.flag), nullptr);
        EXPECT_EQ(WebPageBridgeStatics()->pageFlag != 0, c.expected) << c.flag;
        EXPECT_EQ(Utf8(WebPageBridgeStatics()->pageText), c.textKept ? "kept" : "") << c.flag;
    }
    // Two parts: ignored. A number part that is no integer: FormatException, nothing stored.
    WebPageBridge_OnPageInfo(bridge, Text("9|only"), nullptr);
    EXPECT_EQ(Utf8(WebPageBridgeStatics()->pageNumber), "7");
    ManagedException* raised = Catch([&] { WebPageBridge_OnPageInfo(bridge, Text("x|new|parts"), nullptr); });
    EXPECT_NE(DescribeGameException(raised).find("FormatException"), std::string::npos) << DescribeGameException(raised);
    EXPECT_EQ(Utf8(WebPageBridgeStatics()->pageNumber), "7");
    EXPECT_EQ(Utf8(bridge->thirdPageText), "third");
}
