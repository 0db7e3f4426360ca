#include "Game/Core/FogSpawnTestPanel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord FogSpawnTestPanel_Class;

namespace
{
    constexpr Rect kFogButtonRect{10.0f, 510.0f, 200.0f, 50.0f};
    constexpr Rect kSpawnButtonRect{10.0f, 570.0f, 200.0f, 50.0f};

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&FogSpawnTestPanel_Start>("Start"),
        MakeMethod<&FogSpawnTestPanel_OnGUI>("OnGUI"),
        MakeMethod<&FogSpawnTestPanel_ToggleFog>("ToggleFog"),
        WithParameterClasses(MakeMethod<&FogSpawnTestPanel_Spawn>("Spawn"), s_Int),
    };
}

void FogSpawnTestPanel_Start(FogSpawnTestPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->fogOn = VEXEL_ICALL(RenderSettings_get_fog)();
}

void FogSpawnTestPanel_OnGUI(FogSpawnTestPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (GUI_Button_Text(nullptr, kFogButtonRect, Game::Text(kFogButtonText), nullptr) != 0)
        FogSpawnTestPanel_ToggleFog(self, nullptr);
    if (GUI_Button_Text(nullptr, kSpawnButtonRect, Game::Text(kSpawnButtonText), nullptr) != 0)
        FogSpawnTestPanel_Spawn(self, kFogSpawnBatch, nullptr);
}

void FogSpawnTestPanel_ToggleFog(FogSpawnTestPanel_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->fogOn = self->fogOn != 0 ? 0 : 1;
    VEXEL_ICALL(RenderSettings_set_fog)(self->fogOn);
}

void FogSpawnTestPanel_Spawn(FogSpawnTestPanel_Instance* self, int32_t count, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->prefabs);
    for (int32_t i = 0; i < count; ++i)
    {
        // An empty list raises here (the index has no prefab): a content error.
        const int32_t index = Random_Range_Int(nullptr, 0, List_get_Count(self->prefabs), nullptr);
        auto* prefab = List_get_Item<GameObject_Instance*>(self->prefabs, index);
        NullCheck(prefab);
        const float x = float(Random_Range_Int(nullptr, 0, kFogSpawnExtent, nullptr));
        const float z = float(Random_Range_Int(nullptr, 0, kFogSpawnExtent, nullptr));
        Object_Instantiate_PositionRotation(nullptr, prefab, Vector3{x, 0.0f, z}, Transform_get_rotation(WidgetKit::TransformOf(prefab), nullptr), nullptr);
    }
}

void DefineFogSpawnTestPanelClass(ManagedImage* image)
{
    using T = FogSpawnTestPanel_Instance;
    ManagedClassBuilder builder(image, FogSpawnTestPanel_Class, "", "FogSpawnTestPanel", &MonoBehaviour_Class, sizeof(T));
    builder.Field("fogOn", offsetof(T, fogOn), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("prefabs", offsetof(T, prefabs), kTypeGenericInst, WidgetKit::ListClassOf(&GameObject_Class));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
