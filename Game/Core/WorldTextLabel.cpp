#include "Game/Core/WorldTextLabel.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/World/WorldController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"

using namespace VexelEngine;

ManagedClassRecord WorldTextLabelData_Class;
ManagedClassRecord WorldTextLabel_Class;

namespace
{
    using Label = WorldTextLabel_Instance;

    ManagedClassRecord s_Fade_Class;

    struct FadeRoutine : ManagedObjectHeader
    {
        float remaining;
        float total;
        Color start;
        Color end;
        float fraction;
        Label* label;
        int32_t state;
    };

    ManagedBool Fade_MoveNext(FadeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            self->remaining = self->total;
        }
        if (self->remaining <= 0.0f)
            return 0;
        self->remaining -= VEXEL_ICALL(Time_get_deltaTime)();
        self->fraction = (self->total - self->remaining) / self->total;
        Label* label = self->label;
        if (!WidgetKit::Alive(label) || !WidgetKit::Alive(Component_get_gameObject(label, nullptr)))
            return 0;
        if (WidgetKit::Alive(label->titleMesh) && WidgetKit::Alive(label->subtitleMesh))
        {
            const Color colour = Color_Lerp(nullptr, self->start, self->end, std::clamp(self->fraction, 0.0f, 1.0f), nullptr);
            TextMesh_set_color(label->titleMesh, colour, nullptr);
            TextMesh_set_color(label->subtitleMesh, colour, nullptr);
        }
        else
        {
            Game::LogError(kWorldTextLabelNoMeshesMessage + Game::Utf8(label->data != nullptr ? label->data->title : nullptr));
        }
        return 1;
    }
    ManagedObjectHeader* Fade_get_Current(FadeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return nullptr;
    }
    void Fade_Reset(FadeRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedObjectHeader* Label_GetData(Label* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->data == nullptr)
        {
            auto* data = static_cast<WorldTextLabelData_Instance*>(NewManagedObject(&WorldTextLabelData_Class));
            WorldTextLabelData_ctor(data, nullptr);
            self->data = data;
        }
        return self->data;
    }
    ManagedBool Label_HasData(Label*, const MethodRecord*) { return 1; }

    void Label_Refresh(Label* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr || session->state != kWorldRunState || self->data == nullptr)
            return;
        // A label missing a mesh still fades: the fade reports the missing mesh each frame.
        const bool hasTitle = WidgetKit::Alive(self->titleMesh);
        if (hasTitle)
            TextMesh_set_text(self->titleMesh, self->data->title, nullptr);
        if (WidgetKit::Alive(self->subtitleMesh))
            TextMesh_set_text(self->subtitleMesh, self->data->subtitle, nullptr);
        const Color titleColour = hasTitle ? TextMesh_get_color(self->titleMesh, nullptr) : Color_get_white(nullptr, nullptr);
        const Color32 own = Color32_op_Implicit_FromColor(nullptr, titleColour, nullptr);
        const Color32 clear{own.r, own.g, own.b, 0};
        ManagedObjectHeader* fade = WorldTextLabel_FadeIn(self, Color32_op_Implicit_ToColor(nullptr, clear, nullptr),
                                                          Color32_op_Implicit_ToColor(nullptr, own, nullptr), kWorldTextLabelFadeSeconds, nullptr);
        MonoBehaviour_StartCoroutine(self, fade, nullptr);
    }

    void Label_SetData(Label* self, ManagedObjectHeader* record, const MethodRecord*)
    {
        NullCheck(self);
        self->data = IsInst<WorldTextLabelData_Instance>(record, &WorldTextLabelData_Class);
        VirtualCall<void>(kSlotSpawnedRefresh, self);
    }

    void Label_OnBuilt(Label* self, const MethodRecord*)
    {
        NullCheck(self);
        VirtualCall<void>(kSlotSpawnedRefresh, self);
        SpawnedObject_OnBuiltBase(self, nullptr);
    }

    ManagedBool Label_DrawEditorFields(Label* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->data == nullptr)
            return 0;
        bool changed = StepRows::Text(kWorldTextLabelTitleField, self->data->title, kWorldTextLabelFieldWidth);
        // A title edited in this pass keeps the subtitle's field out of it.
        if (!changed)
            changed = StepRows::Text(kWorldTextLabelSubtitleField, self->data->subtitle, kWorldTextLabelFieldWidth);
        if (!changed)
            return 0;
        VirtualCall<void>(kSlotSpawnedRefresh, self);
        return 1;
    }

    void Label_ctor(Label* self, const MethodRecord*)
    {
        NullCheck(self);
        SpawnedObject_ctor(self, nullptr);
    }

    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    ManagedClassRecord* const s_Fade[] = {&Color_Class, &Color_Class, &::Single_Class};
    MethodRecord s_DataCtor = MakeMethod<&WorldTextLabelData_ctor>(".ctor");
    MethodRecord s_Ctor = MakeMethod<&Label_ctor>(".ctor");
    MethodRecord s_GetData = MakeMethod<&Label_GetData>("GetData", kVirtual, &::Object_Class);
    MethodRecord s_HasData = MakeMethod<&Label_HasData>("HasData", kVirtual, &::Boolean_Class);
    MethodRecord s_OnBuilt = MakeMethod<&Label_OnBuilt>("OnBuilt", kVirtual);
    MethodRecord s_SetData = WithParameterClasses(MakeMethod<&Label_SetData>("SetData", kVirtual), s_Object);
    MethodRecord s_Refresh = MakeMethod<&Label_Refresh>("Refresh", kVirtual);
    MethodRecord s_DrawEditorFields = MakeMethod<&Label_DrawEditorFields>("DrawEditorFields", kVirtual, &::Boolean_Class);
    MethodRecord s_FadeIn = WithParameterClasses(MakeMethod<&WorldTextLabel_FadeIn>("FadeIn", 0, &IEnumerator_Class), s_Fade);
    MethodRecord s_FadeMoveNext = MakeMethod<&Fade_MoveNext>("MoveNext", kVirtual, &::Boolean_Class);
    MethodRecord s_FadeCurrent = MakeMethod<&Fade_get_Current>("get_Current", kVirtual, &::Object_Class);
    MethodRecord s_FadeReset = MakeMethod<&Fade_Reset>("Reset", kVirtual);
}

