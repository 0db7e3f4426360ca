// Game managers: objects of which at most one is in use at a time, reached through fixed slots of
// the ManagerTable. Global managers live in the global managers file, level managers in a scene.
#pragma once
#include "Runtime/Objects/BaseClasses/Object.h"

class GameManager : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(GameManager, Object, true)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // Empties every manager-table slot that holds this manager.
    void CleanupBeforeDelete() override;

    virtual bool ReservedFlag() { return true; }
    virtual void OnQuit() {}
    virtual void NetworkUpdate() {}

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class GlobalGameManager : public GameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager, true)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return Object::GetClassName(*this); }

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class LevelGameManager : public GameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(LevelGameManager, GameManager, true)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return Object::GetClassName(*this); }

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
