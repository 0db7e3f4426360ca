// Points, sizes, rectangles and affine transforms of views (CoreGraphics' geometry types).
#pragma once
#include <cmath>

struct CGPoint
{
    double x = 0, y = 0;
};

struct CGSize
{
    double width = 0, height = 0;
};

struct CGRect
{
    CGPoint origin;
    CGSize size;
};

inline CGRect CGRectMake(double x, double y, double width, double height) { return CGRect{CGPoint{x, y}, CGSize{width, height}}; }
inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width && a.size.height == b.size.height;
}
// The smallest rectangle holding both; an empty (zero-size) rectangle counts as absent.
CGRect CGRectUnion(const CGRect& a, const CGRect& b);

// x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

inline CGAffineTransform CGAffineTransformIdentity() { return CGAffineTransform(); }
CGAffineTransform CGAffineTransformMakeRotation(double angle);
// t1 followed by t2.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2);
// A transform that cannot be inverted comes back unchanged, as on the platform.
CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t);
CGSize CGSizeApplyAffineTransform(const CGSize& size, const CGAffineTransform& t);
bool CGAffineTransformEqualToTransform(const CGAffineTransform& t1, const CGAffineTransform& t2);
