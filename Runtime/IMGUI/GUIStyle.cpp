#include "Runtime/IMGUI/GUIStyle.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIDrawingUtility.h"
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
    InstanceID s_DefaultFont = 0;      // the built-in font, once loaded
    InstanceID s_GUIDefaultFont = 0;   // set by the scripts; 0 = none
    bool s_DefaultFontReported = false;

    float Snap(float v) { return std::floor(v + 0.5f); }

    Rectf Intersect(const Rectf& a, const Rectf& b)
    {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return Rectf(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    }

    // The generator's mesh with every pass of the GUI text material, moved to its place in the rect.
    void DrawGUITextClipped(const GUIStyle& style, const Rectf& textRect, TextMeshGenerator& generator, const ColorRGBA& color)
    {
        GfxDevice* device = GetGfxDevice();
        Material* material = GetGUITextMaterial();
        Font* font = style.GetCurrentFont();
        Mesh* mesh = generator.GetMesh();
        GlobalShaderState* global = GetGlobalShaderState();
        if (device == nullptr || material == nullptr || font == nullptr || mesh == nullptr || global == nullptr || material->GetShader() == nullptr)
            return;
        material->SetColor(PropertyNameToID("_Color"), color);
        material->SetTexture(PropertyNameToID("_MainTex"), ResolveGUITexture(font->GetTexture()));
        const Matrix4x4f world = device->GetWorldMatrix(), view = device->GetViewMatrix();
        const Vector2f offset = generator.GetTextOffset(textRect);
        Matrix4x4f translation;
        translation.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
        device->SetViewMatrix(translation);
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        MeshBuffers buffers;
        if (mesh->PrepareDrawBuffers(*device, buffers, channels))
        {
            const int32_t subShader = material->GetShader()->GetActiveSubShaderIndex();
            for (int32_t pass = 0; pass < material->GetPassCount(); ++pass)
            {
                const ChannelAssigns* assigns = material->SetPass(pass, *global, subShader);
                if (assigns == nullptr)
                    continue;
                for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
                {
                    const SubMesh sub = mesh->GetSubMesh(s, true);
                    DrawRange range;
                    range.topology = kPrimitiveTriangles;
                    range.firstIndexByte = sub.trianglesIndexCount != 0 ? sub.trianglesFirstByte : sub.firstByte;
                    range.indexCount = sub.trianglesIndexCount != 0 ? sub.trianglesIndexCount : sub.indexCount;
                    range.firstVertex = sub.firstVertex;
                    range.vertexCount = sub.vertexCount;
                    if (range.indexCount != 0)
                        device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *assigns);
                }
            }
        }
        device->SetViewMatrix(view);
        device->SetWorldMatrix(world);
    }
}

GUIStyle* GUIStyle::FromManaged(ScriptingObject style)
{
    if (style == nullptr)
        return nullptr;
    // A managed object that owns native data keeps the pointer in its first field.
    return *reinterpret_cast<GUIStyle**>(reinterpret_cast<uint8_t*>(style) + sizeof(ManagedObjectHeader));
}

Font* GUIStyle::GetCurrentFont() const
{
    if (Font* font = dynamic_pptr_cast<Font>(::IDToPointer(m_Font)))
        return font;
    if (Font* font = dynamic_pptr_cast<Font>(::IDToPointer(s_GUIDefaultFont)))
        return font;
    return GetDefaultGUIFont();
}

Font* GetDefaultGUIFont()
{
    if (Font* font = dynamic_pptr_cast<Font>(::IDToPointer(s_DefaultFont)))
        return font;
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
    if (font == nullptr)
    {
        if (!s_DefaultFontReported)
            ErrorString("Couldn't load default font or font material!");
        s_DefaultFontReported = true;
        return nullptr;
    }
    s_DefaultFont = font->GetInstanceID();
    return font;
}

void SetGUIDefaultFont(Font* font) { s_GUIDefaultFont = font != nullptr ? font->GetInstanceID() : 0; }

float GUIStyle::GetLineHeight() const
{
    const Font* font = GetCurrentFont();
    if (font == nullptr)
        return 0.0f;
    const float spacing = font->GetLineSpacing(m_FontSize);
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return font->GetLineSpacing(0) * float(std::min(m_FontSize, 500)) / float(font->m_FontSize);
    return spacing;
}

