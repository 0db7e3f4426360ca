#include "Platform/WidgetKit/KitAtlas.h"
#include "ScriptApi/Rendering/Texture.h"

ManagedClassRecord KitAtlas_Class;
ManagedClassRecord KitAtlasSprite_Class;

namespace
{
    void KitAtlasSprite_ctor(KitAtlasSprite_Instance*, const MethodRecord*) {}

    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_SpriteArguments[] = {&::String_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class};
    MethodRecord s_SpriteCtor = MakeMethod<&KitAtlasSprite_ctor>(".ctor");
    MethodRecord s_AtlasMethods[] = {
        WithParameterClasses(MakeMethod<&KitAtlas_GetSprite>("GetSprite", 0, &KitAtlasSprite_Class), s_String),
        MakeMethod<&KitAtlas_get_texture>("get_texture", 0, &VexelEngine::Texture_Class),
        WithParameterClasses(MakeMethod<&KitAtlas_AddSprite>("AddSprite", 0, &KitAtlasSprite_Class), s_SpriteArguments),
    };
}

KitAtlasSprite_Instance* KitAtlas_GetSprite(KitAtlas_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr || self->sprites == nullptr)
        return nullptr;
    for (int32_t i = 0, count = List_get_Count(self->sprites); i < count; ++i)
    {
        auto* sprite = static_cast<KitAtlasSprite_Instance*>(List_get_Item<ManagedObjectHeader*>(self->sprites, i));
        if (sprite != nullptr && sprite->name != nullptr && String_op_Equality(nullptr, sprite->name, name, nullptr) != 0)
            return sprite;
    }
    return nullptr;
}

ManagedObjectHeader* KitAtlas_get_texture(KitAtlas_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->texture;
}

KitAtlasSprite_Instance* KitAtlas_AddSprite(KitAtlas_Instance* self, ManagedString* name, int32_t x, int32_t y, int32_t width, int32_t height,
                                            const MethodRecord*)
{
    NullCheck(self);
    if (self->sprites == nullptr)
        self->sprites = WidgetKit::NewList(&KitAtlasSprite_Class);
    auto* sprite = static_cast<KitAtlasSprite_Instance*>(NewManagedObject(&KitAtlasSprite_Class));
    sprite->name = name;
    sprite->x = x;
    sprite->y = y;
    sprite->width = width;
    sprite->height = height;
    List_Add<ManagedObjectHeader*>(self->sprites, sprite);
    return sprite;
}

void DefineKitAtlasClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, KitAtlasSprite_Class, "", "KitAtlasSprite", &::Object_Class, sizeof(KitAtlasSprite_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("name", offsetof(KitAtlasSprite_Instance, name), kTypeString, &::String_Class)
        .Field("x", offsetof(KitAtlasSprite_Instance, x), kTypeI4, &::Int32_Class)
        .Field("y", offsetof(KitAtlasSprite_Instance, y), kTypeI4, &::Int32_Class)
        .Field("width", offsetof(KitAtlasSprite_Instance, width), kTypeI4, &::Int32_Class)
        .Field("height", offsetof(KitAtlasSprite_Instance, height), kTypeI4, &::Int32_Class)
        .Field("borderLeft", offsetof(KitAtlasSprite_Instance, borderLeft), kTypeI4, &::Int32_Class)
        .Field("borderRight", offsetof(KitAtlasSprite_Instance, borderRight), kTypeI4, &::Int32_Class)
        .Field("borderTop", offsetof(KitAtlasSprite_Instance, borderTop), kTypeI4, &::Int32_Class)
        .Field("borderBottom", offsetof(KitAtlasSprite_Instance, borderBottom), kTypeI4, &::Int32_Class)
        .Method(s_SpriteCtor);
    ManagedClassBuilder atlas(image, KitAtlas_Class, "", "KitAtlas", &VexelEngine::MonoBehaviour_Class, sizeof(KitAtlas_Instance));
    atlas.Field("texture", offsetof(KitAtlas_Instance, texture), kTypeClass, &VexelEngine::Texture_Class)
        .Field("sprites", offsetof(KitAtlas_Instance, sprites), kTypeGenericInst, WidgetKit::ListClassOf(&KitAtlasSprite_Class));
    for (MethodRecord& method : s_AtlasMethods)
        atlas.Method(method);
}
