#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

MatrixStack::MatrixStack() : m_Depth(1)
{
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

namespace
{
MatrixStack g_WorldStack, g_ViewStack, g_ProjectionStack;
}

MatrixStack& GetWorldMatrixStack() { return g_WorldStack; }
MatrixStack& GetViewMatrixStack() { return g_ViewStack; }
MatrixStack& GetProjectionMatrixStack() { return g_ProjectionStack; }

void GfxPushDeviceMatrices(GfxDevice& device)
{
    g_ViewStack.Push(device.GetViewMatrix());
    g_WorldStack.Push(device.GetWorldMatrix());
    g_ProjectionStack.Push(device.GetProjectionMatrix());
}

void GfxPopDeviceMatrices(GfxDevice& device)
{
    g_WorldStack.Pop();
    g_ViewStack.Pop();
    g_ProjectionStack.Pop();
    device.SetViewMatrix(g_ViewStack.GetMatrix());
    device.SetWorldMatrix(g_WorldStack.GetMatrix());
    device.SetProjectionMatrix(g_ProjectionStack.GetMatrix());
}
