#include "ScriptApi/Rendering/GL.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Camera.h"

namespace VexelEngine
{
    ManagedClassRecord GL_Class;

    void GL_Vertex3(void*, float x, float y, float z, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_Vertex3)(x, y, z);
    }

    void GL_TexCoord2(void*, float x, float y, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_TexCoord2)(x, y);
    }

    void GL_MultiTexCoord2(void*, int32_t unit, float x, float y, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_MultiTexCoord2)(unit, x, y);
    }

    void GL_Begin(void*, int32_t mode, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_Begin)(mode);
    }

    void GL_End(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_End)();
    }

    void GL_LoadOrtho(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_LoadOrtho)();
    }

    void GL_LoadProjectionMatrix(void*, Matrix4x4 matrix, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_INTERNAL_CALL_LoadProjectionMatrix)(&matrix);
    }

    void GL_LoadIdentity(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_LoadIdentity)();
    }

    void GL_PushMatrix(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_PushMatrix)();
    }

    void GL_PopMatrix(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_PopMatrix)();
    }

    Matrix4x4 GL_GetGPUProjectionMatrix(void*, Matrix4x4 projection, ManagedBool renderIntoTexture, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        Matrix4x4 result{};
        VEXEL_ICALL(GL_INTERNAL_CALL_GetGPUProjectionMatrix)(&projection, renderIntoTexture, &result);
        return result;
    }

    void GL_set_invertCulling(void*, ManagedBool value, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_set_invertCulling)(value);
    }

    void GL_Clear(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        GL_Internal_Clear(nullptr, clearDepth, clearColor, backgroundColor, 1.0f, nullptr);
    }

    void GL_Clear_Depth(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, float depth, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        GL_Internal_Clear(nullptr, clearDepth, clearColor, backgroundColor, depth, nullptr);
    }

    void GL_Internal_Clear(void*, ManagedBool clearDepth, ManagedBool clearColor, Color backgroundColor, float depth, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_INTERNAL_CALL_Internal_Clear)(clearDepth, clearColor, &backgroundColor, depth);
    }

    void GL_ClearWithSkybox(void*, ManagedBool clearDepth, Camera_Instance* camera, const MethodRecord*)
    {
        StaticConstructorGuard(&GL_Class);
        VEXEL_ICALL(GL_ClearWithSkybox)(clearDepth, camera);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Vertex[] = {&::Single_Class, &::Single_Class, &::Single_Class};
        ManagedClassRecord* const s_TexCoord[] = {&::Single_Class, &::Single_Class};
        ManagedClassRecord* const s_MultiTexCoord[] = {&::Int32_Class, &::Single_Class, &::Single_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Matrix[] = {&Matrix4x4_Class};
        ManagedClassRecord* const s_MatrixBool[] = {&Matrix4x4_Class, &::Boolean_Class};
        ManagedClassRecord* const s_Clear[] = {&::Boolean_Class, &::Boolean_Class, &Color_Class};
        ManagedClassRecord* const s_ClearDepth[] = {&::Boolean_Class, &::Boolean_Class, &Color_Class, &::Single_Class};
        ManagedClassRecord* const s_Skybox[] = {&::Boolean_Class, &Camera_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GL_Vertex3>("Vertex3", kStatic), s_Vertex),
            WithParameterClasses(MakeMethod<&GL_TexCoord2>("TexCoord2", kStatic), s_TexCoord),
            WithParameterClasses(MakeMethod<&GL_MultiTexCoord2>("MultiTexCoord2", kStatic), s_MultiTexCoord),
            WithParameterClasses(MakeMethod<&GL_Begin>("Begin", kStatic), s_Int),
            MakeMethod<&GL_End>("End", kStatic),
            MakeMethod<&GL_LoadOrtho>("LoadOrtho", kStatic),
            WithParameterClasses(MakeMethod<&GL_LoadProjectionMatrix>("LoadProjectionMatrix", kStatic), s_Matrix),
            MakeMethod<&GL_LoadIdentity>("LoadIdentity", kStatic),
            MakeMethod<&GL_PushMatrix>("PushMatrix", kStatic),
            MakeMethod<&GL_PopMatrix>("PopMatrix", kStatic),
            WithParameterClasses(MakeMethod<&GL_GetGPUProjectionMatrix>("GetGPUProjectionMatrix", kStatic, &Matrix4x4_Class), s_MatrixBool),
            WithParameterClasses(MakeMethod<&GL_set_invertCulling>("set_invertCulling", kStatic), s_Bool),
            WithParameterClasses(MakeMethod<&GL_Clear>("Clear", kStatic), s_Clear),
            WithParameterClasses(MakeMethod<&GL_Clear_Depth>("Clear", kStatic), s_ClearDepth),
            WithParameterClasses(MakeMethod<&GL_Internal_Clear>("Internal_Clear", kStatic), s_ClearDepth),
            WithParameterClasses(MakeMethod<&GL_ClearWithSkybox>("ClearWithSkybox", kStatic), s_Skybox),
        };
    }

    void DefineGLClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, GL_Class, "VexelEngine", "GL", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed().Abstract();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
