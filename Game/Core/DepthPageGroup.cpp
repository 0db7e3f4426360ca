#include "Game/Core/DepthPageGroup.h"
#include <algorithm>
#include "Platform/WidgetKit/KitWidgets.h"

using namespace VexelEngine;

ManagedClassRecord DepthPage_Class;
ManagedClassRecord DepthPageGroup_Class;

namespace
{
    // The active widgets under the page's object, its own included.
    ManagedArray* ActiveWidgets(DepthPage_Instance* self)
    {
        return GameObject_GetComponentsInChildren(WidgetKit::GameObjectOf(self), TypeFromHandle(&KitWidget_Class), 0, nullptr);
    }

    int32_t Count(ManagedArray* array) { return array != nullptr ? int32_t(array->GetLength()) : 0; }

    DepthPage_Instance* PageAt(DepthPageGroup_Instance* self, int32_t index)
    {
        if (index < 0 || index >= Count(self->pages))
            return nullptr;
        auto* page = ArrayElement<DepthPage_Instance*>(self->pages, index);
        return WidgetKit::Alive(page) ? page : nullptr;
    }

    void DepthPage_ctor(DepthPage_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MonoBehaviour_ctor(self, nullptr);
    }

    ManagedClassRecord* const s_BaseParams[] = {&::Int32_Class, &::Boolean_Class};
    ManagedClassRecord* const s_PageParam[] = {&DepthPage_Class};
    MethodRecord s_PageCtor = MakeMethod<&DepthPage_ctor>(".ctor");
    MethodRecord s_PageMethods[] = {
        MakeMethod<&DepthPage_Init>("Start"),
        WithParameterClasses(MakeMethod<&DepthPage_SetBaseDepth>("SetBaseDepth"), s_BaseParams),
        // The kit's click message selects the page.
        MakeMethod<&DepthPage_Select>(WidgetKit::kClickMessage),
    };
    MethodRecord s_GroupCtor = MakeMethod<&DepthPageGroup_ctor>(".ctor");
    MethodRecord s_GroupMethods[] = {
        WithParameterClasses(MakeMethod<&DepthPageGroup_Select>("Select"), s_PageParam),
        MakeMethod<&DepthPageGroup_LinkPages>("Awake"),
        MakeMethod<&DepthPageGroup_RestoreSelection>("Start"),
    };
}

void DepthPage_Init(DepthPage_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->baseDepth = kDepthPageSearchStart;
    ManagedArray* widgets = ActiveWidgets(self);
    for (int32_t i = 0; i < Count(widgets); ++i)
        self->baseDepth = std::min(self->baseDepth, KitWidget_get_depth(ArrayElement<KitWidget_Instance*>(widgets, i), nullptr));
}

void DepthPage_SetBaseDepth(DepthPage_Instance* self, int32_t newBase, ManagedBool show, const MethodRecord*)
{
    NullCheck(self);
    const int32_t change = newBase - self->baseDepth;
    self->baseDepth = newBase;
    ManagedArray* widgets = ActiveWidgets(self);
    for (int32_t i = 0; i < Count(widgets); ++i)
    {
        auto* widget = ArrayElement<KitWidget_Instance*>(widgets, i);
        KitWidget_set_depth(widget, KitWidget_get_depth(widget, nullptr) + change, nullptr);
    }
    if (WidgetKit::Alive(self->content))
        GameObject_SetActive(self->content, show != 0 ? 1 : 0, nullptr);
}

void DepthPage_Select(DepthPage_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->group))
        DepthPageGroup_Select(self->group, self, nullptr);
}

void DepthPageGroup_ctor(DepthPageGroup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_ctor(self, nullptr);
    self->unselectedBaseDepth = kDepthPageUnselectedBase;
    self->selectedBaseDepth = kDepthPageSelectedBase;
    self->selectedIndex = -1;
}

void DepthPageGroup_Select(DepthPageGroup_Instance* self, DepthPage_Instance* page, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < Count(self->pages); ++i)
        if (DepthPage_Instance* each = PageAt(self, i))
        {
            const bool chosen = each == page;
            DepthPage_SetBaseDepth(each, chosen ? self->selectedBaseDepth : self->unselectedBaseDepth, chosen ? 1 : 0, nullptr);
        }
}

void DepthPageGroup_LinkPages(DepthPageGroup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < Count(self->pages); ++i)
        if (DepthPage_Instance* page = PageAt(self, i))
            page->group = self;
}

void DepthPageGroup_RestoreSelection(DepthPageGroup_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    DepthPage_Instance* page = self->selectedIndex != -1 ? PageAt(self, self->selectedIndex) : nullptr;
    if (page != nullptr && WidgetKit::Alive(page->content) && GameObject_get_activeSelf(page->content, nullptr) == 0)
        DepthPageGroup_Select(self, page, nullptr);
}

void DefineDepthPageGroupClasses(ManagedImage* image)
{
    {
        using T = DepthPage_Instance;
        ManagedClassBuilder builder(image, DepthPage_Class, "", "DepthPage", &MonoBehaviour_Class, sizeof(T));
        builder.Field("group", offsetof(T, group), kTypeClass, &DepthPageGroup_Class)
            .Field("content", offsetof(T, content), kTypeClass, &GameObject_Class)
            .Field("baseDepth", offsetof(T, baseDepth), kTypeI4, &::Int32_Class)
            .Method(s_PageCtor);
        for (MethodRecord& method : s_PageMethods)
            builder.Method(method);
    }
    using T = DepthPageGroup_Instance;
    ManagedClassBuilder builder(image, DepthPageGroup_Class, "", "DepthPageGroup", &MonoBehaviour_Class, sizeof(T));
    builder.Field("pages", offsetof(T, pages), kTypeSzArray, ArrayClassOf(&DepthPage_Class))
        .Field("unselectedBaseDepth", offsetof(T, unselectedBaseDepth), kTypeI4, &::Int32_Class)
        .Field("selectedBaseDepth", offsetof(T, selectedBaseDepth), kTypeI4, &::Int32_Class)
        .Field("selectedIndex", offsetof(T, selectedIndex), kTypeI4, &::Int32_Class)
        .Method(s_GroupCtor);
    for (MethodRecord& method : s_GroupMethods)
        builder.Method(method);
}
