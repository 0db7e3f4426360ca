#include "Game/Core/WebPageBridge.h"
#include <cctype>
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord WebPageBridge_Class;

namespace
{
    WebPageBridge_Statics* Guarded()
    {
        StaticConstructorGuard(&WebPageBridge_Class);
        return WebPageBridgeStatics();
    }

    void WebPageBridge_cctor(void*, const MethodRecord*)
    {
        WebPageBridge_Statics* statics = WebPageBridgeStatics();
        statics->pageFlag = 0;
        statics->pageText = String_get_Empty(nullptr, nullptr);
        statics->pageNumber = String_get_Empty(nullptr, nullptr);
        statics->pageList = String_get_Empty(nullptr, nullptr);
        statics->instance = nullptr;
    }

    void WebPageBridge_ctor(WebPageBridge_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->thirdPageText = String_get_Empty(nullptr, nullptr);
    }

    bool Empty(ManagedString* text) { return String_IsNullOrEmpty(nullptr, text, nullptr) != 0; }

    ManagedString* TextOf(ManagedObjectHeader* value)
    {
        if (value == nullptr)
            return String_get_Empty(nullptr, nullptr);
        return VirtualCall<ManagedString*>(kSlotToString, value);
    }

    // Boolean.Parse: "true" or "false" in any case, surrounding white space allowed.
    bool ParseFlag(const std::string& text, bool* flag)
    {
        size_t begin = 0, end = text.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
            ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
            --end;
        std::string word = text.substr(begin, end - begin);
        for (char& c : word)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (word == "true" || word == "false")
        {
            *flag = word == "true";
            return true;
        }
        return false;
    }

    void Query(const char* function, const char* argument)
    {
        WebPageBridge_CallPage(WebPageBridge_GetInstance(nullptr, nullptr), Game::Text(function), argument != nullptr ? Game::Text(argument) : nullptr, nullptr);
    }
}

WebPageBridge_Statics* WebPageBridgeStatics() { return WidgetKit::StaticsOf<WebPageBridge_Statics>(WebPageBridge_Class); }

WebPageBridge_Instance* WebPageBridge_GetInstance(void*, const MethodRecord*)
{
    WebPageBridge_Statics* statics = Guarded();
    if (!WidgetKit::Alive(statics->instance))
    {
        statics->instance = nullptr;
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(kWebPageBridgeName), nullptr);
        auto* bridge = static_cast<WebPageBridge_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&WebPageBridge_Class), nullptr));
        if (statics->instance == nullptr)
            statics->instance = bridge;
    }
    return statics->instance;
}

ManagedBool WebPageBridge_IsAvailable(void*, const MethodRecord*)
{
    WebPageBridge_Instance* bridge = WebPageBridge_GetInstance(nullptr, nullptr);
    return bridge != nullptr ? bridge->available : 0;
}

void WebPageBridge_Awake(WebPageBridge_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    WebPageBridge_Statics* statics = Guarded();
    if (WidgetKit::Alive(statics->instance) && statics->instance != self)
    {
        Object_Destroy(nullptr, WidgetKit::GameObjectOf(self), nullptr);
        return;
    }
    statics->instance = self;
}

void WebPageBridge_Start(WebPageBridge_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Application_get_isWebPlayer(nullptr, nullptr) != 0)
    {
        ManagedString* address = Application_get_absoluteURL(nullptr, nullptr);
        if (address != nullptr && String_Contains(address, Game::Text(kWebPageBridgeName), nullptr) != 0)
            Application_ExternalEval(nullptr, Game::Text(kWebPageStartScript), nullptr);
    }
    Object_DontDestroyOnLoad(nullptr, WidgetKit::GameObjectOf(self), nullptr);
}

