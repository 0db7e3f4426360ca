// VexelEngine.GL: immediate drawing for scripts. PushMatrix saves the device's world, view and
// projection matrices, PopMatrix restores them (at most 15 saved at once); Begin (modes 1 lines,
// 4 triangles, 5 triangle strip, 7 quads), the vertex and texture-coordinate calls and End draw
// with the current material pass; the projection loads, the device projection form, back-face
// inversion and the clears of the active target. Static members, internal calls; Clear without a
// depth clears depth to 1.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"

namespace VexelEngine
{
    struct Camera_Instance;

    extern ManagedClassRecord GL_Class;

    void GL_Vertex3(void*, float x, float y, float z, const MethodRecord* method);
    void GL_TexCoord2(void*, float x, float y, const MethodRecord* method);
    void GL_MultiTexCoord2(void*, int32_t unit, float x, float y, const MethodRecord* method);
    void GL_Begin(void*, int32_t mode, const MethodRecord* method);
    void GL_End(void*, const MethodRecord* method);
    void GL_LoadOrtho(void*, const MethodRecord* method);
    void GL_LoadProjectionMatrix(void*, Matrix4x4 matrix, const MethodRecord* method);
    void GL_LoadIdentity(void*, const MethodRecord* method);
    void GL_PushMatrix(void*, const MethodRecord* method);
    void GL_PopMatrix(void*, const MethodRecord* method);
    Matrix4x4 GL_GetGPUProjectionMatrix(void*, Matrix4x4 projection, ManagedBool renderIntoTexture, const MethodRecord* method);
    void GL_set_invertCulling(void*, ManagedBool value, const MethodRecord* method);
    void GL_Clear(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, const MethodRecord* method);
    void GL_Clear_Depth(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, float depth, const MethodRecord* method);
    void GL_Internal_Clear(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, float depth, const MethodRecord* method);
    void GL_ClearWithSkybox(void*, ManagedBool clearDepth, Camera_Instance* camera, const MethodRecord* method);

    void DefineGLClass(ManagedImage* image);
}