const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool H, bool A, bool O, bool F) const
{
    auto qualifies = [](const GUIStyleState* s) { return s != nullptr && ResolveGUITexture(s->background) != nullptr; };
    const int on = O ? kOnNormal : kNormal;
    const GUIStyleState* candidate = nullptr;
    if (H && qualifies(&m_States[kHover + on]))
        candidate = &m_States[kHover + on];
    if (F)
    {
        if (qualifies(&m_States[kFocused + on]))
            candidate = &m_States[kFocused + on];
        else if (qualifies(&m_States[kHover + on]))
            candidate = &m_States[kHover + on];
    }
    if (H && A && qualifies(&m_States[kActive + on]))
        candidate = &m_States[kActive + on];
    const bool disabled = state.m_Enabled == 0;
    if (disabled)
        candidate = &m_States[kNormal];
    if (O)
    {
        if (candidate == nullptr || !qualifies(candidate) || disabled)
            candidate = &m_States[kOnNormal];
    }
    else if (candidate == nullptr)
        candidate = &m_States[kNormal];
    if (!qualifies(candidate))
        candidate = &m_States[kNormal];
    return *candidate;
}

Rectf GUIStyle::GetDrawRect(const Rectf& rect) const
{
    const float width = m_FixedWidth != 0 ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0 ? m_FixedHeight : rect.height;
    const float x0 = Snap(rect.x), y0 = Snap(rect.y), x1 = Snap(rect.x + width), y1 = Snap(rect.y + height);
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool H, bool A, bool O, bool F) const
{
    const Rectf drawn = GetDrawRect(rect);
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    if (drawn.y + drawn.height < visible.y || drawn.y > visible.y + visible.height)
        return;
    const GUIStyleState& chosen = GetStyleState(state, H && state.GetGlobal().canHover, A, O, F);
    DrawBackground(state, drawn, chosen);
    DrawContent(state, drawn, content, chosen);
}

void GUIStyle::DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t id, bool on) const
{
    const Vector2f& p = state.GetEvent().mousePosition;
    const bool over = p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height;
    const int32_t hot = state.GetHotControl();
    bool hover = false;
    if (over && state.m_ClipState.IsPointerInside())
    {
        state.m_MouseUsed = 1;
        hover = id == hot || hot == 0;
    }
    const bool active = id == hot && over && state.m_Enabled != 0;
    const bool focus = id == state.m_KeyboardControl && state.m_Enabled != 0 && state.m_FocusVisible != 0;
    Draw(state, rect, content, hover, active, on, focus);
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& r, const GUIStyleState& drawn) const
{
    SetGUIClipTextureMatrix(state.m_ClipState.GetVisibleRect());
    Texture* background = ResolveGUITexture(drawn.background);
    if (background == nullptr)
        return;
    const ColorRGBA32 color = PackGUIColor(MultiplyGUIColors(state.m_Color, state.m_BackgroundColor), state.m_Enabled == 0);
    const Rectf outer(r.x - m_Overflow.left, r.y - m_Overflow.top, r.width + m_Overflow.left + m_Overflow.right,
                      r.height + m_Overflow.top + m_Overflow.bottom);
    DrawGUITexture(outer, background, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom, color, GetGUIClipMaterial());
}

TextMeshGenerator* GUIStyle::GetGeneratedText(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                              const GUIStyleState& colorState) const
{
    ITextRendering* text = GetITextRendering();
    if (text == nullptr)
        return nullptr;
    const Rectf c = GUIContentRect(rect, m_Padding);
    float wrapWidth = 0.0f;
    if (m_WordWrap)
    {
        if (m_ImagePosition == kImageOnly)
            return nullptr;
        wrapWidth = c.width;
        if (m_ImagePosition == kImageLeft)
            if (Texture* image = ResolveGUITexture(content.image))
            {
                const float iw = float(image->GetStoredWidth()), ih = float(image->GetStoredHeight());
                const float s = std::clamp(std::min(c.width / iw, c.height / ih), 0.0f, 1.0f);
                wrapWidth -= std::floor(iw * s + 0.5f);
            }
    }
    const ColorRGBA tint = MultiplyGUIColors(MultiplyGUIColors(state.m_Color, state.m_ContentColor), colorState.textColor);
    return text->GetTextMeshGenerator(content.text, GetCurrentFont(), m_Alignment, TextMeshGenerator::kAlignmentFromAnchor, m_RichText, true,
                                      PackGUIColor(tint, state.m_Enabled == 0), m_FontSize, wrapWidth, 16.0f, 1.0f, state.m_PixelsPerPoint,
                                      m_FontStyle);
}

