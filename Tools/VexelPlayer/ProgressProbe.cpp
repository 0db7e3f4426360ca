#include "Tools/VexelPlayer/ProgressProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_ProgressProbe_Class;

    struct ProgressProbe_Instance : MonoBehaviour_Instance
    {
        int32_t loggedLevel;  // the record's level last logged, 0 before the first line
    };

    int32_t Length(ManagedArray* array) { return array != nullptr ? array->GetLength() : -1; }

    std::string Ints(ManagedArray* array)
    {
        std::string text;
        for (int32_t i = 0; i < Length(array); ++i)
            text += (i > 0 ? " " : "") + std::to_string(ArrayElement<int32_t>(array, i));
        return text;
    }

    void ProgressProbe_LateUpdate(ProgressProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        ProgressionCatalog_Instance* catalog = session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
        PlayerProgress_Instance* record = session != nullptr ? session->progress : nullptr;
        if (catalog == nullptr || record == nullptr)
        {
            if (self->loggedLevel == 0)
                Game::Log(std::string(kProgressProbeLogPrefix) + (catalog == nullptr ? "no catalogue" : "no record"));
            self->loggedLevel = -1;
            return;
        }
        if (record->level == self->loggedLevel)
            return;
        self->loggedLevel = record->level;
        const int32_t levels = Length(catalog->levels);
        auto cost = [&](int32_t i) { return levels > 0 ? ArrayElement<LevelEntry_Instance*>(catalog->levels, i)->cost : -1; };
        std::string unlocked;
        for (int32_t i = 0; i < Length(record->unlocked); ++i)
            if (ArrayElement<ManagedBool>(record->unlocked, i) != 0)
                unlocked += (unlocked.empty() ? "" : " ") + std::to_string(i);
        Game::Log(FormatString("%slevels %d costs %d %d goals %d items %d options %d level %d unlocked %s usable %d goal slots %s loadout %s",
                               kProgressProbeLogPrefix, levels, cost(0), cost(levels - 1), Length(catalog->goals), Length(catalog->items),
                               Length(catalog->loadoutOptions), record->level, unlocked.empty() ? "none" : unlocked.c_str(),
                               ProgressionCatalog_GetUsableSlotCount(catalog, record, nullptr), Ints(record->goalSlots).c_str(),
                               Ints(record->equippedSlots).c_str()));
    }

    MethodRecord s_LateUpdate = MakeMethod<&ProgressProbe_LateUpdate>("LateUpdate");
}

void DefineProgressProbeClass(ManagedImage* image)
{
    using T = ProgressProbe_Instance;
    ManagedClassBuilder(image, s_ProgressProbe_Class, "Driven", "ProgressProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("loggedLevel", offsetof(T, loggedLevel), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_LateUpdate);
}
