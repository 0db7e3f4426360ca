// The curve records a clip keeps its keyframed data in: rotation (QuaternionCurve), Euler, position
// and scale (Vector3Curve), float properties (FloatCurve) and object references (PPtrCurve), each
// kept in an ordered set under the animation label. Each record has one transfer for every backend.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class MonoScript;

// A clip's array of one record type.
template<class Record>
using CurveSet = std::vector<Record, StlLabelAllocator<Record, kMemAnimation>>;

// The identity hash the legacy binding caches in a record; 0 until it is computed. It is never
// stored, and a read drops it, since the record may name another property afterwards.
typedef uint32_t CurveIdentityHash;

// A curve of the transform at path, below the animated root: its local rotation (QuaternionCurve),
// or its Euler rotation, position or scale (Vector3Curve).
template<class T>
struct TransformCurveTpl
{
    EngineString path;
    AnimationCurveTpl<T> curve{kMemAnimation};
    CurveIdentityHash hash = 0;

    static const char* GetTypeString();
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

typedef TransformCurveTpl<Quaternionf> QuaternionCurve;
typedef TransformCurveTpl<Vector3f> Vector3Curve;
template<>
inline const char* QuaternionCurve::GetTypeString() { return "QuaternionCurve"; }
template<>
inline const char* Vector3Curve::GetTypeString() { return "Vector3Curve"; }

// One float property (attribute) of the component of class classID at path; for a script
// component, script names the script whose field it is.
struct FloatCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve{kMemAnimation};
    CurveIdentityHash hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// An object reference taking effect at time. A read that cannot resolve the reference leaves 0.
struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One object-reference property, keyed by time.
struct PPtrCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    dynamic_array<PPtrKeyframe> curve{kMemAnimation};

    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

typedef CurveSet<QuaternionCurve> QuaternionCurveSet;
typedef CurveSet<Vector3Curve> Vector3CurveSet;
typedef CurveSet<FloatCurve> FloatCurveSet;
typedef CurveSet<PPtrCurve> PPtrCurveSet;