void GUIStyle::CalcContentRects(const Rectf& C, Vector2f imageSize, Vector2f textSize, Rectf& imageRect, Rectf& textRect,
                                Vector2f& total) const
{
    float iw = imageSize.x, ih = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    auto scaleImage = [&](float s) {
        iw = std::floor(iw * s + 0.5f);
        ih = std::floor(ih * s + 0.5f);
    };
    switch (m_ImagePosition)
    {
        case kImageLeft:
            if (iw > 0)
                scaleImage(std::clamp(std::min((C.width - tw) / iw, C.height / ih), 0.0f, 1.0f));
            total = Vector2f(iw + tw, std::max(ih, th));
            break;
        case kImageAbove:
            if (iw > 0)
                scaleImage(std::clamp(std::min(C.width / iw, (C.height - th) / ih), 0.0f, 1.0f));
            total = Vector2f(std::max(iw, tw), ih + th);
            break;
        case kImageOnly:
            if (iw > 0)
                scaleImage(std::min(std::min(C.width / iw, C.height / ih), 1.0f));
            total = Vector2f(iw, ih);
            break;
        case kTextOnly:
            total = Vector2f(tw, th);
            break;
        default:
            total = Vector2f(0, 0);
            break;
    }
    const bool known = m_Alignment >= 0 && m_Alignment <= 8;
    const float horizontal = known ? float(m_Alignment % 3) * 0.5f : 0.0f;
    const float vertical = known ? float(m_Alignment / 3) * 0.5f : 0.0f;
    const float x = std::floor(m_ContentOffset.x + C.x + horizontal * (C.width - total.x) + 0.5f);
    const float y = std::floor(m_ContentOffset.y + C.y + vertical * (C.height - total.y) + 0.5f);
    imageRect = textRect = Rectf();
    switch (m_ImagePosition)
    {
        case kImageLeft:
            if (iw > 0)
                imageRect = Rectf(x, y + (total.y - ih) * 0.5f, iw, ih);
            if (tw > 0)
                textRect = Rectf(iw > 0 ? x + iw + 1 : x, y + (total.y - th) * 0.5f, tw, th);
            break;
        case kImageAbove:
            imageRect = Rectf(std::floor(x + (total.x - iw) * 0.5f + 0.5f), y, iw, ih);
            textRect = Rectf(std::floor(x + (total.x - tw) * 0.5f + 0.5f), y + ih, tw, th);
            break;
        case kImageOnly:
            imageRect = Rectf(std::floor(x + (total.x - iw) * 0.5f + 0.5f), y, iw, ih);
            break;
        case kTextOnly:
            textRect = Rectf(x, y, tw, th);
            break;
        default:
            break;
    }
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& R, const GUIContent& content, const GUIStyleState& drawn) const
{
    const bool disabled = state.m_Enabled == 0;
    const ColorRGBA imageColor = MultiplyGUIColors(state.m_Color, state.m_ContentColor);
    ColorRGBA textColor = MultiplyGUIColors(drawn.textColor, imageColor);
    if (disabled)
        textColor.a *= 0.5f;
    TextMeshGenerator* generator = nullptr;
    Vector2f textSize(0, 0), imageSize(0, 0);
    if (m_ImagePosition != kImageOnly && content.text.GetLength() != 0)
        if ((generator = GetGeneratedText(state, R, content, drawn)) != nullptr)
            textSize = Vector2f(generator->rect.width, generator->rect.height);
    Texture* image = m_ImagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    if (image != nullptr)
        imageSize = Vector2f(float(image->GetStoredWidth()), float(image->GetStoredHeight()));
    const Rectf C = GUIContentRect(R, m_Padding);
    Rectf imageRect, textRect;
    Vector2f total;
    CalcContentRects(C, imageSize, textSize, imageRect, textRect, total);
    bool clipped = false;
    if (!BeginContentClip(state, R, total, clipped))
        return;
    if (generator != nullptr && textRect.width != 0)
        DrawGUITextClipped(*this, textRect, *generator, textColor);
    if (image != nullptr && imageRect.width != 0)
        DrawGUITexture(imageRect, image, PackGUIColor(imageColor, disabled), GetGUIClipMaterial());
    if (clipped)
        SetGUIClipTextureMatrix(state.m_ClipState.GetVisibleRect());
}

