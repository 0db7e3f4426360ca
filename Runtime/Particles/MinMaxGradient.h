// MinMaxGradient: a particle system's animatable colour (a colour, a gradient, or a random pick
// between two colours or two gradients), and the packed gradients that colour modules evaluate per
// particle in 32-bit integer arithmetic.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Gradient.h"

enum MinMaxGradientState : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientRandomBetweenTwoColors = 2,
    kMinMaxGradientRandomBetweenTwoGradients = 3
};

// A gradient flattened by GradientNEW::BuildLookupRecord: up to 16 key times with their colours
// and reciprocal spans.
typedef GradientLookupRecord PackedGradient;

// t in 0..1 as the gradients' 16-bit time: 65535 above 1, 0 below 0 (and for NaN).
uint32_t GradientTime16(float t);
// Fewer than two keys give opaque white.
ColorRGBA32 EvaluatePackedGradient(const PackedGradient& packed, float t);
// Every channel min + ((max − min) · r8 >> 8).
ColorRGBA32 BlendColorsByRandomByte(ColorRGBA32 min, ColorRGBA32 max, uint8_t randomByte);
// The colour modules' modulation of a particle colour p by a gradient colour g: (p · (g + 1)) >> 8.
ColorRGBA32 ModulateColor(ColorRGBA32 particle, ColorRGBA32 gradient);

struct MinMaxGradient
{
    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMinMaxGradientColor;

    // packed[0] from maxGradient; packed[1] from minGradient in mode 3 only.
    void BuildPackedGradients(PackedGradient (&packed)[2]) const;
    // A mode other than 0, 1 and 2 evaluates as mode 3.
    ColorRGBA32 Evaluate(uint8_t randomByte, float t) const;
    ColorRGBA32 EvaluateTwoGradients(uint8_t randomByte, float t) const;
    // packed as BuildPackedGradients fills it in mode 3.
    static ColorRGBA32 EvaluateTwoPacked(const PackedGradient (&packed)[2], uint8_t randomByte, float t);

    // "maxGradient", "minGradient", "minColor", "maxColor", "minMaxState", aligned.
    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
