#include "Game/Core/WebPageBridgeTestPanel.h"
#include <algorithm>
#include "Game/Core/WebPageBridge.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"

using namespace VexelEngine;

ManagedClassRecord WebPageBridgeTestPanel_Class;

namespace
{
    void WebPageBridgeTestPanel_ctor(WebPageBridgeTestPanel_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->callText = Game::Text(kWebPanelCallText);
        self->logText = Game::Text(kWebPanelLogText);
        self->listDisplay = String_get_Empty(nullptr, nullptr);
    }

    ManagedArray* NoOptions() { return NewManagedArray(ArrayClassOf(&LayoutOption_Class), 0); }
    ManagedArray* Width(float width)
    {
        ManagedArray* options = NewManagedArray(ArrayClassOf(&LayoutOption_Class), 1);
        ArrayStoreReference(options, 0, GUILayout_Width(nullptr, width, nullptr));
        return options;
    }
    void Label(const std::string& text) { GUILayout_Label(nullptr, Game::Text(text), NoOptions(), nullptr); }
    bool Button(const char* text) { return GUILayout_Button(nullptr, Game::Text(text), NoOptions(), nullptr) != 0; }

    MethodRecord s_Ctor = MakeMethod<&WebPageBridgeTestPanel_ctor>(".ctor");
    MethodRecord s_OnGUI = MakeMethod<&WebPageBridgeTestPanel_OnGUI>("OnGUI");
}

void WebPageBridgeTestPanel_OnGUI(WebPageBridgeTestPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Label(std::string("Page available: ") + (WebPageBridge_IsAvailable(nullptr, nullptr) != 0 ? "True" : "False"));
    Label("Page text: " + Game::Utf8(WebPageBridge_GetPageText(nullptr, nullptr)));
    Label("Page number: " + Game::Utf8(WebPageBridge_GetPageNumber(nullptr, nullptr)));
    Label(std::string("Page flag: ") + (WebPageBridge_GetPageFlag(nullptr, nullptr) != 0 ? "True" : "False"));
    GUILayout_BeginHorizontal(nullptr, NoOptions(), nullptr);
    self->callText = GUILayout_TextField(nullptr, self->callText, Width(100.0f), nullptr);
    if (Button("-"))
        self->counter = std::max(0, self->counter - 1);
    Label(std::to_string(self->counter));
    if (Button("+"))
        self->counter += 1;
    if (Button("Call page"))
        WebPageBridge_CallPageFunction(nullptr, self->callText, self->counter, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
    GUILayout_Space(nullptr, 30.0f, nullptr);
    Label("Page list: " + Game::Utf8(self->listDisplay));
    if (Button("Ask for the list"))
    {
        ManagedArray* items = WebPageBridge_GetPageList(nullptr, nullptr);
        std::string joined;
        for (int32_t i = 0; i < items->GetLength(); ++i)
            joined += (i > 0 ? "; " : "") + Game::Utf8(ArrayElement<ManagedString*>(items, i));
        self->listDisplay = Game::Text(joined + " (items: " + std::to_string(items->GetLength()) + ")");
    }
    GUILayout_BeginHorizontal(nullptr, NoOptions(), nullptr);
    self->logText = GUILayout_TextField(nullptr, self->logText, Width(100.0f), nullptr);
    if (Button("Log to page"))
        WebPageBridge_LogToPage(nullptr, self->logText, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
}

void DefineWebPageBridgeTestPanelClass(ManagedImage* image)
{
    using T = WebPageBridgeTestPanel_Instance;
    ManagedClassBuilder(image, WebPageBridgeTestPanel_Class, "", "WebPageBridgeTestPanel", &MonoBehaviour_Class, sizeof(T))
        .Field("callText", offsetof(T, callText), kTypeString, &::String_Class)
        .Field("logText", offsetof(T, logText), kTypeString, &::String_Class)
        .Field("listDisplay", offsetof(T, listDisplay), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("counter", offsetof(T, counter), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_OnGUI);
}
