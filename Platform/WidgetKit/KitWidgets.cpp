#include "Platform/WidgetKit/KitWidgets.h"
#include <algorithm>
#include <cfloat>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitPanelMesh.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

ManagedClassRecord KitWidget_Class;
ManagedClassRecord UILabel_Class;
ManagedClassRecord KitSprite_Class;
ManagedClassRecord KitTextureWidget_Class;
ManagedClassRecord KitPanel_Class;

using namespace VexelEngine;
using WidgetKit::Alive;

namespace
{
    KitPanel_Statics* PanelStatics() { return WidgetKit::StaticsOf<KitPanel_Statics>(KitPanel_Class); }

    void RegisterPanel(KitPanel_Instance* panel) { WidgetKit::RegistryAdd(PanelStatics()->list, panel); }

    bool SameText(ManagedString* a, ManagedString* b)
    {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr)
            return false;
        return String_op_Equality(nullptr, a, b, nullptr) != 0;
    }

    void KitPanel_Awake(KitPanel_Instance* self, const MethodRecord*) { RegisterPanel(self); }
    // The panel's mesh is its own: it goes with the panel.
    void KitPanel_OnDestroy(KitPanel_Instance* self, const MethodRecord*) { KitPanelMesh_Release(self); }

    void KitPanel_ctor(KitPanel_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->alpha = 1.0f;
        self->changed = 1;
    }

    void KitWidget_ctor(KitWidget_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->width = self->height = kKitWidgetMinimumSize;
    }

    int32_t RebuildCount(KitPanel_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->rebuildCount;
    }

    // Each class runs its own constructor, which runs its base's.
    void UILabel_ctor(UILabel_Instance* self, const MethodRecord* method) { KitWidget_ctor(self, method); }
    void KitSprite_ctor(KitSprite_Instance* self, const MethodRecord* method) { KitWidget_ctor(self, method); }

    int32_t VertexCount(KitPanel_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->vertexCount;
    }

    void KitTextureWidget_ctor(KitTextureWidget_Instance* self, const MethodRecord* method)
    {
        KitWidget_ctor(self, method);
        self->uvRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Color[] = {&Color_Class};
    ManagedClassRecord* const s_Rect[] = {&Rect_Class};
    ManagedClassRecord* const s_Font[] = {&KitBitmapFont_Class};
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    ManagedClassRecord* const s_TwoTransforms[] = {&Transform_Class, &Transform_Class};
    ManagedClassRecord* const s_TwoVectors[] = {&Vector2_Class, &Vector2_Class};

    MethodRecord s_WidgetMethods[] = {
        MakeMethod<&KitWidget_ctor>(".ctor"),
        MakeMethod<&KitWidget_MarkAsChanged>("MarkAsChanged"),
        MakeMethod<&KitWidget_get_panel>("get_panel", 0, &KitPanel_Class),
        MakeMethod<&KitWidget_get_color>("get_color", 0, &Color_Class),
        WithParameterClasses(MakeMethod<&KitWidget_set_color>("set_color"), s_Color),
        MakeMethod<&KitWidget_get_alpha>("get_alpha", 0, &::Single_Class),
        WithParameterClasses(MakeMethod<&KitWidget_set_alpha>("set_alpha"), s_Float),
        MakeMethod<&KitWidget_get_finalAlpha>("get_finalAlpha", 0, &::Single_Class),
        MakeMethod<&KitWidget_get_width>("get_width", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitWidget_set_width>("set_width"), s_Int),
        MakeMethod<&KitWidget_get_height>("get_height", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitWidget_set_height>("set_height"), s_Int),
        MakeMethod<&KitWidget_get_depth>("get_depth", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitWidget_set_depth>("set_depth"), s_Int),
        WithParameterClasses(MakeMethod<&KitWidget_CalculateRelativeBounds>("CalculateRelativeBounds", kMethodStatic, &Bounds_Class), s_TwoTransforms),
    };
    MethodRecord s_LabelMethods[] = {
        MakeMethod<&UILabel_ctor>(".ctor"),
        MakeMethod<&UILabel_get_text>("get_text", 0, &::String_Class),
        WithParameterClasses(MakeMethod<&UILabel_set_text>("set_text"), s_String),
        MakeMethod<&UILabel_get_font>("get_font", 0, &KitBitmapFont_Class),
        WithParameterClasses(MakeMethod<&UILabel_set_font>("set_font"), s_Font),
        MakeMethod<&UILabel_get_overflow>("get_overflow", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&UILabel_set_overflow>("set_overflow"), s_Int),
    };
    MethodRecord s_SpriteMethods[] = {
        MakeMethod<&KitSprite_ctor>(".ctor"),
        MakeMethod<&KitSprite_get_spriteName>("get_spriteName", 0, &::String_Class),
        WithParameterClasses(MakeMethod<&KitSprite_set_spriteName>("set_spriteName"), s_String),
    };
    MethodRecord s_TextureMethods[] = {
        MakeMethod<&KitTextureWidget_ctor>(".ctor"),
        MakeMethod<&KitTextureWidget_get_mainTexture>("get_mainTexture", 0, &Texture_Class),
        WithParameterClasses(MakeMethod<&KitTextureWidget_set_mainTexture>("set_mainTexture"), s_Object),
        MakeMethod<&KitTextureWidget_get_uvRect>("get_uvRect", 0, &Rect_Class),
        WithParameterClasses(MakeMethod<&KitTextureWidget_set_uvRect>("set_uvRect"), s_Rect),
    };
    MethodRecord s_PanelMethods[] = {
        MakeMethod<&KitPanel_ctor>(".ctor"),
        MakeMethod<&KitPanel_Awake>("Awake"),
        MakeMethod<&KitPanel_OnDestroy>("OnDestroy"),
        MakeMethod<&KitPanel_get_alpha>("get_alpha", 0, &::Single_Class),
        WithParameterClasses(MakeMethod<&KitPanel_set_alpha>("set_alpha"), s_Float),
        MakeMethod<&KitPanel_get_depth>("get_depth", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitPanel_set_depth>("set_depth"), s_Int),
        MakeMethod<&KitPanel_SetDirty>("SetDirty"),
        MakeMethod<&KitPanel_Rebuild>("Rebuild"),
        MakeMethod<&KitPanel_LateUpdate>("LateUpdate"),
        MakeMethod<&KitPanel_Refresh>("Refresh", kMethodStatic),
        MakeMethod<&RebuildCount>("get_rebuildCount", 0, &::Int32_Class),
        MakeMethod<&VertexCount>("get_vertexCount", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitPanel_CalculateConstrainOffset>("CalculateConstrainOffset", 0, &Vector3_Class), s_TwoVectors),
    };
}

