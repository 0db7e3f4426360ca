#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"

namespace
{
    const int kHideFlags = 61;
    const int kClipTextureSize = 16;

    // Instance ids, so that an object deleted behind the GUI's back is made again.
    InstanceID s_ClipTexture = 0;
    InstanceID s_BlitMaterial = 0;
    InstanceID s_ClipMaterial = 0;
    InstanceID s_TextMaterial = 0;

    Material* GetMaterial(InstanceID& id, const char* shaderName)
    {
        if (Material* material = dynamic_pptr_cast<Material>(::IDToPointer(id)))
            return material;
        GetGUIClipTexture();
        Shader* shader = dynamic_pptr_cast<Shader>(GetBuiltinResourceManager().GetResource(Shader::kClassID, shaderName));
        if (shader == nullptr)
            return nullptr;
        Material* material = Material::CreateMaterial(shader, kHideFlags);
        id = material != nullptr ? material->GetInstanceID() : 0;
        return material;
    }
}

Texture2D* GetGUIClipTexture()
{
    if (Texture2D* texture = dynamic_pptr_cast<Texture2D>(::IDToPointer(s_ClipTexture)))
        return texture;
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideFlags);
    texture->SetDefaultValues();
    if (!texture->InitTexture(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1))
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    texture->SetName("VexelGUIClip");
    ImageReference image;
    if (texture->GetWriteImageReference(&image, 0, 0))
        for (int y = 0; y < kClipTextureSize; ++y)
            for (int x = 0; x < kClipTextureSize; ++x)
            {
                const bool border = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
                image.GetRowPtr(y)[x] = border ? 0 : 255;
            }
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->ApplyWithoutMipLevels();
    s_ClipTexture = texture->GetInstanceID();
    if (GlobalShaderState* global = GetGlobalShaderState())
        global->properties.SetTexture(PropertyNameToID("_GUIClipTexture"), texture);
    return texture;
}

Material* GetGUIBlitMaterial() { return GetMaterial(s_BlitMaterial, "Internal-GUITextureBlit.shader"); }
Material* GetGUIClipMaterial() { return GetMaterial(s_ClipMaterial, "Internal-GUITextureClip.shader"); }
Material* GetGUITextMaterial() { return GetMaterial(s_TextMaterial, "Internal-GUITextureClipText.shader"); }
