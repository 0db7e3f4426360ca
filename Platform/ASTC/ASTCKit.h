// The ASTC decoder kit: decodes whole 2D ASTC levels (linear LDR) into 8-bit RGBA on the CPU. One
// decoding context per block footprint is made on first use and kept until exit; a decode may run
// on any thread (decodes of one footprint take turns on its context).
#pragma once
#include <cstddef>
#include <cstdint>

// Called by the kit on an internal failure with the kit's file name and line.
typedef void (*ASTCKitErrorCallback)(const char* file, int line);

// Installs the error callback (null silences the kit). Safe from any thread.
void ASTCKitInitialize(ASTCKitErrorCallback onError);

// Decodes a level of width x height texels stored as blocks of blockWidth x blockHeight (16 bytes
// each, in raster order, blockBytes of them present) into `rgba`: width x height pixels of bytes R,
// G, B, A, rows width x 4 bytes apart. False, with the failure reported through the callback, for a
// footprint the kit does not know, too few block bytes or a codec failure.
bool ASTCKitDecompressImage(int32_t blockWidth, int32_t blockHeight, int32_t width, int32_t height, const uint8_t* blocks,
                            size_t blockBytes, uint8_t* rgba);
