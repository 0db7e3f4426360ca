// VexelEngine.RenderTexture and Texture3D: the constructors' calls and the sRGB flag from the
// read-write mode or the active colour space, GetTemporary's defaults, the size overrides through
// Texture's virtual slots, the buffers and Texture3D's defaults.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

namespace
{
    std::vector<std::string> s_Calls;
    int32_t s_ColorSpace = 1;
    int32_t s_Width = 0;

    void Record(const std::string& call) { s_Calls.push_back(call); }
    void CreateDouble(Object_Instance*) { Record("create"); }
    void SetWidthDouble(Object_Instance*, int32_t value)
    {
        s_Width = value;
        Record("width " + std::to_string(value));
    }
    int32_t GetWidthDouble(Object_Instance*) { return s_Width; }
    void SetHeightDouble(Object_Instance*, int32_t value) { Record("height " + std::to_string(value)); }
    void SetDepthDouble(Object_Instance*, int32_t value) { Record("depth " + std::to_string(value)); }
    void SetFormatDouble(Object_Instance*, int32_t value) { Record("format " + std::to_string(value)); }
    void SetSRGBDouble(Object_Instance*, ManagedBool value) { Record("srgb " + std::to_string(int(value))); }
    int32_t ColorSpaceDouble() { return s_ColorSpace; }
    Object_Instance* TemporaryDouble(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite, int32_t aa)
    {
        Record("temporary " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(depth) + " " + std::to_string(format) +
               " " + std::to_string(readWrite) + " " + std::to_string(aa));
        return nullptr;
    }
    void ColorBufferDouble(Object_Instance*, RenderBuffer* buffer)
    {
        buffer->m_RenderTextureInstanceID = 42;
        buffer->m_BufferPtr = &s_Width;
    }
    void Create3DDouble(Object_Instance*, int32_t w, int32_t h, int32_t d, int32_t format, ManagedBool mipmap)
    {
        Record("create3d " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(d) + " " + std::to_string(format) + " " +
               std::to_string(int(mipmap)));
    }
    void Apply3DDouble(Object_Instance*, ManagedBool update) { Record("apply3d " + std::to_string(int(update))); }
    void SetPixels3DDouble(Object_Instance*, ManagedArray*, int32_t mip) { Record("pixels3d " + std::to_string(mip)); }

    void RegisterRenderTextureDoubles()
    {
        static const bool s_Registered = [] {
            namespace Rows = VexelEngine::InternalCalls;
            RegisterInternalCallDouble<Rows::RenderTexture_Internal_CreateRenderTexture>(&CreateDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_Internal_SetWidth>(&SetWidthDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_Internal_GetWidth>(&GetWidthDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_Internal_SetHeight>(&SetHeightDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_set_depth>(&SetDepthDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_set_format>(&SetFormatDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_Internal_SetSRGBReadWrite>(&SetSRGBDouble);
            RegisterInternalCallDouble<Rows::QualitySettings_get_activeColorSpace>(&ColorSpaceDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_GetTemporary>(&TemporaryDouble);
            RegisterInternalCallDouble<Rows::RenderTexture_GetColorBuffer>(&ColorBufferDouble);
            RegisterInternalCallDouble<Rows::Texture3D_Internal_Create>(&Create3DDouble);
            RegisterInternalCallDouble<Rows::Texture3D_Apply>(&Apply3DDouble);
            RegisterInternalCallDouble<Rows::Texture3D_SetPixels>(&SetPixels3DDouble);
            return true;
        }();
        (void)s_Registered;
    }
}

TEST(RenderTextureScript, ConstructorsSetTheSRGBFlagFromTheReadWriteMode)
{
    RegisterRenderTextureDoubles();
    Object_Instance* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
    struct Case
    {
        int32_t readWrite, colorSpace, sRGB;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 1}};
    for (const Case& c : cases)
    {
        s_Calls.clear();
        s_ColorSpace = c.colorSpace;
        RenderTexture_ctor(texture, 64, 32, 24, 2, c.readWrite, nullptr);
        EXPECT_EQ(s_Calls, (std::vector<std::string>{"create", "width 64", "height 32", "depth 24", "format 2",
                                                     "srgb " + std::to_string(c.sRGB)}))
            << c.readWrite << " " << c.colorSpace;
    }
    s_ColorSpace = 1;
    s_Calls.clear();
    RenderTexture_ctor_Depth(texture, 8, 8, 16, nullptr);
    EXPECT_EQ(s_Calls[4], "format 7");
    // The size members override Texture's virtual slots.
    EXPECT_EQ(VirtualCall<int32_t>(kSlotTextureGetWidth, texture), 8);
}

TEST(RenderTextureScript, TemporaryDefaultsBuffersAndTexture3D)
{
    RegisterRenderTextureDoubles();
    s_Calls.clear();
    RenderTexture_GetTemporary_Size(nullptr, 256, 256, nullptr);
    RenderTexture_GetTemporary_Depth(nullptr, 128, 64, 24, nullptr);
    RenderTexture_GetTemporary_Format(nullptr, 32, 32, 16, 2, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"temporary 256x256 0 7 0 1", "temporary 128x64 24 7 0 1", "temporary 32x32 16 2 0 1"}));

    Object_Instance* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
    const RenderBuffer buffer = RenderTexture_get_colorBuffer(texture, nullptr);
    EXPECT_EQ(buffer.m_RenderTextureInstanceID, 42);
    EXPECT_EQ(buffer.m_BufferPtr, &s_Width);

    s_Calls.clear();
    Object_Instance* volume = static_cast<Object_Instance*>(NewManagedObject(&Texture3D_Class));
    Texture3D_ctor(volume, 4, 8, 16, 5, 1, nullptr);
    Texture3D_Apply_Default(volume, nullptr);
    Texture3D_SetPixels_Level0(volume, nullptr, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"create3d 4x8x16 5 1", "apply3d 1", "pixels3d 0"}));
}
