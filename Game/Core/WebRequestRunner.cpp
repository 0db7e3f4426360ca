#include "Game/Core/WebRequestRunner.h"
#include <algorithm>
#include "Game/Core/JsonReader.h"
#include "Game/Core/JsonText.h"
#include "Game/Core/OutsideLimits.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Web/WWW.h"
#include "ScriptApi/Web/WWWForm.h"

using namespace VexelEngine;

ManagedClassRecord IWebListListener_Class;
ManagedClassRecord WebListEntry_Class;
ManagedClassRecord WebRequestRunner_Class;

namespace
{
    ManagedClassRecord s_ListRequest_Class;
    ManagedClassRecord s_ImageRequest_Class;

    // Both requests: their arguments, the transfer and the step; the list request's start on the
    // real clock.
    struct RequestRoutine : ManagedObjectHeader
    {
        ManagedString* address;
        ManagedString* value1;
        ManagedString* value2;
        ManagedObjectHeader* listener;
        WWW_Instance* request;
        ManagedObjectHeader* current;
        float timeout;
        float startTime;
        int32_t index;
        int32_t step;
    };

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    void Failure(ManagedObjectHeader* listener, ManagedString* text)
    {
        if (listener != nullptr)
            InterfaceCall<void, ManagedString*>(&IWebListListener_Class, kWebListListenerOnFailure, listener, text);
    }

    bool IsTextOrNull(ManagedObjectHeader* value) { return value == nullptr || value->klass == &::String_Class; }

    // The answer read, or null; a text the reader refuses (it raises on some broken texts) is null too.
    ManagedList* ReadAnswer(ManagedString* text)
    {
        try
        {
            return WebRequestRunner_ReadList(nullptr, text, nullptr);
        }
        catch (const KavrelExceptionWrapper&)
        {
            return nullptr;
        }
    }

    void Dispose(RequestRoutine* self)
    {
        if (self->request != nullptr)
            WWW_Dispose(self->request, nullptr);
        self->request = nullptr;
    }

