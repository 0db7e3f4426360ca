// The world editor tests' scene: the builder's registry (WorldBuilderFixture), physics, an input
// manager the tests set the mouse and keys on one frame at a time, a session holding the editor's
// board prefab (a box on the board layer reaching one unit past each edge), cell marker and
// fallback object, a main camera whose screen ray goes straight down onto the board at
// (board x + mouse x, mouse y), a world root folder of the test's own, and the editor itself.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "tests/Game/World/WorldBuilderFixture.h"

class PhysicsManager;

class WorldEditorFixture : public WorldBuilderFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A world of the given definitions (ids, each of the builder's piece A) and patterns (cell
    // lists of (grid index, object index)), written as folder/name and returned as written.
    WorldData_Instance* WriteWorld(const std::string& name, const std::string& folder, const std::vector<std::string>& definitions,
                                   const std::vector<std::vector<std::pair<int32_t, int32_t>>>& patterns);
    // Init, then OpenWorld on folder/name without a resume record; the editor's world.
    WorldData_Instance* OpenEditor(const std::string& name, const std::string& folder);
    ManagedString* Folder(const std::string& sub) const;
    std::filesystem::path File(const std::string& sub, const std::string& name) const;
    // One frame with the mouse over the board at offset (x, z) from its origin, the left button held
    // or not, and the keys pressed in it.
    void MouseFrame(float x, float z, bool held, std::initializer_list<int32_t> keys = {});
    // The placed instances alive on the board, by grid index.
    std::vector<int32_t> PlacedCells() const;
    std::vector<std::pair<int32_t, int32_t>> Cells(int32_t pattern) const;
    // The definition's built object, on the world-object layer or not.
    VexelEngine::GameObject_Instance* NewSceneObject(const char* name);

    WorldEditor_Instance* m_Editor = nullptr;
    GameSession_Instance* m_Session = nullptr;
    InputManager* m_Input = nullptr;
    struct MenuHub_Instance* m_Hub = nullptr;
    std::filesystem::path m_Root;

private:
    PhysicsManager* m_Physics = nullptr;
    std::vector<VexelEngine::GameObject_Instance*> m_Made;
};
