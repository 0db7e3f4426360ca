// While alive, colliders (and, when asked, rigid bodies) hear no "OnTransformChanged" and the
// physics manager's pose write-back flag is off: physics writes the poses it computed itself.
#pragma once
#include <vector>

class TransformChangedMessageGuard
{
public:
    explicit TransformChangedMessageGuard(bool includingRigidbody);
    ~TransformChangedMessageGuard();
    TransformChangedMessageGuard(const TransformChangedMessageGuard&) = delete;
    TransformChangedMessageGuard& operator=(const TransformChangedMessageGuard&) = delete;

    // Whether poses written now come back to physics (off while a guard lives).
    static bool IsPoseWriteBackOn();

private:
    std::vector<int> m_Silenced;
};
