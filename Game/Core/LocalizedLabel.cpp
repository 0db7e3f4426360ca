#include "Game/Core/LocalizedLabel.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitWidgets.h"

using namespace VexelEngine;

ManagedClassRecord LocalizedLabel_Class;

namespace
{
    void LocalizedLabel_ctor(LocalizedLabel_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->key = Game::Text("");
    }

    MethodRecord s_Ctor = MakeMethod<&LocalizedLabel_ctor>(".ctor");
    MethodRecord s_Start = MakeMethod<&LocalizedLabel_Start>("Start");
    MethodRecord s_OnDestroy = MakeMethod<&LocalizedLabel_OnDestroy>("OnDestroy");
    MethodRecord s_Refresh = MakeMethod<&LocalizedLabel_Refresh>("Refresh");
}

void LocalizedLabel_Start(LocalizedLabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->label = WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(self), &UILabel_Class);
    if (self->refresh == nullptr)
    {
        self->refresh = NewDelegate(&UiCallback_Class, self, &s_Refresh);
        TextTable_add_TextsChanged(nullptr, self->refresh, nullptr);
    }
}

void LocalizedLabel_OnDestroy(LocalizedLabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->refresh == nullptr)
        return;
    TextTable_remove_TextsChanged(nullptr, self->refresh, nullptr);
    self->refresh = nullptr;
}

void LocalizedLabel_Refresh(LocalizedLabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    // A label without its kit label (content fault) has nothing to show the text on.
    if (self->key == nullptr || self->key->length == 0 || !WidgetKit::Alive(static_cast<Object_Instance*>(self->label)))
        return;
    ManagedString* text = TextTable_Get(nullptr, self->key, 0, nullptr);
    auto* label = static_cast<UILabel_Instance*>(self->label);
    UILabel_set_text(label, text != nullptr ? text : Game::Text(kLocalizedLabelFallback), nullptr);
}

void DefineLocalizedLabelClass(ManagedImage* image)
{
    using T = LocalizedLabel_Instance;
    ManagedClassBuilder(image, LocalizedLabel_Class, "", "LocalizedLabel", &MonoBehaviour_Class, sizeof(T))
        .Field("key", offsetof(T, key), kTypeString, &::String_Class)
        .Field("label", offsetof(T, label), kTypeClass, &UILabel_Class, kFieldAttrPrivate)
        .Field("refresh", offsetof(T, refresh), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_Start)
        .Method(s_OnDestroy)
        .Method(s_Refresh);
}
