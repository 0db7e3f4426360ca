#include "ScriptApi/Rendering/GL.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord GL_Class;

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

    namespace
    {
        MethodRecord s_Methods[] = {
            MakeMethod<&GL_PushMatrix>("PushMatrix", kMethodStatic),
            MakeMethod<&GL_PopMatrix>("PopMatrix", kMethodStatic),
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
