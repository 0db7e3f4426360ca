// Shared helpers of the object tests: stand-in classes for ids whose real classes live in other
// libraries (never for classes of this library), a log capture, and the registration the test environment performs once.
#pragma once
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/Managers/GameManager.h"

// A concrete stand-in class with a fixed id and base; registered under the name the test gives.
template<int ID, class Base>
class StandIn : public Base
{
public:
    enum { kClassID = ID };
    StandIn(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
    static Object* Factory(MemoryLabel label, ObjectCreationMode mode) { return ProduceObjectOfClass<StandIn, false>(label, mode); }
    static void Register(int baseID, const char* name, bool isAbstract = false)
    {
        Object::RegisterClass(ID, baseID, name, int(sizeof(StandIn)), isAbstract ? nullptr : &Factory, isAbstract);
    }
};

typedef StandIn<150, EditorExtension> TestPreloadData;
typedef StandIn<28, NamedObject> TestTexture2D;
typedef StandIn<115, NamedObject> TestMonoScript;
typedef StandIn<21, NamedObject> TestMaterial;
typedef StandIn<48, NamedObject> TestShader;
typedef StandIn<128, NamedObject> TestFont;
typedef StandIn<30, GlobalGameManager> TestGraphicsSettings;
typedef StandIn<47, GlobalGameManager> TestQualitySettings;

// The ids of the first two objects the process created at run time.
extern InstanceID g_FirstRuntimeIDs[2];

// Collects the messages logged while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    int Count(const std::string& text) const;
    const std::vector<std::string>& Messages() const;
};
