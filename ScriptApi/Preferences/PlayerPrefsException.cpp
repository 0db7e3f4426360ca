#include "ScriptApi/Preferences/PlayerPrefsException.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord PlayerPrefsException_Class;

    namespace
    {
        ManagedClassRecord* const s_MessageParameter[] = {&String_Class};
        MethodRecord s_Ctor = [] {
            MethodRecord record = MakeMethod<&PlayerPrefsException_ctor>(".ctor");
            record.parameterClasses = s_MessageParameter;
            return record;
        }();
    }

    void PlayerPrefsException_ctor(ManagedException* self, ManagedString* error, const MethodRecord* method)
    {
        Exception_ctor_String(self, error, method);
    }

    void DefinePlayerPrefsExceptionClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, PlayerPrefsException_Class, "VexelEngine", "PlayerPrefsException", &Exception_Class, sizeof(ManagedException))
            .TypeAttributes(kTypeAttrSerializable)
            .Method(s_Ctor);
    }
}
