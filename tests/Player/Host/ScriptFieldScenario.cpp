#include "tests/Player/Host/ScriptFieldScenario.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "tests/Player/Host/ScriptFieldScripts.h"

namespace
{
    const PlayerHostServices* s_Host = nullptr;
    int s_Checks = 0;
    int s_Errors = 0;

    void Check(bool condition, const char* what)
    {
        ++s_Checks;
        s_Host->check(condition, what);
    }

    void CountErrors(LogType type, const char*, va_list)
    {
        if (type == kLogTypeError || type == kLogTypeAssert || type == kLogTypeException)
            ++s_Errors;
    }

    FieldHolderInstance* HolderOf(GameObject* gameObject)
    {
        MonoBehaviour* behaviour = gameObject != nullptr ? gameObject->QueryComponent<MonoBehaviour>() : nullptr;
        return behaviour != nullptr ? static_cast<FieldHolderInstance*>(behaviour->GetInstance()) : nullptr;
    }

    std::string Text(ManagedString* string) { return string != nullptr ? std::string(ScriptingStringToUtf8(string).c_str()) : "(null)"; }

    std::vector<std::string> CallbacksOn(const void* instance)
    {
        std::vector<std::string> out;
        for (const FieldCallback& callback : FieldCallbacks())
            if (callback.instance == instance)
                out.push_back(callback.text);
        return out;
    }

    void Fill(FieldHolderInstance& holder, GameObject& child, GameObject& outsider)
    {
        holder.count = 42;
        holder.title = ScriptingStringNew("field holder");
        holder.speeds = ScriptingArrayNew(&Single_Class, sizeof(float), 4);
        for (int i = 0; i < 4; ++i)
            holder.speeds->At<float>(uint32_t(i)) = 1.5f * float(i);
        holder.path = NewFieldPath({{1, 2, 3}, {4, 5, 6}}, 8);
        holder.nested = NewFieldItem(9, "nested");
        holder.items = ScriptingArrayNew(&Object_Class, sizeof(void*), 2);
        ScriptingArraySetRef(holder.items, 0, NewFieldItem(1, "one"));
        ScriptingArraySetRef(holder.items, 1, NewFieldItem(2, "two"));
        holder.inside = static_cast<ManagedObjectHeader*>(GetManagedWrapper(&child.GetTransform()));
        holder.outside = static_cast<ManagedObjectHeader*>(GetManagedWrapper(&outsider.GetTransform()));
        holder.curve = NewFieldCurve();
        AnimationCurve* curve = static_cast<AnimationCurve*>(holder.curve->native);
        curve->InsertKey(Keyframe(0.0f, 0.0f));
        curve->InsertKey(Keyframe(1.0f, 10.0f));
        curve->SetPreInfinity(kWrapClamp);
        holder.gradient = NewFieldGradient();
        GradientNEW* gradient = static_cast<GradientNEW*>(holder.gradient->native);
        gradient->m_Keys[0] = ColorRGBA32(200, 100, 50, 25);
        gradient->m_AlphaTimes[1] = 40000;
        holder.offset = NewFieldOffset();
        *static_cast<RectOffset*>(holder.offset->native) = RectOffset{4, 3, 2, 1};
    }

