#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

namespace
{
TempRenderTexturePool* s_Pool = nullptr;

// Room for a map node of the used map (the tree's links and the value).
constexpr int kMapNodeBlockSize = 128;
constexpr int kNodeBubbleSize = 0x8000;

// A size argument below 1: the current camera's pixel size divided by the negated argument.
bool SizeFromCurrentCamera(int32_t& width, int32_t& height)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const PixelRect rect = camera->GetPixelRect();
    if (width < 1)
        width = width < 0 ? rect.width / -width : rect.width;
    if (height < 1)
        height = height < 0 ? rect.height / -height : rect.height;
    return true;
}

RenderTexture* LiveTexture(InstanceID id)
{
    Object* object = IDToPointer(id);
    return object != nullptr && object->GetClassID() == kClassID_RenderTexture ? static_cast<RenderTexture*>(object) : nullptr;
}

RenderTexture* PoolGet(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags, int32_t readWrite,
                       int32_t antiAliasing)
{
    return s_Pool != nullptr ? s_Pool->GetTempBuffer(width, height, depthFormat, format, flags, readWrite, antiAliasing) : nullptr;
}

void PoolRelease(RenderTexture* texture)
{
    if (s_Pool != nullptr)
        s_Pool->ReleaseTempBuffer(texture);
}

const TemporaryRenderTextureFunctions kPoolFunctions = {&PoolGet, &PoolRelease};
}

TempRenderTexturePool::TempRenderTexturePool()
    : m_FreeNodePool("mempoolalloc", int(sizeof(FreeNode)), kNodeBubbleSize, kMemPoolAlloc, 16),
      m_MapNodePool("mempoolalloc", kMapNodeBlockSize, kNodeBubbleSize, kMemPoolAlloc, 16),
      m_Used(std::less<InstanceID>(), UsedMap::allocator_type(&m_MapNodePool))
{
    m_Free.next = m_Free.previous = &m_Free;
}

TempRenderTexturePool::~TempRenderTexturePool()
{
    // The textures themselves are objects; whoever destroys the pool has destroyed them or lets
    // the object clean-up do it.
    while (m_Free.next != &m_Free)
        RemoveFreeNode(m_Free.next->owner);
    m_Used.clear();
}

RenderTexture* TempRenderTexturePool::GetTempBuffer(int32_t width, int32_t height, int32_t depthBits, int32_t format, uint32_t flags,
                                                    int32_t readWrite, int32_t antiAliasing)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    if (format == 9)
        format = device->GetDefaultHDRRenderTextureFormat();
    else if (format == 7)
        format = device->GetDefaultRenderTextureFormat();
    const bool sRGB = readWrite != 1 && GetActiveColorSpace() == 1 && format != device->GetDefaultHDRRenderTextureFormat();
    const bool cube = (flags & kTempBufferCube) != 0;
    if (width < 1 || height < 1)
    {
        if (cube || !SizeFromCurrentCamera(width, height) || width < 1 || height < 1)
            return nullptr;
    }
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;

    TempTextureEntry key;
    key.depthBits = depthBits;
    key.format = format;
    key.dimension = cube ? 4 : 2;
    key.sRGB = sRGB ? 1 : 0;
    key.antiAliasing = antiAliasing;
    key.depthSurfaceFlag = (flags & kTempBufferDepthSurfaceOption) != 0 ? 1 : 0;
    key.width = width;
    key.height = height;
    const bool scriptOwned = (flags & kTempBufferScriptOwned) != 0;

    // The oldest free texture of the description that still exists.
    for (ListNode<FreeNode>* link = m_Free.next; link != &m_Free; link = link->next)
    {
        FreeNode* node = link->owner;
        RenderTexture* texture = LiveTexture(node->entry.texture);
        if (texture == nullptr || !node->entry.SameDescription(key))
            continue;
        m_Used.emplace(node->entry.texture, node->entry);
        RemoveFreeNode(node);
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_Aniso = 0;
        settings.m_WrapMode = 1;
        texture->ApplySamplerState();
        texture->SetScriptOwned(scriptOwned);
        if (scriptOwned)
            texture->DiscardContents();
        return texture;
    }

    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(61);
    texture->SetName(FormatString("TempBuffer %d %ix%i", m_CreatedCount, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthBits);
    texture->SetDimension(key.dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceOption(key.depthSurfaceFlag != 0);
    texture->SetScriptOwned(scriptOwned);
    texture->AwakeAfterLoad(4);
    if (!scriptOwned)
        texture->Create();
    key.texture = texture->GetInstanceID();
    m_Used.emplace(key.texture, key);
    return texture;
}

void TempRenderTexturePool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    UsedMap::iterator found = m_Used.find(texture->GetInstanceID());
    if (found == m_Used.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
        return;
    }
    FreeNode* node = new (m_FreeNodePool.AllocateBlock()) FreeNode();
    node->entry = found->second;
    node->releaseFrame = m_Frame;
    node->link.owner = node;
    node->link.InsertBefore(m_Free);
    ++m_FreeCount;
    m_Used.erase(found);
}

void TempRenderTexturePool::GarbageCollect(int32_t maxAge)
{
    ++m_Frame;
    for (ListNode<FreeNode>* link = m_Free.next; link != &m_Free;)
    {
        FreeNode* node = link->owner;
        link = link->next;
        const int32_t age = m_Frame - node->releaseFrame;
        if (age > maxAge || age < 0)
        {
            if (Object* texture = IDToPointer(node->entry.texture))
                DestroyObjectHighLevel(texture);
            RemoveFreeNode(node);
        }
    }
}

void TempRenderTexturePool::DestroyAll()
{
    while (m_Free.next != &m_Free)
    {
        FreeNode* node = m_Free.next->owner;
        if (Object* texture = IDToPointer(node->entry.texture))
            DestroyObjectHighLevel(texture);
        RemoveFreeNode(node);
    }
    // Erased before the texture goes: destroying a texture may hand it back through the pool.
    while (!m_Used.empty())
    {
        const InstanceID id = m_Used.begin()->first;
        m_Used.erase(m_Used.begin());
        if (Object* texture = IDToPointer(id))
            DestroyObjectHighLevel(texture);
    }
}

void TempRenderTexturePool::RemoveFreeNode(FreeNode* node)
{
    VEXEL_ASSERT(m_FreeCount > 0);
    node->link.Unlink();
    node->~FreeNode();
    m_FreeNodePool.Deallocate(node);
    --m_FreeCount;
}

void CreateTemporaryRenderTexturePool()
{
    if (s_Pool == nullptr)
        s_Pool = VEXEL_NEW(TempRenderTexturePool, kMemRenderer);
}

void DestroyTemporaryRenderTexturePool()
{
    if (s_Pool != nullptr)
        VEXEL_DELETE(s_Pool, kMemRenderer);
    s_Pool = nullptr;
}

TempRenderTexturePool* GetTemporaryRenderTexturePool() { return s_Pool; }

void GarbageCollectTemporaryRenderTextures(int maxAge)
{
    if (s_Pool != nullptr)
        s_Pool->GarbageCollect(maxAge);
}

void DestroyAllTemporaryRenderTextures()
{
    if (s_Pool != nullptr)
        s_Pool->DestroyAll();
}

void InstallTemporaryRenderTextureFunctions(bool install) { SetTemporaryRenderTextureFunctions(install ? &kPoolFunctions : nullptr); }
