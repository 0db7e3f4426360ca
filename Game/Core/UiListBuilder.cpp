#include "Game/Core/UiListBuilder.h"
#include <algorithm>
#include <array>
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Web/WWW.h"

using namespace VexelEngine;

ManagedClassRecord ListBinding_Class;
ManagedClassRecord ListItem_Class;
ManagedClassRecord UiListBuilder_Class;

namespace
{
    ManagedClassRecord* s_ValueMapClass = nullptr;
    ManagedClassRecord s_LoadImage_Class;

    constexpr const char* kInactiveContainerMessage = "UiListBuilder: the list is filled while its container is inactive: ";
    constexpr const char* kNoTemplateMessage = "UiListBuilder: no row template on ";
    constexpr const char* kOutsideTemplateMessage = "UiListBuilder: the binding's target is not inside the row template: ";
    constexpr const char* kMissingChildMessage = "UiListBuilder: a row has no child at ";
    constexpr const char* kDeadTargetMessage = "UiListBuilder: the value's target is gone.";
    constexpr const char* kImageTargetGoneMessage = "UiListBuilder: the image's target was destroyed before it arrived.";
    constexpr const char* kImageFailedMessage = "UiListBuilder: the image did not download: ";
    constexpr char kPathSeparator = '/';
    constexpr size_t kImagePrefixLength = 5;
    static_assert(std::char_traits<char>::length(kListImagePrefix) == kImagePrefixLength, "the image prefix has five characters");

    // The menus' selection is the menu root's focus.
    GameObject_Instance* SelectedObject() { return MenuHub_GetSelectedObject(nullptr, nullptr); }
    void SelectObject(GameObject_Instance* object) { MenuHub_SelectObject(nullptr, object, nullptr); }

