#include "Platform/WidgetKit/KitPanelGeometry.h"
#include <algorithm>
#include <cmath>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitLabelLayout.h"
#include "Platform/WidgetKit/UITools.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

namespace
{
    // One widget to draw: its place in the array of widgets, with its sort keys.
    struct DrawnWidget
    {
        int32_t index;
        int32_t depth;
        int32_t material;  // instance id of the texture drawn, 0 for none
    };

    // The atlas a label's font draws from, or null.
    KitAtlas_Instance* FontAtlas(UILabel_Instance* label)
    {
        return label->font != nullptr && label->font->atlas != nullptr ? label->font->atlas : nullptr;
    }

    // A glyph that gives a quad: the font has it and it has an area.
    KitGlyph_Instance* DrawnGlyph(KitBitmapFont_Instance* font, ManagedChar character)
    {
        if (character == u'\n')
            return nullptr;
        KitGlyph_Instance* glyph = KitBitmapFont_GetGlyph(font, character, nullptr);
        return glyph != nullptr && glyph->width > 0 && glyph->height > 0 ? glyph : nullptr;
    }

    // The texture the widget draws: its atlas's (a label's: its font's atlas's), a texture
    // widget's own; null for none, which draws with the panel material's own texture.
    ManagedObjectHeader* TextureOf(KitWidget_Instance* widget)
    {
        if (auto* label = IsInst<UILabel_Instance>(widget, &UILabel_Class))
            return FontAtlas(label) != nullptr ? FontAtlas(label)->texture : nullptr;
        if (auto* sprite = IsInst<KitSprite_Instance>(widget, &KitSprite_Class))
            return sprite->atlas != nullptr ? sprite->atlas->texture : nullptr;
        if (auto* texture = IsInst<KitTextureWidget_Instance>(widget, &KitTextureWidget_Class))
            return texture->mainTexture;
        return nullptr;
    }

    // The sort key of a texture: its instance id, 0 for none.
    int32_t TextureKey(ManagedObjectHeader* texture) { return texture != nullptr ? static_cast<Object_Instance*>(texture)->m_ObjectInstanceID : 0; }

    // The sprite's atlas rectangle in pixels and the atlas texture's size; false without one.
    KitAtlasSprite_Instance* AtlasSprite(KitSprite_Instance* sprite, int32_t& textureWidth, int32_t& textureHeight)
    {
        if (sprite->atlas == nullptr || sprite->spriteName == nullptr)
            return nullptr;
        KitAtlasSprite_Instance* found = KitAtlas_GetSprite(sprite->atlas, sprite->spriteName, nullptr);
        auto* texture = static_cast<Object_Instance*>(sprite->atlas->texture);
        textureWidth = texture != nullptr ? Texture_get_width(texture, nullptr) : 0;
        textureHeight = texture != nullptr ? Texture_get_height(texture, nullptr) : 0;
        return found;
    }

    // How many quads the widget gives: one for each drawn glyph of a label (none without a font
    // on an atlas), nine for a sprite with borders, none for a sprite whose name the atlas lacks,
    // one otherwise.
    int32_t QuadCount(KitWidget_Instance* widget)
    {
        if (auto* label = IsInst<UILabel_Instance>(widget, &UILabel_Class))
        {
            if (label->text == nullptr || FontAtlas(label) == nullptr)
                return 0;
            int32_t glyphs = 0;
            for (int32_t i = 0; i < label->text->length; ++i)
                glyphs += DrawnGlyph(label->font, label->text->chars[i]) != nullptr ? 1 : 0;
            return glyphs;
        }
        if (auto* sprite = IsInst<KitSprite_Instance>(widget, &KitSprite_Class))
        {
            if (sprite->atlas == nullptr)
                return 1;
            int32_t w = 0, h = 0;
            KitAtlasSprite_Instance* rect = AtlasSprite(sprite, w, h);
            if (rect == nullptr)
                return 0;
            return rect->borderLeft > 0 || rect->borderRight > 0 || rect->borderTop > 0 || rect->borderBottom > 0 ? 9 : 1;
        }
        return 1;
    }

    void Reserve(KitPanel_Instance* panel, int32_t vertexCount)
    {
        const int32_t capacity = panel->vertices != nullptr ? int32_t(panel->vertices->GetLength()) : 0;
        if (vertexCount <= capacity)
            return;
        const int32_t grown = std::max(vertexCount, std::min(capacity * 2, kKitPanelMaxVertices));
        panel->vertices = NewManagedArray(ArrayClassOf(&Vector3_Class), grown);
        panel->colors = NewManagedArray(ArrayClassOf(&Color32_Class), grown);
        panel->uvs = NewManagedArray(ArrayClassOf(&Vector2_Class), grown);
    }

