#include "Game/World/Craft/PlayerCraftItems.h"
#include "Game/Core/GameSession.h"

namespace
{
    struct Progression
    {
        ProgressionCatalog_Instance* catalog;
        PlayerProgress_Instance* record;
        explicit operator bool() const { return catalog != nullptr && record != nullptr; }
        bool Unlocked(int32_t item) const { return ProgressionCatalog_IsUnlocked(catalog, record, item, nullptr) != 0; }
        bool Equipped(int32_t item) const { return ProgressionCatalog_IsItemEquipped(catalog, record, item, nullptr) != 0; }
    };

    Progression Current() { return {PlayerCraft_GetProgressionCatalog(nullptr, nullptr), PlayerCraft_GetPlayerProgress(nullptr, nullptr)}; }

    // Three capacities: the top two by equipping, the first by unlocking.
    int32_t CapacityLevel(int32_t first, int32_t second, int32_t third)
    {
        const Progression progression = Current();
        if (!progression)
            return 0;
        if (progression.Equipped(third))
            return 3;
        if (progression.Equipped(second))
            return 2;
        return progression.Unlocked(first) ? 1 : 0;
    }
}

ProgressionCatalog_Instance* PlayerCraft_GetProgressionCatalog(void*, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    return session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
}

PlayerProgress_Instance* PlayerCraft_GetPlayerProgress(void*, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    return session != nullptr ? session->progress : nullptr;
}

int32_t PlayerCraft_GetJumpLevel(void*, const MethodRecord*) { return CapacityLevel(kItemJump1, kItemJump2, kItemJump3); }

int32_t PlayerCraft_GetShieldLevel(void*, const MethodRecord*) { return CapacityLevel(kItemShield1, kItemShield2, kItemShield3); }

int32_t PlayerCraft_GetCraftTier(void*, const MethodRecord*)
{
    const Progression progression = Current();
    if (!progression || !progression.Unlocked(kItemCraftBase))
        return 1;
    for (int32_t item = kItemCraftTier6; item >= kItemCraftTier2; --item)
        if (progression.Unlocked(item))
            return item - kItemCraftTier2 + 2;
    return 1;
}
