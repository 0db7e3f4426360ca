// Callback of PPtrRemapper: receives every object reference of an object (instance id and the
// meta flags it was transferred with) and returns the id to store back.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"

class GenerateIDFunctor
{
public:
    virtual InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
