// The three controls that are native: label, button and toggle, reacting to the events their id
// sees through the current GUI state's filters and drawing only on Repaint.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Rect.h"

struct GUIContent;
struct GUIState;
class GUIStyle;

namespace IMGUI
{
enum { kButtonHint = 2001146706 };

void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True once, for a release inside the rect after a press inside it, or Space with keyboard focus.
bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// The flipped value where a button would answer true, else the value.
bool GUIToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content, const GUIStyle& style);
}
