// The serialized forms of the sprite asset and the sprite renderer, shared by every transfer
// backend. A stored sprite vertex holds its position only.
#pragma once
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredSprite { static const char* TypeString() { return "PPtr<Sprite>"; } };

template<class TransferFunction>
void SpriteVertex::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(pos, "pos", kTransferMetaFlowMappingStyle);
}

template<class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    TransferStoredReference<StoredTexture2D>(texture, "texture", transfer);
    TransferStoredReference<StoredTexture2D>(alphaTexture, "alphaTexture", transfer);
    // Readers fill a private record: renderers and jobs keep the one they hold.
    SharedSpriteRenderData& data = TransferFunction::IsReading() ? UnshareData() : *m_SharedData;
    transfer.Transfer(data.vertices, "vertices");
    transfer.Transfer(data.indices, "indices");
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset", kTransferMetaFlowMappingStyle);
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform", kTransferMetaFlowMappingStyle);
}

template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", kTransferMetaFlowMappingStyle);
    transfer.Transfer(m_Border, "m_Border", kTransferMetaFlowMappingStyle);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon", kTransferMetaAlignBytes);
    transfer.Transfer(m_RD, "m_RD", kTransferMetaAlignBytes);
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredSprite>(m_Sprite, "m_Sprite", transfer);
    transfer.Transfer(m_Color, "m_Color", kTransferMetaAlignBytes);
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
}
