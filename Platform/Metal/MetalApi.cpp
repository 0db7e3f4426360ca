// The object base, the descriptors' owned references and the class objects' instance creation.
#include "Platform/Metal/MetalApi.h"

namespace
{
    std::atomic<int64_t> s_LiveObjects{0};
}

MetalObject::MetalObject() { s_LiveObjects.fetch_add(1, std::memory_order_relaxed); }
MetalObject::~MetalObject() { s_LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

MetalObject* MetalObject::retain()
{
    m_RetainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void MetalObject::release()
{
    // The last release may come from the completion thread: acquire what the other owners wrote.
    if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int64_t MetalLiveObjectCount() { return s_LiveObjects.load(std::memory_order_relaxed); }

MetalRenderPassAttachmentDescriptor::~MetalRenderPassAttachmentDescriptor()
{
    MetalRelease(m_Texture);
    MetalRelease(m_ResolveTexture);
}

MetalRenderPassDescriptor::~MetalRenderPassDescriptor()
{
    MetalRelease(m_Depth);
    MetalRelease(m_Stencil);
}

MetalRenderPipelineDescriptor::MetalRenderPipelineDescriptor() : m_VertexDescriptor(new MetalVertexDescriptor) {}

MetalRenderPipelineDescriptor::~MetalRenderPipelineDescriptor()
{
    MetalRelease(m_VertexFunction);
    MetalRelease(m_FragmentFunction);
    MetalRelease(m_VertexDescriptor);
}

MetalDepthStencilDescriptor::~MetalDepthStencilDescriptor()
{
    MetalRelease(m_Front);
    MetalRelease(m_Back);
}

MetalObject* MetalClass::newObject() const
{
    switch (m_Kind)
    {
        case kDepthStencilDescriptor: return new MetalDepthStencilDescriptor;
        case kStencilDescriptor: return new MetalStencilDescriptor;
        case kRenderPipelineDescriptor: return new MetalRenderPipelineDescriptor;
        case kRenderPipelineColorAttachmentDescriptor: return new MetalRenderPipelineColorAttachmentDescriptor;
        case kRenderPassDescriptor: return new MetalRenderPassDescriptor;
        case kRenderPassAttachmentDescriptor: return new MetalRenderPassAttachmentDescriptor;
        case kRenderPassColorAttachmentDescriptor: return new MetalRenderPassColorAttachmentDescriptor;
        case kRenderPassDepthAttachmentDescriptor: return new MetalRenderPassDepthAttachmentDescriptor;
        case kRenderPassStencilAttachmentDescriptor: return new MetalRenderPassStencilAttachmentDescriptor;
        case kSamplerDescriptor: return new MetalSamplerDescriptor;
        case kVertexDescriptor: return new MetalVertexDescriptor;
        case kVertexAttributeDescriptor: return new MetalVertexAttributeDescriptor;
        case kVertexBufferLayoutDescriptor: return new MetalVertexBufferLayoutDescriptor;
        case kTextureDescriptor: return new MetalTextureDescriptor;
        case kKindCount: break;
    }
    return nullptr;
}
