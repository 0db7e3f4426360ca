// Motion (class 207): the abstract base of everything an animator can play, with the two-way links
// to the objects that use it and the questions a player asks of a motion.
#pragma once
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/Misc/ObjectUserList.h"

class Motion : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Motion, NamedObject, true)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_ObjectUsers(this) {}

    // Drops every link to its users.
    void CleanupBeforeDelete() override;

    // Seconds from the muscle clip's start to its stop; 0 without one.
    virtual float GetMuscleDuration() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    // The average speed's length times 1 + (angular speed / 2)^2: a turning motion covers more
    // ground than its straight-line speed says.
    virtual float GetTurnAdjustedSpeed() const = 0;
    virtual bool AnimatesHumanoid() const = 0;
    virtual bool HasLoopTime() const = 0;
    virtual bool IsLegacy() const = 0;
    // Links the motion and a user both ways.
    virtual void AddObjectUser(ObjectUserList& user) { ObjectUserList::Connect(m_ObjectUsers, user); }

    ObjectUserList& GetObjectUsers() { return m_ObjectUsers; }

protected:
    ObjectUserList m_ObjectUsers;
};