void WebPageBridge_CallPage(WebPageBridge_Instance* self, ManagedString* function, ManagedString* argument, const MethodRecord*)
{
    NullCheck(self);
    if (self->available == 0)
        return;
    ManagedString* script = function;
    if (!Empty(argument))
    {
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 2);
        ArrayStoreReference(arguments, 0, function);
        ArrayStoreReference(arguments, 1, argument);
        script = String_Format(nullptr, Game::Text(kWebPageCallFormat), arguments, nullptr);
    }
    Application_ExternalEval(nullptr, script, nullptr);
}

ManagedBool WebPageBridge_GetPageFlag(void*, const MethodRecord*)
{
    WebPageBridge_Statics* statics = Guarded();
    if (statics->pageFlag == 0 && Empty(statics->pageText))
        Query(kWebPageFlagFunction, kWebPageQueryArgument);
    return statics->pageFlag;
}

ManagedString* WebPageBridge_GetPageText(void*, const MethodRecord*)
{
    WebPageBridge_Statics* statics = Guarded();
    if (Empty(statics->pageText))
        Query(kWebPageTextFunction, kWebPageQueryArgument);
    return statics->pageText;
}

ManagedString* WebPageBridge_GetPageNumber(void*, const MethodRecord*)
{
    WebPageBridge_Statics* statics = Guarded();
    if (Empty(statics->pageNumber))
        Query(kWebPageNumberFunction, kWebPageQueryArgument);
    return statics->pageNumber;
}

ManagedArray* WebPageBridge_GetPageList(void*, const MethodRecord*)
{
    Query(kWebPageListFunction, nullptr);
    WebPageBridge_Statics* statics = Guarded();
    if (Empty(statics->pageList))
        return NewManagedArray(ArrayClassOf(&::String_Class), 0);
    ManagedArray* separators = NewManagedArray(ArrayClassOf(&::Char_Class), 1);
    ArrayElement<uint16_t>(separators, 0) = uint16_t(',');
    return String_Split(statics->pageList, separators, nullptr);
}

void WebPageBridge_RequestFromPage(void*, const MethodRecord*) { Query(kWebPageRequestFunction, nullptr); }

void WebPageBridge_CallPageFunction(void*, ManagedString* text, int32_t value, const MethodRecord*)
{
    WebPageBridge_Instance* bridge = WebPageBridge_GetInstance(nullptr, nullptr);
    if (bridge == nullptr || bridge->available == 0)
        return;
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 2);
    ArrayStoreReference(arguments, 0, text);
    ArrayStoreReference(arguments, 1, BoxValue(&::Int32_Class, &value));
    Application_ExternalCall(nullptr, Game::Text(kWebPageNotifyFunction), arguments, nullptr);
}

void WebPageBridge_LogToPage(void*, ManagedString* text, const MethodRecord*)
{
    Game::Log(kWebPageLogPrefix + Game::LogText(text));
    WebPageBridge_CallPage(WebPageBridge_GetInstance(nullptr, nullptr), String_Concat(nullptr, Game::Text(kWebPageLogFunction), text, nullptr), nullptr, nullptr);
}

void WebPageBridge_Log(void*, ManagedString* text, const MethodRecord*) { Game::Log(Game::LogText(text)); }

void WebPageBridge_SetPageText(void*, ManagedObjectHeader* value, const MethodRecord*) { Guarded()->pageText = TextOf(value); }
void WebPageBridge_SetPageNumber(void*, ManagedObjectHeader* value, const MethodRecord*) { Guarded()->pageNumber = TextOf(value); }
void WebPageBridge_SetPageList(void*, ManagedObjectHeader* value, const MethodRecord*) { Guarded()->pageList = TextOf(value); }

void WebPageBridge_OnPageInfo(WebPageBridge_Instance* self, ManagedString* message, const MethodRecord*)
{
    NullCheck(self);
    self->available = 1;
    if (message == nullptr)
        return;
    ManagedArray* separators = NewManagedArray(ArrayClassOf(&::Char_Class), 1);
    ArrayElement<uint16_t>(separators, 0) = uint16_t(kWebPageSeparator);
    ManagedArray* parts = String_Split(message, separators, nullptr);
    if (parts->GetLength() != 3)
        return;
    int32_t number = Int32_Parse(nullptr, ArrayElement<ManagedString*>(parts, 0), nullptr);
    WebPageBridge_Statics* statics = Guarded();
    statics->pageNumber = Int32_ToString(&number, nullptr);
    statics->pageText = ArrayElement<ManagedString*>(parts, 1);
    if (WidgetKit::Alive(statics->instance))
        statics->instance->thirdPageText = ArrayElement<ManagedString*>(parts, 2);
}

