// VexelEngine.GL, Graphics and Gizmos over test doubles of their calls: the fixed default
// arguments of the overloads (Clear's depth 1, a material blit's pass -1 into the active
// destination, DrawMeshNow's submesh -1), the render target of a missing or destroyed texture,
// the ray's end computed on the script side, and the texture-drawing record's marshaling stubs.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    std::vector<std::string> s_Calls;

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    std::string Point(const Vector3& p) { return "(" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + ")"; }

    void ClearDouble(ManagedBool depth, ManagedBool color, Color* background, float value)
    {
        s_Calls.push_back("clear " + std::to_string(int(depth)) + " " + std::to_string(int(color)) + " r" + Number(background->r) + " depth " +
                          Number(value));
    }
    void DrawMeshDouble(Object_Instance*, Matrix4x4* matrix, int32_t index)
    {
        s_Calls.push_back("mesh m03 " + Number(matrix->m03) + " index " + std::to_string(index));
    }
    void BlitMaterialDouble(Object_Instance*, Object_Instance*, Object_Instance*, int32_t pass, ManagedBool setRT)
    {
        s_Calls.push_back("blit pass " + std::to_string(pass) + " target " + std::to_string(int(setRT)));
    }
    void NullTargetDouble() { s_Calls.push_back("null target"); }
    void BuffersDouble(RenderBuffer* color, RenderBuffer* depth, int32_t mip, int32_t face)
    {
        s_Calls.push_back("buffers " + std::to_string(color->m_RenderTextureInstanceID) + " " + std::to_string(depth->m_RenderTextureInstanceID) +
                          " mip " + std::to_string(mip) + " face " + std::to_string(face));
    }
    void RandomWriteDouble(int32_t index, ManagedObjectHeader*) { s_Calls.push_back("random write " + std::to_string(index)); }
    void LineDouble(Vector3* from, Vector3* to) { s_Calls.push_back("line " + Point(*from) + " " + Point(*to)); }

    void RegisterGraphicsDoubles()
    {
        static const bool s_Registered = [] {
            namespace Rows = VexelEngine::InternalCalls;
            RegisterInternalCallDouble<Rows::GL_INTERNAL_CALL_Internal_Clear>(&ClearDouble);
            RegisterInternalCallDouble<Rows::Graphics_INTERNAL_CALL_Internal_DrawMeshNow2>(&DrawMeshDouble);
            RegisterInternalCallDouble<Rows::Graphics_Internal_BlitMaterial>(&BlitMaterialDouble);
            RegisterInternalCallDouble<Rows::Graphics_Internal_SetNullRT>(&NullTargetDouble);
            RegisterInternalCallDouble<Rows::Graphics_Internal_SetRTSimple>(&BuffersDouble);
            RegisterInternalCallDouble<Rows::Graphics_Internal_SetRandomWriteTargetBuffer>(&RandomWriteDouble);
            RegisterInternalCallDouble<Rows::Gizmos_INTERNAL_CALL_DrawLine>(&LineDouble);
            return true;
        }();
        (void)s_Registered;
    }
}

TEST(GraphicsScript, OverloadsPassTheirFixedDefaults)
{
    RegisterGraphicsDoubles();
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
    auto* material = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
    auto* mesh = static_cast<Object_Instance*>(NewManagedObject(&Mesh_Class));
    Matrix4x4 placed{};
    placed.m00 = placed.m11 = placed.m22 = placed.m33 = 1.0f;
    placed.m03 = 5.0f;
    const Color red{0.5f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"GL.Clear without depth", [&] { GL_Clear(nullptr, 1, 0, red, nullptr); }, "clear 1 0 r0.5 depth 1"},
        {"GL.Clear with depth", [&] { GL_Clear_Depth(nullptr, 1, 1, red, 0.25f, nullptr); }, "clear 1 1 r0.5 depth 0.25"},
        {"Blit with a material", [&] { Graphics_Blit_Material(nullptr, texture, texture, material, nullptr); }, "blit pass -1 target 1"},
        {"Blit with a pass", [&] { Graphics_Blit_Pass(nullptr, texture, nullptr, material, 2, nullptr); }, "blit pass 2 target 1"},
        {"DrawMeshNow", [&] { Graphics_DrawMeshNow(nullptr, mesh, placed, nullptr); }, "mesh m03 5 index -1"},
        {"SetRenderTarget(null)", [&] { Graphics_SetRenderTarget(nullptr, nullptr, nullptr); }, "null target"},
        // A wrapper without engine texture is a destroyed one: its buffers are not read.
        {"SetRenderTarget(destroyed)", [&] { Graphics_SetRenderTarget(nullptr, texture, nullptr); }, "null target"},
        {"SetRenderTargetFromBuffers",
         [&] { Graphics_SetRenderTargetFromBuffers(nullptr, RenderBuffer{7, nullptr}, RenderBuffer{8, nullptr}, 1, 3, nullptr); },
         "buffers 7 8 mip 1 face 3"},
        {"SetRandomWriteTarget", [&] { Graphics_SetRandomWriteTarget(nullptr, 1, nullptr, nullptr); }, "random write 1"},
        {"Gizmos.DrawRay", [&] { Gizmos_DrawRay(nullptr, Vector3{1, 2, 3}, Vector3{0.5f, -2, 4}, nullptr); }, "line (1,2,3) (1.5,0,7)"},
    };
    for (const Case& c : cases)
    {
        s_Calls.clear();
        c.call();
        EXPECT_EQ(s_Calls, std::vector<std::string>{c.expected}) << c.what;
    }
}

// Scripts name every overload SetRenderTarget; the runtime tells them apart by parameter count.
TEST(GraphicsScript, SetRenderTargetOverloadsShareTheirName)
{
    const struct
    {
        int32_t parameters;
        void* code;
    } overloads[] = {
        {1, reinterpret_cast<void*>(&Graphics_SetRenderTarget)},
        {3, reinterpret_cast<void*>(&Graphics_SetRenderTargetFromTexture)},
        {4, reinterpret_cast<void*>(&Graphics_SetRenderTargetFromBuffers)},
    };
    for (const auto& overload : overloads)
    {
        const MethodRecord* method = FindMethod(&Graphics_Class, "SetRenderTarget", overload.parameters, kFindMethodStaticOnly);
        ASSERT_NE(method, nullptr) << overload.parameters;
        EXPECT_EQ(method->code, overload.code) << overload.parameters;
    }
    EXPECT_EQ(FindMethod(&Graphics_Class, "SetRenderTargetFromTexture", 3), nullptr);
    EXPECT_EQ(FindMethod(&Graphics_Class, "SetRenderTargetFromBuffers", 4), nullptr);
}

TEST(GraphicsScript, TextureDrawingRecordRefusesToBeMarshaled)
{
    InternalDrawTextureArguments arguments{};
    unsigned char native[sizeof(InternalDrawTextureArguments)] = {};
    for (int direction = 0; direction < 2; ++direction)
    {
        arguments.leftBorder = 3;
        ManagedException* e = Catch([&] {
            if (direction == 0)
                InternalDrawTextureArguments_MarshalToNative(&arguments, native);
            else
                InternalDrawTextureArguments_MarshalFromNative(native, &arguments);
        });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &MarshalDirectiveException_Class);
        EXPECT_EQ(Utf8(e->message),
                  "Cannot marshal field 'texture' of type 'InternalDrawTextureArguments': Reference type field marshaling is not supported.");
        EXPECT_EQ(arguments.leftBorder, 3) << "nothing copied back";
    }
    InternalDrawTextureArguments_MarshalCleanup(native);
}
