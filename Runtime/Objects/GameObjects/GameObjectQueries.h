// Searches over the live game objects and their hierarchies, and the texts that name an object.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class Object;
class GameObject;
class Component;
struct ManagedClassRecord;

// Every active game object, also when an earlier receiver destroyed some of them.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
GameObject* FindGameObjectWithTag(int tag);
// The built-in tag "MainCamera".
constexpr int kMainCameraTag = 5;
// The first enabled Camera among the active objects tagged "MainCamera".
Component* FindMainCamera();
// Any class but MonoBehaviour by derivation; MonoBehaviour with a script class: the first script
// component whose managed instance is of that class or derives from it (null without class).
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, ManagedClassRecord* scriptClass = nullptr);
void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, dynamic_array<Component*>& out);
Component* GetComponentInParents(GameObject& gameObject, int classID);
// "null", or "<name> (<type>)": a script component's script class with its namespace, any other
// object "VexelEngine.<class>".
EngineString DescribeObjectForScript(Object* object);
EngineString GetHierarchyPath(Object* object);
EngineString GetSceneHierarchyPathText(Object* object);
