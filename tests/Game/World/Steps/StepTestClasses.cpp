#include "tests/Game/World/Steps/StepTestClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

ManagedClassRecord ProbeStep_Class;
ManagedClassRecord LoggingPiece_Class;

namespace
{
    ManagedObjectHeader* Probe_Execute(ProbeStep_Instance* self, VexelEngine::MonoBehaviour_Instance*, int32_t contextId, const MethodRecord*)
    {
        const std::string name = ManagedTestText::Utf8(self->name);
        AddGameTestEvent(name + " start " + std::to_string(contextId));
        return NewGameTestRoutine(name.c_str(), self->frames);
    }
    void Probe_ctor(ProbeStep_Instance* self, const MethodRecord*) { Step_ctor(self, nullptr); }
    void Piece_ReleaseAttached(SpawnedObject_Instance* self, const MethodRecord*)
    {
        AddGameTestEvent(ManagedTestText::Utf8(VexelEngine::Object_get_name(self, nullptr)) + " released");
        SpawnedObject_ReleaseAttachedBase(self, nullptr);
    }
    void Piece_ctor(SpawnedObject_Instance* self, const MethodRecord*) { SpawnedObject_ctor(self, nullptr); }

    ManagedClassRecord* const s_OwnerContext[] = {&VexelEngine::MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_ProbeExecute = WithParameterClasses(MakeMethod<&Probe_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_ProbeCtor = MakeMethod<&Probe_ctor>(".ctor");
    MethodRecord s_PieceRelease = MakeMethod<&Piece_ReleaseAttached>("ReleaseAttached", kMethodVirtual);
    MethodRecord s_PieceCtor = MakeMethod<&Piece_ctor>(".ctor");
}

ProbeStep_Instance* NewProbeStep(const char* name, int32_t frames)
{
    auto* step = static_cast<ProbeStep_Instance*>(NewManagedObject(&ProbeStep_Class));
    Step_ctor(step, nullptr);
    step->name = ManagedTestText::Text(name);
    step->frames = frames;
    return step;
}

void DefineGameTestStepClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, ProbeStep_Class, "GameTests", "ProbeStep", &Step_Class, sizeof(ProbeStep_Instance))
        .Field("frames", offsetof(ProbeStep_Instance, frames), kTypeI4, &::Int32_Class)
        .Method(s_ProbeCtor)
        .Virtual(kSlotStepExecute, s_ProbeExecute);
    ManagedClassBuilder(image, LoggingPiece_Class, "GameTests", "LoggingPiece", &SpawnedObject_Class, sizeof(SpawnedObject_Instance))
        .Method(s_PieceCtor)
        .Virtual(kSlotSpawnedReleaseAttached, s_PieceRelease);
}
