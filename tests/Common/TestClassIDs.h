// Ids of the test-only classes, declared like the engine's class table. Test ids lie above the
// engine's classes and never take an engine class's id; classes of different test binaries may
// share an id because they never meet in one process.
#pragma once
#include "Runtime/Objects/BaseClasses/ClassIDs.h"

// CLASS(Name, id, Base)
#define VEXEL_TEST_CLASS_TABLE(CLASS)                                              \
    /* objects_tests */                                                            \
    CLASS(TestUpdater, 321, Behaviour)                                             \
    CLASS(TestMismatchedHandler, 322, Component)                                   \
    CLASS(TestCounted, 323, Component)                                             \
    CLASS(TestReferencing, 324, Component)                                         \
    CLASS(TestAsset, 325, NamedObject)                                             \
    CLASS(TestProbe, 316, Component)                                               \
    /* serialization_tests */                                                      \
    CLASS(TestOddSize, 311, Object)                                                \
    CLASS(TestOldLayout, 312, Object)                                              \
    CLASS(TestNewLayout, 313, Object)                                              \
    CLASS(TestEverything, 314, NamedObject)                                        \
    CLASS(TestLoadManager, 321, GameManager)                                       \
    CLASS(SceneProbe, 323, Component)                                              \
    CLASS(TestLoadAsset, 316, Object)                                              \
    /* physics_tests */                                                            \
    CLASS(PhysicsProbe, 321, Component)                                            \
    /* physics2d_tests */                                                          \
    CLASS(Physics2DProbe, 321, Component)                                          \
    /* animation_tests */                                                          \
    CLASS(ClipUserProbe, 321, Component)                                           \
    CLASS(BindingProbe, 322, Component)                                            \
    CLASS(LegacyProbe, 324, Component)                                             \
    /* camera_tests */                                                             \
    CLASS(CameraProbe, 321, Component)                                             \
    /* director_tests and the director's benchmark */                              \
    CLASS(TestDirectorPlayer, 321, DirectorPlayer)                                 \
    /* the fuzzer, the benchmarks and the host executables */                      \
    CLASS(FuzzObject, 314, NamedObject)                                            \
    CLASS(BenchAsset, 314, NamedObject)                                            \
    CLASS(BenchContactProbe, 326, Component)                                       \
    CLASS(PlayerProbe, 318, Behaviour)                                             \
    CLASS(ShellProbe, 319, Behaviour)

#define VEXEL_TEST_CLASS_ID_CONSTANT(Name, id, Base) inline constexpr int kClassID_##Name = id;
VEXEL_TEST_CLASS_TABLE(VEXEL_TEST_CLASS_ID_CONSTANT)
#undef VEXEL_TEST_CLASS_ID_CONSTANT

// A test fixture that poses as a script component: the reader treats that class id specially.
inline constexpr int kClassID_TestScriptBehaviour = kClassID_MonoBehaviour;
// Stands for the texture library's LowerResBlitTexture in objects_tests, which do not link that
// library; registered by the screen-manager tests.
inline constexpr int kClassID_TestBlitTexture = 315;

#define VEXEL_TEST_CLASS_TABLE_ROW(Name, id, Base) {id, #Name, kClassID_##Base, false, -1},
inline constexpr ClassTableEntry kTestClassTable[] = {
    VEXEL_TEST_CLASS_TABLE(VEXEL_TEST_CLASS_TABLE_ROW) {kClassID_TestBlitTexture, "LowerResBlitTexture", kClassID_NamedObject, false, -1}};
#undef VEXEL_TEST_CLASS_TABLE_ROW

static_assert([] {
    for (const ClassTableEntry& entry : kTestClassTable)
        if (FindClassTableIndex(entry.classID) >= 0 || FindClassTableIndex(entry.baseClassID) < 0)
            return false;
    return true;
}(), "test classes take no engine class id and derive from engine classes");
