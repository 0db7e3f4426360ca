#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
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
    // The curve held at value (curves start in the constant mode).
    void SetConstant(MinMaxCurve& curve, float value)
    {
        curve.scalar = value;
        curve.BuildFastCurves();
    }

    // A module's three axes held at the vector's components.
    template<class Module>
    void SetConstantAxes(Module& module, const Vector3f& value)
    {
        module.enabled = true;
        SetConstant(module.x, value.x);
        SetConstant(module.y, value.y);
        SetConstant(module.z, value.z);
    }

    // The emission's only particles: one burst of count at the cycle's start.
    void OneBurstAtStart(EmissionModule& emission, uint16_t count)
    {
        SetConstant(emission.rate, 0.0f);
        emission.burstTime[0] = 0.0f;
        emission.burstMinCount[0] = emission.burstMaxCount[0] = count;
        emission.m_BurstCount = 1;
    }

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
        SetConstant(initial.startLifetime, description.startLifetime);
        initial.gravityModifier = description.gravityModifier;
        SetConstant(system->GetEmissionModule().rate, description.rate);
        return system;
    }

    // A drawn system below parent at position: a View billboard of the material, upright, of the
    // colour and size given.
    ParticleSystem* AddDrawnSystem(const char* name, const Vector3f& position, const uint8_t color[4], float size, GameObject& parent,
                                   InstanceID material, std::vector<GameObject*>& levelObjects)
    {
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        levelObjects.push_back(&gameObject);
        gameObject.GetTransform().SetParent(parent.GetTransformPtr(), Transform::kNoSetParentOptions);
        gameObject.GetTransform().SetLocalPosition(position);
        ParticleSystem* system = gameObject.QueryComponent<ParticleSystem>();
        if (system == nullptr || SetUpParticleRenderer(gameObject, material) == nullptr)
            return nullptr;
        InitialModule& initial = system->GetInitialModule();
        SetConstant(initial.startSize, size);
        // Unturned: the square stands upright on screen.
        SetConstant(initial.startRotation, 0.0f);
        initial.startColor.minMaxState = kMinMaxGradientColor;
        initial.startColor.maxColor = ColorRGBA32(color[0], color[1], color[2], color[3]);
        return system;
    }

    // A drawn system of one particle of kDotSize at its start, living kDotLifetime at speed 0.
    ParticleSystem* AddOneParticle(const char* name, const Vector3f& position, const uint8_t color[4], GameObject& parent, InstanceID material,
                                   std::vector<GameObject*>& levelObjects)
    {
        using namespace ShowcaseParticles;
        ParticleSystem* system = AddDrawnSystem(name, position, color, kDotSize, parent, material, levelObjects);
        if (system == nullptr)
            return nullptr;
        ParticleSystemSettings& settings = system->GetSettings();
        settings.looping = false;
        settings.lengthInSec = kDotLength;
        InitialModule& initial = system->GetInitialModule();
        SetConstant(initial.startLifetime, kDotLifetime);
        SetConstant(initial.startSpeed, 0.0f);
        system->GetShapeModule().enabled = false;
        OneBurstAtStart(system->GetEmissionModule(), 1);
        return system;
    }

    // One mover below parent: its one particle in world space, moved by its one module.
    bool AddMover(const ShowcaseParticles::MoverDescription& mover, GameObject& parent, InstanceID material, std::vector<GameObject*>& levelObjects)
    {
        using namespace ShowcaseParticles;
        ParticleSystem* system = AddOneParticle(mover.name, mover.position, mover.color, parent, material, levelObjects);
        if (system == nullptr)
            return false;
        system->GetSettings().moveWithTransform = false;
        switch (mover.kind)
        {
            case kMovedByVelocity: SetConstantAxes(system->GetVelocityModule(), kMoverVelocity); break;
            case kMovedByForce: SetConstantAxes(system->GetForceModule(), kMoverForce); break;
            case kMovedByLimit:
            {
                // Fired along the emitter's forward axis, turned to +x.
                system->GetGameObject().GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f * kPI, 0.0f), kOrderZXY));
                SetConstant(system->GetInitialModule().startSpeed, kMoverSpeed);
                ClampVelocityModule& limit = system->GetClampVelocityModule();
                limit.enabled = true;
                SetConstant(limit.magnitude, kMoverLimit);
                limit.dampen = 1.0f;
                break;
            }
        }
        return true;
    }

    bool AddCone(GameObject& parent, InstanceID material, std::vector<GameObject*>& levelObjects)
    {
        using namespace ShowcaseParticles;
        ParticleSystem* system = AddDrawnSystem(kConeName, kConePosition, kConeColor, kConeSize, parent, material, levelObjects);
        if (system == nullptr)
            return false;
        // The emitter's +z turned to +y.
        system->GetGameObject().GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(-0.5f * kPI, 0.0f, 0.0f), kOrderZXY));
        ParticleSystemSettings& settings = system->GetSettings();
        settings.randomSeed = 154u;
        InitialModule& initial = system->GetInitialModule();
        SetConstant(initial.startLifetime, kConeLifetime);
        SetConstant(initial.startSpeed, kConeSpeed);
        ShapeModule& shape = system->GetShapeModule();
        shape.enabled = true;
        shape.type = ShapeModule::kCone;
        shape.angle = kConeAngle;
        shape.radius = kConeRadius;
        SetConstant(system->GetEmissionModule().rate, kConeRate);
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
        if (AddOneParticle(dot.name, dot.position, dot.color, dots, m_Material->GetInstanceID(), levelObjects) == nullptr)
            return false;
    GameObject& movers = CreateGameObjectWithHideFlags(kMoversName, true, 0, kHolder);
    levelObjects.push_back(&movers);
    roots.push_back(&movers);
    movers.GetTransform().SetLocalPosition(kCorner);
    for (const MoverDescription& mover : kMovers)
        if (!AddMover(mover, movers, m_Material->GetInstanceID(), levelObjects))
            return false;
    if (!AddCone(movers, m_Material->GetInstanceID(), levelObjects))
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
    ParticleSystem* burst = AddSystem(kBurst, nullptr, levelObjects);
    if (burst == nullptr)
        return false;
    roots.push_back(&burst->GetGameObject());
    OneBurstAtStart(burst->GetEmissionModule(), kBurstCount);
    return AddScriptComponent(root, *m_Script) != nullptr;
}
