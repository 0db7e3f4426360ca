#!/usr/bin/env bash
# Makes the compressed texture fixtures of the upload tests from one 8 x 8 source image: four
# 4 x 4 blocks, each a left and a right half of flat colour (rows listed from the first row in
# memory, which is the PNG's top row and the texture's row 0):
#   block (0,0): 220,40,20 | 30,200,60      block (1,0): 40,60,210 | 240,230,90
#   block (0,1): 250,250,250 | 10,10,10     block (1,1): 128,0,128 | 0,128,128
# ASTC 4x4 by astcenc, DXT1 by libsquish (Debian packages astcenc, libsquish-dev). Debian has no
# ETC2 encoder package, so the ETC2 fixture is written by the small encoder below (individual
# mode, one 2 x 4 sub-block per half, the modifier table and texel modifiers that fit best).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$here" <<'PY'
import struct, sys, zlib
work, here = sys.argv[1], sys.argv[2]
halves = {(0, 0): ((220, 40, 20), (30, 200, 60)), (1, 0): ((40, 60, 210), (240, 230, 90)),
          (0, 1): ((250, 250, 250), (10, 10, 10)), (1, 1): ((128, 0, 128), (0, 128, 128))}
def texel(x, y):
    return halves[(x // 4, y // 4)][(x % 4) // 2]
rows = [b"".join(bytes(texel(x, y)) + b"\xff" for x in range(8)) for y in range(8)]
open(f"{work}/source.rgba", "wb").write(b"".join(rows))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(b"\x00" + r for r in rows))) + chunk(b"IEND", b"")
open(f"{work}/source.png", "wb").write(png)

# ETC2 RGB (ETC1-compatible individual mode, flip 0: left and right 2 x 4 halves).
tables = [(2, 8), (5, 17), (9, 29), (13, 42), (18, 60), (24, 80), (33, 106), (47, 183)]
def clamp(v): return max(0, min(255, v))
def best(colour):
    base = tuple((c * 15 + 127) // 255 for c in colour)
    expanded = tuple(b * 17 for b in base)
    choice = None
    for t, (small, large) in enumerate(tables):
        for index, m in ((0, small), (1, large), (2, -small), (3, -large)):
            err = sum((clamp(e + m) - c) ** 2 for e, c in zip(expanded, colour))
            if choice is None or err < choice[0]:
                choice = (err, base, t, index)
    return choice[1:]
blocks = b""
for by in range(2):
    for bx in range(2):
        (b1, t1, i1), (b2, t2, i2) = best(halves[(bx, by)][0]), best(halves[(bx, by)][1])
        high = (b1[0] << 28) | (b2[0] << 24) | (b1[1] << 20) | (b2[1] << 16) | (b1[2] << 12) | (b2[2] << 8) | (t1 << 5) | (t2 << 2)
        msb = lsb = 0
        for x in range(4):
            for y in range(4):
                index = i1 if x < 2 else i2
                bit = x * 4 + y
                msb |= (index >> 1) << bit
                lsb |= (index & 1) << bit
        blocks += struct.pack(">II", high, (msb << 16) | lsb)
open(f"{here}/quadrants-etc2.bin", "wb").write(blocks)
PY

astcenc -cl "$work/source.png" "$work/quadrants.astc" 4x4 -thorough -silent
tail -c +17 "$work/quadrants.astc" > "$here/quadrants-astc4x4.bin"

cat > "$work/dxt1.cpp" <<'CPP'
#include <squish.h>
#include <cstdio>
int main(int, char** argv)
{
    unsigned char rgba[8 * 8 * 4], blocks[32];
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr || std::fread(rgba, 1, sizeof(rgba), in) != sizeof(rgba))
        return 1;
    std::fclose(in);
    squish::CompressImage(rgba, 8, 8, blocks, squish::kDxt1 | squish::kColourClusterFit);
    std::FILE* out = std::fopen(argv[2], "wb");
    return out != nullptr && std::fwrite(blocks, 1, sizeof(blocks), out) == sizeof(blocks) && std::fclose(out) == 0 ? 0 : 1;
}
CPP
g++ -O1 -o "$work/dxt1" "$work/dxt1.cpp" -lsquish
"$work/dxt1" "$work/source.rgba" "$here/quadrants-dxt1.bin"
echo "fixtures written to $here"
