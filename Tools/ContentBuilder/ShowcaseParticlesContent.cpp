#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // A game object with a system of the description's settings, below parent (or a root).
    ParticleSystem* AddSystem(const ShowcaseParticles::SystemDescription& description, GameObject* parent, std::vector<GameObject*>& levelObjects)
    {
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(description.name, true, 0, kComponents);
        levelObjects.push_back(&gameObject);
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr(), Transform::kNoSetParentOptions);
        gameObject.GetTransform().SetLocalPosition(parent != nullptr ? description.position : ShowcaseParticles::kCorner + description.position);
        ParticleSystem* system = gameObject.QueryComponent<ParticleSystem>();
        if (system == nullptr)
            return nullptr;
        ParticleSystemSettings& settings = system->GetSettings();
        settings.lengthInSec = description.lengthInSec;
        settings.looping = description.looping;
        settings.randomSeed = description.randomSeed;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = description.startLifetime;
        initial.startLifetime.BuildFastCurves();
        initial.gravityModifier = description.gravityModifier;
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = description.rate;
        emission.rate.BuildFastCurves();
        return system;
    }
}

bool ShowcaseParticlesContent::MakeScript(std::vector<Object*>& assets)
{
    if ((m_Script = ::MakeScript("Driven", ShowcaseParticles::kProbeScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_Script);
    return true;
}

void ShowcaseParticlesContent::AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID)
{
    if (m_Script == nullptr)
        return;
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
    writer.AddObject(*m_Script, pathID);
}

bool ShowcaseParticlesContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace ShowcaseParticles;
    if (m_Script == nullptr)
        return false;
    ParticleSystem* sparks = AddSystem(kSparks, nullptr, levelObjects);
    if (sparks == nullptr)
        return false;
    GameObject& root = sparks->GetGameObject();
    roots.push_back(&root);
    if (AddSystem(kSparksChild, &root, levelObjects) == nullptr)
        return false;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& holder = CreateGameObjectWithHideFlags(kHolderName, true, 0, kTransformOnly);
    levelObjects.push_back(&holder);
    holder.GetTransform().SetParent(root.GetTransformPtr(), Transform::kNoSetParentOptions);
    holder.GetTransform().SetLocalPosition(kHolderPosition);
    if (AddSystem(kHiddenSparks, &holder, levelObjects) == nullptr)
        return false;
    return AddScriptComponent(root, *m_Script) != nullptr;
}