    void CheckClone(const FieldHolderInstance& source, const FieldHolderInstance& copy, GameObject& clone)
    {
        Check(copy.count == 42, "the clone's int field is the source's");
        Check(Text(copy.title) == "field holder", "the clone's string field is the source's");
        bool speeds = copy.speeds != nullptr && copy.speeds != source.speeds && copy.speeds->GetLength() == 4;
        for (int i = 0; speeds && i < 4; ++i)
            speeds = copy.speeds->At<float>(uint32_t(i)) == 1.5f * float(i);
        Check(speeds, "the clone's float array is its own copy of the source's");
        const std::vector<FieldHolderVector> path = FieldPathPoints(copy.path);
        Check(path.size() == 2 && path[1].x == 4 && path[1].y == 5 && path[1].z == 6, "the clone's list of vectors holds the source's points");
        Check(copy.nested != nullptr && copy.nested != source.nested && copy.nested->value == 9 && Text(copy.nested->label) == "nested",
              "the clone's nested class is a copy of the source's");
        bool items = copy.items != nullptr && copy.items->GetLength() == 2;
        for (int i = 0; items && i < 2; ++i)
        {
            const FieldHolderItem* item = static_cast<const FieldHolderItem*>(ScriptingArrayGetRef(copy.items, i));
            items = item != nullptr && item->value == i + 1 && item != ScriptingArrayGetRef(source.items, i);
        }
        Check(items, "the clone's class array holds copies of the source's elements");
        Transform& cloneTransform = clone.GetTransform();
        Check(cloneTransform.GetChildrenCount() == 1 && copy.inside == GetManagedWrapper(&cloneTransform.GetChild(0)),
              "a reference inside the hierarchy points into the clone");
        Check(copy.outside == source.outside, "a reference outside the hierarchy stays");
        const AnimationCurve* curve = copy.curve != nullptr ? static_cast<const AnimationCurve*>(copy.curve->native) : nullptr;
        Check(curve != nullptr && copy.curve != source.curve && curve->GetKeyCount() == 2 && curve->GetKey(1).value == 10.0f &&
                  curve->GetPreInfinity() == kWrapClamp,
              "the clone's curve has the source's keys and wrap modes");
        const GradientNEW* gradient = copy.gradient != nullptr ? static_cast<const GradientNEW*>(copy.gradient->native) : nullptr;
        Check(gradient != nullptr && gradient->m_Keys[0] == ColorRGBA32(200, 100, 50, 25) && gradient->m_AlphaTimes[1] == 40000,
              "the clone's gradient has the source's keys and times");
        const RectOffset* offset = copy.offset != nullptr ? static_cast<const RectOffset*>(copy.offset->native) : nullptr;
        Check(offset != nullptr && *offset == (RectOffset{4, 3, 2, 1}), "the clone's offsets are the source's");

        Check(CallbacksOn(&source) == std::vector<std::string>{"FieldHolder.OnBeforeSerialize"}, "the source is told before it is written");
        const std::vector<std::string> read = {"FieldHolder.OnAfterDeserialize", "FieldHolder.OnBeforeSerialize", "FieldHolder.OnAfterDeserialize"};
        Check(CallbacksOn(&copy) == read, "the clone is told after it is read, then around the reference remapping");
    }

    int Run(const std::string& data, const PlayerHostServices& steps)
    {
        s_Host = &steps;
        RegisterLogHandler(&CountErrors);
        if (!steps.startPlayer(data))
            return 1;
        PlayerStartFirstScene();
        GameObject* holderObject = steps.findGameObject("FieldHolder");
        GameObject* child = steps.findGameObject("FieldChild");
        GameObject* outsider = steps.findGameObject("FieldOutsider");
        FieldHolderInstance* source = HolderOf(holderObject);
        Check(source != nullptr && child != nullptr && outsider != nullptr, "the scene holds the field holder, its child and the outsider");
        if (source != nullptr && child != nullptr && outsider != nullptr)
        {
            Fill(*source, *child, *outsider);
            FieldCallbacks().clear();
            const int errorsBefore = s_Errors;
            GameObject* clone = dynamic_pptr_cast<GameObject>(InstantiateObject(*holderObject, Vector3f(2.0f, 0.0f, 0.0f), Quaternionf()));
            Check(s_Errors == errorsBefore, "cloning logs no error");
            FieldHolderInstance* copy = HolderOf(clone);
            Check(copy != nullptr && copy != source, "the clone has its own script instance");
            if (copy != nullptr && clone != nullptr)
                CheckClone(*source, *copy, *clone);
        }
        std::printf("script-fields: %d checks\n", s_Checks);
        steps.stopPlayer();
        FreeFieldNatives();
        return 0;
    }
}

int RunScriptFieldScenario(const std::string& data, const PlayerHostServices& steps) { return Run(data, steps); }
