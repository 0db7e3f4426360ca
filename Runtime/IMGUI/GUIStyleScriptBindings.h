// The engine side of VexelEngine.GUIStyle's calls in this library: the measuring that the layout's
// word-wrapping entry uses and the text field's cursor and selection drawing. The style comes as
// its raw native pointer and is trusted, the content is converted.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"

namespace VexelEngine
{
    struct Color;
    struct Rect;

    // The managed VexelEngine.Internal_DrawWithTextSelectionArguments as the engine reads it.
    struct Internal_DrawWithTextSelectionArguments
    {
        void* target;  // the native style
        Rectf position;
        int32_t firstPos;
        int32_t lastPos;
        ColorRGBA cursorColor;
        ColorRGBA selectionColor;
        int32_t isHover;
        int32_t isActive;
        int32_t on;
        int32_t hasKeyboardFocus;
        int32_t drawSelectionAsComposition;
    };
    static_assert(offsetof(Internal_DrawWithTextSelectionArguments, position) == 8 &&
                      offsetof(Internal_DrawWithTextSelectionArguments, cursorColor) == 32 &&
                      offsetof(Internal_DrawWithTextSelectionArguments, isHover) == 64 &&
                      offsetof(Internal_DrawWithTextSelectionArguments, drawSelectionAsComposition) == 80,
                  "the layout is the managed struct's");
}

namespace GUIStyleScriptBindings
{
    void Internal_CalcMinMaxWidth(void* style, ManagedObjectHeader* content, float* minWidth, float* maxWidth);
    float Internal_CalcHeight(void* style, ManagedObjectHeader* content, float width);
    // GUIStyle::DrawCursor on the current GUI state.
    void INTERNAL_CALL_Internal_DrawCursor(void* style, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                           VexelEngine::Color* cursorColor);
    // GUIStyle::DrawWithTextSelection on the current GUI state.
    void Internal_DrawWithTextSelection(ManagedObjectHeader* content, VexelEngine::Internal_DrawWithTextSelectionArguments* arguments);
}