    ManagedBool List_MoveNext(RequestRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (self->step == 0)
        {
            auto* form = static_cast<WWWForm_Instance*>(NewManagedObject(&WWWForm_Class));
            WWWForm_ctor(form, nullptr);
            WWWForm_AddField(form, Game::Text(kWebListFieldName1), self->value1, nullptr);
            WWWForm_AddField(form, Game::Text(kWebListFieldName2), self->value2, nullptr);
            self->request = static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class));
            WWW_ctor_Form(self->request, self->address, form, nullptr);
            self->startTime = RealTime();
            self->step = 1;
        }
        if (self->step != 1)
            return 0;
        const bool done = WWW_get_isDone(self->request, nullptr) != 0;
        // Real time, not the frame's scaled delta: a paused game still times the request out.
        if (!done && double(RealTime()) - double(self->startTime) < double(self->timeout))
            return 1;
        self->step = 2;
        ManagedString* error = done ? WWW_get_error(self->request, nullptr) : nullptr;
        if (!done || String_IsNullOrEmpty(nullptr, error, nullptr) == 0)
        {
            Game::Log(done ? kWebListFailedLog + Game::LogText(error) : kWebListTimedOutLog + std::to_string(self->timeout));
            Dispose(self);
            Failure(self->listener, error);
            return 0;
        }
        ManagedString* text = WWW_get_text(self->request, nullptr);
        Dispose(self);
        ManagedList* entries = String_IsNullOrEmpty(nullptr, text, nullptr) == 0 ? ReadAnswer(text) : nullptr;
        if (entries == nullptr)
        {
            Game::Log(kWebListFailedLog + std::string(kWebListUnreadableText));
            Failure(self->listener, Game::Text(kWebListUnreadableText));
            return 0;
        }
        if (self->listener != nullptr)
            InterfaceCall<void, ManagedList*>(&IWebListListener_Class, kWebListListenerOnList, self->listener, entries);
        return 0;
    }

    ManagedBool Image_MoveNext(RequestRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->step == 0)
        {
            self->request = static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class));
            WWW_ctor(self->request, self->address, nullptr);
            self->current = self->request;  // a yielded WWW is waited for until it is done
            self->step = 1;
            return 1;
        }
        self->current = nullptr;
        if (self->step != 1)
            return 0;
        self->step = 2;
        if (WWW_get_error(self->request, nullptr) == nullptr && self->listener != nullptr)
            InterfaceCall<void, int32_t, ManagedObjectHeader*>(&IWebListListener_Class, kWebListListenerOnImage, self->listener, self->index,
                                                              WWW_get_texture(self->request, nullptr));
        return 0;
    }

    ManagedObjectHeader* Routine_get_Current(RequestRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // A runner that goes away takes the cached instance with it.
    void WebRequestRunner_OnDestroy(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        WebRequestRunner_Statics* statics = WebRequestRunnerStatics();
        if (statics->instance == self)
            statics->instance = nullptr;
    }

    RequestRoutine* NewRequest(ManagedClassRecord& klass, ManagedString* address, ManagedObjectHeader* listener)
    {
        auto* routine = static_cast<RequestRoutine*>(NewManagedObject(&klass));
        routine->address = address;
        routine->listener = listener;
        return routine;
    }

    ManagedClassRecord* const s_ListParams[] = {&::String_Class, &::String_Class, &::String_Class, &IWebListListener_Class, &::Single_Class};
    ManagedClassRecord* const s_ImageParams[] = {&::Int32_Class, &::String_Class, &IWebListListener_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    MethodRecord s_OnList = MakeMethodWithoutCode("OnList", kMethodVirtual | kMethodAbstract, 1);
    MethodRecord s_OnImage = MakeMethodWithoutCode("OnImage", kMethodVirtual | kMethodAbstract, 2);
    MethodRecord s_OnFailure = MakeMethodWithoutCode("OnFailure", kMethodVirtual | kMethodAbstract, 1);
    MethodRecord s_Methods[] = {
        MakeMethod<&WebRequestRunner_OnDestroy>("OnDestroy"),
        MakeMethod<&WebRequestRunner_GetInstance>("GetInstance", kMethodStatic, &WebRequestRunner_Class),
        WithParameterClasses(MakeMethod<&WebRequestRunner_PostForList>("PostForList", kMethodStatic), s_ListParams),
        WithParameterClasses(MakeMethod<&WebRequestRunner_ListRequest>("ListRequest", 0, &IEnumerator_Class), s_ListParams),
        WithParameterClasses(MakeMethod<&WebRequestRunner_ImageRequest>("ImageRequest", 0, &IEnumerator_Class), s_ImageParams),
        WithParameterClasses(MakeMethod<&WebRequestRunner_ReadList>("ReadList", kMethodStatic), s_Text),
    };
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_MoveNexts[] = {
        MakeMethod<&List_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&Image_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
    };
}

WebRequestRunner_Statics* WebRequestRunnerStatics() { return WidgetKit::StaticsOf<WebRequestRunner_Statics>(WebRequestRunner_Class); }

MonoBehaviour_Instance* WebRequestRunner_GetInstance(void*, const MethodRecord*)
{
    WebRequestRunner_Statics* statics = WebRequestRunnerStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, Game::Text(kWebRequestRunnerObjectName), nullptr);
    statics->instance = static_cast<MonoBehaviour_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&WebRequestRunner_Class), nullptr));
    return statics->instance;
}

void WebRequestRunner_PostForList(void*, ManagedString* address, ManagedString* value1, ManagedString* value2, ManagedObjectHeader* listener,
                                  float timeout, const MethodRecord*)
{
    MonoBehaviour_Instance* runner = WebRequestRunner_GetInstance(nullptr, nullptr);
    MonoBehaviour_StartCoroutine(runner, WebRequestRunner_ListRequest(runner, address, value1, value2, listener, timeout, nullptr), nullptr);
}

ManagedObjectHeader* WebRequestRunner_ListRequest(MonoBehaviour_Instance* self, ManagedString* address, ManagedString* value1, ManagedString* value2,
                                                  ManagedObjectHeader* listener, float timeout, const MethodRecord*)
{
    NullCheck(self);
    RequestRoutine* routine = NewRequest(s_ListRequest_Class, address, listener);
    routine->value1 = value1;
    routine->value2 = value2;
    routine->timeout = timeout;
    return routine;
}