    GameObject_Instance* Container(UiListBuilder_Instance* self) { return WidgetKit::GameObjectOf(self); }
    std::string NameOf(Object_Instance* object) { return Game::Utf8(Object_get_name(object, nullptr)); }
    int32_t ChildCount(GameObject_Instance* object) { return Transform_get_childCount(WidgetKit::TransformOf(object), nullptr); }
    GameObject_Instance* ChildAt(GameObject_Instance* object, int32_t index)
    {
        return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(object), index, nullptr));
    }

    KitKeyNavigation_Instance* NavigationOf(GameObject_Instance* object)
    {
        return WidgetKit::FindComponent<KitKeyNavigation_Instance>(object, &KitKeyNavigation_Class);
    }

    struct LoadImageRoutine : ManagedObjectHeader
    {
        GameObject_Instance* target;
        ManagedString* address;
        WWW_Instance* download;
        int32_t state;  // 0 start, 1 downloading, 2 finished
    };

    ManagedBool LoadImage_MoveNext(LoadImageRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->download = static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class));
            WWW_ctor(self->download, self->address, nullptr);
            self->state = 1;
            return 1;
        }
        if (self->state == 1)
        {
            self->state = 2;
            ManagedString* error = WWW_get_error(self->download, nullptr);
            if (!WidgetKit::Alive(self->target))
                Game::Log(kImageTargetGoneMessage);
            else if (error != nullptr && error->length > 0)
                Game::Log(kImageFailedMessage + Game::Utf8(self->address));
            else if (auto* widget = WidgetKit::FindComponent<KitTextureWidget_Instance>(self->target, &KitTextureWidget_Class))
                KitTextureWidget_set_mainTexture(widget, WWW_get_texture(self->download, nullptr), nullptr);
        }
        return 0;
    }
    ManagedObjectHeader* LoadImage_get_Current(LoadImageRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state == 1 ? self->download : nullptr;
    }
    void LoadImage_Reset(LoadImageRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // The names from the template's child down to the target; false when the target is not
    // below the template.
    bool PathBelow(GameObject_Instance* rowTemplate, GameObject_Instance* target, std::string& path)
    {
        Transform_Instance* top = WidgetKit::TransformOf(rowTemplate);
        Transform_Instance* at = WidgetKit::TransformOf(target);
        std::string joined;
        while (at != nullptr && WidgetKit::Alive(at) && at != top)
        {
            const std::string name = NameOf(at);
            joined = joined.empty() ? name : name + kPathSeparator + joined;
            at = Transform_get_parent(at, nullptr);
        }
        if (at != top || WidgetKit::TransformOf(target) == top)
            return false;
        path = joined;
        return true;
    }

    int32_t RowIndexOf(GameObject_Instance* container, GameObject_Instance* object)
    {
        if (!WidgetKit::Alive(object))
            return -1;
        for (int32_t i = 0; i < ChildCount(container); ++i)
            if (ChildAt(container, i) == object)
                return i;
        return -1;
    }

    ManagedString* RowName(ManagedString* format, int32_t index)
    {
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
        ArrayStoreReference(arguments, 0, BoxValue(&::Int32_Class, &index));
        return String_Format(nullptr, format != nullptr ? format : Game::Text(""), arguments, nullptr);
    }

    ManagedClassRecord* const s_Populate[] = {&::Object_Class};
    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_Prepare[] = {&GameObject_Class, &::Object_Class};
    ManagedClassRecord* const s_Apply[] = {&ListItem_Class, &::Object_Class, &GameObject_Class};
    ManagedClassRecord* const s_Value[] = {&GameObject_Class, &::Object_Class};
    ManagedClassRecord* const s_Image[] = {&GameObject_Class, &::String_Class};
    ManagedClassRecord* const s_Hook[] = {&ListItem_Class, &GameObject_Class};
    ManagedClassRecord* const s_Flag[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Set[] = {&::String_Class, &::Object_Class};
    constexpr uint16_t kStatic = kMethodStatic;

    MethodRecord s_BindingCtor = MakeMethod<&ListBinding_ctor>(".ctor");
    MethodRecord s_ItemMethods[] = {
        MakeMethod<&ListItem_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&ListItem_Set>("Set"), s_Set),
    };
    MethodRecord s_Methods[] = {
        MakeMethod<&UiListBuilder_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&UiListBuilder_Populate>("Populate"), s_Populate),
        WithParameterClasses(MakeMethod<&UiListBuilder_ClearChildren>("ClearChildren", kStatic), s_Object),
        MakeMethod<&UiListBuilder_ClearIfReady>("ClearIfReady"),
        WithParameterClasses(MakeMethod<&UiListBuilder_PrepareTemplate>("PrepareTemplate", kStatic), s_Prepare),
        MakeMethod<&UiListBuilder_PrepareOwnTemplate>("PrepareTemplate"),
        WithParameterClasses(MakeMethod<&UiListBuilder_ApplyBindings>("ApplyBindings", kStatic), s_Apply),
        WithParameterClasses(MakeMethod<&UiListBuilder_ApplyValue>("ApplyValue", kStatic), s_Value),
        WithParameterClasses(MakeMethod<&UiListBuilder_LoadImage>("LoadImage", kStatic, &IEnumerator_Class), s_Image),
        WithParameterClasses(MakeMethod<&UiListBuilder_HookClick>("HookClick", kStatic), s_Hook),
        MakeMethod<&UiListBuilder_WireNavigation>("WireNavigation"),
        WithParameterClasses(MakeMethod<&UiListBuilder_OnSelect>(WidgetKit::kSelectMessage), s_Flag),
    };
    MethodRecord s_LoadImageMoveNext = MakeMethod<&LoadImage_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_LoadImageCurrent = MakeMethod<&LoadImage_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_LoadImageReset = MakeMethod<&LoadImage_Reset>("Reset", kMethodVirtual);
}

void ListBinding_ctor(ListBinding_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->key = String_get_Empty(nullptr, nullptr);
    self->path = String_get_Empty(nullptr, nullptr);
}

void ListItem_ctor(ListItem_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->values = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_ValueMapClass));
}

void ListItem_Set(ListItem_Instance* self, ManagedString* key, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(self->values, key, value);
}

void UiListBuilder_ctor(UiListBuilder_Instance* self, const MethodRecord*)
{
    MonoBehaviour_ctor(self, nullptr);
    self->items = WidgetKit::NewList(&ListItem_Class);
    self->nameFormat = Game::Text(kListDefaultNameFormat);
}

