#include "Runtime/IMGUI/GUIClipState.h"
#include <cmath>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
    // The built-in matrix the GUI shaders read to map positions into the clip texture.
    const int kGUIClipTextureMatrixIndex = 13;

    Rectf s_ClipTextureRect;  // main thread only

    // The point through the matrix with the perspective divide; (0, 0) when w vanishes.
    Vector2f TransformPoint(const Matrix4x4f& m, float x, float y)
    {
        const float w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 3);
        if (std::fabs(w) <= 0.0000001f)
            return Vector2f(0, 0);
        const float px = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3);
        const float py = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3);
        return Vector2f(px / w, py / w);
    }

    bool Contains(const Rectf& r, const Vector2f& p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }
}

GUIClipState::GUIClipState() : m_Stack(kMemInput), m_PointerInside(0) {}

void GUIClipState::Begin(GUIState& state, InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    GUIClipEntry top;
    top.physicalRect = top.rect = Rectf(-10000, -10000, 40000, 40000);
    top.scrollOffset = Vector2f(10000, 10000);
    m_Stack.push_back(top);
    Apply(state, event);
}

void GUIClipState::End(GUIState& state, InputEvent& event)
{
    (void)state;
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kUsed)
        return;
    if (m_Stack.empty())
    {
        ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        return;
    }
    if (m_Stack.size() > 1)
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    m_Stack.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::Push(GUIState& state, InputEvent& event, const Rectf& r, Vector2f s, const Vector2f& o, bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = m_Stack.back();
    const Rectf& p = parent.physicalRect;
    float x = r.x + p.x + parent.scrollOffset.x;
    float y = r.y + p.y + parent.scrollOffset.y;
    if (x < p.x)
    {
        s.x += x - p.x;
        x = p.x;
    }
    if (y < p.y)
    {
        s.y += y - p.y;
        y = p.y;
    }
    const float xMax = std::max(std::min(p.x + parent.scrollOffset.x + r.x + r.width, p.x + p.width), x);
    const float yMax = std::max(std::min(p.y + parent.scrollOffset.y + r.y + r.height, p.y + p.height), y);
    GUIClipEntry entry;
    entry.rect = r;
    if (!resetOffset)
    {
        entry.physicalRect = Rectf(x, y, xMax - x, yMax - y);
        entry.scrollOffset = s;
        entry.globalScrollOffset = parent.globalScrollOffset + s;
        entry.renderOffset = parent.renderOffset + o;
    }
    else
    {
        const float width = xMax - x, height = yMax - y;
        const float sx = 1.0f / (m_Matrix.Get(0, 0) + 0.000001f);
        const float sy = 1.0f / (m_Matrix.Get(1, 1) + 0.000001f);
        entry.scrollOffset = Vector2f(m_Matrix.Get(0, 3) * sx, m_Matrix.Get(1, 3) * sy);
        entry.physicalRect = Rectf(x + width * (1 - sx) * 0.5f, y + height * (1 - sy) * 0.5f, width * sx, height * sy);
        entry.globalScrollOffset = parent.globalScrollOffset + entry.scrollOffset;
        entry.renderOffset = Vector2f(entry.physicalRect.x + entry.scrollOffset.x + o.x, entry.physicalRect.y + entry.scrollOffset.y + o.y);
    }
    m_Stack.push_back(entry);
    Apply(state, event);
}

void GUIClipState::Pop(GUIState& state, InputEvent& event)
{
    if (m_Stack.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(state, event);
}

Vector2f GUIClipState::ClipPoint(const Vector2f& absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0, 0);
    const GUIClipEntry& top = m_Stack.back();
    const Vector2f q = TransformPoint(m_InverseMatrix, absolute.x, absolute.y);
    return Vector2f(q.x - top.physicalRect.x - top.scrollOffset.x, q.y - top.physicalRect.y - top.scrollOffset.y);
}

void GUIClipState::Apply(GUIState& state, InputEvent& event)
{
    if (m_Stack.empty())
        return;
    const GUIClipEntry& top = m_Stack.back();
    event.mousePosition = ClipPoint(m_AbsoluteMousePosition);
    m_PointerInside = Contains(top.physicalRect, TransformPoint(m_InverseMatrix, m_AbsoluteMousePosition.x, m_AbsoluteMousePosition.y)) ? -1 : 0;
    if (event.type != InputEvent::kScrollWheel)
        event.delta = event.mousePosition - ClipPoint(m_AbsoluteLastMousePosition);
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == InputEvent::kRepaint)
        ApplyProjection(state, top);
}

void GUIClipState::ApplyProjection(GUIState& state, const GUIClipEntry& top)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const float w = std::max(top.physicalRect.width, 0.0f), h = std::max(top.physicalRect.height, 0.0f);
    float targetWidth = 0, targetHeight = 0;
    if (const RenderTexture* target = RenderTexture::GetActive())
    {
        targetWidth = float(target->GetWidth());
        targetHeight = float(target->GetHeight());
    }
    else if (const ScreenManager* screen = GetScreenManager())
    {
        targetWidth = float(screen->GetWidth());
        targetHeight = float(screen->GetHeight());
    }
    const Vector2f scale(targetWidth > 0 ? w / targetWidth : 0.0f, targetHeight > 0 ? h / targetHeight : 0.0f);
    const Vector2f q = TransformPoint(m_Matrix, top.physicalRect.x - top.renderOffset.x, top.physicalRect.y - top.renderOffset.y);
    Matrix4x4f m;
    m.SetScale(Vector3f(scale.x, scale.y, 1.0f));
    m.Get(0, 3) = scale.x * q.x;
    m.Get(1, 3) = scale.y * q.y;
    const Matrix4x4f k = m * m_Matrix;
    const Vector2f c = TransformPoint(m_Matrix, -top.scrollOffset.x, -top.scrollOffset.y);
    const float left = scale.x * c.x, topEdge = scale.y * c.y;
    const float ppp = state.m_PixelsPerPoint;
    Matrix4x4f ortho;
    ortho.SetOrtho(left, left + top.physicalRect.width / ppp, topEdge + top.physicalRect.height / ppp, topEdge, -1.0f, 100.0f);
    device->SetProjectionMatrix(ortho * k);
    device->SetViewMatrix(Matrix4x4f());
    // GUI geometry is in clip space already; the last renderer's world matrix must not move it.
    device->SetWorldMatrix(Matrix4x4f());
    SetGUIClipTextureMatrix(m_VisibleRect);
}

void GUIClipState::SetMatrix(GUIState& state, InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(state, event);
}

Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f m;
    m.Get(0, 0) = rect.width > 0 ? 0.875f / rect.width : infinity;
    m.Get(1, 1) = rect.height > 0 ? 0.875f / rect.height : infinity;
    m.Get(2, 2) = 0.0f;
    m.Get(0, 3) = 0.0625f - rect.x * m.Get(0, 0);
    m.Get(1, 3) = 0.0625f - rect.y * m.Get(1, 1);
    m.Get(2, 3) = 1.0f;
    return m;
}

void SetGUIClipTextureMatrix(const Rectf& rect)
{
    s_ClipTextureRect = rect;
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().GetMatrix(kGUIClipTextureMatrixIndex) = MakeGUIClipTextureMatrix(rect);
}

const Rectf& GetGUIClipTextureRect() { return s_ClipTextureRect; }
