// GUIStyle's text-field drawing: the cursor, the selection and the input method's composition
// underline, drawn as rects of the built-in white texture through the clip material.
#include <cmath>
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/GUIDrawingUtility.h"
#include "Runtime/IMGUI/GUIState.h"

namespace
{
    void FillRect(const Rectf& rect, ColorRGBA32 color)
    {
        if (Texture2D* white = GetWhiteTexture())
            DrawGUITexture(rect, white, color, GetGUIClipMaterial());
    }

    float Round(float v) { return std::floor(v + 0.5f); }
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool H, bool A, bool O, bool F,
                                     bool drawSelectionAsComposition, int first, int last, const ColorRGBA& cursorColor,
                                     const ColorRGBA& selectionColor) const
{
    const Rectf sized(rect.x, rect.y, m_FixedWidth != 0 ? m_FixedWidth : rect.width, m_FixedHeight != 0 ? m_FixedHeight : rect.height);
    const Rectf R(Round(sized.x), Round(sized.y), Round(sized.width), Round(sized.height));
    const GUIStyleState& drawn = GetStyleState(state, H, A, O, F);
    DrawBackground(state, R, drawn);
    if (F)
    {
        int start = first;
        if (drawSelectionAsComposition)
        {
            DrawTextComposition(state, R, content, first, last, drawn);
            start = last;
        }
        DrawCursorOrSelection(state, R, content, start, last, cursorColor, selectionColor);
    }
    DrawContent(state, R, content, drawn);
}

void GUIStyle::DrawCursorRect(const Rectf& R, const GUIContent& content, int index, Vector2f p, ColorRGBA32 color) const
{
    // A cursor after the last character of a text that fills the rect would fall outside it.
    if (index == int(content.text.GetLength()) && p.x >= R.x + R.width)
        p.x -= 1.0f;
    FillRect(Rectf(p.x, p.y, 1.0f, GetLineHeight()), color);
}

void GUIStyle::DrawCursorOrSelection(GUIState& state, const Rectf& R, const GUIContent& content, int start, int end,
                                     const ColorRGBA& cursorColor, const ColorRGBA& selectionColor) const
{
    if (state.m_Enabled == 0)
        return;
    bool clipped = false;
    if (!BeginContentClip(state, R, GetContentTotal(state, R, content), clipped))
        return;
    const float L = GetLineHeight();
    auto position = [&](int index) { return GetCursorPixelPosition(state, R, content, index) - m_ClipOffset; };
    if (start == end)
        DrawCursorRect(R, content, start, position(start), PackGUIColor(MultiplyGUIColors(cursorColor, state.m_Color), false));
    else
    {
        const ColorRGBA32 color = PackGUIColor(MultiplyGUIColors(selectionColor, state.m_Color), false);
        const Vector2f p1 = position(std::min(start, end)), p2 = position(std::max(start, end));
        const Rectf C = GUIContentRect(R, m_Padding);
        if (p1.y == p2.y)
            FillRect(Rectf(p1.x, p1.y, p2.x - p1.x + 1.0f, L), color);
        else
        {
            FillRect(Rectf(p1.x, p1.y, C.x + C.width - p1.x, L), color);
            FillRect(Rectf(C.x, p1.y + L, C.width, p2.y - p1.y - L), color);
            if (p2.x != C.x)
                FillRect(Rectf(C.x, p2.y, p2.x - C.x + 1.0f, L), color);
        }
    }
    if (clipped)
        SetGUIClipTextureMatrix(state.m_ClipState.GetVisibleRect());
}

void GUIStyle::DrawTextComposition(GUIState& state, const Rectf& R, const GUIContent& content, int from, int to,
                                   const GUIStyleState& drawn) const
{
    if (state.m_Enabled == 0)
        return;
    bool clipped = false;
    if (!BeginContentClip(state, R, GetContentTotal(state, R, content), clipped))
        return;
    const ColorRGBA32 color =
        PackGUIColor(MultiplyGUIColors(MultiplyGUIColors(drawn.textColor, state.m_Color), state.m_ContentColor), false);
    const float L = GetLineHeight();
    const float T = std::max(0.03f * L, 1.0f);
    const Rectf C = GUIContentRect(R, m_Padding);
    const Vector2f a = GetCursorPixelPosition(state, R, content, std::min(from, to)) - m_ClipOffset;
    const Vector2f b = GetCursorPixelPosition(state, R, content, std::max(from, to)) - m_ClipOffset;
    // One strip per line from a's line down to b's; a line height of zero would never reach it.
    float startX = a.x, lineTop = a.y;
    const float step = std::ceil(L);
    while (step > 0.0f && lineTop < b.y - 0.01f)
    {
        FillRect(Rectf(startX, lineTop + 0.95f * L - T, C.x + C.width - startX + 1.0f, T), color);
        startX = C.x;
        lineTop += step;
    }
    FillRect(Rectf(startX, lineTop + 0.95f * L - T, b.x + 1.0f - startX, T), color);
    if (clipped)
        SetGUIClipTextureMatrix(state.m_ClipState.GetVisibleRect());
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& R, const GUIContent& content, int index, const ColorRGBA& cursorColor) const
{
    if (state.m_Enabled == 0)
        return;
    const Vector2f p = GetCursorPixelPosition(state, R, content, index) - m_ClipOffset;
    DrawCursorRect(R, content, index, p, PackGUIColor(MultiplyGUIColors(cursorColor, state.m_Color), false));
}
