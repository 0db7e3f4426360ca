#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    struct ComponentRequirementTables
    {
        std::map<int, std::vector<int>> required;
        std::map<int, std::vector<int>> conflicting;
        std::set<int> multiple;
    };
    ComponentRequirementTables* s_Tables = nullptr;
    // Main thread only: installed at start-up.
    ScriptComponentHooks s_ScriptHooks = {};

    // A rule naming a class of the class table applies only while that class is registered (else
    // -1, which the rules ignore); the table's unregistered ids always cover just themselves.
    int RegisteredOrNone(int classID) { return Object::FindClassInfo(classID) != nullptr ? classID : -1; }
#define ID(Name) RegisteredOrNone(kClassID_##Name)

    void AddSorted(std::vector<int>& list, int value)
    {
        auto it = std::lower_bound(list.begin(), list.end(), value);
        if (it == list.end() || *it != value)
            list.insert(it, value);
    }

    // Applies to a and every registered class derived from it; an unregistered id covers only itself.
    template<class Fn>
    void ForClassAndDerived(int a, Fn fn)
    {
        if (Object::FindClassInfo(a) == nullptr)
        {
            fn(a);
            return;
        }
        dynamic_array<int> derived(kMemTempAlloc);
        Object::FindAllDerivedClasses(a, derived, false);
        for (int id : derived)
            fn(id);
    }

    void AddRequirementRule(int a, int b)
    {
        if (a == -1 || b == -1)
            return;
        ForClassAndDerived(a, [&](int id) { AddSorted(s_Tables->required[id], b); });
    }

    void AddConflictRule(int a, int b)
    {
        if (a == -1 || b == -1)
            return;
        ForClassAndDerived(a, [&](int id) { AddSorted(s_Tables->conflicting[id], b); });
    }

    void BuildComponentRequirementTables()
    {
        if (s_Tables != nullptr)
            return;
        s_Tables = new ComponentRequirementTables();
        const int transform = ID(Transform);
        for (int a : {ID(Renderer), ID(MeshFilter), kClassID_Unregistered12, kClassID_Unregistered15, kClassID_Unregistered76, ID(ParticleSystem), ID(ParticleSystemRenderer), ID(Camera), ID(Light)})
            AddRequirementRule(a, transform);
        AddConflictRule(ID(MeshFilter), ID(TextMesh));
        AddConflictRule(ID(TextMesh), ID(MeshFilter));
        AddRequirementRule(ID(SpriteRenderer), transform);
        AddConflictRule(ID(MeshFilter), ID(SpriteRenderer));
        AddConflictRule(ID(SpriteRenderer), ID(MeshFilter));
        AddConflictRule(ID(MeshRenderer), ID(SpriteRenderer));
        AddConflictRule(ID(SpriteRenderer), ID(MeshRenderer));
        AddRequirementRule(ID(Rigidbody), transform);
        const int physics3D[] = {ID(Rigidbody), ID(Collider), kClassID_Unregistered57, kClassID_Unregistered75};
        const int physics2D[] = {ID(Rigidbody2D), ID(Collider2D), kClassID_Unregistered230};
        for (int a : physics3D)
            for (int b : physics2D)
                AddConflictRule(a, b);
        for (int a : physics2D)
            AddRequirementRule(a, transform);
        for (int a : {kClassID_Unregistered231, kClassID_Unregistered232, kClassID_Unregistered255, kClassID_Unregistered256, kClassID_Unregistered233, kClassID_Unregistered254, kClassID_Unregistered257, kClassID_Unregistered234, kClassID_Unregistered235, kClassID_Unregistered247})
            s_Tables->multiple.insert(a);
        AddRequirementRule(kClassID_Unregistered230, ID(Rigidbody2D));
        AddRequirementRule(kClassID_Unregistered247, ID(Rigidbody2D));
        for (int a : physics2D)
            for (int b : physics3D)
                AddConflictRule(a, b);
        for (int b : {ID(Rigidbody), ID(Collider), kClassID_Unregistered57})
            AddConflictRule(kClassID_Unregistered246, b);
        for (int b : {ID(Rigidbody), ID(Collider), kClassID_Effector2D})
            AddConflictRule(kClassID_Effector2D, b);
        for (int a : {ID(GUIElement), ID(AudioSource), ID(AudioListener), kClassID_Unregistered167})
            AddRequirementRule(a, transform);
        for (int a : {kClassID_LowPassFilter, kClassID_Unregistered168, kClassID_Unregistered170, kClassID_Unregistered164, kClassID_Unregistered165, kClassID_Unregistered166})
            AddRequirementRule(a, ID(AudioBehaviour));
        AddRequirementRule(ID(TextMesh), transform);
        AddRequirementRule(ID(TextMesh), ID(MeshRenderer));
        AddRequirementRule(ID(Collider), transform);
        AddRequirementRule(kClassID_Unregistered57, ID(Rigidbody));
        AddRequirementRule(kClassID_Unregistered75, ID(Rigidbody));
        AddRequirementRule(ID(FlareLayer), ID(Camera));
        AddRequirementRule(ID(GUILayer), ID(Camera));
        AddRequirementRule(ID(Halo), transform);
        AddRequirementRule(kClassID_Unregistered223, ID(RectTransform));
        AddRequirementRule(kClassID_Unregistered183, transform);
        AddRequirementRule(kClassID_Unregistered183, ID(SkinnedMeshRenderer));
        for (int a : {kClassID_Unregistered59, kClassID_Unregistered138, kClassID_Unregistered144, kClassID_Unregistered153, kClassID_Unregistered145, ID(AudioSource), kClassID_Unregistered191, ID(Skybox), ID(MonoBehaviour), ID(NetworkView),
                      ID(BoxCollider), ID(SphereCollider), ID(CapsuleCollider), ID(MeshCollider), kClassID_Unregistered58, ID(BoxCollider2D), kClassID_Unregistered68, kClassID_Unregistered60})
            if (a != -1)
                s_Tables->multiple.insert(a);
    }

