// Flare (class 121): the asset of one lens flare: a texture holding several images, the layout
// that cuts it into images, and the elements, each a screen-aligned quad of one image placed on
// the line from the flare through the view centre. Lights and LensFlare components refer to it;
// the flare manager reads it every frame it draws.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"

struct StoredFlare { static const char* TypeString() { return "PPtr<Flare>"; } };

class Texture;

// One element, 32 bytes in memory and in the stream.
struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    float m_Position = 0.0f;  // 0 at the flare, 1 at the view centre, 2 mirrored through it
    float m_Size = 0.5f;      // hundredths of the flare's camera-space depth
    ColorRGBA m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(FlareElement) == 32, "a flare element is 32 bytes");

// An image's rectangle in image coordinates (v from the top edge down).
struct FlareImageRect
{
    float uMin, uMax, vMin, vMax;
};

// The rectangle of image `index` under `layout`, inset by the half texel (du, dv) as the layout
// says; indices past a layout's last image follow its formulas and are not clamped.
FlareImageRect GetFlareImageRect(int32_t layout, int32_t index, float du, float dv);

class Flare : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Flare, NamedObject, false)
public:
    Flare(MemoryLabel label, ObjectCreationMode mode);

    // One element {image 0, position 0, size 0.5, colour (1, 1, 1, 0), light colour, zoom and
    // fade}, fog on, layout 0; the texture is left alone.
    void SetDefaultValues() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    const dynamic_array<FlareElement>& GetElements() const { return m_Elements; }
    dynamic_array<FlareElement>& GetElements() { return m_Elements; }
    Texture* GetTexture() const;
    InstanceID GetTextureID() const { return m_FlareTexture; }
    void SetTextureID(InstanceID texture) { m_FlareTexture = texture; }
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

private:
    dynamic_array<FlareElement> m_Elements{kMemRenderer};
    InstanceID m_FlareTexture = 0;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
};