ManagedObjectHeader* WebRequestRunner_ImageRequest(MonoBehaviour_Instance* self, int32_t index, ManagedString* address, ManagedObjectHeader* listener,
                                                   const MethodRecord*)
{
    NullCheck(self);
    RequestRoutine* routine = NewRequest(s_ImageRequest_Class, address, listener);
    routine->index = index;
    return routine;
}

ManagedList* WebRequestRunner_ReadList(void*, ManagedString* text, const MethodRecord*)
{
    // Bounded before it is read: a larger answer is refused, and only the first entries are kept.
    if (text != nullptr && text->length > kOutsideAnswerMaxLength)
        return nullptr;
    auto* elements = static_cast<ManagedList*>(IsInst(JsonText_Parse(nullptr, text, nullptr), JsonArrayClass()));
    if (elements == nullptr)
        return nullptr;
    const int32_t count = std::min(List_get_Count(elements), kOutsideListMaxEntries);
    ManagedList* entries = WidgetKit::NewList(&WebListEntry_Class);
    constexpr int32_t kMaxLengths[kWebListKeyCount] = {kOutsideIdMaxLength, kOutsideTitleMaxLength, kOutsideSummaryMaxLength, kOutsideLinkMaxLength,
                                                       kOutsideDateMaxLength};
    for (int32_t i = 0; i < count; ++i)
    {
        auto* members = static_cast<ManagedDictionary*>(IsInst(List_get_Item<ManagedObjectHeader*>(elements, i), JsonObjectClass()));
        if (members == nullptr)
            return nullptr;
        auto* entry = static_cast<WebListEntry_Instance*>(NewManagedObject(&WebListEntry_Class));
        ManagedString** fields[kWebListKeyCount] = {&entry->id, &entry->title, &entry->summary, &entry->link, &entry->date};
        for (int32_t key = 0; key < kWebListKeyCount; ++key)
        {
            ManagedObjectHeader* value = nullptr;
            Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(members, Game::Text(kWebListKeys[key]), &value);
            if (!IsTextOrNull(value))
                return nullptr;
            auto* member = static_cast<ManagedString*>(value);
            if (fields[key] == &entry->link)
                *fields[key] = member != nullptr && member->length > kMaxLengths[key] ? nullptr : member;
            else
                *fields[key] = Game::Shortened(member, kMaxLengths[key]);
        }
        List_Add<WebListEntry_Instance*>(entries, entry);
    }
    return entries;
}

void DefineWebRequestRunnerClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, IWebListListener_Class, "", "IWebListListener", nullptr, 0).Interface().Method(s_OnList).Method(s_OnImage).Method(s_OnFailure);
    using E = WebListEntry_Instance;
    ManagedClassBuilder(image, WebListEntry_Class, "", "WebListEntry", &::Object_Class, sizeof(E))
        .Field("id", offsetof(E, id), kTypeString, &::String_Class)
        .Field("title", offsetof(E, title), kTypeString, &::String_Class)
        .Field("summary", offsetof(E, summary), kTypeString, &::String_Class)
        .Field("link", offsetof(E, link), kTypeString, &::String_Class)
        .Field("date", offsetof(E, date), kTypeString, &::String_Class)
        .Field("extra", offsetof(E, extra), kTypeString, &::String_Class);
    ManagedClassRecord* routines[] = {&s_ListRequest_Class, &s_ImageRequest_Class};
    const char* const names[] = {"WebRequestRunner/<ListRequest>", "WebRequestRunner/<ImageRequest>"};
    for (size_t i = 0; i < std::size(routines); ++i)
    {
        using R = RequestRoutine;
        ManagedClassBuilder(image, *routines[i], "", names[i], &::Object_Class, sizeof(R))
            .Sealed()
            .Field("address", offsetof(R, address), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("value1", offsetof(R, value1), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("value2", offsetof(R, value2), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("listener", offsetof(R, listener), kTypeClass, &IWebListListener_Class, kFieldAttrPrivate)
            .Field("request", offsetof(R, request), kTypeClass, &WWW_Class, kFieldAttrPrivate)
            .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNexts[i])
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
    ManagedClassBuilder builder(image, WebRequestRunner_Class, "", "WebRequestRunner", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.StaticField("instance", offsetof(WebRequestRunner_Statics, instance), kTypeClass, &WebRequestRunner_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(WebRequestRunner_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
