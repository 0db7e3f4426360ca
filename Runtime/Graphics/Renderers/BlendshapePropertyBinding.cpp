#include "Runtime/Graphics/Renderers/BlendshapePropertyBinding.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/AnimationBindingRegistration.h"

namespace
{
constexpr char kAttributePrefix[] = "blendShape.";
constexpr char kPropertyPrefix[] = "m_BlendShapeWeights.Array.data[";

SkinnedMeshRenderer* RendererOf(Object* object) { return dynamic_pptr_cast<SkinnedMeshRenderer>(object); }
}

float BlendshapePropertyBinding::GetFloatValue(const BoundValue& bound) const
{
    SkinnedMeshRenderer* renderer = RendererOf(bound.targetObject);
    return renderer != nullptr && bound.target <= UINT32_MAX ? renderer->GetBlendShapeWeight(uint32_t(bound.target)) : 0.0f;
}

void BlendshapePropertyBinding::SetFloatValue(const BoundValue& bound, float value) const
{
    SkinnedMeshRenderer* renderer = RendererOf(bound.targetObject);
    // A channel the current mesh no longer has is left alone, without the out-of-bounds error.
    if (renderer != nullptr && bound.target < renderer->GetBlendShapeCount())
        renderer->SetBlendShapeWeight(uint32_t(bound.target), value);
}

bool BlendshapePropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    const size_t prefix = sizeof(kAttributePrefix) - 1;
    if (isPPtrCurve || attribute.compare(0, prefix, kAttributePrefix) != 0)
        return false;
    outBinding.attribute = CRC32Finalize(CRC32Update(CRC32Init(), attribute.data() + prefix, attribute.size() - prefix));
    return true;
}

int32_t BlendshapePropertyBinding::GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const
{
    SkinnedMeshRenderer* renderer = RendererOf(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return kAnimationValueNotBound;
    const int32_t channel = mesh->GetBlendShapeData().FindChannelByNameHash(binding.attribute);
    if (channel < 0)
        return kAnimationValueNotBound;
    bound.target = uint64_t(channel);
    return kAnimationValueFloat;
}

std::string BlendshapePropertyBinding::PropertyPathToCurveAttribute(Object& target, const std::string& propertyPath) const
{
    const size_t prefix = sizeof(kPropertyPrefix) - 1;
    if (propertyPath.compare(0, prefix, kPropertyPrefix) != 0)
        return std::string();
    const char* digits = propertyPath.c_str() + prefix;
    if (*digits < '0' || *digits > '9')
        return std::string();
    const unsigned long index = std::strtoul(digits, nullptr, 10);
    SkinnedMeshRenderer* renderer = RendererOf(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || index >= mesh->GetBlendShapeChannelCount())
        return std::string();
    return kAttributePrefix + mesh->GetBlendShapeData().GetChannelName(int32_t(index));
}

std::string BlendshapePropertyBinding::CurveAttributeToPropertyPath(const GenericBinding& binding) const
{
    return kPropertyPrefix + std::to_string(binding.attribute) + "]";
}

namespace
{
    BlendshapePropertyBinding* s_BlendshapeBinding = nullptr; // main thread only
}

void RegisterBlendshapeAnimationBinding() { RegisterClassAnimationBinding(s_BlendshapeBinding, kClassID_SkinnedMeshRenderer, kAnimationBindingBlendShape); }
void CleanupBlendshapeAnimationBinding() { FreeClassAnimationBinding(s_BlendshapeBinding); }