void WebPageBridge_SetPageFlag(WebPageBridge_Instance* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    bool flag = false;
    WebPageBridge_Statics* statics = Guarded();
    if (!ParseFlag(Game::Utf8(value), &flag))
    {
        statics->pageFlag = 0;
        return;
    }
    statics->pageFlag = flag ? 1 : 0;
    if (flag)
        statics->pageText = String_get_Empty(nullptr, nullptr);
}

void ResetWebPageBridgeStatics()
{
    StaticConstructorGuard(&WebPageBridge_Class);
    WebPageBridge_cctor(nullptr, nullptr);
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_Cctor = MakeMethod<&WebPageBridge_cctor>(".cctor", kStatic);
    MethodRecord s_Ctor = MakeMethod<&WebPageBridge_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&WebPageBridge_GetInstance>("GetInstance", kStatic, &WebPageBridge_Class),
        MakeMethod<&WebPageBridge_IsAvailable>("IsAvailable", kStatic, &::Boolean_Class),
        MakeMethod<&WebPageBridge_Awake>("Awake"),
        MakeMethod<&WebPageBridge_Start>("Start"),
        MakeMethod<&WebPageBridge_CallPage>("CallPage"),
        MakeMethod<&WebPageBridge_GetPageFlag>("GetPageFlag", kStatic, &::Boolean_Class),
        MakeMethod<&WebPageBridge_GetPageText>("GetPageText", kStatic, &::String_Class),
        MakeMethod<&WebPageBridge_GetPageNumber>("GetPageNumber", kStatic, &::String_Class),
        MakeMethod<&WebPageBridge_GetPageList>("GetPageList", kStatic, &::Object_Class),
        MakeMethod<&WebPageBridge_RequestFromPage>("RequestFromPage", kStatic),
        MakeMethod<&WebPageBridge_CallPageFunction>("CallPageFunction", kStatic),
        MakeMethod<&WebPageBridge_LogToPage>("LogToPage", kStatic),
        MakeMethod<&WebPageBridge_Log>("Log", kStatic),
        MakeMethod<&WebPageBridge_SetPageText>("SetPageText", kStatic),
        MakeMethod<&WebPageBridge_SetPageNumber>("SetPageNumber", kStatic),
        MakeMethod<&WebPageBridge_SetPageList>("SetPageList", kStatic),
        WithParameterClasses(MakeMethod<&WebPageBridge_OnPageInfo>("OnPageInfo"), s_String),
        WithParameterClasses(MakeMethod<&WebPageBridge_SetPageFlag>("SetPageFlag"), s_String),
    };
}

void DefineWebPageBridgeClass(ManagedImage* image)
{
    using T = WebPageBridge_Instance;
    using S = WebPageBridge_Statics;
    ManagedClassBuilder builder(image, WebPageBridge_Class, "", "WebPageBridge", &MonoBehaviour_Class, sizeof(T));
    builder.Field("available", offsetof(T, available), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("thirdPageText", offsetof(T, thirdPageText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("pageFlag", offsetof(S, pageFlag), kTypeBoolean, &::Boolean_Class)
        .StaticField("pageText", offsetof(S, pageText), kTypeString, &::String_Class)
        .StaticField("pageNumber", offsetof(S, pageNumber), kTypeString, &::String_Class)
        .StaticField("pageList", offsetof(S, pageList), kTypeString, &::String_Class)
        .StaticField("instance", offsetof(S, instance), kTypeClass, &WebPageBridge_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
