#include "Runtime/Foundation/Memory/AllocatorThreadLane.h"

namespace AllocatorThreadLane
{
    namespace
    {
        std::atomic<bool> s_LaneTaken[kLaneCount];

        // Hands the lane back when its thread ends; later requests of that thread use the
        // shared lane, so that a new owner of the lane is never written by two threads.
        struct LaneClaim
        {
            int lane = kSharedLane;
            ~LaneClaim()
            {
                t_Lane = kSharedLane;
                if (lane != kSharedLane)
                    s_LaneTaken[lane].store(false, std::memory_order_release);
            }
        };
    }

    int ClaimLane()
    {
        static thread_local LaneClaim t_Claim;
        for (int lane = 1; lane < kLaneCount; ++lane)
        {
            bool taken = false;
            if (!s_LaneTaken[lane].load(std::memory_order_relaxed)
                && s_LaneTaken[lane].compare_exchange_strong(taken, true, std::memory_order_acquire))
            {
                t_Claim.lane = lane;
                t_Lane = lane;
                return lane;
            }
        }
        t_Lane = kSharedLane;
        return kSharedLane;
    }
}
