#include "Tools/VexelPlayer/ShowcaseParticlePoser.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/ShowcaseFadeContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_ParticlePoser_Class;

    void ParticlePoser_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcaseFade;
        auto* row = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(row);
        const int32_t children = Transform_get_childCount(row, nullptr);
        for (int32_t k = 0; k < children && k < kSystemCount; ++k)
        {
            Transform_Instance* child = Transform_GetChild(row, k, nullptr);
            auto* system = static_cast<ParticleSystem_Instance*>(Component_GetComponent(child, TypeFromHandle(&ParticleSystem_Class), nullptr));
            if (system != nullptr)
                ParticleSystem_Simulate_Restart(system, kPoseTimes[k], 1, 1, nullptr);
        }
    }
    MethodRecord s_Start = MakeMethod<&ParticlePoser_Start>("Start");
}

void DefineShowcaseParticlePoserClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ParticlePoser_Class, "Driven", ShowcaseFade::kPoserScriptClass, &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Start);
}
