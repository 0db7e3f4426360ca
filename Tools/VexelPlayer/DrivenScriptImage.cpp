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
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/VexelPlayer/CameraMover.h"
#include "Tools/VexelPlayer/GameProbe.h"
#include "Tools/VexelPlayer/ShowcaseAnimationScripts.h"
#include "Tools/VexelPlayer/ShowcaseParticleScripts.h"
#include "Tools/VexelPlayer/ShowcaseParticlePoser.h"
#include "Tools/VexelPlayer/ShowcasePlayableScripts.h"
#include "Tools/VexelPlayer/ShowcasePhysicsScripts.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/MenuProbe.h"
#include "Tools/VexelPlayer/EditorProbe.h"
#include "Tools/VexelPlayer/TouchControlsProbe.h"
#include "Tools/VexelPlayer/ShowcaseScripts.h"
#include "Tools/VexelPlayer/InputProbe.h"
#include "Tools/VexelPlayer/HudPanel.h"
#include "Tools/VexelPlayer/KitClickLogger.h"
#include "Tools/VexelPlayer/LibraryProbe.h"
#include "Tools/VexelPlayer/LogLevelProbe.h"
#include "Tools/VexelPlayer/FlareMover.h"
#include "Tools/VexelPlayer/MotionBoxMover.h"
#include "Tools/VexelPlayer/GIProbe.h"
#include "Tools/VexelPlayer/WaterProbe.h"
#include "Tools/VexelPlayer/LightmapWalker.h"
#include "Tools/VexelPlayer/PlatformProbe.h"
#include "Tools/VexelPlayer/RenderCallbackScripts.h"
#include "Tools/VexelPlayer/WorldProbe.h"
#include "Tools/VexelPlayer/ScreenProbe.h"
#include "Tools/VexelPlayer/ProgressProbe.h"
#include "Tools/VexelPlayer/SaveProbe.h"
#include "Tools/VexelPlayer/SkyProbe.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "Tools/VexelPlayer/SoundProbe.h"
#include "Tools/VexelPlayer/SessionProbe.h"
#include "Tools/VexelPlayer/ServiceProbes.h"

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

    ManagedClassRecord s_LevelWalker_Class;

    struct LevelWalker_Statics
    {
        int32_t s_Step;  // the walk's next step, kept across the level loads
    };

    // Each walker that starts takes the walk's next step, after logging it with loadedLevel.
    void LevelWalker_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        LevelWalker_Statics* statics = static_cast<LevelWalker_Statics*>(s_LevelWalker_Class.staticFields);
        const int32_t step = statics->s_Step++;
        const int32_t loaded = Application_get_loadedLevel(nullptr, nullptr);
        Debug_Log(nullptr, StringFromUtf8(FormatString("Driven.LevelWalker: step %d, loadedLevel %d", step, loaded).c_str()), nullptr);
        switch (step)
        {
            case 0:
                Application_LoadLevel_Index(nullptr, 1, nullptr);
                break;
            case 1:
                Application_LoadLevel_Name(nullptr, StringFromUtf8("Third"), nullptr);
                break;
            case 2:
                Application_LoadLevelAdditive(nullptr, StringFromUtf8("Second"), nullptr);
                break;
            case 3:
                // Neither is in the build: the name is reported, the index refused quietly.
                Application_LoadLevel_Name(nullptr, StringFromUtf8("Missing"), nullptr);
                Application_LoadLevel_Index(nullptr, kLevelWalkerOutsideIndex, nullptr);
                Debug_Log(nullptr, StringFromUtf8("Driven.LevelWalker: done"), nullptr);
                break;
            default:
                break;
        }
    }

    MethodRecord s_WalkerStart = MakeMethod<&LevelWalker_Start>("Start");

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_Spinner_Class, "Driven", "Spinner", &MonoBehaviour_Class, sizeof(Spinner_Instance))
            .Field("logged", offsetof(Spinner_Instance, logged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Method(s_Update);
        ManagedClassBuilder(image, s_LevelWalker_Class, "Driven", "LevelWalker", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
            .StaticField("s_Step", offsetof(LevelWalker_Statics, s_Step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(LevelWalker_Statics))
            .Method(s_WalkerStart);
        DefineGameCenterReporterClass(image);
        DefineCameraMoverClass(image);
        DefineShowcaseScriptClasses(image);
        DefineShowcasePhysicsScriptClasses(image);
        DefineShowcaseParticleScriptClasses(image);
        DefineShowcaseParticlePoserClass(image);
        DefineShowcaseAnimationScriptClasses(image);
        DefineShowcasePlayableScriptClasses(image);
        DefineInputProbeClass(image);
        DefineRenderCallbackClasses(image);
        DefineLibraryProbeClasses(image);
        DefineLogLevelProbeClass(image);
        DefineGameProbeClasses(image);
        DefineInputBinderProbeClass(image);
        DefineMenuProbeClass(image);
        DefineEditorProbeClass(image);
        DefineWorldProbeClass(image);
        DefineSkyProbeClasses(image);
        DefineCourseProbeClass(image);
        DefineScreenProbeClass(image);
        DefineSoundProbeClass(image);
        DefineSessionProbeClass(image);
        DefineServiceProbeClass(image);
        DefineProgressProbeClass(image);
        DefineSaveProbeClass(image);
        DefinePlatformProbeClass(image);
        DefineLightmapWalkerClass(image);
        DefineFlareMoverClass(image);
        DefineMotionBoxMoverClass(image);
        DefineGIProbeClass(image);
        DefineWaterProbeClass(image);
        DefineTouchControlsProbeClass(image);
        DefineKitClickLoggerClass(image);
        DefineHudPanelClass(image);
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
