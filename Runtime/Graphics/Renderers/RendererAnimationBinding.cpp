#include "Runtime/Graphics/Renderers/RendererAnimationBinding.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/Modules/AnimationBindingRegistration.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
    const char kMaterialPropertyPrefix[] = "material.";
    int32_t s_EmissionColorPropertyID = -1;

    bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0; }

    Renderer* TargetRenderer(const BoundValue& bound) { return dynamic_pptr_cast<Renderer>(bound.targetObject); }

    uint32_t Kind(uint64_t target) { return uint32_t(target) >> 30; }
    int32_t ComponentOf(uint64_t target) { return int32_t((uint32_t(target) >> RendererMaterialAnimationBinding::kComponentShift) & 3u); }
    int32_t PropertyID(uint64_t target) { return int32_t(uint32_t(target) & RendererMaterialAnimationBinding::kPropertyMask); }
}

void InitializeRendererAnimationBindings() { s_EmissionColorPropertyID = PropertyNameToID("_EmissionColor"); }

namespace
{
    RendererAnimationBinding* s_SlotBinding = nullptr;           // main thread only
    RendererMaterialAnimationBinding* s_MaterialBinding = nullptr; // main thread only
}

void RegisterRendererAnimationBindings()
{
    RegisterClassAnimationBinding(s_SlotBinding, kClassID_Renderer, kAnimationBindingRendererMaterial);
    RegisterClassAnimationBinding(s_MaterialBinding, kClassID_Renderer, kAnimationBindingRendererProperty);
}

void CleanupRendererAnimationBindings()
{
    FreeClassAnimationBinding(s_SlotBinding);
    FreeClassAnimationBinding(s_MaterialBinding);
}

// Material slots ---------------------------------------------------------------------------------

void RendererAnimationBinding::SetPPtrValue(const BoundValue& bound, InstanceID value) const
{
    Renderer* renderer = TargetRenderer(bound);
    if (renderer != nullptr && bound.target < uint64_t(renderer->GetMaterialCount()))
        renderer->SetMaterial(value, int32_t(bound.target));
}

InstanceID RendererAnimationBinding::GetPPtrValue(const BoundValue& bound) const
{
    Renderer* renderer = TargetRenderer(bound);
    if (renderer == nullptr || bound.target >= uint64_t(renderer->GetMaterialCount()))
        return 0;
    return renderer->GetMaterialID(int32_t(bound.target));
}

bool RendererAnimationBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (attribute.find(']') == std::string::npos || !StartsWith(attribute, kMaterialSlotPrefix) || !isPPtrCurve)
        return false;
    const long slot = std::atol(attribute.c_str() + attribute.find('[') + 1);
    if (slot == -1)
        return false;
    outBinding.attribute = uint32_t(slot);
    return true;
}

int32_t RendererAnimationBinding::GetValueType(Object&, const GenericBinding& binding, BoundValue& bound) const
{
    bound.target = binding.attribute;
    return Vexel::Material::kClassID;
}

// Material properties ----------------------------------------------------------------------------

bool RendererMaterialAnimationBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (isPPtrCurve || !StartsWith(attribute, kMaterialPropertyPrefix))
        return false;
    const std::string rest = attribute.substr(sizeof(kMaterialPropertyPrefix) - 1);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        PropertyNameToID(rest.c_str());
        outBinding.attribute = kFloatKind | ComputePropertyNameHash(rest.c_str());
        return true;
    }
    const std::string name = rest.substr(0, dot);
    PropertyNameToID(name.c_str());
    if (rest.size() != dot + 2)
        return false;
    static const char kColorComponents[] = "rgba";
    static const char kVectorComponents[] = "xyzw";
    uint32_t component = 0, kind = 0;
    const char c = rest[dot + 1];
    if (const char* found = c != 0 ? std::strchr(kColorComponents, c) : nullptr)
        component = uint32_t(found - kColorComponents), kind = kColorKind;
    else if (const char* vectorFound = c != 0 ? std::strchr(kVectorComponents, c) : nullptr)
        component = uint32_t(vectorFound - kVectorComponents);
    else
        return false;
    outBinding.attribute = ComputePropertyNameHash(name.c_str()) | (component << kComponentShift) | kind;
    return true;
}

int32_t RendererMaterialAnimationBinding::GetValueType(Object&, const GenericBinding& binding, BoundValue& bound) const
{
    const uint32_t id = uint32_t(FindPropertyIDByNameHash(binding.attribute & kPropertyMask)) & kPropertyMask;
    bound.target = id | (binding.attribute & ~kPropertyMask);
    return kAnimationValueFloat;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundValue& bound) const
{
    Renderer* renderer = TargetRenderer(bound);
    if (renderer == nullptr)
        return 0.0f;
    const uint32_t kind = Kind(bound.target);
    const int32_t id = PropertyID(bound.target), component = ComponentOf(bound.target);
    if (const ShaderPropertySheet* block = renderer->m_CustomProperties)
    {
        if (kind <= 1)
        {
            const int32_t offset = block->FindVector(id);
            if (offset >= 0)
                return block->GetVectorAtOffset(offset)[component];
        }
        else if (kind == 2)
        {
            const int32_t offset = block->FindFloat(id);
            if (offset >= 0)
                return block->GetFloatAtOffset(offset);
        }
    }
    for (InstanceID materialID : renderer->GetMaterials())
    {
        Vexel::Material* material = PPtr<Vexel::Material>(materialID).Get();
        if (material == nullptr || !material->HasProperty(id))
            continue;
        if (kind <= 1)
            return material->GetColor(id)[component];
        if (kind == 2)
            return material->GetFloat(id);
        return 0.0f;
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundValue& bound, float value) const
{
    Renderer* renderer = TargetRenderer(bound);
    if (renderer == nullptr)
        return;
    const uint32_t kind = Kind(bound.target);
    const int32_t id = PropertyID(bound.target), component = ComponentOf(bound.target);
    ShaderPropertySheet& block = renderer->GetWritablePropertySheet();
    if (kind <= 1)
        block.SetVectorComponent(id, component, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), false, value);
    else if (kind == 2)
        block.SetFloat(id, value);
    block.UpdateHash();

    // The blue component is the last of an animated emission colour written: the realtime GI of a
    // renderer with a realtime lightmap takes the whole colour then.
    if (component == 2 && id == s_EmissionColorPropertyID && renderer->m_LightmapIndexDynamic <= 0xFFFD)
        if (IEnlighten* enlighten = GetIEnlighten())
        {
            const int32_t offset = block.FindVector(id);
            if (offset >= 0)
            {
                const Vector4f c = block.GetVectorAtOffset(offset);
                enlighten->SetRendererEmission(renderer, ColorRGBA(c.x, c.y, c.z, c.w));
            }
        }
}