void KitWidget_MarkAsChanged(KitWidget_Instance* self, const MethodRecord*)
{
    if (KitPanel_Instance* panel = KitWidget_get_panel(self, nullptr))
        panel->changed = 1;
}

KitPanel_Instance* KitWidget_get_panel(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!Alive(self->panel))
    {
        self->panel = WidgetKit::FindComponentInParents<KitPanel_Instance>(WidgetKit::GameObjectOf(self), &KitPanel_Class);
        if (self->panel != nullptr)
            RegisterPanel(self->panel);
    }
    return self->panel;
}

Color KitWidget_get_color(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->color;
}

void KitWidget_set_color(KitWidget_Instance* self, Color value, const MethodRecord*)
{
    NullCheck(self);
    if (self->color.r == value.r && self->color.g == value.g && self->color.b == value.b && self->color.a == value.a)
        return;
    self->color = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

float KitWidget_get_alpha(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->color.a;
}

void KitWidget_set_alpha(KitWidget_Instance* self, float value, const MethodRecord*)
{
    NullCheck(self);
    Color color = self->color;
    color.a = std::clamp(value, 0.0f, 1.0f);
    KitWidget_set_color(self, color, nullptr);
}

float KitWidget_get_finalAlpha(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    float alpha = self->color.a;
    KitPanel_Instance* panel = KitWidget_get_panel(self, nullptr);
    Transform_Instance* transform = Transform_get_parent(WidgetKit::TransformOf(self), nullptr);
    GameObject_Instance* panelObject = panel != nullptr ? WidgetKit::GameObjectOf(panel) : nullptr;
    // Widgets between this one and its panel fade it too; the panel's object may hold one as well.
    GameObject_Instance* own = WidgetKit::GameObjectOf(self);
    for (GameObject_Instance* at = own; at != nullptr;)
    {
        if (at != own)
            if (auto* above = WidgetKit::FindComponent<KitWidget_Instance>(at, &KitWidget_Class))
                alpha *= above->color.a;
        if (panelObject != nullptr && Object_op_Equality(nullptr, at, panelObject, nullptr) != 0)
            break;
        at = transform != nullptr ? WidgetKit::GameObjectOf(transform) : nullptr;
        transform = transform != nullptr ? Transform_get_parent(transform, nullptr) : nullptr;
    }
    return panel != nullptr ? alpha * panel->alpha : alpha;
}

int32_t KitWidget_get_width(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->width;
}

void KitWidget_set_width(KitWidget_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    value = std::max(value, kKitWidgetMinimumSize);
    if (self->width == value)
        return;
    self->width = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

int32_t KitWidget_get_height(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->height;
}

void KitWidget_set_height(KitWidget_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    value = std::max(value, kKitWidgetMinimumSize);
    if (self->height == value)
        return;
    self->height = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

int32_t KitWidget_get_depth(KitWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->depth;
}

void KitWidget_set_depth(KitWidget_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    if (self->depth == value)
        return;
    self->depth = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

Bounds KitWidget_CalculateRelativeBounds(void*, Transform_Instance* relativeTo, Transform_Instance* content, const MethodRecord*)
{
    NullCheck(relativeTo);
    NullCheck(content);
    ManagedArray* widgets = Component_GetComponentsInChildren(content, TypeFromHandle(&KitWidget_Class), nullptr);
    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool any = false;
    for (int32_t i = 0, count = widgets != nullptr ? int32_t(widgets->GetLength()) : 0; i < count; ++i)
    {
        auto* widget = static_cast<KitWidget_Instance*>(IsInst(ArrayElement<ManagedObjectHeader*>(widgets, i), &KitWidget_Class));
        if (widget == nullptr || !WidgetKit::ActiveAndEnabled(widget))
            continue;
        Transform_Instance* transform = WidgetKit::TransformOf(widget);
        // Widgets are centred on their object.
        const float hx = widget->width * 0.5f, hy = widget->height * 0.5f;
        const Vector3 corners[4] = {{-hx, -hy, 0.0f}, {-hx, hy, 0.0f}, {hx, hy, 0.0f}, {hx, -hy, 0.0f}};
        for (const Vector3& corner : corners)
        {
            const Vector3 world = Transform_TransformPoint(transform, corner, nullptr);
            const Vector3 local = Transform_InverseTransformPoint(relativeTo, world, nullptr);
            min = Vector3{std::min(min.x, local.x), std::min(min.y, local.y), std::min(min.z, local.z)};
            max = Vector3{std::max(max.x, local.x), std::max(max.y, local.y), std::max(max.z, local.z)};
            any = true;
        }
    }
    if (!any)
        return Bounds{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}};
    const Vector3 center{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    return Bounds{center, Vector3{max.x - center.x, max.y - center.y, max.z - center.z}};
}

ManagedString* UILabel_get_text(UILabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->text;
}

void UILabel_set_text(UILabel_Instance* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (SameText(self->text, value))
        return;
    self->text = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

KitBitmapFont_Instance* UILabel_get_font(UILabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->font;
}

void UILabel_set_font(UILabel_Instance* self, KitBitmapFont_Instance* value, const MethodRecord*)
{
    NullCheck(self);
    if (self->font == value)
        return;
    self->font = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

int32_t UILabel_get_overflow(UILabel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->overflow;
}

void UILabel_set_overflow(UILabel_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    if (self->overflow == value)
        return;
    self->overflow = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

ManagedString* KitSprite_get_spriteName(KitSprite_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->spriteName;
}

void KitSprite_set_spriteName(KitSprite_Instance* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value != nullptr && value->length == 0)
        value = nullptr;
    if (SameText(self->spriteName, value))
        return;
    self->spriteName = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

ManagedObjectHeader* KitTextureWidget_get_mainTexture(KitTextureWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->mainTexture;
}

void KitTextureWidget_set_mainTexture(KitTextureWidget_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    if (self->mainTexture == value)
        return;
    self->mainTexture = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

Rect KitTextureWidget_get_uvRect(KitTextureWidget_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->uvRect;
}

void KitTextureWidget_set_uvRect(KitTextureWidget_Instance* self, Rect value, const MethodRecord*)
{
    NullCheck(self);
    const Rect& old = self->uvRect;
    if (old.x == value.x && old.y == value.y && old.width == value.width && old.height == value.height)
        return;
    self->uvRect = value;
    KitWidget_MarkAsChanged(self, nullptr);
}

float KitPanel_get_alpha(KitPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->alpha;
}

void KitPanel_set_alpha(KitPanel_Instance* self, float value, const MethodRecord*)
{
    NullCheck(self);
    value = std::clamp(value, 0.0f, 1.0f);
    if (self->alpha == value)
        return;
    self->alpha = value;
    self->changed = 1;
    RegisterPanel(self);
}

int32_t KitPanel_get_depth(KitPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->depth;
}

void KitPanel_set_depth(KitPanel_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    if (self->depth == value)
        return;
    self->depth = value;
    self->changed = 1;
    RegisterPanel(self);
}

void KitPanel_SetDirty(KitPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->changed = 1;
}

void KitPanel_Rebuild(KitPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RegisterPanel(self);
    self->changed = 0;
    ++self->rebuildCount;
    KitPanelGeometry_Fill(self);
    KitPanelMesh_Upload(self);
}

void KitPanel_LateUpdate(KitPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->changed != 0)
        KitPanel_Rebuild(self, nullptr);
}

void KitPanel_Refresh(void*, const MethodRecord*)
{
    ManagedList* list = PanelStatics()->list;
    WidgetKit::RegistryPrune(list);
    for (int32_t i = 0, count = list != nullptr ? List_get_Count(list) : 0; i < count; ++i)
        KitPanel_Rebuild(static_cast<KitPanel_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i)), nullptr);
}

Vector3 KitPanel_CalculateConstrainOffset(KitPanel_Instance* self, Vector2 min, Vector2 max, const MethodRecord*)
{
    NullCheck(self);
    const float cx = self->baseClipRegion.x + self->clipOffset.x, cy = self->baseClipRegion.y + self->clipOffset.y;
    const float hw = self->baseClipRegion.z * 0.5f, hh = self->baseClipRegion.w * 0.5f;
    // One axis: content wider than the region keeps its low edge (x: left) or high edge (y: top).
    auto axis = [](float low, float high, float clipLow, float clipHigh, bool keepHigh) {
        if (high - low > clipHigh - clipLow)
            return keepHigh ? clipHigh - high : clipLow - low;
        if (low < clipLow)
            return clipLow - low;
        if (high > clipHigh)
            return clipHigh - high;
        return 0.0f;
    };
    return Vector3{axis(min.x, max.x, cx - hw, cx + hw, false), axis(min.y, max.y, cy - hh, cy + hh, true), 0.0f};
}

ManagedList* KitPanel_GetList()
{
    WidgetKit::RegistryPrune(PanelStatics()->list);
    return PanelStatics()->list;
}

void DefineKitWidgetClasses(ManagedImage* image)
{
    ManagedClassBuilder widget(image, KitWidget_Class, "", "KitWidget", &MonoBehaviour_Class, sizeof(KitWidget_Instance));
    widget.Field("color", offsetof(KitWidget_Instance, color), kTypeValueType, &Color_Class)
        .Field("width", offsetof(KitWidget_Instance, width), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("height", offsetof(KitWidget_Instance, height), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("depth", offsetof(KitWidget_Instance, depth), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("panel", offsetof(KitWidget_Instance, panel), kTypeClass, &KitPanel_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_WidgetMethods)
        widget.Method(method);
    ManagedClassBuilder label(image, UILabel_Class, "", "UILabel", &KitWidget_Class, sizeof(UILabel_Instance));
    label.Field("text", offsetof(UILabel_Instance, text), kTypeString, &::String_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("font", offsetof(UILabel_Instance, font), kTypeClass, &KitBitmapFont_Class)
        .Field("overflow", offsetof(UILabel_Instance, overflow), kTypeI4, &::Int32_Class);
    for (MethodRecord& method : s_LabelMethods)
        label.Method(method);
    ManagedClassBuilder sprite(image, KitSprite_Class, "", "KitSprite", &KitWidget_Class, sizeof(KitSprite_Instance));
    sprite.Field("atlas", offsetof(KitSprite_Instance, atlas), kTypeClass, &KitAtlas_Class)
        .Field("spriteName", offsetof(KitSprite_Instance, spriteName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class);
    for (MethodRecord& method : s_SpriteMethods)
        sprite.Method(method);
    ManagedClassBuilder texture(image, KitTextureWidget_Class, "", "KitTextureWidget", &KitWidget_Class, sizeof(KitTextureWidget_Instance));
    texture.Field("mainTexture", offsetof(KitTextureWidget_Instance, mainTexture), kTypeClass, &Texture_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("uvRect", offsetof(KitTextureWidget_Instance, uvRect), kTypeValueType, &Rect_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class);
    for (MethodRecord& method : s_TextureMethods)
        texture.Method(method);
    ManagedClassBuilder panel(image, KitPanel_Class, "", "KitPanel", &MonoBehaviour_Class, sizeof(KitPanel_Instance));
    panel.Field("alpha", offsetof(KitPanel_Instance, alpha), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .FieldAttribute(&SerializeField_Class)
        .Field("changed", offsetof(KitPanel_Instance, changed), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("rebuildCount", offsetof(KitPanel_Instance, rebuildCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("baseClipRegion", offsetof(KitPanel_Instance, baseClipRegion), kTypeValueType, &Vector4_Class)
        .Field("clipOffset", offsetof(KitPanel_Instance, clipOffset), kTypeValueType, &Vector2_Class)
        .Field("vertices", offsetof(KitPanel_Instance, vertices), kTypeSzArray, ArrayClassOf(&Vector3_Class), kFieldAttrPrivate)
        .Field("colors", offsetof(KitPanel_Instance, colors), kTypeSzArray, ArrayClassOf(&Color32_Class), kFieldAttrPrivate)
        .Field("uvs", offsetof(KitPanel_Instance, uvs), kTypeSzArray, ArrayClassOf(&Vector2_Class), kFieldAttrPrivate)
        .Field("vertexCount", offsetof(KitPanel_Instance, vertexCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("batchEnds", offsetof(KitPanel_Instance, batchEnds), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Field("batchTextures", offsetof(KitPanel_Instance, batchTextures), kTypeSzArray, ArrayClassOf(&Texture_Class), kFieldAttrPrivate)
        .Field("batchCount", offsetof(KitPanel_Instance, batchCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("material", offsetof(KitPanel_Instance, material), kTypeClass, &Material_Class)
        .Field("batches", offsetof(KitPanel_Instance, batches), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .Field("uploadCount", offsetof(KitPanel_Instance, uploadCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("depth", offsetof(KitPanel_Instance, depth), kTypeI4, &::Int32_Class)
        .StaticField("list", offsetof(KitPanel_Statics, list), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(KitPanel_Statics));
    for (MethodRecord& method : s_PanelMethods)
        panel.Method(method);
}
