#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include <cstdio>
#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
const char* VersionLine(int32_t level)
{
    if (IsGLES3Level(level))
        return "#version 300 es";
    return level == kGLContextLevelES2 ? "" : "#version 150";
}

const char* DefineBlock(int32_t level)
{
    if (level == kGLContextLevelES2)
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

const char kVertexFormat[] =
    "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
    "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
    "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";
const char kFragmentFormat[] =
    "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
    "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
    "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n";
const char kLinearToSRGB[] =
    "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), "
    "step(vec3(0.003130), c));\n}\n";

// One triangle that covers the viewport: (x, y, u, v).
const float kVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
const uint16_t kIndices[3] = {0, 1, 2};

enum { kElementTarget = 0, kArrayTarget = 1 };
}

void MakeBlitShaderSourcesGLES(int32_t level, int32_t alphaMode, bool convertToSRGB, char* vertex, size_t vertexSize,
                               char* fragment, size_t fragmentSize)
{
    const char* expression = alphaMode == 0 ? (convertToSRGB ? "vec4(LinearToSRGB(c.rgb), 1.0)" : "vec4(c.rgb, 1.0)")
                                            : (convertToSRGB ? "vec4(LinearToSRGB(c.rgb), c.a)" : "c");
    std::snprintf(vertex, vertexSize, kVertexFormat, VersionLine(level), DefineBlock(level));
    std::snprintf(fragment, fragmentSize, kFragmentFormat, VersionLine(level), DefineBlock(level),
                  convertToSRGB ? kLinearToSRGB : "", expression);
}

bool BlitProgramGLES::Create(GfxDeviceGLES& device, int32_t alphaMode, bool convertToSRGB)
{
    if (program != 0)
        return true;
    GLESApi& api = device.GetApi();
    char vertexSource[1024], fragmentSource[1536];
    MakeBlitShaderSourcesGLES(api.GetLevel(), alphaMode, convertToSRGB, vertexSource, sizeof(vertexSource),
                              fragmentSource, sizeof(fragmentSource));
    uint32_t vs = api.CreateShader(0, vertexSource);
    uint32_t fs = api.CreateShader(4, fragmentSource);
    program = CreateProgramWithShadersGLES(api, vs, 0, 0, 0, fs);
    api.gl.glBindAttribLocation(program, 0, "vertex");
    LinkProgramGLES(api, program);
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    texLocation = api.gl.glGetUniformLocation(program, "tex");
    uvOffsetAndScaleLocation = api.gl.glGetUniformLocation(program, "uvOffsetAndScale");
    if (program != 0)
    {
        vertexBuffer = api.CreateBuffer(kArrayTarget, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
        indexBuffer = api.CreateBuffer(kElementTarget, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
    }
    depthState = device.CreateDepthState(GfxDepthStateDesc{0, 0});
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 0;
    stencil.readMask = stencil.writeMask = 255;
    stencil.stencilFuncFront = stencil.stencilFuncBack = 8;
    stencilState = device.CreateStencilState(stencil);
    GfxBlendStateDesc blend;
    blend.renderTargetWriteMask = 15;
    blend.srcBlend = blend.srcBlendAlpha = 1;
    blend.dstBlend = blend.dstBlendAlpha = 0;
    blendState = device.CreateBlendState(blend);
    rasterState = device.CreateRasterState(GfxRasterStateDesc{});
    return program != 0;
}

void BlitProgramGLES::Destroy(GfxDeviceGLES& device)
{
    GLESApi& api = device.GetApi();
    if (IsGLESObject(program))
        api.DeleteProgram(program);
    if (IsGLESObject(vertexBuffer))
        api.DeleteBuffer(vertexBuffer);
    if (IsGLESObject(indexBuffer))
        api.DeleteBuffer(indexBuffer);
    *this = BlitProgramGLES();
}

void BlitProgramGLES::Draw(GfxDeviceGLES& device, TextureHandle texture)
{
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawWith(device, texture, uv);
}

void BlitProgramGLES::DrawRegion(GfxDeviceGLES& device, int32_t sourceWidth, int32_t sourceHeight, TextureHandle texture,
                                 int32_t x, int32_t y, int32_t width, int32_t height, const RectInt& viewport)
{
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const float uv[4] = {float(x) / float(sourceWidth), float(y) / float(sourceHeight), float(width) / float(sourceWidth),
                         float(height) / float(sourceHeight)};
    const RectInt savedViewport = device.GetViewport();
    const RectInt savedScissor = device.GetScissorRect();
    const bool scissorWasOn = device.IsScissorEnabled();
    device.SetViewport(viewport);
    DrawWith(device, texture, uv);
    device.SetViewport(savedViewport);
    if (scissorWasOn)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
}

void BlitProgramGLES::DrawWith(GfxDeviceGLES& device, TextureHandle texture, const float uvOffsetAndScale[4])
{
    if (!IsGLESObject(program) || !IsGLESObject(vertexBuffer) || !IsGLESObject(indexBuffer))
        return;
    GLESApi& api = device.GetApi();
    api.UseProgram(program, false);
    api.SetVertexAttrib(0, vertexBuffer, 0 /* float */, 4, 0 /* 32-bit float */, 0, 0);
    api.BindElementArrayBuffer(indexBuffer);
    const uint32_t name = device.GetGLTexture(texture);
    api.BindTextureOnUnit(0, name, 2);
    // The device's record of the units follows: left behind, the device would skip binding the
    // texture it believes unit 0 still holds, and the next draw would sample the blit's source.
    GLESDeviceState& state = device.GetDeviceState();
    state.activeUnit = 0;
    state.units[0].texture = name;
    state.units[0].dimension = 2;
    if (GetGraphicsCaps().gles.hasSamplerObjects)
    {
        api.BindSampler(0, 0);
        state.units[0].samplerIndex = kGLESSamplerStateNone;
    }
    api.gl.glUniform1i(texLocation, 0);
    api.gl.glUniform4fv(uvOffsetAndScaleLocation, 1, uvOffsetAndScale);
    device.SetBlendState(blendState);
    device.SetDepthState(depthState);
    device.SetStencilState(stencilState, 0);
    device.SetRasterState(rasterState);
    // Until the device applies its state objects to GL itself, the blit sets what it relies on.
    api.Disable(kGLESCapBlend);
    api.Disable(kGLESCapDepthTest);
    api.Disable(kGLESCapStencilTest);
    api.Disable(kGLESCapCullFace);
    api.gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    device.PrepareFramebuffer();
    api.gl.glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    api.BindElementArrayBuffer(0);
}
