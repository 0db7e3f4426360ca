#include "Game/World/Steps/GameRandom.h"

ManagedClassRecord GameRandom_Class;

namespace
{
    ManagedRandom* NewGenerator(const int32_t* seed)
    {
        auto* generator = static_cast<ManagedRandom*>(NewManagedObject(&Random_Class));
        if (seed != nullptr)
            Random_ctor_Seed(generator, *seed, nullptr);
        else
            Random_ctor(generator, nullptr);
        return generator;
    }

    GameRandom_Statics* Guarded()
    {
        StaticConstructorGuard(&GameRandom_Class);
        return GameRandomStatics();
    }

    void GameRandom_cctor(void*, const MethodRecord*)
    {
        GameRandom_Statics* statics = GameRandomStatics();
        statics->generator = NewGenerator(nullptr);
        statics->callCount = 0;
        statics->seed = 0;
    }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_IntInt[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_FloatFloat[] = {&::Single_Class, &::Single_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Cctor = MakeMethod<&GameRandom_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&GameRandom_Seed>("Seed", kStatic), s_Int),
        WithParameterClasses(MakeMethod<&GameRandom_Range>("Range", kStatic, &::Single_Class), s_FloatFloat),
        WithParameterClasses(MakeMethod<&GameRandom_RangeInt>("RangeInt", kStatic, &::Int32_Class), s_IntInt),
        MakeMethod<&GameRandom_get_CallCount>("get_CallCount", kStatic, &::Int32_Class),
        WithParameterClasses(MakeMethod<&GameRandom_set_CallCount>("set_CallCount", kStatic), s_Int),
        MakeMethod<&GameRandom_get_SeedValue>("get_SeedValue", kStatic, &::Int32_Class),
        WithParameterClasses(MakeMethod<&GameRandom_set_SeedValue>("set_SeedValue", kStatic), s_Int),
    };
}

GameRandom_Statics* GameRandomStatics() { return WidgetKit::StaticsOf<GameRandom_Statics>(GameRandom_Class); }

void GameRandom_Seed(void*, int32_t seed, const MethodRecord*)
{
    GameRandom_Statics* statics = Guarded();
    statics->seed = seed;
    statics->callCount = 0;
    // The world controller seeds once a block: a plain generator is seeded again in place, so a
    // run's frames make no garbage (another kind, such as a test's fixed draw, is replaced).
    if (statics->generator != nullptr && statics->generator->klass == &Random_Class)
        Random_ctor_Seed(statics->generator, seed, nullptr);
    else
        statics->generator = NewGenerator(&seed);
}

float GameRandom_Range(void*, float min, float max, const MethodRecord*)
{
    GameRandom_Statics* statics = Guarded();
    statics->callCount++;
    NullCheck(statics->generator);
    const double next = VirtualCall<double>(kSlotRandomNextDouble, statics->generator);
    return min + (max - min) * float(next);
}

int32_t GameRandom_RangeInt(void*, int32_t min, int32_t max, const MethodRecord*)
{
    GameRandom_Statics* statics = Guarded();
    NullCheck(statics->generator);
    const int32_t value = VirtualCall<int32_t, int32_t, int32_t>(kSlotRandomNextRange, statics->generator, min, max);
    statics->callCount++;
    return value;
}

int32_t GameRandom_get_CallCount(void*, const MethodRecord*) { return Guarded()->callCount; }
void GameRandom_set_CallCount(void*, int32_t value, const MethodRecord*) { Guarded()->callCount = value; }
int32_t GameRandom_get_SeedValue(void*, const MethodRecord*) { return Guarded()->seed; }
void GameRandom_set_SeedValue(void*, int32_t value, const MethodRecord*) { Guarded()->seed = value; }

void ResetGameRandomStatics()
{
    StaticConstructorGuard(&GameRandom_Class);
    GameRandom_cctor(nullptr, nullptr);
}

void DefineGameRandomClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, GameRandom_Class, "", "GameRandom", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.Abstract()
        .Sealed()
        .StaticField("generator", offsetof(GameRandom_Statics, generator), kTypeClass, &Random_Class, kFieldAttrPrivate)
        .StaticField("callCount", offsetof(GameRandom_Statics, callCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("seed", offsetof(GameRandom_Statics, seed), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(GameRandom_Statics))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
