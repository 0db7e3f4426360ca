#include "Runtime/Physics/TransformChangedMessageGuard.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

namespace
{
int s_GuardDepth = 0; // main thread only
}

TransformChangedMessageGuard::TransformChangedMessageGuard(bool includingRigidbody)
{
    ++s_GuardDepth;
    dynamic_array<int> classes(kMemTempAlloc);
    Object::FindAllDerivedClasses(kClassID_Collider, classes, true);
    if (includingRigidbody && Object::FindClassInfo(kClassID_Rigidbody) != nullptr)
        classes.push_back(kClassID_Rigidbody);
    const MessageHandlerTable& table = GetMessageHandlerTable();
    for (int classID : classes)
        if (table.HasSupport(classID, kMsgOnTransformChanged.messageID))
        {
            SetMessageSupport(classID, kMsgOnTransformChanged.messageID, false);
            m_Silenced.push_back(classID);
        }
}

TransformChangedMessageGuard::~TransformChangedMessageGuard()
{
    for (int classID : m_Silenced)
        SetMessageSupport(classID, kMsgOnTransformChanged.messageID, true);
    --s_GuardDepth;
}

bool TransformChangedMessageGuard::IsPoseWriteBackOn() { return s_GuardDepth == 0; }
