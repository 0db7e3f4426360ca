#include "Game/Core/HintMessages.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Craft/PlayerCraft.h"

using namespace VexelEngine;

ManagedClassRecord HintMessages_Class;

namespace
{
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_Show = WithParameterClasses(MakeMethod<&HintMessages_Show>("Show", kMethodStatic), s_Int);
}

void HintMessages_Show(void*, int32_t kind, const MethodRecord*)
{
    ManagedString* text = nullptr;
    if (kind == 0)
        text = Game::Text(kHintSteerText);
    else if (kind == 1)
        text = TextTable_Get(nullptr, Game::Text(kTextHintJump), 1, nullptr);
    else if (kind == 2)
        text = Game::Text(kHintPauseText);
    else
        return;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    auto* craft = session != nullptr ? IsInst<PlayerCraft_Instance>(session->craft, &PlayerCraft_Class) : nullptr;
    if (craft == nullptr || !WidgetKit::Alive(craft) || text == nullptr)
        return;
    PlayerCraft_ShowMessage(craft, text, 0, 0, 3.0f, nullptr);
}

void DefineHintMessagesClass(ManagedImage* image)
{
    // A script component, so a scene may carry it; its one operation is static.
    ManagedClassBuilder(image, HintMessages_Class, "", "HintMessages", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Show);
}
