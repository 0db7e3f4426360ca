// Fixed-depth stack of matrices behind the script calls that save and restore device matrices.
#pragma once
#include "Runtime/Foundation/Math/Matrix4x4.h"

class MatrixStack
{
public:
    enum { kMaxDepth = 16 };
    MatrixStack();
    void Push(const Matrix4x4f& matrix);
    void Pop();
    // The top: after a push and its pop, the matrix that push saved.
    Matrix4x4f& GetMatrix() { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int32_t m_Depth;
};

class GfxDevice;
// The process's world, view and projection stacks behind the script calls GL.PushMatrix and
// GL.PopMatrix (main thread only).
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetViewMatrixStack();
MatrixStack& GetProjectionMatrixStack();
// Push the device's view, world and projection matrices; pop them and set them back (also after
// a refused pop).
void GfxPushDeviceMatrices(GfxDevice& device);
void GfxPopDeviceMatrices(GfxDevice& device);
