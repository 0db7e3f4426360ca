// The drawing slots of GfxDeviceGLES: the preparation before every draw (render target, built-in
// matrices, constant buffers) and draws without geometry.
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

void GfxDeviceGLES::UploadBuiltinMatrices(uint32_t dirty)
{
    if (m_State.program == 0 || dirty == 0)
        return;
    const bool worldChanged = (dirty & kGLESWorldDirty) != 0;
    const bool worldViewChanged = (dirty & (kGLESWorldDirty | kGLESViewDirty)) != 0;
    for (int32_t i = 0; i < kGLESBuiltinMatrixCount; ++i)
    {
        const GLESBuiltinMatrixSlot& slot = m_State.matrixSlots[i];
        if (slot.location < 0)
            continue;
        Matrix4x4f value;
        switch (i)
        {
            case kGLESMatrixMVP:
                value = m_State.projection;
                value *= m_State.worldView;
                break;
            case kGLESMatrixModelView:
                if (!worldViewChanged)
                    continue;
                value = m_State.worldView;
                break;
            case kGLESMatrixObject2World:
                if (!worldChanged)
                    continue;
                value = m_State.world;
                break;
            case kGLESMatrixWorld2Object:
                if (!worldChanged)
                    continue;
                InvertMatrix3D(m_State.world, value);
                break;
            case kGLESMatrixTransModelView:
                if (!worldViewChanged)
                    continue;
                value = m_State.worldView;
                value.Transpose();
                break;
            default:
                if (!worldViewChanged)
                    continue;
                InvertMatrix3D(m_State.worldView, value);
                value.Transpose();
                break;
        }
        if (slot.constantBuffer == 0)
        {
            m_Api.gl.glUniformMatrix4fv(slot.location, 1, GL_FALSE, value.m_Data);
            continue;
        }
        for (size_t entry = 0; entry < m_ConstantBuffers.GetCount(); ++entry)
            if (m_ConstantBuffers.GetKey(entry) == uint32_t(slot.constantBuffer))
            {
                m_ConstantBuffers.Update(int32_t(entry), slot.location, value.m_Data, int32_t(sizeof(value.m_Data)));
                break;
            }
    }
}

void GfxDeviceGLES::BeforeDrawCall()
{
    FramebufferState().Prepare();
    const uint32_t dirty = m_State.matrixDirty;
    if (dirty & (kGLESWorldDirty | kGLESViewDirty))
    {
        m_State.worldView = m_View;
        m_State.worldView *= m_State.world;
        // The projection bit stays: the product with the projection is sent before every draw.
        m_State.matrixDirty &= ~uint32_t(kGLESWorldDirty | kGLESViewDirty);
    }
    UploadBuiltinMatrices(dirty);
    m_ConstantBuffers.UploadAndBind();
}

void GfxDeviceGLES::DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    BeforeDrawCall();
    m_Api.DrawArrays(topology, 0, vertexCount, instanceCount);
}
