// Test doubles of the engine's transform bindings: a small fake hierarchy of native transforms in
// static storage, each bound to a managed VexelEngine.Transform (or RectTransform), and the
// internal calls the transform classes make, registered under their full signature texts so a
// wrapper whose text differs raises MissingMethodException. The rotation calls of
// VexelEngine.Quaternion answer as the engine does, over the engine's own rotation math.
#pragma once
#include <string>
#include <vector>
#include "ScriptApi/Transforms/RectTransform.h"
#include "ScriptApi/Transforms/Transform.h"

namespace TransformTests
{
    using VexelEngine::Quaternion;
    using VexelEngine::Transform_Instance;
    using VexelEngine::Vector3;

    constexpr int kMaxChildren = 8;

    // The native side of one transform. The doubles keep world and local values apart (no
    // hierarchy maths), so a test sees exactly which of them a member wrote.
    struct FakeTransform
    {
        Vector3 position;
        Vector3 localPosition;
        Vector3 localEulerAngles;
        Vector3 localScale;
        Vector3 lossyScale;
        Quaternion rotation;
        Quaternion localRotation;
        VexelEngine::Matrix4x4 worldToLocal;
        VexelEngine::Matrix4x4 localToWorld;
        Transform_Instance* parent;
        Transform_Instance* children[kMaxChildren];
        int32_t childCount;
        ManagedBool hasChanged;
    };

    struct Call
    {
        std::string name;           // the member, e.g. "INTERNAL_CALL_LookAt"
        Transform_Instance* self;   // the receiver the wrapper passed
        std::vector<float> values;  // value-type and scalar arguments, in order
        ManagedObjectHeader* reference;  // a transform or string argument
    };

    // Registers the doubles once and resets every fake and the record of calls.
    void ResetEngine();
    std::vector<Call>& Calls();
    // Calls of one member, in order.
    std::vector<Call> CallsTo(const std::string& name);

    // A managed transform of the class bound to fake `index` (0 to 5); the class may be a subclass
    // of VexelEngine.Transform. Kept in static storage for the collector.
    Transform_Instance* Bind(int index, ManagedClassRecord* klass = &VexelEngine::Transform_Class);
    FakeTransform& Fake(int index);
    // The engine destroys the native object: the wrapper's pointer goes to zero.
    void Kill(Transform_Instance* transform);
    // Makes `child` the last child of `parent`.
    void AddChild(int parent, int child);
    void RemoveChildAt(int parent, int position);

    // The test image's class TransformsTests.CustomRectTransform, deriving from RectTransform.
    extern ManagedClassRecord CustomRectTransform_Class;

    Quaternion AboutY(float degrees);
    Quaternion AboutX(float degrees);
}
