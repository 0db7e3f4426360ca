// DrawGUITexture: a textured rectangle in GUI space (y down), optionally as a nine-slice with
// unscaled pixel borders, drawn through the device's dynamic vertex buffer with a material's
// passes; the GUI styles and the script's texture drawing use it.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"

namespace Vexel { class Material; }
using Vexel::Material;
class Texture;

// Borders in pixels (left, right, top, bottom); a null material is the shared GUI texture material.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 color,
                    Material* material);

// The material of the built-in "Internal-GUITexture.shader", loaded on first need; null without it.
Material* GetGUITextureMaterial();
void ForgetGUITextureMaterial();

// The rows and columns of a nine-slice: 16 vertices of 24 bytes (position, colour, texture
// coordinate) and 54 indices; shared by DrawGUITexture and GUITexture.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24, "position, colour, texture coordinate");
void FillNineSliceIndices(uint16_t* indices);
// Draws the vertices and indices with every pass of the material; nothing without a chunk.
void DrawGUIGeometry(const GUIVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount, Material& material);
// Sets "_MainTex" on the material's sheet with the scale of a texture stored larger than its data.
void SetGUIMainTexture(Material& material, Texture& texture);
