#include "Runtime/GraphicsDevice/Metal/FinalBlitMetal.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

const char kFinalBlitMetalSource[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct BlitInput { float4 position [[attribute(0)]]; };\n"
    "struct BlitOutput { float4 position [[position]]; float2 uv; };\n"
    "vertex BlitOutput vprog(BlitInput input [[stage_in]])\n"
    "{\n"
    "    BlitOutput output;\n"
    "    output.position = float4(input.position.xy, 0.0, 1.0);\n"
    "    output.uv = input.position.zw;\n"
    "    return output;\n"
    "}\n"
    "constexpr sampler blitSampler(address::clamp_to_edge, filter::linear);\n"
    "fragment half4 fshader(BlitOutput input [[stage_in]], texture2d<half> source [[texture(0)]])\n"
    "{\n"
    "    return source.sample(blitSampler, input.uv);\n"
    "}\n";

namespace
{
    // Clip-space x, y and texture u, v: texture (0, 0) is the target's top-left, (1, 1) its bottom-right.
    const float kQuadVertices[16] = {-1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f,
                                     1.0f, -1.0f, 1.0f, 1.0f, 1.0f,  1.0f, 1.0f, 0.0f};
    const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
}

FinalBlitMetal::~FinalBlitMetal()
{
    MetalRelease(m_VertexFunction);
    MetalRelease(m_FragmentFunction);
    MetalRelease(m_QuadVertices);
    MetalRelease(m_QuadIndices);
    MetalRelease(m_VertexDescriptor);
    MetalRelease(m_Pipeline);
}

bool FinalBlitMetal::Prepare(GfxDeviceMetal& device, RenderSurfaceMetal* target)
{
    MetalContext& context = GetMetalContext();
    if (context.device == nullptr)
        return false;
    if (m_VertexFunction == nullptr && !m_CompileFailed)
    {
        if (MetalLibrary* library = CompileMetalLibrary(*context.device, kFinalBlitMetalSource, std::strlen(kFinalBlitMetalSource)))
        {
            m_VertexFunction = library->newFunctionWithName("vprog");
            m_FragmentFunction = library->newFunctionWithName("fshader");
            library->release();
        }
        // A program that does not compile is not tried again every frame.
        m_CompileFailed = m_VertexFunction == nullptr;
        if (m_CompileFailed)
            return false;
        m_QuadVertices = CreateMetalBuffer(kQuadVertices, sizeof(kQuadVertices));
        m_QuadIndices = CreateMetalBuffer(kQuadIndices, sizeof(kQuadIndices));
        m_VertexDescriptor = device.NewDescriptor<MetalVertexDescriptor>();
        MetalVertexAttributeDescriptor* attribute = device.NewDescriptor<MetalVertexAttributeDescriptor>();
        MetalVertexBufferLayoutDescriptor* layout = device.NewDescriptor<MetalVertexBufferLayoutDescriptor>();
        if (m_VertexDescriptor != nullptr && attribute != nullptr && layout != nullptr)
        {
            attribute->setFormat(kMetalVertexFormatFloat4);
            attribute->setOffset(0);
            attribute->setBufferIndex(0);
            layout->setStride(16);
            layout->setStepFunction(kMetalVertexStepFunctionPerVertex);
            layout->setStepRate(1);
            m_VertexDescriptor->attributes().setObject(attribute, 0);
            m_VertexDescriptor->layouts().setObject(layout, 0);
        }
        MetalRelease(attribute);
        MetalRelease(layout);
    }
    if (m_VertexFunction == nullptr)
        return false;
    m_Target = target;
    const MetalTexture* texture = target != nullptr ? target->metalTexture : nullptr;
    const uint64_t format = texture != nullptr ? uint64_t(texture->pixelFormat()) : 0;
    // The pipeline fits every target of the format it was built for. The format is remembered
    // rather than the target, which may be gone by the next frame.
    if (m_Pipeline != nullptr && format == m_TargetFormat)
        return true;
    MetalRenderPipelineDescriptor* d = device.NewDescriptor<MetalRenderPipelineDescriptor>();
    MetalRenderPipelineColorAttachmentDescriptor* color = device.NewDescriptor<MetalRenderPipelineColorAttachmentDescriptor>();
    if (d == nullptr || color == nullptr)
    {
        MetalRelease(d);
        MetalRelease(color);
        return true;
    }
    d->setStencilAttachmentPixelFormat(kMetalPixelFormatInvalid);
    d->setDepthAttachmentPixelFormat(kMetalPixelFormatInvalid);
    d->setSampleCount(1);
    color->setPixelFormat(MetalPixelFormat(format));
    color->setBlendingEnabled(false);
    d->colorAttachments().setObject(color, 0);
    color->release();
    d->setVertexFunction(m_VertexFunction);
    d->setFragmentFunction(m_FragmentFunction);
    d->setVertexDescriptor(m_VertexDescriptor);
    d->setLabel("Final Blit");
    MetalError* error = nullptr;
    MetalRelease(m_Pipeline);
    m_Pipeline = context.device->newRenderPipelineStateWithDescriptor(d, &error);
    ++m_PipelinesBuilt;
    if (error != nullptr)
    {
        ConsolePrintf("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription().c_str(),
                      error->localizedFailureReason().c_str());
        error->release();
    }
    d->release();
    m_TargetFormat = format;
    return true;
}

void FinalBlitMetal::Draw(GfxDeviceMetal& device, TextureHandle source)
{
    MetalContext& context = GetMetalContext();
    // The blit belongs between the frame's present and its end; the pass it ends is closed for good.
    if (!device.CheckFramePhaseMetal(kMetalFramePresenting, "the final blit"))
        return;
    device.EndRenderPassMetal();
    RenderSurfaceMetal* target = m_Target;
    m_Target = nullptr;
    if (target == nullptr || target->metalTexture == nullptr || context.commandBuffer == nullptr)
        return;
    MetalRenderPassDescriptor* pass = device.NewDescriptor<MetalRenderPassDescriptor>();
    MetalRenderPassColorAttachmentDescriptor* color = device.NewDescriptor<MetalRenderPassColorAttachmentDescriptor>();
    if (pass == nullptr || color == nullptr)
    {
        MetalRelease(pass);
        MetalRelease(color);
        return;
    }
    color->setTexture(target->metalTexture);
    color->setLoadAction(kMetalLoadActionDontCare);
    color->setStoreAction(kMetalStoreActionStore);
    pass->colorAttachments().setObject(color, 0);
    color->release();
    MetalRenderCommandEncoder* encoder = context.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    pass->release();
    if (encoder == nullptr)
        return;
    // A handle without a texture binds nil.
    if (m_Pipeline != nullptr)
        encoder->setRenderPipelineState(m_Pipeline);
    encoder->setCullMode(kMetalCullModeNone);
    encoder->setVertexBuffer(m_QuadVertices, 0, 0);
    encoder->setFragmentTexture(device.GetTextureMetal(source), 0);
    if (m_Pipeline != nullptr)
        encoder->drawIndexedPrimitives(kMetalPrimitiveTypeTriangle, 6, kMetalIndexTypeUInt16, m_QuadIndices, 0);
    encoder->endEncoding();
}
