#include "Game/Core/SoundPlayer.h"
#include "Game/Core/StandInCalls.h"

using namespace VexelEngine;

ManagedClassRecord SoundPlayer_Class;

namespace
{
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_OnStateChanged = WithParameterClasses(MakeMethod<&SoundPlayer_OnStateChanged>("OnStateChanged"), s_Int);
}

void SoundPlayer_OnStateChanged(MonoBehaviour_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("SoundPlayer.OnStateChanged " + std::to_string(state));
}

void DefineSoundPlayerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, SoundPlayer_Class, "", "SoundPlayer", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_OnStateChanged);
}
