#include "Runtime/Lighting/Flare.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

void Flare::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Elements.resize_initialized(1);
    m_Elements[0] = FlareElement();
    m_UseFog = true;
    m_TextureLayout = 0;
}

Texture* Flare::GetTexture() const { return PPtr<Texture>(m_FlareTexture).Get(); }

FlareImageRect GetFlareImageRect(int32_t layout, int32_t index, float du, float dv)
{
    if (layout == 0)
    {
        if (index == 0)
            return {du, 1.0f - du, dv, 0.5f - dv};
        const int32_t k = index - 1, c = k & 1, r = k >> 1;
        return {0.5f * c + du, 0.5f * (c + 1) - du, 0.5f + 0.25f * r + dv, 0.5f + 0.25f * (r + 1) - dv};
    }
    if (layout == 1)
    {
        // The three larger images are inset only on their right and bottom edges.
        switch (index)
        {
            case 0: return {0.0f, 1.0f - du, 0.0f, 0.5f - dv};
            case 1: return {0.0f, 0.5f - du, 0.5f, 0.75f - dv};
            case 2: return {0.0f, 0.5f - du, 0.75f, 1.0f - dv};
            default: break;
        }
        const int32_t k = index - 3, c = k & 1, r = k >> 1;
        return {0.5f + 0.25f * c + du, 0.5f + 0.25f * (c + 1) - du, 0.5f + 0.125f * r + dv, 0.5f + 0.125f * (r + 1) - dv};
    }
    // Grids of n × n images, numbered row by row.
    const int32_t n = layout - 1;
    const int32_t r = index / n, c = index - r * n;
    const float fn = float(n);
    return {float(c) / fn + du, float(c + 1) / fn - du, float(r) / fn + dv, float(r + 1) / fn - dv};
}
