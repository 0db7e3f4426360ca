// Shared pieces of the sprite tests: sprites and textures that go away with the test.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace SpriteTest
{
    class SpriteObjects
    {
    public:
        ~SpriteObjects()
        {
            for (InstanceID id : m_IDs)
                if (Object* object = IDToPointer(id))
                    Object::DeleteObject(object);
        }

        // A texture of that size (RGBA32, no mip levels).
        Texture2D& MakeTexture(int32_t width, int32_t height)
        {
            Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
            EXPECT_TRUE(texture->InitTexture(width, height, 4, 0));
            m_IDs.push_back(texture->GetInstanceID());
            return *texture;
        }

        // A point-sampled texture of w x h texels of the given colours (0xRRGGBBAA, rows bottom-up),
        // uploaded through the current device.
        Texture2D& MakeUploadedTexture(int32_t width, int32_t height, const std::vector<uint32_t>& rgba)
        {
            Texture2D& texture = MakeTexture(width, height);
            uint8_t* data = texture.GetTextureData()->GetData().data();
            for (size_t i = 0; i < rgba.size() && i < size_t(width * height); ++i)
            {
                const uint8_t bytes[4] = {uint8_t(rgba[i] >> 24), uint8_t(rgba[i] >> 16), uint8_t(rgba[i] >> 8), uint8_t(rgba[i])};
                std::memcpy(data + i * 4, bytes, 4);
            }
            texture.Apply(false, false);
            texture.SetFilterMode(0);
            return texture;
        }

        // A sprite of `rect` pixels with the given mesh (positions only), 100 pixels a unit.
        Sprite& MakeSprite(const Rectf& rect, const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices)
        {
            Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_IDs.push_back(sprite->GetInstanceID());
            sprite->m_Rect = rect;
            SharedSpriteRenderData& data = sprite->GetSpriteRenderData().UnshareData();
            for (const Vector3f& p : positions)
                data.vertices.push_back(SpriteVertex{p, Vector2f(0.0f, 0.0f)});
            data.indices.assign(indices.data(), indices.data() + indices.size());
            return *sprite;
        }

        // A quad sprite of w × h pixels centred on its pivot.
        Sprite& MakeQuadSprite(float w, float h)
        {
            const float x = 0.5f * w / 100.0f, y = 0.5f * h / 100.0f;
            return MakeSprite(Rectf(0, 0, w, h), {Vector3f(-x, -y, 0), Vector3f(x, -y, 0), Vector3f(x, y, 0), Vector3f(-x, y, 0)},
                              {0, 1, 2, 0, 2, 3});
        }

    private:
        std::vector<InstanceID> m_IDs;
    };
}
