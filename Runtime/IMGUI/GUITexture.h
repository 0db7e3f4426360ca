// GUITexture (class 131): a GUI element that draws a texture over its screen rectangle as a
// nine-slice with pixel borders, in its colour.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Texture;

class GUITexture : public GUIElement
{
    VEXEL_DECLARE_OBJECT_CLASS(GUITexture, GUIElement, false)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    static void CleanupClass();

    void SetDefaultValues() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    void SetColor(const ColorRGBA& color) { m_Color = color; }
    const ColorRGBA& GetColor() const { return m_Color; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBA m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
};

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    // Shown as plain fields in the editor of the original tools; only the flag value is kept.
    const int32_t kSimpleEditor = 0x800;
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kSimpleEditor);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
