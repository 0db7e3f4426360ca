// VexelEngine.Texture and Texture2D: the constructors pass their defaults to Internal_Create,
// Apply () passes (true, false), the getters reach their calls, and setting the size raises.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"

using namespace VexelEngine;

namespace
{
    std::vector<std::string> s_Calls;
    void CreateDouble(Object_Instance*, int32_t width, int32_t height, int32_t format, ManagedBool mipmap, ManagedBool linear, intptr_t native)
    {
        s_Calls.push_back("create " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(format) + " " +
                          std::to_string(int(mipmap)) + std::to_string(int(linear)) + " " + std::to_string(native));
    }
    void ApplyDouble(Object_Instance*, ManagedBool update, ManagedBool noLongerReadable)
    {
        s_Calls.push_back("apply " + std::to_string(int(update)) + std::to_string(int(noLongerReadable)));
    }
    int32_t WidthDouble(Object_Instance*) { return 64; }
    void TexelDouble(Object_Instance*, Vector2* value)
    {
        value->x = 0.25f;
        value->y = 0.5f;
    }

    void RegisterTextureDoubles()
    {
        static const bool s_Registered = [] {
            namespace Rows = VexelEngine::InternalCalls;
            RegisterInternalCallDouble<Rows::Texture2D_Internal_Create>(&CreateDouble);
            RegisterInternalCallDouble<Rows::Texture2D_Apply>(&ApplyDouble);
            RegisterInternalCallDouble<Rows::Texture_Internal_GetWidth>(&WidthDouble);
            RegisterInternalCallDouble<Rows::Texture_INTERNAL_get_texelSize>(&TexelDouble);
            return true;
        }();
        (void)s_Registered;
    }
}

TEST(TextureScript, ConstructorsApplyAndGettersReachTheirCalls)
{
    RegisterTextureDoubles();
    s_Calls.clear();
    Object_Instance* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
    Texture2D_ctor(texture, 4, 2, nullptr);
    Texture2D_ctor_Format(texture, 8, 8, 10, 0, nullptr);
    Texture2D_ctor_Linear(texture, 8, 8, 4, 1, 1, nullptr);
    Texture2D_Apply_Default(texture, nullptr);
    Texture2D_Apply(texture, 0, 1, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"create 4x2 5 10 0", "create 8x8 10 00 0", "create 8x8 4 11 0", "apply 10",
                                                 "apply 01"}));
    EXPECT_EQ(Texture_get_width(texture, nullptr), 64);
    const Vector2 texel = Texture_get_texelSize(texture, nullptr);
    EXPECT_EQ(texel.x, 0.25f);
    EXPECT_EQ(texel.y, 0.5f);
    ManagedException* raised = LoggingTests::Catch([&] { Texture_set_width(texture, 3, nullptr); });
    EXPECT_NE(raised, nullptr);
}
