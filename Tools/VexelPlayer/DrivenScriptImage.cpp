#include "Tools/VexelPlayer/DrivenScriptImage.h"
#include <cstdio>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Transforms/Transform.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_Spinner_Class;

    struct Spinner_Instance : MonoBehaviour_Instance
    {
        ManagedBool logged;
    };

    void Spinner_Update(Spinner_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const float deltaTime = VEXEL_ICALL(Time_get_deltaTime)();
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_Rotate_XYZ(transform, 0.0f, kSpinnerDegreesPerSecond * deltaTime, 0.0f, nullptr);
        Vector3 position = Transform_get_position(transform, nullptr);
        position.x += deltaTime;
        Transform_set_position(transform, position, nullptr);

        const ManagedBool space = Input_GetKey(nullptr, 32, nullptr);
        const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
        StaticConstructorGuard(&Screen_Class);
        const int32_t width = VEXEL_ICALL(Screen_get_width)();
        const int32_t height = VEXEL_ICALL(Screen_get_height)();
        if (self->logged == 0)
        {
            self->logged = 1;
            // The runs before this one, counted in the player preferences.
            ManagedString* runsKey = StringFromUtf8("Driven.runs");
            const int32_t runs = PlayerPrefs_GetInt_Default(nullptr, runsKey, nullptr);
            PlayerPrefs_SetInt(nullptr, runsKey, runs + 1, nullptr);
            PlayerPrefs_Save(nullptr, nullptr);
            Debug_Log(nullptr, StringFromUtf8(FormatString("Driven.Spinner: runs before %d", runs).c_str()), nullptr);
            const std::string line = FormatString("Driven.Spinner: screen %dx%d, mouse (%g, %g), space %s", width, height, mouse.x, mouse.y,
                                                  space != 0 ? "held" : "up");
            Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
        }
    }

    MethodRecord s_Update = MakeMethod<&Spinner_Update>("Update");

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_Spinner_Class, "Driven", "Spinner", &MonoBehaviour_Class, sizeof(Spinner_Instance))
            .Field("logged", offsetof(Spinner_Instance, logged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Method(s_Update);
    }

    ManagedImage s_Image = {"DrivenScripts.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetDrivenScriptImage() { return &s_Image; }

void PrintDrivenTransforms()
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_GameObject, gameObjects, true);
    for (Object* object : gameObjects)
    {
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (std::strcmp(gameObject->GetName(), "Driven") != 0 || gameObject->GetTransformPtr() == nullptr)
            continue;
        const Vector3f position = gameObject->GetTransform().GetPosition();
        const Quaternionf rotation = gameObject->GetTransform().GetRotation();
        std::printf("player: driven position (%.7f, %.7f, %.7f) rotation (%.7f, %.7f, %.7f, %.7f)\n", position.x, position.y, position.z, rotation.x,
                    rotation.y, rotation.z, rotation.w);
    }
    std::fflush(stdout);
}
