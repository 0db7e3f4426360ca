#include "Runtime/Camera/RenderLoops/BuiltinShaderMaterial.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"

using Vexel::Material;

void EnsureBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Material*& cache, int32_t requiredPasses)
{
    Shader* shader = PPtr<Shader>(settings.m_Shader).Get();
    if (shader == nullptr)
        return;
    const Tincture::ParsedShader* parsed = shader->GetParsedForm();
    const Tincture::SubShader* subShader =
        parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetActiveSubShader() : nullptr;
    if (subShader == nullptr || subShader->GetPassCount() < requiredPasses)
    {
        ErrorStringObject(FormatString("This custom render path shader needs to have at least %i passes.", int(requiredPasses)).c_str(),
                          shader->GetInstanceID());
        return;
    }
    if (cache != nullptr)
    {
        if (cache->GetShader() != shader)
            cache->SetShader(shader);
        return;
    }
    cache = Material::CreateMaterial(shader, Material::kDefaultMaterialHideFlags);
}
