#include "Tools/ContentBuilder/MaterialContent.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

Vexel::Material* MakeContentMaterial(const char* name, InstanceID shader, const std::vector<ContentMaterialColor>& colors,
                                     const std::vector<ContentMaterialTexture>& textures)
{
    Object* object = Object::Produce(kClassID_Material, 0, kMemBaseObject, kRegisterLocking);
    Vexel::Material* material = dynamic_pptr_cast<Vexel::Material>(object);
    if (material == nullptr)
    {
        if (object != nullptr)
            Object::DeleteObject(object);
        return nullptr;
    }
    material->SetDefaultValues();
    material->SetName(name);
    VexelPropertySheet saved;
    for (const ContentMaterialColor& color : colors)
        saved.m_Colors[PropertyNameToID(color.property)] = color.value;
    for (const ContentMaterialTexture& texture : textures)
        saved.m_TexEnvs[PropertyNameToID(texture.property)].m_Texture = PPtr<Texture>(texture.texture);
    material->SetStoredForm(PPtr<Shader>(shader), saved);
    return material;
}
