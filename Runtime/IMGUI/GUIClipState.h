// GUIClipState: the stack of GUI clip rectangles and the GUI matrix of one display. It turns the
// absolute pointer into the top clip's local coordinates, decides whether the pointer is inside
// it, and on Repaint loads the projection of the top clip and the matrix that maps positions into
// the GUI clip texture.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"

struct InputEvent;
struct GUIState;

struct GUIClipEntry
{
    Rectf physicalRect;  // in screen coordinates
    Rectf rect;          // as pushed
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;  // the sum of the scroll offsets down the stack
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    // Starts a clip pass for the event with the top-level clip (-10000, -10000, 40000, 40000).
    void Begin(GUIState& state, InputEvent& event);
    // Ends the pass, reporting unbalanced pushes and pops; the event gets its absolute pointer back.
    void End(GUIState& state, InputEvent& event);
    // Pushes a clip; the part cut off at the parent's left or top edge goes into the scroll offset.
    void Push(GUIState& state, InputEvent& event, const Rectf& rect, Vector2f scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(GUIState& state, InputEvent& event);
    // Makes the top entry current: the event's pointer in its coordinates, the visible rect and,
    // on Repaint, the device's projection and the clip-texture matrix.
    void Apply(GUIState& state, InputEvent& event);
    // The absolute point in the top clip's coordinates; (0, 0) with an empty stack.
    Vector2f ClipPoint(const Vector2f& absolute) const;
    // Refuses (and logs) a matrix without inverse.
    void SetMatrix(GUIState& state, InputEvent& event, const Matrix4x4f& matrix);
    // Empties the stack (after a managed exception).
    void Clear() { m_Stack.clear(); }

    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsPointerInside() const { return m_PointerInside != 0; }
    size_t GetCount() const { return m_Stack.size(); }
    const GUIClipEntry& GetTop() const { return m_Stack.back(); }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

private:
    void ApplyProjection(GUIState& state, const GUIClipEntry& top);

    dynamic_array<GUIClipEntry> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    int32_t m_PointerInside;  // all bits set when the pointer is inside the top clip, else 0
};

// Remembers the rect as the current clip rect and stores the matrix that maps it into the opaque
// middle of the GUI clip texture as the device's GUI clip-texture matrix.
void SetGUIClipTextureMatrix(const Rectf& rect);
const Rectf& GetGUIClipTextureRect();
// The matrix SetGUIClipTextureMatrix builds for a rect (infinite scale for an empty side).
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);
