// Stand-ins for engine classes that a test binary does not link: StandInClass<kClassID_X> registers
// under the class table's id, name, base and abstract flag, with no behaviour of its own. Its
// registration steps aside when a class already holds the id, so linking the real class retires it.
#pragma once
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Transform/Transform.h"

template<int ID> class StandInClass;

// A behaviour stand-in joins the behaviour update manager while enabled and active.
class StandInBehaviourParent : public Behaviour
{
public:
    StandInBehaviourParent(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, 0); }
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_UpdateNode); }
};

// The C++ parent of a stand-in: the object layer's class for its table base, else the base's stand-in.
template<int BaseID> struct StandInParent { typedef StandInClass<BaseID> type; };
template<> struct StandInParent<kClassID_Object> { typedef Object type; };
template<> struct StandInParent<kClassID_EditorExtension> { typedef EditorExtension type; };
template<> struct StandInParent<kClassID_NamedObject> { typedef NamedObject type; };
template<> struct StandInParent<kClassID_Component> { typedef Component type; };
template<> struct StandInParent<kClassID_Behaviour> { typedef StandInBehaviourParent type; };
template<> struct StandInParent<kClassID_Transform> { typedef Transform type; };
template<> struct StandInParent<kClassID_GameManager> { typedef GameManager type; };
template<> struct StandInParent<kClassID_GlobalGameManager> { typedef GlobalGameManager type; };
template<> struct StandInParent<kClassID_LevelGameManager> { typedef LevelGameManager type; };

template<int ID>
class StandInClass : public StandInParent<ClassTableBaseOf(ID)>::type
{
    static_assert(FindClassTableIndex(ID) >= 0 && ID != kClassID_Object, "a stand-in takes a row of the class table");

public:
    typedef typename StandInParent<ClassTableBaseOf(ID)>::type Super;
    enum { kClassID = ID };
    static constexpr bool kIsAbstract = ClassTableIsAbstract(ID);

    StandInClass(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
    static const char* GetClassStringStatic() { return FindClassTableEntry(ID)->name; }
    static Object* Factory(MemoryLabel label, ObjectCreationMode mode) { return ProduceObjectOfClass<StandInClass, kIsAbstract>(label, mode); }

    // Registers the stand-in, its missing bases first; nothing when a class already holds the id.
    static void RegisterClass()
    {
        if (Object::FindClassInfo(ID) != nullptr)
            return;
        if (Object::FindClassInfo(ClassTableBaseOf(ID)) == nullptr)
            Super::RegisterClass();
        Object::RegisterClass(ID, ClassTableBaseOf(ID), GetClassStringStatic(), int(sizeof(StandInClass)), &Factory, kIsAbstract);
    }
};

// Registers the stand-ins of the given classes that no linked class has registered.
template<int... IDs>
void RegisterStandInClasses()
{
    (StandInClass<IDs>::RegisterClass(), ...);
}
