// UVModule: the texture-sheet animation of tilesX × tilesY frames, over the whole sheet or along
// one row; the renderer turns each particle's sheet position into texture coordinates.
#pragma once
#include <cstdint>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;

class UVModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 1 };
    enum AnimationType { kWholeSheet = 0, kSingleRow = 1 };

    UVModule() : ParticleSystemModule(false) {}

    // The animation type in 0 .. 1, tile counts and whole cycles of at least 1, the row inside the
    // sheet, and the frame constant in 0 .. 1 (its form rebuilt).
    void CheckConsistency();
    // The sheet positions of particles [first, end), in [0, 1) over the whole sheet.
    void Update(const ParticleBuffer& particles, float* positions, size_t first, size_t end) const;

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    // Position in the animation over the particle's age, 0 .. 1.
    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
