#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ParticleContent.h"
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
        // Probed, never drawn; their particles start at the emitter.
        DropParticleRenderer(gameObject);
        system->GetShapeModule().enabled = false;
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

    // One still dot below parent: a burst of one particle at the start that lives on in place.
    bool AddDot(const ShowcaseParticles::DotDescription& dot, GameObject& parent, InstanceID material, std::vector<GameObject*>& levelObjects)
    {
        using namespace ShowcaseParticles;
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(dot.name, true, 0, kComponents);
        levelObjects.push_back(&gameObject);
        gameObject.GetTransform().SetParent(parent.GetTransformPtr(), Transform::kNoSetParentOptions);
        gameObject.GetTransform().SetLocalPosition(dot.position);
        ParticleSystem* system = gameObject.QueryComponent<ParticleSystem>();
        if (system == nullptr || SetUpParticleRenderer(gameObject, material) == nullptr)
            return false;
        ParticleSystemSettings& settings = system->GetSettings();
        settings.looping = false;
        settings.lengthInSec = kDotLength;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = kDotLifetime;
        initial.startLifetime.BuildFastCurves();
        initial.startSpeed.scalar = 0.0f;
        initial.startSpeed.BuildFastCurves();
        initial.startSize.scalar = kDotSize;
        initial.startSize.BuildFastCurves();
        // Unturned: the square stands upright on screen.
        initial.startRotation.scalar = 0.0f;
        initial.startRotation.BuildFastCurves();
        initial.startColor.minMaxState = kMinMaxGradientColor;
        initial.startColor.maxColor = ColorRGBA32(dot.color[0], dot.color[1], dot.color[2], dot.color[3]);
        system->GetShapeModule().enabled = false;
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.rate.BuildFastCurves();
        emission.burstTime[0] = 0.0f;
        emission.burstMinCount[0] = emission.burstMaxCount[0] = 1;
        emission.m_BurstCount = 1;
        return true;
    }
}

ShowcaseParticlesContent::~ShowcaseParticlesContent()
{
    if (m_Material != nullptr)
        Object::DeleteObject(m_Material);
}

bool ShowcaseParticlesContent::MakeScript(std::vector<Object*>& assets)
{
    if ((m_Script = ::MakeScript("Driven", ShowcaseParticles::kProbeScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_Script);
    if ((m_CornerViewScript = ::MakeScript("Driven", ShowcaseParticles::kCornerViewScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_CornerViewScript);
    return m_Fade.MakeScript(assets);
}

void ShowcaseParticlesContent::AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID, int64_t cornerViewPathID)
{
    if (m_Script == nullptr || m_CornerViewScript == nullptr)
        return;
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
    writer.AddObject(*m_Script, pathID);
    preload.m_Assets.push_back(PPtr<Object>(m_CornerViewScript));
    writer.AddObject(*m_CornerViewScript, cornerViewPathID);
}

void ShowcaseParticlesContent::AddFadeScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID)
{
    if (m_Fade.GetScript() == nullptr)
        return;
    preload.m_Assets.push_back(PPtr<Object>(m_Fade.GetScript()));
    writer.AddObject(*m_Fade.GetScript(), pathID);
}

bool ShowcaseParticlesContent::AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers)
{
    if (m_Material == nullptr && (m_Material = MakeParticleMaterial(identifiers)) == nullptr)
        return false;
    writer.AddObject(*m_Material, ShowcaseParticles::kParticleMaterialPathID);
    return m_Fade.AddAssets(writer, identifiers);
}

bool ShowcaseParticlesContent::AddToFirstLevel(GameObject& cameraObject, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace ShowcaseParticles;
    if (m_Script == nullptr || m_CornerViewScript == nullptr || m_Material == nullptr)
        return false;
    static const char* const kHolder[] = {"Transform", nullptr};
    GameObject& dots = CreateGameObjectWithHideFlags(kDotsName, true, 0, kHolder);
    levelObjects.push_back(&dots);
    roots.push_back(&dots);
    dots.GetTransform().SetLocalPosition(kCorner);
    for (const DotDescription& dot : kDots)
        if (!AddDot(dot, dots, m_Material->GetInstanceID(), levelObjects))
            return false;
    if (AddScriptComponent(cameraObject, *m_CornerViewScript) == nullptr)
        return false;
    if (!m_Fade.AddToFirstLevel(kCorner, levelObjects, roots))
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
