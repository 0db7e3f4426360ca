#include "Platform/UIKit/UIGeometry.h"
#include <algorithm>

CGRect CGRectUnion(const CGRect& a, const CGRect& b)
{
    const bool aEmpty = a.size.width == 0 && a.size.height == 0;
    const bool bEmpty = b.size.width == 0 && b.size.height == 0;
    if (aEmpty)
        return b;
    if (bEmpty)
        return a;
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGAffineTransform CGAffineTransformMakeRotation(double angle)
{
    const double s = std::sin(angle), c = std::cos(angle);
    CGAffineTransform t;
    t.a = c;
    t.b = s;
    t.c = -s;
    t.d = c;
    return t;
}

CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    CGAffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0)
        return t;
    CGAffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

CGSize CGSizeApplyAffineTransform(const CGSize& size, const CGAffineTransform& t)
{
    return CGSize{t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height};
}

bool CGAffineTransformEqualToTransform(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}