    // Room for that many batches; the arrays only grow.
    void ReserveBatches(KitPanel_Instance* panel, int32_t batchCount)
    {
        const int32_t capacity = panel->batchEnds != nullptr ? int32_t(panel->batchEnds->GetLength()) : 0;
        if (batchCount <= capacity)
            return;
        const int32_t grown = std::max(batchCount, capacity * 2);
        ManagedArray* ends = NewManagedArray(ArrayClassOf(&::Int32_Class), grown);
        ManagedArray* textures = NewManagedArray(ArrayClassOf(&Texture_Class), grown);
        panel->batchEnds = ends;
        panel->batchTextures = textures;
    }

    uint8_t ToByte(float value) { return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

    // Writes the quads of a grid of xs by ys edges (2 x 2 for one quad, 4 x 4 for nine).
    void WriteGrid(KitPanel_Instance* panel, int32_t& at, Matrix4x4& toPanel, const float* xs, const float* ys, const float* us, const float* vs,
                   int32_t edges, Color32 color)
    {
        Vector3* positions = panel->vertices->Data<Vector3>();
        Color32* colors = panel->colors->Data<Color32>();
        Vector2* uvs = panel->uvs->Data<Vector2>();
        for (int32_t row = 0; row + 1 < edges; ++row)
            for (int32_t column = 0; column + 1 < edges; ++column)
            {
                const int32_t corners[4][2] = {{column, row}, {column, row + 1}, {column + 1, row + 1}, {column + 1, row}};
                for (const auto& corner : corners)
                {
                    positions[at] = Matrix4x4_MultiplyPoint3x4(&toPanel, Vector3{xs[corner[0]], ys[corner[1]], 0.0f}, nullptr);
                    colors[at] = color;
                    uvs[at] = Vector2{us[corner[0]], vs[corner[1]]};
                    ++at;
                }
            }
    }
}

namespace
{
    // The label's glyphs by its layout (KitLabelLayout): the text's block centred on the label. A
    // free label's lines start at the block's left edge, on whole pixels; a shrunk or wrapped
    // label's lines are each centred, at the layout's scale.
    void WriteGlyphs(KitPanel_Instance* panel, int32_t& at, Matrix4x4& toPanel, UILabel_Instance* label, Color32 color)
    {
        KitBitmapFont_Instance* font = label->font;
        auto* texture = static_cast<Object_Instance*>(FontAtlas(label)->texture);
        const int32_t textureWidth = texture != nullptr ? Texture_get_width(texture, nullptr) : 0;
        const int32_t textureHeight = texture != nullptr ? Texture_get_height(texture, nullptr) : 0;
        KitLabelLayout layout;
        KitLabelLayout_Compute(label, layout);
        const float scale = layout.scale;
        const bool free = label->overflow == kKitLabelFree;
        const float blockLeft = std::floor(-float(layout.blockWidth) * 0.5f);
        float lineTop = free ? std::floor(float(layout.blockHeight) * 0.5f) : float(layout.blockHeight) * 0.5f * scale;
        for (const KitLabelLine& line : layout.lines)
        {
            float pen = free ? blockLeft : -float(line.width) * 0.5f * scale;
            for (int32_t i = line.begin; i < line.end; ++i)
            {
                KitGlyph_Instance* glyph = KitBitmapFont_GetGlyph(font, label->text->chars[i], nullptr);
                if (glyph == nullptr)
                    continue;
                if (glyph->width > 0 && glyph->height > 0)
                {
                    const float x0 = pen + float(glyph->offsetX) * scale, top = lineTop - float(glyph->offsetY) * scale;
                    const float xs[2] = {x0, x0 + float(glyph->width) * scale}, ys[2] = {top - float(glyph->height) * scale, top};
                    const Rect uv = UITools_ConvertToTexCoords(nullptr, Rect{float(glyph->x), float(glyph->y), float(glyph->width), float(glyph->height)},
                                                               textureWidth, textureHeight, nullptr);
                    const float us[2] = {uv.x, uv.x + uv.width}, vs[2] = {uv.y, uv.y + uv.height};
                    WriteGrid(panel, at, toPanel, xs, ys, us, vs, 2, color);
                }
                pen += float(glyph->advance) * scale;
            }
            lineTop -= float(font->lineHeight) * scale;
        }
    }
}

int32_t KitPanelGeometry_Fill(KitPanel_Instance* panel)
{
    NullCheck(panel);
    GameObject_Instance* panelObject = WidgetKit::GameObjectOf(panel);
    ManagedArray* widgets = GameObject_GetComponentsInChildren(panelObject, TypeFromHandle(&KitWidget_Class), 0, nullptr);
    dynamic_array<DrawnWidget> drawn(kMemTempAlloc);
    int32_t vertexCount = 0;
    for (int32_t i = 0, count = widgets != nullptr ? int32_t(widgets->GetLength()) : 0; i < count; ++i)
    {
        auto* widget = static_cast<KitWidget_Instance*>(IsInst(ArrayElement<ManagedObjectHeader*>(widgets, i), &KitWidget_Class));
        if (widget == nullptr || !WidgetKit::ActiveAndEnabled(widget) || KitWidget_get_panel(widget, nullptr) != panel)
            continue;
        drawn.push_back(DrawnWidget{i, widget->depth, TextureKey(TextureOf(widget))});
        vertexCount += QuadCount(widget) * kKitVerticesPerQuad;
    }
    // Depth first, then material, so that widgets sharing a material at one depth draw together;
    // the hierarchy's order settles the rest.
    std::stable_sort(drawn.begin(), drawn.end(), [](const DrawnWidget& a, const DrawnWidget& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.material < b.material;
    });
    // A batch is a run of quads drawing one texture: a new one starts wherever the texture
    // changes in the draw order, so that batches drawn in turn keep the widgets' depth order.
    int32_t batchCount = 0;
    for (size_t i = 0, previous = 0; i < drawn.size(); ++i)
    {
        if (QuadCount(static_cast<KitWidget_Instance*>(ArrayElement<ManagedObjectHeader*>(widgets, drawn[i].index))) == 0)
        {
            drawn[i].index = -1;
            continue;
        }
        batchCount += batchCount == 0 || drawn[i].material != drawn[previous].material ? 1 : 0;
        previous = i;
    }
    Reserve(panel, vertexCount);
    ReserveBatches(panel, batchCount);
    Matrix4x4 toPanelSpace = Transform_get_worldToLocalMatrix(WidgetKit::TransformOf(panel), nullptr);
    int32_t at = 0, batch = -1, batchKey = 0;
    for (const DrawnWidget& entry : drawn)
    {
        if (entry.index < 0)
            continue;
        auto* widget = static_cast<KitWidget_Instance*>(ArrayElement<ManagedObjectHeader*>(widgets, entry.index));
        const int32_t quads = QuadCount(widget);
        if (batch >= 0)
            ArrayElement<int32_t>(panel->batchEnds, batch) = at;
        if (batch < 0 || entry.material != batchKey)
        {
            ++batch;
            batchKey = entry.material;
            ArrayStoreReference(panel->batchTextures, batch, TextureOf(widget));
        }
        Matrix4x4 toPanel = Matrix4x4_op_Multiply(nullptr, toPanelSpace, Transform_get_localToWorldMatrix(WidgetKit::TransformOf(widget), nullptr), nullptr);
        const Color32 color{ToByte(widget->color.r), ToByte(widget->color.g), ToByte(widget->color.b), ToByte(KitWidget_get_finalAlpha(widget, nullptr))};
        if (auto* label = IsInst<UILabel_Instance>(widget, &UILabel_Class))
        {
            WriteGlyphs(panel, at, toPanel, label, color);
            continue;
        }
        const float hw = widget->width * 0.5f, hh = widget->height * 0.5f;
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (auto* texture = IsInst<KitTextureWidget_Instance>(widget, &KitTextureWidget_Class))
            uv = texture->uvRect;
        KitAtlasSprite_Instance* rect = nullptr;
        int32_t textureWidth = 0, textureHeight = 0;
        if (auto* sprite = IsInst<KitSprite_Instance>(widget, &KitSprite_Class))
            if ((rect = AtlasSprite(sprite, textureWidth, textureHeight)) != nullptr)
                uv = UITools_ConvertToTexCoords(nullptr, Rect{float(rect->x), float(rect->y), float(rect->width), float(rect->height)}, textureWidth,
                                                textureHeight, nullptr);
        if (quads == 1)
        {
            const float xs[2] = {-hw, hw}, ys[2] = {-hh, hh};
            const float us[2] = {uv.x, uv.x + uv.width}, vs[2] = {uv.y, uv.y + uv.height};
            WriteGrid(panel, at, toPanel, xs, ys, us, vs, 2, color);
            continue;
        }
        // Nine slices: the borders keep their pixel size, the middle stretches.
        const float l = float(rect->borderLeft), r = float(rect->borderRight), t = float(rect->borderTop), b = float(rect->borderBottom);
        const float xs[4] = {-hw, -hw + l, hw - r, hw}, ys[4] = {-hh, -hh + b, hh - t, hh};
        const float pu = textureWidth > 0 ? 1.0f / float(textureWidth) : 0.0f, pv = textureHeight > 0 ? 1.0f / float(textureHeight) : 0.0f;
        const float us[4] = {uv.x, uv.x + l * pu, uv.x + uv.width - r * pu, uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + b * pv, uv.y + uv.height - t * pv, uv.y + uv.height};
        WriteGrid(panel, at, toPanel, xs, ys, us, vs, 4, color);
    }
    if (batch >= 0)
        ArrayElement<int32_t>(panel->batchEnds, batch) = at;
    panel->vertexCount = at;
    panel->batchCount = batch + 1;
    return at;
}
