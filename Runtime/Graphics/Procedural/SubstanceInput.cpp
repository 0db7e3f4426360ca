#include "Runtime/Graphics/Procedural/SubstanceInput.h"

int32_t GetSubstanceInputComponentCount(int32_t internalType)
{
    switch (internalType)
    {
        case 0: case 4: return 1;
        case 1: case 8: return 2;
        case 2: case 9: return 3;
        case 3: case 10: return 4;
        default: return 0;
    }
}

bool IsSubstanceIntegerInput(int32_t internalType) { return internalType == 4 || (internalType >= 8 && internalType <= 10); }