void UiListBuilder_Populate(UiListBuilder_Instance* self, ManagedList* items, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* container = Container(self);
    if (GameObject_get_activeInHierarchy(container, nullptr) == 0)
        Game::LogError(kInactiveContainerMessage + NameOf(container));
    if (!WidgetKit::Alive(self->rowTemplate))
    {
        Game::Log(kNoTemplateMessage + NameOf(container));
        return;
    }
    auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(container, &KitGrid_Class);
    KitTable_Instance* table = grid == nullptr ? WidgetKit::FindComponent<KitTable_Instance>(container, &KitTable_Class) : nullptr;
    auto* widget = WidgetKit::FindComponent<KitWidget_Instance>(self->rowTemplate, &KitWidget_Class);
    if (self->cellWidth == 0.0f && grid != nullptr)
        self->cellWidth = grid->cellWidth;
    if (self->templateWidth == 0 && widget != nullptr)
        self->templateWidth = KitWidget_get_width(widget, nullptr);
    UiListBuilder_PrepareOwnTemplate(self, nullptr);
    const int32_t count = items != nullptr ? List_get_Count(items) : 0;
    if (self->totalWidth != 0.0f && count > 0 && widget != nullptr)
    {
        const float fitted = (self->totalWidth - float(count - 1) * self->spacing) / float(count);
        KitWidget_set_width(widget, std::min(self->templateWidth, int32_t(fitted)), nullptr);
    }
    const int32_t selectedIndex = RowIndexOf(container, SelectedObject());
    // A template kept inactive among the rows would go with them: it leaves the container first.
    Transform_Instance* templateTransform = WidgetKit::TransformOf(self->rowTemplate);
    if (Transform_get_parent(templateTransform, nullptr) == WidgetKit::TransformOf(container))
        Transform_set_parent(templateTransform, nullptr, nullptr);
    UiListBuilder_ClearChildren(nullptr, container, nullptr);
    self->items = items != nullptr ? items : WidgetKit::NewList(&ListItem_Class);
    for (int32_t k = 0; k < count; ++k)
    {
        auto* item = List_get_Item<ListItem_Instance*>(items, k);
        GameObject_Instance* row = UITools_AddChild(nullptr, container, self->rowTemplate, nullptr);
        GameObject_SetActive(row, 1, nullptr);
        Object_set_name(row, RowName(self->nameFormat, k), nullptr);
        UiListBuilder_ApplyBindings(nullptr, item, self->bindings, row, nullptr);
        UiListBuilder_HookClick(nullptr, item, row, nullptr);
    }
    if (table != nullptr)
    {
        Behaviour_set_enabled(table, 1, nullptr);
        KitTable_Reposition(table, nullptr);
    }
    else if (grid != nullptr)
    {
        if (self->totalWidth != 0.0f)
            grid->cellWidth = count > 0 ? std::min(self->cellWidth, self->totalWidth / float(count) + self->spacing) : self->cellWidth;
        Behaviour_set_enabled(grid, 1, nullptr);
        KitGrid_Reposition(grid, nullptr);
    }
    UiListBuilder_WireNavigation(self, nullptr);
    const int32_t rows = ChildCount(container);
    if (selectedIndex >= 0 && rows > 0)
        SelectObject(ChildAt(container, std::clamp(selectedIndex, 0, rows - 1)));
}

void UiListBuilder_ClearChildren(void*, GameObject_Instance* container, const MethodRecord*)
{
    NullCheck(container);
    for (int32_t i = ChildCount(container) - 1; i >= 0; --i)
        Object_DestroyImmediate(nullptr, ChildAt(container, i), nullptr);
    for (int32_t left = ChildCount(container); left > 0; --left)
        Transform_set_parent(Transform_GetChild(WidgetKit::TransformOf(container), left - 1, nullptr), nullptr, nullptr);
}

void UiListBuilder_ClearIfReady(UiListBuilder_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->rowTemplate))
        UiListBuilder_ClearChildren(nullptr, Container(self), nullptr);
    else
        Game::Log(kNoTemplateMessage + NameOf(Container(self)));
}

void UiListBuilder_PrepareTemplate(void*, GameObject_Instance* rowTemplate, ManagedArray* bindings, const MethodRecord*)
{
    if (!WidgetKit::Alive(rowTemplate) || GameObject_get_activeSelf(rowTemplate, nullptr) == 0)
        return;
    Transform_set_parent(WidgetKit::TransformOf(rowTemplate), nullptr, nullptr);
    GameObject_SetActive(rowTemplate, 0, nullptr);
    const int32_t count = bindings != nullptr ? bindings->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* binding = ArrayElement<ListBinding_Instance*>(bindings, i);
        if (binding == nullptr)
            continue;
        std::string path;
        if (WidgetKit::Alive(binding->target) && PathBelow(rowTemplate, binding->target, path))
            binding->path = Game::Text(path);
        else
            Game::Log(kOutsideTemplateMessage + Game::Utf8(binding->key));
    }
}