bool GUIStyle::BeginContentClip(const GUIState& state, const Rectf& R, Vector2f total, bool& clipped) const
{
    const Rectf C = GUIContentRect(R, m_Padding);
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    clipped = m_Clipping != 0 && (total.x > C.width || total.y > C.height);
    if (!clipped)
    {
        SetGUIClipTextureMatrix(visible);
        return true;
    }
    const Rectf moved(C.x + m_ContentOffset.x + m_ClipOffset.x, C.y + m_ContentOffset.y + m_ClipOffset.y, C.width, C.height);
    const Rectf clip = Intersect(moved, visible);
    if (clip.width <= 0 || clip.height <= 0)
        return false;
    SetGUIClipTextureMatrix(clip);
    return true;
}

Vector2f GUIStyle::GetContentTotal(const GUIState& state, const Rectf& R, const GUIContent& content) const
{
    Vector2f textSize(0, 0), imageSize(0, 0);
    if (m_ImagePosition != kImageOnly && content.text.GetLength() != 0)
        if (TextMeshGenerator* generator = GetGeneratedText(state, R, content, m_States[kNormal]))
            textSize = Vector2f(generator->rect.width, generator->rect.height);
    if (Texture* image = m_ImagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr)
        imageSize = Vector2f(float(image->GetStoredWidth()), float(image->GetStoredHeight()));
    Rectf imageRect, textRect;
    Vector2f total;
    CalcContentRects(GUIContentRect(R, m_Padding), imageSize, textSize, imageRect, textRect, total);
    return total;
}

namespace
{
    Vector2f TextSize(TextMeshGenerator* generator) { return generator != nullptr ? Vector2f(generator->rect.width, generator->rect.height) : Vector2f(0, 0); }

    Vector2f ImageSize(const GUIContent& content)
    {
        Texture* image = ResolveGUITexture(content.image);
        return image != nullptr ? Vector2f(float(image->GetStoredWidth()), float(image->GetStoredHeight())) : Vector2f(0, 0);
    }
}

Vector2f GUIStyle::GetContentSize(const GUIState& state, const GUIContent& content, Vector2f limits) const
{
    if (m_FixedWidth != 0 && m_FixedHeight != 0)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    const bool hasText = content.text.GetLength() != 0 && m_ImagePosition != kImageOnly;
    const Vector2f t = hasText ? TextSize(GetGeneratedText(state, Rectf(), content, m_States[kNormal])) : Vector2f(0, 0);
    Vector2f i = m_ImagePosition != kTextOnly ? ImageSize(content) : Vector2f(0, 0);
    const float mw = limits.x, mh = limits.y;
    Vector2f size;
    switch (m_ImagePosition)
    {
        case kImageLeft:
        {
            auto fitWidth = [&]() {
                const float width = mw - t.x;
                i.y = i.x > 0 ? i.y * width / i.x : 0.0f;
                i.x = width;
            };
            if (i.x > 0 && mh > 0 && i.y > mh)
            {
                if (mw > 0 && t.x + i.x > mw && mh / i.y >= mw / i.x)
                    fitWidth();
                else
                {
                    i.x *= mh / i.y;
                    i.y = mh;
                }
            }
            else if (i.x > 0 && mw > 0 && t.x + i.x > mw)
                fitWidth();
            size = Vector2f(t.x + i.x, std::max(t.y, i.y));
            break;
        }
        case kImageAbove:
            if (i.y > 0 && mh > 0 && t.y + i.y > mh)
            {
                if (mw > 0 && i.x > mw && mh / i.y >= mw / i.x)
                {
                    i.y *= mw / i.x;
                    i.x = mw;
                }
                else
                {
                    const float height = mh - t.y;
                    i.x *= height / i.y;
                    i.y = height;
                }
            }
            // Only a width limit: an image wider than it is scaled down to it. (The test is on the
            // image: the text does not shrink, so a wide text has no reason to scale an image that fits.)
            else if (i.x > 0 && mw > 0 && i.x > mw)
            {
                i.y *= mw / i.x;
                i.x = mw;
            }
            size = Vector2f(std::max(t.x, i.x), t.y + i.y);
            break;
        case kImageOnly:
            size = i;
            break;
        case kTextOnly:
            size = t;
            break;
        default:
            break;
    }
    if (m_ImagePosition != kImageOnly && i.x == 0 && i.y == 0 && !hasText)
        size.y = GetLineHeight();
    size.x += float(m_Padding.left + m_Padding.right);
    size.y += float(m_Padding.top + m_Padding.bottom);
    if (m_FixedWidth != 0)
        size.x = m_FixedWidth;
    if (m_FixedHeight != 0)
        size.y = m_FixedHeight;
    return size;
}

