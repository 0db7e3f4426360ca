// Four integer offsets (left, right, top, bottom) that GUI layouts add around a rectangle; the
// native counterpart of the script API's RectOffset.
#pragma once
#include <cstddef>
#include <cstdint>

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    bool operator==(const RectOffset& o) const { return left == o.left && right == o.right && top == o.top && bottom == o.bottom; }

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

static_assert(sizeof(RectOffset) == 16 && offsetof(RectOffset, bottom) == 12, "RectOffset layout is shared with scripts");
