// The legacy component's curve binding: every property the curves of its states' clips animate,
// found once in the component's hierarchy as one BoundCurve per distinct property (CurveID), the
// transforms it animates and which of their channels change, and per state the table from each
// bound curve to the clip curve the state contributes to it. Rebuilt lazily before a sample when
// the component's rebind flag is set; checked against the live objects before every sample.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Objects/Modules/AnimationBinding.h"

class AnimationBindingCache;
class AnimationClip;
class AnimationState;
class Object;
class Transform;

// What a bound curve writes (the low 4 bits of its kind word).
enum BoundCurveKind : int32_t
{
    kBindUnbound = 0,
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3,
    kBindEuler = 4,
    kBindFloat = 5,
    kBindBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindGeneric = 9,
    kBindMaterialReference = 10,
    kBindSpriteReference = 11,
    kBindMaterialFloat = 12,
    kBindMaterialColor = 13,
    kBindMaterialScaleOffset = 14
};

// The identity of one animated property: the path below the component's transform, the class of
// the animated object (4 transform, 1 game object, 21 material properties through the renderer,
// 137 blend shapes, 108 light, 114 script component, any other component class), the attribute and
// the script of a script-component curve.
struct CurveID
{
    const char* path = "";
    int32_t classID = 0;
    const char* attribute = "";
    const Object* script = nullptr;
    uint32_t hash = 0;

    bool operator==(const CurveID& other) const;
};

// path's ELF hash XOR 4 XOR attribute's, at least 2.
void HashCurveID(CurveID& id);

// A set of ids, each with its dense index in first-insertion order (open addressing).
class CurveIDLookup
{
public:
    enum { kInitialCapacity = 1024 };
    CurveIDLookup();
    // The stored id's index: a new id takes the next index.
    int32_t Insert(const CurveID& id);
    // -1 when absent.
    int32_t Find(const CurveID& id) const;
    size_t size() const { return m_IDs.size(); }
    const CurveID& operator[](size_t index) const { return m_IDs[index]; }

private:
    void Grow();
    dynamic_array<CurveID> m_IDs;
    dynamic_array<int32_t> m_Slots;
};
inline int32_t InsertCurveID(CurveIDLookup& lookup, const CurveID& id) { return lookup.Insert(id); }

// One animated property as bound: its target, where its value goes and what kind of value it is.
struct BoundCurve
{
    InstanceID targetInstanceID = 0;
    // The field's address; for the material kinds the material index.
    uintptr_t target = 0;
    // The kind in bits 0-3; material kinds add the property id (bits 4-27) and the component (28-29);
    // blend shapes the channel index from bit 4.
    int32_t kindWord = 0;
    // Bit k: active state k has a curve here.
    uint32_t activeStateMask = 0;
    Object* targetObject = nullptr;
    BoundValue boundValue;

    int32_t Kind() const { return kindWord & 0xF; }
};

// A process-wide map from class id to its generated type tree, for finding fields by name; made by
// the animation class's initialisation, freed with its trees at its clean-up.
class TypeTreeCache;
TypeTreeCache* GetTypeTreeCache();
void CreateTypeTreeCache();
void DestroyTypeTreeCache();

// Inserts the ids of one clip's curves (rotation, Euler, position, scale, then float curves).
void CollectCurveIDs(CurveIDLookup& lookup, AnimationClip& clip);
// Binds every id of the lookup below root.
void BindCurves(AnimationBindingCache* cache, const CurveIDLookup& lookup, Transform& root, dynamic_array<BoundCurve>& boundCurves,
                dynamic_array<Transform*>& animatedTransforms, int32_t& changeMask);
// Binds one property of target by attribute: fills the address and the kind word.
bool BindCurve(int32_t classID, Object& target, const char* attribute, uintptr_t& outTarget, int32_t& inOutKindWord);
// A light curve through the animation binding cache (kind 9).
bool BindGenericCurve(AnimationBindingCache* cache, const CurveID& id, Transform& target, Object*& outTarget, int32_t& outKind, BoundValue& outValue);
// Points the state's table entry of the curve's bound curve at the clip curve.
void AssignStateCurve(const CurveIDLookup& lookup, const CurveID& id, const void* curve, const dynamic_array<BoundCurve>& boundCurves,
                      AnimationState& state);
// The material kind word of an attribute of class 21 ("[1]._Color.g"); false when it does not parse.
bool ParseMaterialAttribute(const char* attribute, int32_t& outMaterialIndex, int32_t& outKindWord);
