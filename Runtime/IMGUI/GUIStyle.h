// GUIStyle: how a control looks natively: a background and text colour per interaction state,
// four rectangle offsets, font settings, alignment and image placement. It chooses the drawn
// state, places and draws backgrounds and content through the GUI clip, and owns the GUI's
// default font. The managed GUIStyle owns one and forwards to it; the layout is shared with it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Font;
class TextMeshGenerator;
struct GUIState;

// A stored reference to an object of the class the type name says, held as a bare instance id.
template<const char* TypeName>
struct GUIStyleObjectReference
{
    InstanceID* id;
    static const char* GetTypeString() { return TypeName; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtr(*id, transfer); }
};
inline constexpr char kGUIStyleTextureReferenceType[] = "PPtr<Texture2D>";
inline constexpr char kGUIStyleFontReferenceType[] = "PPtr<Font>";

struct GUIStyleState
{
    InstanceID background = 0;  // a Texture2D; 0 = none
    ColorRGBA textColor{0, 0, 0, 1};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GUIStyleObjectReference<kGUIStyleTextureReferenceType> reference{&background};
        transfer.Transfer(reference, "m_Background");
        transfer.Transfer(textColor, "m_TextColor");
    }
};

static_assert(sizeof(GUIStyleState) == 20, "GUIStyleState layout is shared with the managed GUI");

class GUIStyle
{
public:
    enum StateIndex { kNormal = 0, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused, kStateCount };
    enum ImagePosition { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

    // The native style of a managed GUIStyle (its first field), null for none.
    static GUIStyle* FromManaged(ScriptingObject style);

    // Draws background then content into the rect snapped to whole pixels; only on Repaint.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    // The rect Draw fills: the fixed sizes applied, the edges snapped to whole pixels.
    Rectf GetDrawRect(const Rectf& rect) const;
    // Hover, active and focus from the pointer and the control's id.
    void DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const;
    // A text field's look: the background, then with keyboard focus the composition underline or
    // the cursor or selection between the two characters, then the content.
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                               bool hasKeyboardFocus, bool drawSelectionAsComposition, int firstSelectedCharacter,
                               int lastSelectedCharacter, const ColorRGBA& cursorColor, const ColorRGBA& selectionColor) const;
    // The text cursor before the character index, without clip handling; only while enabled.
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBA& cursorColor) const;
    // The state drawn for the flags: one qualifies only when its background resolves.
    const GUIStyleState& GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    // Image and text rects within the content rect, and the total content size.
    void CalcContentRects(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize, Rectf& imageRect, Rectf& textRect,
                          Vector2f& total) const;
    float GetLineHeight() const;
    Font* GetCurrentFont() const;

    // Measuring, in the normal state's text colour. Limits of 0 mean none.
    Vector2f GetContentSize(const GUIState& state, const GUIContent& content, Vector2f limits = Vector2f(0, 0)) const;
    float GetContentHeight(const GUIState& state, const GUIContent& content, float width) const;
    // Nothing is written without a text module.
    void GetContentMinMaxWidth(const GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const;
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;

    // The stored form inside script fields; the clip offset is not stored.
    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EngineString m_Name;
    GUIStyleState m_States[kStateCount];
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    InstanceID m_Font = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_Clipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset;
    Vector2f m_ClipOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

private:
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& drawn) const;
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& drawn) const;
    // Sets the clip-texture matrix for the content of the rect: the padded rect (moved by the
    // offsets) within the visible rect when clipping applies to a content larger than it, else the
    // visible rect. False, and nothing set, when the clip is empty; `clipped` tells whether to go
    // back to the visible rect afterwards.
    bool BeginContentClip(const GUIState& state, const Rectf& rect, Vector2f total, bool& clipped) const;
    // The total size CalcContentRects gives the content in the rect (text in the normal state's colour).
    Vector2f GetContentTotal(const GUIState& state, const Rectf& rect, const GUIContent& content) const;
    // Cursor (start equals end) or selection between two character indices, clipped like the content.
    void DrawCursorOrSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int start, int end,
                               const ColorRGBA& cursorColor, const ColorRGBA& selectionColor) const;
    // The input method's underline under the characters between the indices, in the drawn state's colour.
    void DrawTextComposition(GUIState& state, const Rectf& rect, const GUIContent& content, int from, int to,
                             const GUIStyleState& drawn) const;
    // A one-pixel cursor rect at p, moved left by one at the end of a text that reaches the right edge.
    void DrawCursorRect(const Rectf& rect, const GUIContent& content, int index, Vector2f p, ColorRGBA32 color) const;
    // The text laid out for the content rect of the rect, in the colour of the state; null without
    // a text module.
    TextMeshGenerator* GetGeneratedText(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                        const GUIStyleState& colorState) const;
};

template<class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    static const char* const kStateNames[kStateCount] = {"m_Normal", "m_Hover", "m_Active", "m_Focused",
                                                         "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(m_States[i], kStateNames[i]);
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    GUIStyleObjectReference<kGUIStyleFontReferenceType> font{&m_Font};
    transfer.Transfer(font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Clipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

// The built-in "Arial.ttf", remembered on first use; logs when it is missing.
Font* GetDefaultGUIFont();
void SetGUIDefaultFont(Font* font);