#undef ID

    void Append(EngineString* error, const std::string& text)
    {
        if (error != nullptr)
            error->append(text.c_str());
    }

    const char* Name(int classID)
    {
        const char* name = ClassIDToString(classID);
        return name != nullptr ? name : "";
    }

    bool IsAbstractClass(int classID)
    {
        const ClassInfo* info = Object::FindClassInfo(classID);
        return info != nullptr && info->isAbstract;
    }

    bool CheckRequiredClassNotAbstract(GameObject& g, int required, EngineString* error)
    {
        if (!IsAbstractClass(required))
            return true;
        dynamic_array<int> derived(kMemTempAlloc);
        Object::FindAllDerivedClasses(required, derived, true);
        std::string list;
        for (int id : derived)
        {
            if (!list.empty())
                list += " or ";
            list += "'";
            list += Name(id);
            list += "'";
        }
        Append(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                   list.c_str(), g.GetName()));
        return false;
    }

    bool CollectScriptRequirements(GameObject& g, ScriptingClassPtr s, std::vector<ComponentEntry>& toAdd, std::vector<ComponentEntry>& accepted,
                                   EngineString* error);

    bool CollectComponentsToAdd(GameObject& g, int c, ScriptingClassPtr s, std::vector<ComponentEntry>& toAdd,
                                std::vector<ComponentEntry>& accepted, EngineString* error)
    {
        if (g.IsDestroying())
        {
            Append(error, "Can't add component to object that is being destroyed.");
            return false;
        }
        if (!IsDerivedFromClassID(c, kClassID_Component))
        {
            Append(error, FormatString("Can't add component because '%s' is not derived from Component.", Name(c)));
            return false;
        }
        const std::vector<int>& conflicts = GetConflictingComponentClasses(c);
        if (Component* existing = g.FindComponentDerivedFromAny(conflicts.data(), conflicts.size()))
        {
            Append(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                                       Name(c), g.GetName(), Object::GetClassName(*existing)));
            return false;
        }
        for (const ComponentEntry& entry : accepted)
            for (int h : conflicts)
                if (IsDerivedFromClassID(entry.classID, h))
                {
                    Append(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                               Name(c), g.GetName(), Name(h)));
                    return false;
                }
        if (g.CountDerivedComponents(c) > 0 && !CanAddComponentMultipleTimes(c))
        {
            Append(error, FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                                       Name(c), g.GetName()));
            return false;
        }
        if (g.IsPersistent() && (g.GetHideFlags() & 8) != 0)
        {
            Append(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can only be "
                                       "modified through an AssetPostprocessor.",
                                       Name(c), g.GetName()));
            return false;
        }
        if (IsAbstractClass(c))
        {
            Append(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                                       "derived from '%s' instead.",
                                       Name(c), Name(c)));
            return false;
        }
        accepted.push_back(ComponentEntry{c, s});
        for (int r : GetRequiredComponentClasses(c))
        {
            if (g.FindComponentDerivedFrom(r) != nullptr)
                continue;
            bool alreadyAccepted = false;
            for (const ComponentEntry& entry : accepted)
                alreadyAccepted = alreadyAccepted || IsDerivedFromClassID(entry.classID, r);
            if (alreadyAccepted)
                continue;
            if (!CheckRequiredClassNotAbstract(g, r, error))
                return false;
            if (!CollectComponentsToAdd(g, r, nullptr, toAdd, accepted, error))
                return false;
        }
        if (c == kClassID_MonoBehaviour && s != nullptr && !CollectScriptRequirements(g, s, toAdd, accepted, error))
            return false;
        toAdd.push_back(ComponentEntry{c, s});
        return true;
    }

    // The script's own checks, then the managed types it requires (added before it, depth first).
    bool CollectScriptRequirements(GameObject& g, ScriptingClassPtr s, std::vector<ComponentEntry>& toAdd, std::vector<ComponentEntry>& accepted,
                                   EngineString* error)
    {
        if (s_ScriptHooks.checkScriptClass != nullptr && !s_ScriptHooks.checkScriptClass(g, s, error))
            return false;
        if (s_ScriptHooks.getRequiredTypes == nullptr || s_ScriptHooks.requiredTypeIsMet == nullptr || s_ScriptHooks.resolveRequiredType == nullptr)
            return true;
        std::vector<ScriptingClassPtr> required;
        s_ScriptHooks.getRequiredTypes(s, required);
        for (ScriptingClassPtr type : required)
        {
            ComponentEntry entry{};
            if (s_ScriptHooks.requiredTypeIsMet(g, type, accepted) || !s_ScriptHooks.resolveRequiredType(type, entry))
                continue;
            if (!CheckRequiredClassNotAbstract(g, entry.classID, error))
                return false;
            if (!CollectComponentsToAdd(g, entry.classID, entry.scriptClass, toAdd, accepted, error))
                return false;
        }
        return true;
    }

    Component* ProduceAndAttachComponent(GameObject& g, int c, ScriptingClassPtr s, EngineString* error)
    {
        if (c == Transform::kClassID && g.FindComponentByClassID(Transform::kClassID) != nullptr)
        {
            Append(error, "Can't add a Transform component because one is already added.");
            return nullptr;
        }
        Object* produced = Object::Produce(c, 0, kMemBaseObject, kRegisterLocking);
        Component* component = dynamic_pptr_cast<Component>(produced);
        if (component == nullptr)
        {
            if (produced != nullptr)
                Object::DeleteObject(produced);
            Append(error, FormatString("Can't add component because the component '%s' can't be produced.", Name(c)));
            return nullptr;
        }
        const InstanceID id = component->GetInstanceID();
        component->SetDefaultValues();
        g.AddComponentInternal(component);
        // The script's own code (its constructor) may destroy the component.
        if (c == kClassID_MonoBehaviour && s != nullptr && s_ScriptHooks.bindScript != nullptr)
            s_ScriptHooks.bindScript(*component, s);
        if (IDToPointer(id) == nullptr)
            return nullptr;
        component->SetDefaultValues();
        component->Reset();
        if (c == Transform::kClassID || c == kClassID_RectTransform)
            g.EnsureUniqueTransform(c == Transform::kClassID, true);
        MessageData data(Component::kClassID, reinterpret_cast<intptr_t>(component));
        g.SendMessageAny(kMsgOnDidAddComponent, data);
        component->AwakeAfterLoad(4);
        return component;
    }
}

