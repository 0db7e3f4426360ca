#include "Tools/ContentBuilder/ParticleContent.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"

Vexel::Material* MakeParticleMaterial(ContentIdentifiers& identifiers)
{
    return MakeContentMaterial(kParticleMaterialName, identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kSpritesDefaultShaderPathID),
                               {}, {});
}

void DropParticleRenderer(GameObject& gameObject)
{
    if (Component* renderer = gameObject.FindComponentByClassID(kClassID_ParticleSystemRenderer))
        DestroyObjectHighLevel(renderer, kDestroyForceRemoval);
}

ParticleSystemRenderer* SetUpParticleRenderer(GameObject& gameObject, InstanceID material)
{
    Component* component = gameObject.FindComponentByClassID(kClassID_ParticleSystemRenderer);
    if (component == nullptr)
        return nullptr;
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(component);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material, 0);
    renderer->SetRenderMode(ParticleSystemRenderMode::Billboard);
    renderer->m_RenderAlignment = int32_t(ParticleRenderAlignment::View);
    renderer->m_CastShadows = kShadowCastingOff;
    renderer->m_ReceiveShadows = 0;
    return renderer;
}