void WorldTextLabelData_ctor(WorldTextLabelData_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->title = Game::Text(kWorldTextLabelDefaultTitle);
    self->subtitle = String_get_Empty(nullptr, nullptr);
}

ManagedObjectHeader* WorldTextLabel_FadeIn(Label* self, Color start, Color end, float duration, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<FadeRoutine*>(NewManagedObject(&s_Fade_Class));
    routine->label = self;
    routine->start = start;
    routine->end = end;
    routine->total = duration;
    return routine;
}

void DefineWorldTextLabelClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, WorldTextLabelData_Class, "", "WorldTextLabelData", &::Object_Class, sizeof(WorldTextLabelData_Instance))
        .Field("title", offsetof(WorldTextLabelData_Instance, title), kTypeString, &::String_Class)
        .Field("subtitle", offsetof(WorldTextLabelData_Instance, subtitle), kTypeString, &::String_Class)
        .Method(s_DataCtor);
    using F = FadeRoutine;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder(image, s_Fade_Class, "", "WorldTextLabel/<FadeIn>", &::Object_Class, sizeof(F))
        .Sealed()
        .Field("remaining", offsetof(F, remaining), kTypeR4, &::Single_Class, kPrivate)
        .Field("total", offsetof(F, total), kTypeR4, &::Single_Class, kPrivate)
        .Field("start", offsetof(F, start), kTypeValueType, &Color_Class, kPrivate)
        .Field("end", offsetof(F, end), kTypeValueType, &Color_Class, kPrivate)
        .Field("fraction", offsetof(F, fraction), kTypeR4, &::Single_Class, kPrivate)
        .Field("label", offsetof(F, label), kTypeClass, &WorldTextLabel_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_FadeMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_FadeCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_FadeReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = WorldTextLabel_Instance;
    ManagedClassBuilder(image, WorldTextLabel_Class, "", "WorldTextLabel", &SpawnedObject_Class, sizeof(T))
        .Field("data", offsetof(T, data), kTypeClass, &WorldTextLabelData_Class)
        .Field("titleMesh", offsetof(T, titleMesh), kTypeClass, &TextMesh_Class)
        .Field("subtitleMesh", offsetof(T, subtitleMesh), kTypeClass, &TextMesh_Class)
        .Method(s_Ctor)
        .Method(s_FadeIn)
        .Virtual(kSlotSpawnedGetData, s_GetData)
        .Virtual(kSlotSpawnedHasData, s_HasData)
        .Virtual(kSlotSpawnedOnBuilt, s_OnBuilt)
        .Virtual(kSlotSpawnedSetData, s_SetData)
        .Virtual(kSlotSpawnedRefresh, s_Refresh)
        .Virtual(kSlotSpawnedDrawEditorFields, s_DrawEditorFields);
}
