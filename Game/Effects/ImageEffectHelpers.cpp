#include "Game/Effects/ImageEffectHelpers.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord ImageEffectHelpers_Class;

namespace
{
    ManagedClassRecord* const s_DistortionParameters[] = {&Material_Class, &RenderTexture_Class, &RenderTexture_Class, &::Single_Class,
                                                          &Vector2_Class, &Vector2_Class};
    ManagedClassRecord* const s_CopyParameters[] = {&RenderTexture_Class, &RenderTexture_Class};
    ManagedClassRecord* const s_CopyMaterialParameters[] = {&Material_Class, &RenderTexture_Class, &RenderTexture_Class};

    MethodRecord s_Distortion =
        WithParameterClasses(MakeMethod<&ImageEffectHelpers_DrawRotationDistortion>("DrawRotationDistortion", kMethodStatic), s_DistortionParameters);
    MethodRecord s_Copy = WithParameterClasses(MakeMethod<&ImageEffectHelpers_CopyImage>("CopyImage", kMethodStatic), s_CopyParameters);
    MethodRecord s_CopyMaterial =
        WithParameterClasses(MakeMethod<&ImageEffectHelpers_CopyImageWithMaterial>("CopyImageWithMaterial", kMethodStatic), s_CopyMaterialParameters);
}

void ImageEffectHelpers_DrawRotationDistortion(void*, Object_Instance* material, Object_Instance* source, Object_Instance* destination, float angle,
                                               Vector2 center, Vector2 radius, const MethodRecord*)
{
    NullCheck(material);
    NullCheck(source);
    const bool flip = Texture_get_texelSize(source, nullptr).y < 0.0f;
    if (flip)
    {
        angle = -angle;
        center.y = 1.0f - center.y;
    }
    const Matrix4x4 rotation =
        Matrix4x4_TRS(nullptr, Vector3{0.0f, 0.0f, 0.0f}, Quaternion_Euler(nullptr, 0.0f, 0.0f, angle, nullptr), Vector3{1.0f, 1.0f, 1.0f}, nullptr);
    Material_SetMatrix_Name(material, Game::Text(kRotationMatrixProperty), rotation, nullptr);
    Material_SetVector_Name(material, Game::Text(kCenterRadiusProperty), Vector4{center.x, center.y, radius.x, radius.y}, nullptr);
    Material_SetFloat_Name(material, Game::Text(kAngleProperty), angle * 0.017453292f, nullptr);
    Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
}

void ImageEffectHelpers_CopyImage(void*, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
{
    Graphics_Blit(nullptr, source, destination, nullptr);
}

void ImageEffectHelpers_CopyImageWithMaterial(void*, Object_Instance* material, Object_Instance* source, Object_Instance* destination,
                                              const MethodRecord*)
{
    Graphics_Blit_Material(nullptr, source, destination, material, nullptr);
}

void DefineImageEffectHelpersClass(ManagedImage* image)
{
    ManagedClassBuilder(image, ImageEffectHelpers_Class, "", "ImageEffectHelpers", &::Object_Class, sizeof(ManagedObjectHeader))
        .Method(s_Distortion)
        .Method(s_Copy)
        .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use Graphics.Blit(source,dest) instead")})
        .Method(s_CopyMaterial)
        .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use Graphics.Blit(source, destination, material) instead")});
}