void UiListBuilder_PrepareOwnTemplate(UiListBuilder_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    UiListBuilder_PrepareTemplate(nullptr, self->rowTemplate, self->bindings, nullptr);
}

void UiListBuilder_ApplyBindings(void*, ListItem_Instance* item, ManagedArray* bindings, GameObject_Instance* row, const MethodRecord*)
{
    NullCheck(item);
    const int32_t count = bindings != nullptr ? bindings->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* binding = ArrayElement<ListBinding_Instance*>(bindings, i);
        ManagedObjectHeader* value = nullptr;
        if (binding == nullptr || binding->key == nullptr ||
            Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(item->values, binding->key, &value) == 0)
            continue;
        Transform_Instance* child = binding->path != nullptr && binding->path->length > 0
                                        ? Transform_Find(WidgetKit::TransformOf(row), binding->path, nullptr)
                                        : nullptr;
        if (child == nullptr)
        {
            Game::Log(kMissingChildMessage + Game::Utf8(binding->path));
            continue;
        }
        UiListBuilder_ApplyValue(nullptr, WidgetKit::GameObjectOf(child), value, nullptr);
    }
}

void UiListBuilder_ApplyValue(void*, GameObject_Instance* target, ManagedObjectHeader* value, const MethodRecord*)
{
    if (!WidgetKit::Alive(target))
    {
        Game::LogError(kDeadTargetMessage);
        return;
    }
    if (value != nullptr && value->klass == &::String_Class)
    {
        auto* text = static_cast<ManagedString*>(value);
        if (size_t(text->length) > kImagePrefixLength && Game::Utf8(text).compare(0, kImagePrefixLength, kListImagePrefix) == 0)
        {
            if (GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr))
                MonoBehaviour_StartCoroutine(session, UiListBuilder_LoadImage(nullptr, target, text, nullptr), nullptr);
            return;
        }
        if (auto* label = WidgetKit::FindComponent<UILabel_Instance>(target, &UILabel_Class))
            UILabel_set_text(label, text, nullptr);
        if (auto* sprite = WidgetKit::FindComponent<KitSprite_Instance>(target, &KitSprite_Class))
            KitSprite_set_spriteName(sprite, text, nullptr);
        return;
    }
    auto* textureWidget = WidgetKit::FindComponent<KitTextureWidget_Instance>(target, &KitTextureWidget_Class);
    if (textureWidget != nullptr && (value == nullptr || IsInst(value, &Texture_Class) != nullptr))
    {
        KitTextureWidget_set_mainTexture(textureWidget, value, nullptr);
        return;
    }
    if (value != nullptr && value->klass == &::Boolean_Class)
        GameObject_SetActive(target, *static_cast<ManagedBool*>(UnboxValue(value)), nullptr);
}

ManagedObjectHeader* UiListBuilder_LoadImage(void*, GameObject_Instance* target, ManagedString* address, const MethodRecord*)
{
    auto* routine = static_cast<LoadImageRoutine*>(NewManagedObject(&s_LoadImage_Class));
    routine->target = target;
    routine->address = address;
    return routine;
}

void UiListBuilder_HookClick(void*, ListItem_Instance* item, GameObject_Instance* row, const MethodRecord*)
{
    NullCheck(item);
    ManagedObjectHeader* value = nullptr;
    if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(item->values, Game::Text(kListClickKey), &value) == 0)
        return;
    auto* callback = CastClass<ManagedDelegate>(value, &KitClickDelegate_Class);
    KitEventListener_Instance* listener = KitEventListener_Get(nullptr, row, nullptr);
    if (listener != nullptr)
        listener->onClick = DelegateCombine(listener->onClick, callback);
}