void SetScriptComponentHooks(const ScriptComponentHooks& hooks) { s_ScriptHooks = hooks; }
const ScriptComponentHooks& GetScriptComponentHooks() { return s_ScriptHooks; }

const std::vector<int>& GetRequiredComponentClasses(int classID)
{
    BuildComponentRequirementTables();
    return s_Tables->required[classID];
}

const std::vector<int>& GetConflictingComponentClasses(int classID)
{
    BuildComponentRequirementTables();
    return s_Tables->conflicting[classID];
}

bool CanAddComponentMultipleTimes(int classID)
{
    BuildComponentRequirementTables();
    return s_Tables->multiple.count(classID) != 0;
}

void CleanupComponentRequirementTables()
{
    delete s_Tables;
    s_Tables = nullptr;
}

Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, EngineString* error)
{
    std::vector<ComponentEntry> toAdd;
    std::vector<ComponentEntry> accepted;
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, toAdd, accepted, error))
        return nullptr;
    Component* last = nullptr;
    for (const ComponentEntry& entry : toAdd)
        last = ProduceAndAttachComponent(gameObject, entry.classID, entry.scriptClass, error);
    return last;
}

Component* AddComponentByName(GameObject& gameObject, const char* name, EngineString* error)
{
    if (name == nullptr)
        name = "";
    if (std::strncmp(name, "VexelEngine.", 12) == 0)
        name += 12;
    const int classID = StringToClassID(name);
    if (classID != -1 && IsDerivedFromClassID(classID, kClassID_Component))
        return AddComponent(gameObject, classID, nullptr, error);
    if (s_ScriptHooks.findScriptClassByName != nullptr)
        if (ScriptingClassPtr scriptClass = s_ScriptHooks.findScriptClassByName(name))
            return AddComponent(gameObject, kClassID_MonoBehaviour, scriptClass, error);
    if (classID == -1)
        Append(error, FormatString("Can't add component because class '%s' doesn't exist!", name));
    else
        Append(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, const char* const* names)
{
    if (names == nullptr)
        return;
    for (; *names != nullptr; ++names)
    {
        EngineString error;
        if (AddComponentByName(gameObject, *names, &error) == nullptr)
            ErrorStringObject(error.c_str(), gameObject.GetInstanceID());
    }
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* const* componentNames)
{
    GameObject* go = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (hideFlags != 0)
        go->SetHideFlags(hideFlags);
    go->SetDefaultValues();
    go->SetName(name);
    go->AwakeAfterLoad(4);
    if (activate)
        go->Activate();
    AddComponentsByName(*go, componentNames);
    return *go;
}

GameObject& CreateGameObject(const char* name, const char* const* componentNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, componentNames);
}

GameObject& CreateGameObjectForScript(const char* name)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    return CreateGameObject(name != nullptr ? name : "New Game Object", kTransformOnly);
}
