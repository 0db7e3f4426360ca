#include "ScriptApi/IMGUI/GUIExitException.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord GUIExitException_Class;

    void GUIExitException_ctor(ManagedException* self, const MethodRecord* method) { Exception_ctor(self, method); }

    namespace
    {
        MethodRecord s_Ctor = MakeMethod<&GUIExitException_ctor>(".ctor");
    }

    void DefineGUIExitExceptionClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, GUIExitException_Class, "VexelEngine", "GUIExitException", &::Exception_Class, sizeof(ManagedException))
            .Sealed()
            .Method(s_Ctor);
    }
}
