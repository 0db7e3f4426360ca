#include "Platform/WidgetKit/KitBitmapFont.h"
#include <algorithm>
#include "Platform/WidgetKit/KitAtlas.h"
#include "ScriptApi/Math/Vector2.h"

ManagedClassRecord KitGlyph_Class;
ManagedClassRecord KitBitmapFont_Class;

using namespace VexelEngine;

namespace
{
    void KitGlyph_ctor(KitGlyph_Instance*, const MethodRecord*) {}

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_GlyphArguments[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class,
                                                    &::Int32_Class, &::Int32_Class, &::Int32_Class};
    MethodRecord s_GlyphCtor = MakeMethod<&KitGlyph_ctor>(".ctor");
    MethodRecord s_FontMethods[] = {
        WithParameterClasses(MakeMethod<&KitBitmapFont_GetGlyph>("GetGlyph", 0, &KitGlyph_Class), s_Int),
        WithParameterClasses(MakeMethod<&KitBitmapFont_AddGlyph>("AddGlyph", 0, &KitGlyph_Class), s_GlyphArguments),
        WithParameterClasses(MakeMethod<&KitBitmapFont_CalculatePrintedSize>("CalculatePrintedSize", 0, &Vector2_Class), s_String),
    };
}

KitGlyph_Instance* KitBitmapFont_GetGlyph(KitBitmapFont_Instance* self, int32_t character, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0, count = self->glyphs != nullptr ? List_get_Count(self->glyphs) : 0; i < count; ++i)
    {
        auto* glyph = static_cast<KitGlyph_Instance*>(List_get_Item<ManagedObjectHeader*>(self->glyphs, i));
        if (glyph != nullptr && glyph->character == character)
            return glyph;
    }
    return nullptr;
}

KitGlyph_Instance* KitBitmapFont_AddGlyph(KitBitmapFont_Instance* self, int32_t character, int32_t x, int32_t y, int32_t width, int32_t height,
                                          int32_t offsetX, int32_t offsetY, int32_t advance, const MethodRecord*)
{
    NullCheck(self);
    if (self->glyphs == nullptr)
        self->glyphs = WidgetKit::NewList(&KitGlyph_Class);
    auto* glyph = static_cast<KitGlyph_Instance*>(NewManagedObject(&KitGlyph_Class));
    glyph->character = character;
    glyph->x = x;
    glyph->y = y;
    glyph->width = std::max(width, 0);
    glyph->height = std::max(height, 0);
    glyph->offsetX = offsetX;
    glyph->offsetY = offsetY;
    glyph->advance = advance;
    List_Add<ManagedObjectHeader*>(self->glyphs, glyph);
    return glyph;
}

Vector2 KitBitmapFont_CalculatePrintedSize(KitBitmapFont_Instance* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    if (text == nullptr || text->length == 0)
        return Vector2{0.0f, 0.0f};
    int32_t widest = 0, line = 0, lines = 1;
    for (int32_t i = 0; i < text->length; ++i)
    {
        if (text->chars[i] == u'\n')
        {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        if (KitGlyph_Instance* glyph = KitBitmapFont_GetGlyph(self, text->chars[i], nullptr))
            line += glyph->advance;
    }
    return Vector2{float(std::max(widest, line)), float(lines * self->lineHeight)};
}

void DefineKitBitmapFontClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, KitGlyph_Class, "", "KitGlyph", &::Object_Class, sizeof(KitGlyph_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("character", offsetof(KitGlyph_Instance, character), kTypeI4, &::Int32_Class)
        .Field("x", offsetof(KitGlyph_Instance, x), kTypeI4, &::Int32_Class)
        .Field("y", offsetof(KitGlyph_Instance, y), kTypeI4, &::Int32_Class)
        .Field("width", offsetof(KitGlyph_Instance, width), kTypeI4, &::Int32_Class)
        .Field("height", offsetof(KitGlyph_Instance, height), kTypeI4, &::Int32_Class)
        .Field("offsetX", offsetof(KitGlyph_Instance, offsetX), kTypeI4, &::Int32_Class)
        .Field("offsetY", offsetof(KitGlyph_Instance, offsetY), kTypeI4, &::Int32_Class)
        .Field("advance", offsetof(KitGlyph_Instance, advance), kTypeI4, &::Int32_Class)
        .Method(s_GlyphCtor);
    ManagedClassBuilder font(image, KitBitmapFont_Class, "", "KitBitmapFont", &MonoBehaviour_Class, sizeof(KitBitmapFont_Instance));
    font.Field("atlas", offsetof(KitBitmapFont_Instance, atlas), kTypeClass, &KitAtlas_Class)
        .Field("lineHeight", offsetof(KitBitmapFont_Instance, lineHeight), kTypeI4, &::Int32_Class)
        .Field("glyphs", offsetof(KitBitmapFont_Instance, glyphs), kTypeGenericInst, WidgetKit::ListClassOf(&KitGlyph_Class));
    for (MethodRecord& method : s_FontMethods)
        font.Method(method);
}
