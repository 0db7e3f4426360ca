// The define functions of the GameObjects group's classes, called by DefineGameObjectClasses in
// dependency order.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineSendMessageOptionsClass(ManagedImage* image);
    void DefineComponentAttributeClasses(ManagedImage* image);
    void DefineGameObjectClass(ManagedImage* image);
    void DefineComponentClass(ManagedImage* image);
    void DefineBehaviourClass(ManagedImage* image);
    void DefineMonoBehaviourClass(ManagedImage* image);
    void DefineAttributeHelperEngineClass(ManagedImage* image);
}
