#include "ScriptApi/Input/InputEnums.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord KeyCode_Class;
    ManagedClassRecord IMECompositionMode_Class;
    ManagedClassRecord TouchPhase_Class;
    ManagedClassRecord TouchType_Class;
    ManagedClassRecord TouchScreenKeyboardType_Class;

    namespace
    {
        void DefineInt32Enum(ManagedImage* image, ManagedClassRecord& klass, const char* name)
        {
            ManagedClassBuilder(image, klass, "VexelEngine", name, &Enum_Class, 0)
                .Enum(&Int32_Class)
                .Sealed()
                .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
        }
    }

    void DefineInputEnumClasses(ManagedImage* image)
    {
        DefineInt32Enum(image, KeyCode_Class, "KeyCode");
        DefineInt32Enum(image, IMECompositionMode_Class, "IMECompositionMode");
        DefineInt32Enum(image, TouchPhase_Class, "TouchPhase");
        DefineInt32Enum(image, TouchType_Class, "TouchType");
        DefineInt32Enum(image, TouchScreenKeyboardType_Class, "TouchScreenKeyboardType");
    }
}