float GUIStyle::GetContentHeight(const GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0)
        return m_FixedHeight;
    const float ih = ImageSize(content).y;
    const bool hasText = content.text.GetLength() != 0 && m_ImagePosition != kImageOnly;
    const float th = hasText ? TextSize(GetGeneratedText(state, Rectf(0, 0, width, 1000), content, m_States[kNormal])).y : 0.0f;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
        case kImageLeft: height = std::max(ih, th); break;
        case kImageAbove: height = ih + th; break;
        case kImageOnly: height = ih; break;
        case kTextOnly: height = th; break;
        default: break;
    }
    return height + float(m_Padding.top + m_Padding.bottom);
}

void GUIStyle::GetContentMinMaxWidth(const GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    if (GetITextRendering() == nullptr)
        return;
    GUIStyle unwrapped = *this;
    unwrapped.m_WordWrap = false;
    const bool hasText = content.text.GetLength() != 0 && m_ImagePosition != kImageOnly;
    maxWidth = hasText ? TextSize(unwrapped.GetGeneratedText(state, Rectf(), content, m_States[kNormal])).x : 0.0f;
    minWidth = m_WordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    const float w = ImageSize(content).x;
    if (w > 0)
    {
        if (m_ImagePosition == kImageOnly)
            minWidth = maxWidth = w;
        else if (m_ImagePosition == kImageAbove)
        {
            minWidth = std::max(minWidth, w);
            maxWidth = std::max(maxWidth, w);
        }
        else if (m_ImagePosition == kImageLeft)
        {
            minWidth += w;
            maxWidth += w;
        }
    }
    minWidth += float(m_Padding.left + m_Padding.right);
    maxWidth += float(m_Padding.left + m_Padding.right);
}

Vector2f GUIStyle::GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content, int index) const
{
    ITextRendering* text = GetITextRendering();
    TextMeshGenerator* generator = GetGeneratedText(state, rect, content, m_States[kNormal]);
    if (text == nullptr || generator == nullptr)
        return Vector2f(0, 0);
    return text->GetCursorPosition(*generator, GUIContentRect(rect, m_Padding), index) + m_ContentOffset + m_ClipOffset;
}

int GUIStyle::GetCursorStringIndex(const GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    ITextRendering* text = GetITextRendering();
    TextMeshGenerator* generator = GetGeneratedText(state, rect, content, m_States[kNormal]);
    if (text == nullptr || generator == nullptr)
        return 0;
    return text->GetCursorStringIndex(*generator, GUIContentRect(rect, m_Padding), point - m_ContentOffset - m_ClipOffset);
}

int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    ITextRendering* rendering = GetITextRendering();
    Font* font = GetCurrentFont();
    if (rendering == nullptr || font == nullptr)
        return 0;
    return rendering->GetCharacterIndexAtWidth(*font, text, m_FontSize, m_FontStyle, width - float(m_Padding.left + m_Padding.right));
}
