// The fast base-2 power and logarithm the mixer runtime uses for its coefficients and meters, and
// SmoothingFactor built on them: quadratics over the float's mantissa, a few bits coarser than the
// library's functions.
#pragma once

// 2^x as (0.31772992 f^2 + 0.6822701 f + 1) 2^floor(x), f = x - floor(x); x is taken as -127 at least.
float FastExp2(float x);
// log2(y) for y > 0: the float's exponent plus 1.4379071 m + m^2 (0.19438113 m - 0.6322882), m the
// mantissa less one.
float FastLog2(float y);
// The factor that, applied per step over b steps, covers the share a of a move: 1 when b <= 0,
// else 1 - (1 - a)^(1 / b).
float SmoothingFactor(float a, float b);
