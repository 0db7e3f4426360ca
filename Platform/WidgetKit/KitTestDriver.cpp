#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Platform/WidgetKit/UITools.h"

using namespace VexelEngine;

namespace
{
    // Runs the update on every entry of a registry that is enabled and active; an entry may end
    // or start others while the walk goes on (the walk reads the count each turn).
    template<class Instance>
    void UpdateEach(ManagedList* list, void (*update)(Instance*, const MethodRecord*))
    {
        for (int32_t i = 0; list != nullptr && i < List_get_Count(list); ++i)
        {
            auto* entry = static_cast<Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (WidgetKit::ActiveAndEnabled(entry))
                update(entry, nullptr);
        }
    }
}

namespace KitTestDriver
{
    bool Tap(GameObject_Instance* gameObject) { return UICamera_Click(gameObject); }

    void Nav(int32_t direction) { UICamera_Navigate(nullptr, direction, nullptr); }

    void Submit() { UICamera_Submit(nullptr, nullptr); }

    void Type(UIInput_Instance* input, const char* text)
    {
        NullCheck(input);
        UICamera_set_selectedObject(nullptr, WidgetKit::GameObjectOf(input), nullptr);
        ManagedString* before = UIInput_get_value(input, nullptr);
        char* utf8 = StringToUtf8(before);
        std::string joined = std::string(utf8) + (text != nullptr ? text : "");
        FreeNative(utf8);
        UIInput_set_value(input, StringFromUtf8(joined.c_str()), nullptr);
    }

    void Step(float scaledDeltaTime, float realDeltaTime)
    {
        UITools_Statics* clock = UIToolsStatics();
        clock->clockInjected = 1;
        clock->scaledDeltaTime = scaledDeltaTime;
        clock->realDeltaTime = realDeltaTime;
        UpdateEach<KitTween_Instance>(KitTween_GetList(), &KitTween_Update);
        UpdateEach<KitSpringPanel_Instance>(KitSpringPanel_GetList(), &KitSpringPanel_Update);
        UIInput_Instance* field = WidgetKit::StaticsOf<UIInput_Statics>(UIInput_Class)->selection;
        if (field != nullptr && WidgetKit::ActiveAndEnabled(field))
            UIInput_Update(field, nullptr);
        UpdateEach<KitPanel_Instance>(KitPanel_GetList(), &KitPanel_LateUpdate);
    }

    void ReleaseClock() { UIToolsStatics()->clockInjected = 0; }

    GameObject_Instance* Find(const char* name) { return GameObject_Find(nullptr, StringFromUtf8(name), nullptr); }

    int32_t RebuildCount(KitPanel_Instance* panel)
    {
        NullCheck(panel);
        return panel->rebuildCount;
    }
}