int32_t UiListBuilder_RowNumber(GameObject_Instance* row)
{
    if (!WidgetKit::Alive(row))
        return -1;
    const std::string name = Game::Utf8(Object_get_name(row, nullptr));
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

void UiListBuilder_WireNavigation(UiListBuilder_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* container = Container(self);
    KitKeyNavigation_Instance* list = NavigationOf(container);
    KitKeyNavigation_Instance* previous = list != nullptr && WidgetKit::Alive(list->onUp) ? NavigationOf(list->onUp) : nullptr;
    const int32_t rows = ChildCount(container);
    for (int32_t i = 0; i < rows; ++i)
    {
        GameObject_Instance* row = ChildAt(container, i);
        KitKeyNavigation_Instance* navigation = NavigationOf(row);
        if (navigation == nullptr)
        {
            navigation = static_cast<KitKeyNavigation_Instance*>(GameObject_AddComponent(row, TypeFromHandle(&KitKeyNavigation_Class), nullptr));
            // Null when the data lacks the kit's scripts: a script error, not a crash.
            NullCheck(navigation);
            navigation->constraint = kKitNavigationExplicit;
        }
        navigation->onUp = previous != nullptr ? WidgetKit::GameObjectOf(previous) : nullptr;
        if (list != nullptr && WidgetKit::Alive(list->onRight))
            navigation->onRight = list->onRight;
        if (list != nullptr && WidgetKit::Alive(list->onLeft))
            navigation->onLeft = list->onLeft;
        if (previous != nullptr && previous->onDown == nullptr)
            previous->onDown = row;
        if (i == rows - 1 && list != nullptr)
            navigation->onDown = list->onDown;
        previous = navigation;
    }
}

void UiListBuilder_OnSelect(UiListBuilder_Instance* self, ManagedBool selected, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* container = Container(self);
    if (selected == 0 || ChildCount(container) == 0)
        return;
    GameObject_Instance* first = ChildAt(container, 0);
    if (NavigationOf(first) != nullptr && GameObject_get_activeInHierarchy(first, nullptr) != 0)
        SelectObject(first);
}

void DefineUiListBuilderClasses(ManagedImage* image)
{
    s_ValueMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Object_Class}.data(), 2);
    {
        using T = ListBinding_Instance;
        ManagedClassBuilder(image, ListBinding_Class, "", "ListBinding", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("key", offsetof(T, key), kTypeString, &::String_Class)
            .Field("target", offsetof(T, target), kTypeClass, &GameObject_Class)
            .Field("path", offsetof(T, path), kTypeString, &::String_Class)
            .Method(s_BindingCtor);
    }
    {
        ManagedClassBuilder builder(image, ListItem_Class, "", "ListItem", &::Object_Class, sizeof(ListItem_Instance));
        builder.Field("values", offsetof(ListItem_Instance, values), kTypeClass, s_ValueMapClass);
        for (MethodRecord& method : s_ItemMethods)
            builder.Method(method);
    }
    {
        using R = LoadImageRoutine;
        ManagedClassBuilder(image, s_LoadImage_Class, "", "UiListBuilder/<LoadImage>", &::Object_Class, sizeof(R))
            .Sealed()
            .Field("target", offsetof(R, target), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
            .Field("address", offsetof(R, address), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("download", offsetof(R, download), kTypeClass, &WWW_Class, kFieldAttrPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_LoadImageMoveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_LoadImageCurrent)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_LoadImageReset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
    using T = UiListBuilder_Instance;
    ManagedClassBuilder builder(image, UiListBuilder_Class, "", "UiListBuilder", &MonoBehaviour_Class, sizeof(T));
    builder.Field("template", offsetof(T, rowTemplate), kTypeClass, &GameObject_Class)
        .Field("bindings", offsetof(T, bindings), kTypeSzArray, ArrayClassOf(&ListBinding_Class))
        .Field("cellWidth", offsetof(T, cellWidth), kTypeR4, &::Single_Class)
        .Field("templateWidth", offsetof(T, templateWidth), kTypeI4, &::Int32_Class)
        .Field("totalWidth", offsetof(T, totalWidth), kTypeR4, &::Single_Class)
        .Field("spacing", offsetof(T, spacing), kTypeR4, &::Single_Class)
        .Field("items", offsetof(T, items), kTypeClass, WidgetKit::ListClassOf(&ListItem_Class))
        .Field("nameFormat", offsetof(T, nameFormat), kTypeString, &::String_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
