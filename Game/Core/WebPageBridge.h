// WebPageBridge: the link to the web page hosting a browser build. It runs script in the page and
// stores the page's answers, which arrive as messages to its object. Outside a browser the page
// never answers: the bridge stays unavailable and every page call is skipped, though the object is
// still made on first use. Main thread only.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kWebPageBridgeName = "VexelPageBridge";
constexpr const char* kWebPageStartScript = "if (window.vexelPage) { window.vexelPage.attach(); }";
constexpr const char* kWebPageCallFormat = "{0}('{1}')";
constexpr const char* kWebPageFlagFunction = "vexelPage.askFlag";
constexpr const char* kWebPageTextFunction = "vexelPage.askText";
constexpr const char* kWebPageNumberFunction = "vexelPage.askNumber";
constexpr const char* kWebPageQueryArgument = "game";
constexpr const char* kWebPageListFunction = "vexelPage.askList";
constexpr const char* kWebPageRequestFunction = "vexelPage.request";
constexpr const char* kWebPageNotifyFunction = "vexelPage.notify";
constexpr const char* kWebPageLogFunction = "vexelPage.log";
constexpr const char* kWebPageLogPrefix = "WebPageBridge: to the page: ";
constexpr char kWebPageSeparator = '|';

struct WebPageBridge_Statics
{
    ManagedBool pageFlag;
    ManagedString* pageText;
    ManagedString* pageNumber;
    ManagedString* pageList;
    struct WebPageBridge_Instance* instance;
};

struct WebPageBridge_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool available;
    ManagedString* thirdPageText;
};

extern ManagedClassRecord WebPageBridge_Class;

WebPageBridge_Statics* WebPageBridgeStatics();

// The registered bridge while it lives; else a new object named kWebPageBridgeName with one.
WebPageBridge_Instance* WebPageBridge_GetInstance(void*, const MethodRecord* method);
ManagedBool WebPageBridge_IsAvailable(void*, const MethodRecord* method);
void WebPageBridge_Awake(WebPageBridge_Instance* self, const MethodRecord* method);
void WebPageBridge_Start(WebPageBridge_Instance* self, const MethodRecord* method);
// Nothing while unavailable; else the function text alone (no argument) or the call format.
void WebPageBridge_CallPage(WebPageBridge_Instance* self, ManagedString* function, ManagedString* argument, const MethodRecord* method);
ManagedBool WebPageBridge_GetPageFlag(void*, const MethodRecord* method);
ManagedString* WebPageBridge_GetPageText(void*, const MethodRecord* method);
ManagedString* WebPageBridge_GetPageNumber(void*, const MethodRecord* method);
// An empty array for an empty list text, else the text split at every ",".
ManagedArray* WebPageBridge_GetPageList(void*, const MethodRecord* method);
void WebPageBridge_RequestFromPage(void*, const MethodRecord* method);
void WebPageBridge_CallPageFunction(void*, ManagedString* text, int32_t value, const MethodRecord* method);
void WebPageBridge_LogToPage(void*, ManagedString* text, const MethodRecord* method);
void WebPageBridge_Log(void*, ManagedString* text, const MethodRecord* method);
void WebPageBridge_SetPageText(void*, ManagedObjectHeader* value, const MethodRecord* method);
void WebPageBridge_SetPageNumber(void*, ManagedObjectHeader* value, const MethodRecord* method);
void WebPageBridge_SetPageList(void*, ManagedObjectHeader* value, const MethodRecord* method);
// Page messages: "number|text|third" (a number that is no decimal integer raises FormatException
// before anything is stored; other part counts are ignored), and "true"/"false".
void WebPageBridge_OnPageInfo(WebPageBridge_Instance* self, ManagedString* message, const MethodRecord* method);
void WebPageBridge_SetPageFlag(WebPageBridge_Instance* self, ManagedString* value, const MethodRecord* method);

void ResetWebPageBridgeStatics();

void DefineWebPageBridgeClass(ManagedImage* image);
