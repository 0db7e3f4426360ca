#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/MetadataFileFormat.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Platform/ManagedRuntime/ManagedTestClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"
#include "tests/Platform/ManagedRuntime/ManagedTestThreads.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Utf8;
    using ManagedTestThreads::OnAttachedThread;

    class ManagedRuntimeEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            RegisterManagedImage(GetTestImage());
            // The program's metadata file also holds the engine script assembly's rows.
            RegisterScriptApiMetadata();
            ASSERT_TRUE(ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE));
        }
        void TearDown() override { ManagedRuntimeShutdown(); }
    };
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedRuntimeEnvironment);

    Animal* NewAnimal(ManagedClassRecord* klass, int32_t legs)
    {
        Animal* animal = reinterpret_cast<Animal*>(NewManagedObject(klass));
        animal->legs = legs;
        return animal;
    }
}

TEST(ManagedLayouts, HeaderArrayAndStringOffsetsAreThoseNativeCodeReads)
{
    ManagedArray* array = NewManagedArray(ArrayClassOf(&Int32_Class), 3);
    const char* bytes = reinterpret_cast<const char*>(array);
    EXPECT_EQ(*reinterpret_cast<ManagedClassRecord* const*>(bytes), array->klass);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(bytes + 24), 3);
    EXPECT_EQ(static_cast<void*>(&array->At<int32_t>(0)), static_cast<const void*>(bytes + 32));
    EXPECT_EQ(array->klass->elementClass, &Int32_Class);
    ManagedString* string = StringFromUtf8("ab\xF0\x9F\x98\x80");
    EXPECT_EQ(string->length, 4);
    // The characters run past the declared one-element array.
    const auto* chars = string->chars;
    EXPECT_EQ(chars[2], 0xD83D);
    EXPECT_EQ(Utf8(string), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(StringToUtf8(nullptr), nullptr);
    EXPECT_EQ(StringFromUtf8(nullptr), nullptr);

    // A managed bool keeps the byte that was stored.
    ManagedBool stored = 2;
    ManagedObjectHeader* box = BoxValue(&Boolean_Class, &stored);
    EXPECT_EQ(*static_cast<ManagedBool*>(UnboxValue(box)), 2);
}

TEST(ManagedClasses, RecordsAnswerTheQueriesOfTheBridge)
{
    EXPECT_EQ(FindClass("System", "String"), &String_Class);
    EXPECT_EQ(FindClass("Tests", "Dog"), &Dog_Class);
    EXPECT_EQ(FindClass("Tests", "Nope"), nullptr);
    EXPECT_EQ(String_Class.image, GetCorlibImage());

    ManagedClassRecord* listOfString = MakeGenericClass(&List_Class, std::vector<ManagedClassRecord*>{&String_Class}.data(), 1);
    ASSERT_NE(listOfString, nullptr);
    EXPECT_STREQ(listOfString->name, "List`1");
    EXPECT_EQ(listOfString->genericDefinition, &List_Class);
    EXPECT_EQ(listOfString->image, GetCorlibImage());
    const FieldRecord& items = listOfString->fields[1];
    EXPECT_STREQ(items.name, "_items");
    EXPECT_EQ(items.fieldClass, ArrayClassOf(&String_Class));
    EXPECT_EQ(items.offset, offsetof(ManagedList, _items));
    EXPECT_EQ(listOfString->fields[2].offset, offsetof(ManagedList, _size));
    EXPECT_EQ(MakeGenericClass(&List_Class, &listOfString->genericArguments[0], 1), listOfString);
    char* fullName = ClassGetFullName(listOfString);
    EXPECT_STREQ(fullName, "System.Collections.Generic.List`1<System.String>");
    FreeNative(fullName);

    // Method lookup: own class first, bases unless limited to this class.
    EXPECT_EQ(FindMethod(&Dog_Class, "Speak", 0), &Dog_Speak_Method);
    EXPECT_NE(FindMethod(&Dog_Class, "GetType", 0), nullptr);
    EXPECT_EQ(FindMethod(&Dog_Class, "GetType", 0, kFindMethodThisClassOnly), nullptr);
    EXPECT_TRUE(ClassIsSubclassOf(&Dog_Class, &ISpeaker_Class));
    EXPECT_TRUE(ClassIsSubclassOf(&Dog_Class, &Animal_Class));
    EXPECT_FALSE(ClassIsSubclassOf(&Animal_Class, &Dog_Class));
    EXPECT_EQ(TypeFromHandle(&Dog_Class), TypeFromHandle(&Dog_Class));
    EXPECT_EQ(ClassFromSystemType(TypeFromHandle(&Dog_Class)), &Dog_Class);
}

TEST(ManagedDispatch, VirtualInterfaceAndTypeTests)
{
    Animal* dog = NewAnimal(&Dog_Class, 4);
    Animal* cat = NewAnimal(&Cat_Class, 3);
    EXPECT_EQ(VirtualCall<int32_t>(kAnimalSlotSpeak, dog), 104);
    EXPECT_EQ(InterfaceCall<int32_t>(&ISpeaker_Class, 0, cat), 203);
    EXPECT_EQ(GetVirtualMethod(dog, &ISpeaker_Class.methods[0][0]), &Dog_Speak_Method);

    EXPECT_EQ(IsInstSealed(dog, &Dog_Class), dog);
    EXPECT_EQ(IsInstClass(dog, &Animal_Class), dog);
    EXPECT_EQ(IsInstClass(cat, &Dog_Class), nullptr);
    EXPECT_EQ(IsInst(cat, &ISpeaker_Class), cat);
    EXPECT_EQ(CastClass(nullptr, &Dog_Class), nullptr);
    ManagedException* e = Catch([&] { CastClass(cat, &Dog_Class); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &InvalidCastException_Class);
    EXPECT_EQ(Utf8(e->message), "Unable to cast object of type 'Tests.Cat' to type 'Tests.Dog'.");

    e = Catch([&] { VirtualCall<int32_t>(kAnimalSlotSpeak, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
}

TEST(ManagedArrays, BoundsAndCovariantStores)
{
    ManagedArray* ints = NewManagedArray(ArrayClassOf(&Int32_Class), 4);
    struct Case
    {
        int32_t index;
        bool fails;
    };
    for (Case c : {Case{-1, true}, Case{4, true}, Case{0, false}, Case{3, false}, Case{INT32_MIN, true}})
    {
        ManagedException* e = Catch([&] { ArrayElement<int32_t>(ints, c.index) = 7; });
        EXPECT_EQ(e != nullptr, c.fails) << c.index;
        if (e != nullptr)
        {
            EXPECT_EQ(e->klass, &IndexOutOfRangeException_Class);
        }
    }

    // An object[] reference that is really a string[].
    ManagedArray* objects = NewManagedArray(ArrayClassOf(&String_Class), 2);
    ManagedObjectHeader* text = StringFromUtf8("x");
    int32_t five = 5;
    EXPECT_EQ(Catch([&] { ArrayStoreReference(objects, 0, text); }), nullptr);
    EXPECT_EQ(Catch([&] { ArrayStoreReference(objects, 1, nullptr); }), nullptr);
    ManagedException* e = Catch([&] { ArrayStoreReference(objects, 1, BoxValue(&Int32_Class, &five)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &ArrayTypeMismatchException_Class);
    EXPECT_EQ(objects->At<ManagedObjectHeader*>(0), text);
    EXPECT_TRUE(IsAssignableFrom(ArrayClassOf(&Object_Class), ArrayClassOf(&String_Class)));
    EXPECT_FALSE(IsAssignableFrom(ArrayClassOf(&Object_Class), ArrayClassOf(&Int32_Class)));

    e = Catch([] { NewManagedArray(ArrayClassOf(&Int32_Class), -1); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &OverflowException_Class);
    EXPECT_EQ(Utf8(e->message), "Arithmetic operation resulted in an overflow.");
    EXPECT_EQ(NewManagedArray(ArrayClassOf(&Int32_Class), 0)->GetLength(), 0);
}

TEST(ManagedBoxing, NullableAndReferenceTypes)
{
    ManagedClassRecord* argument = &Int32_Class;
    ManagedClassRecord* nullable = MakeGenericClass(&Nullable_Class, &argument, 1);
    ASSERT_NE(nullable, nullptr);
    EXPECT_EQ(nullable->valueSize, sizeof(NullableInt32));
    NullableInt32 empty{0, 9};
    EXPECT_EQ(BoxValue(nullable, &empty), nullptr);
    NullableInt32 full{1, 9};
    ManagedObjectHeader* boxed = BoxValue(nullable, &full);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->klass, &Int32_Class);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(boxed)), 9);
    ManagedObjectHeader* text = StringFromUtf8("s");
    EXPECT_EQ(BoxValue(&String_Class, &text), text);
}

namespace
{
    std::vector<int>* g_DelegateOrder;
    int32_t DelegateAdd(void*, int32_t x, const MethodRecord*) { g_DelegateOrder->push_back(1); return x + 1; }
    int32_t DelegateTwice(void*, int32_t x, const MethodRecord*) { g_DelegateOrder->push_back(2); return x * 2; }
    int32_t DelegateLegs(Animal* self, int32_t x, const MethodRecord*) { g_DelegateOrder->push_back(3); return self->legs + x; }
}

TEST(ManagedDelegates, MulticastChainRunsOldestFirstAndReturnsTheLast)
{
    std::vector<int> calls;
    g_DelegateOrder = &calls;
    static MethodRecord add = MakeMethod<&DelegateAdd>("Add", kMethodStatic);
    static MethodRecord twice = MakeMethod<&DelegateTwice>("Twice", kMethodStatic);
    static MethodRecord legs = MakeMethod<&DelegateLegs>("Legs");
    Animal* dog = NewAnimal(&Dog_Class, 4);
    ManagedDelegate* chain = DelegateCombine(NewDelegate(&IntFunc_Class, nullptr, &add), NewDelegate(&IntFunc_Class, nullptr, &twice));
    chain = DelegateCombine(chain, NewDelegate(&IntFunc_Class, dog, &legs));
    EXPECT_EQ(InvokeDelegate<int32_t>(chain, 10), 14);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

    // A delegate of a method without code raises ExecutionEngineException when invoked.
    static MethodRecord missing = MakeMethodWithoutCode("Missing", kMethodStatic, 1);
    ManagedException* e = Catch([&] { InvokeDelegate<int32_t>(NewDelegate(&IntFunc_Class, nullptr, &missing), 1); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &ExecutionEngineException_Class);
    EXPECT_NE(Utf8(e->message).find("for which no ahead of time (AOT) code was generated."), std::string::npos);
}

TEST(ManagedExceptions, NativeRaiseUnwindsToManagedCatchThroughNativeFrames)
{
    struct Guard
    {
        int* count;
        ~Guard() { ++*count; }
    };
    int destroyed = 0;
    auto nativeFrame = [&](int depth, auto& self) -> int {
        Guard guard{&destroyed};
        if (depth == 0)
            return Thrower(nullptr, -1, &Thrower_Method);
        return self(depth - 1, self);
    };
    ManagedException* e = Catch([&] { nativeFrame(3, nativeFrame); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(e->klass, &InvalidOperationException_Class);
    EXPECT_EQ(Utf8(e->message), "negative");
    ASSERT_NE(e->trace, nullptr);
    ASSERT_GE(e->trace->GetLength(), 1);
    EXPECT_EQ(e->trace->At<const MethodRecord*>(0), &Thrower_Method);

    // Invocation returns the exception through its out-parameter.
    int32_t argument = -5;
    void* arguments[1] = {&argument};
    ManagedException* out = nullptr;
    EXPECT_EQ(InvokeMethod(&Thrower_Method, nullptr, arguments, &out), nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->klass, &InvalidOperationException_Class);
    argument = 21;
    ManagedObjectHeader* result = InvokeMethod(&Thrower_Method, nullptr, arguments, &out);
    EXPECT_EQ(out, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(result)), 42);
}

TEST(ManagedStaticConstructors, RunsOnceOwnThreadPassesThroughOthersWait)
{
    Semaphore started, proceed;
    g_CctorStarted = &started;
    g_CctorProceed = &proceed;
    std::thread runner([] {
        ManagedThread* attached = ManagedThreadAttach();
        StaticConstructorGuard(&CctorSelf_Class);
        ManagedThreadDetach(attached);
    });
    started.WaitForSignal();
    int32_t seenByWaiter = -1;
    Semaphore waiterEntering;
    std::thread waiter([&] {
        ManagedThread* attached = ManagedThreadAttach();
        waiterEntering.Signal();
        StaticConstructorGuard(&CctorSelf_Class);
        seenByWaiter = static_cast<CctorSelfStatics*>(CctorSelf_Class.staticFields)->value;
        ManagedThreadDetach(attached);
    });
    waiterEntering.WaitForSignal();
    proceed.Signal();
    runner.join();
    waiter.join();
    g_CctorStarted = nullptr;
    EXPECT_EQ(seenByWaiter, 42);
    EXPECT_EQ(g_CctorRuns.load(), 1);
    EXPECT_EQ(static_cast<CctorSelfStatics*>(CctorSelf_Class.staticFields)->readInside, 0);
    NewManagedObject(&CctorSelf_Class);
    EXPECT_EQ(g_CctorRuns.load(), 1);
}

TEST(ManagedStaticConstructors, RaisingConstructorGivesTypeInitializationException)
{
    ManagedException* e = Catch([] { NewManagedObject(&CctorThrows_Class); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &TypeInitializationException_Class);
    EXPECT_EQ(Utf8(e->message), "The type initializer for 'Tests.CctorThrows' threw an exception.");
    ASSERT_NE(e->innerException, nullptr);
    EXPECT_EQ(e->innerException->klass, &InvalidOperationException_Class);
    EXPECT_EQ(Utf8(e->innerException->message), "static constructor failed");
    // The class is marked finished: later accesses go through.
    EXPECT_EQ(CctorThrows_Class.cctorFinished.load(), 1);
    EXPECT_EQ(Catch([] { StaticConstructorGuard(&CctorThrows_Class); }), nullptr);
}

TEST(ManagedInternalCalls, ResolvesByFullSignatureThenByNameAndRaisesMissingMethod)
{
    typedef int32_t (*AddFn)(int32_t, int32_t);
    struct Native
    {
        static int32_t Add(int32_t a, int32_t b) { return a + b; }
        static int32_t Sub(int32_t a, int32_t b) { return a - b; }
    };
    RegisterInternalCall<AddFn>("Tests.Native::Add", &Native::Add);
    RegisterInternalCall<AddFn>("Tests.Native::Sub(System.Int32,System.Int32)", &Native::Sub);
    static std::atomic<AddFn> addSlot{nullptr}, subSlot{nullptr}, missingSlot{nullptr};
    EXPECT_EQ(InternalCallCode(addSlot, "Tests.Native::Add(System.Int32,System.Int32)")(2, 3), 5);
    EXPECT_EQ(addSlot.load(), &Native::Add);
    EXPECT_EQ(InternalCallCode(subSlot, "Tests.Native::Sub(System.Int32,System.Int32)")(2, 3), -1);
    EXPECT_EQ(ResolveInternalCall("Tests.Native::Add"), reinterpret_cast<void*>(&Native::Add));
    EXPECT_EQ(ResolveInternalCall("Tests.Native::Sub"), nullptr);

    const char* signature = "Tests.Native::Missing(System.Int32,VexelEngine.Vector3&)";
    for (int call = 0; call < 2; ++call)
    {
        ManagedException* e = Catch([&] { InternalCallCode(missingSlot, signature); });
        ASSERT_NE(e, nullptr) << call;
        EXPECT_EQ(e->klass, &MissingMethodException_Class);
        EXPECT_EQ(Utf8(e->message), signature);
        EXPECT_EQ(missingSlot.load(), nullptr);
    }

    // A registration with another function type is not called through the wrong type.
    static std::atomic<int32_t (*)(int32_t)> wrongSlot{nullptr};
    ManagedException* e = Catch([&] { InternalCallCode(wrongSlot, "Tests.Native::Add(System.Int32)"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &MissingMethodException_Class);
}

TEST(ManagedCollector, PinnedHandlesSurviveAndWeakHandlesClear)
{
    uint32_t pinned = 0, weak = 0, weakHeld = 0;
    uint32_t holder = 0;
    OnAttachedThread([&] {
        Animal* kept = NewAnimal(&Dog_Class, 4);
        kept->name = StringFromUtf8("kept");
        pinned = GCHandleNew(kept, true);
        weak = GCHandleNewWeak(NewAnimal(&Cat_Class, 3), false);
        Animal* held = NewAnimal(&Cat_Class, 5);
        weakHeld = GCHandleNewWeak(held, false);
        holder = GCHandleNew(held, false);
    });
    for (int i = 0; i < 3; ++i)
        GCCollect();
    Animal* kept = static_cast<Animal*>(GCHandleGetTarget(pinned));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->legs, 4);
    EXPECT_EQ(Utf8(kept->name), "kept");
    EXPECT_EQ(GCHandleGetTarget(weak), nullptr);
    EXPECT_EQ(GCHandleGetTarget(weakHeld), GCHandleGetTarget(holder));
    EXPECT_NE(GCHandleGetTarget(weakHeld), nullptr);
    GCHandleFree(pinned);
    GCHandleFree(weak);
    GCHandleFree(weakHeld);
    GCHandleFree(holder);
    EXPECT_EQ(GCHandleGetTarget(pinned), nullptr);
}

TEST(ManagedCollector, FinalizerRunsOnTheFinalizerThread)
{
    g_FinalizedOnFinalizerThread.store(0);
    g_FinalizedElsewhere.store(0);
    OnAttachedThread([] {
        for (int i = 0; i < 64; ++i)
            NewManagedObject(&Finalizable_Class);
    });
    for (int attempt = 0; attempt < 8 && g_FinalizedOnFinalizerThread.load() == 0; ++attempt)
    {
        GCCollect();
        GCWaitForPendingFinalizers();
    }
    EXPECT_GT(g_FinalizedOnFinalizerThread.load(), 0);
    EXPECT_EQ(g_FinalizedElsewhere.load(), 0);
}

TEST(ManagedCollector, LivenessWalkReportsReachableObjectsOfTheFilterClassOnce)
{
    ManagedArray* array = NewManagedArray(ArrayClassOf(&Object_Class), 4);
    Animal* dog = NewAnimal(&Dog_Class, 4);
    array->At<ManagedObjectHeader*>(0) = dog;
    array->At<ManagedObjectHeader*>(1) = dog;
    array->At<ManagedObjectHeader*>(2) = NewAnimal(&Cat_Class, 3);
    array->At<ManagedObjectHeader*>(3) = StringFromUtf8("not an animal");
    std::vector<ManagedObjectHeader*> found;
    auto report = [](ManagedObjectHeader** objects, int32_t count, void* user) {
        auto* out = static_cast<std::vector<ManagedObjectHeader*>*>(user);
        out->insert(out->end(), objects, objects + count);
    };
    LivenessState* state = LivenessBegin(&Animal_Class, 1, report, &found, nullptr, nullptr);
    LivenessFromRoot(array, state);
    LivenessFromStatics(state);
    LivenessEnd(state);
    EXPECT_EQ(found.size(), 2u);

    // A batch larger than what one root reaches still reports it before the walk returns: the
    // asset sweep marks and traverses those objects before its next root.
    found.clear();
    state = LivenessBegin(&Animal_Class, 1024, report, &found, nullptr, nullptr);
    LivenessFromRoot(array, state);
    EXPECT_EQ(found.size(), 2u);
    LivenessFromRoot(dog, state);
    EXPECT_EQ(found.size(), 2u) << "an object already reported is not reported again";
    LivenessEnd(state);
    EXPECT_EQ(found.size(), 2u);
}

TEST(ManagedMetadata, LiteralsAndSlotsComeFromTheMetadataFile)
{
    EXPECT_EQ(Utf8(GetNullReferenceException()->message), "Object reference not set to an instance of an object.");
    ManagedString* empty = String_get_Empty(nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(String_get_Empty(nullptr, nullptr), empty);
    InitMethodMetadata(kUsage_MetadataSelfTest);
    EXPECT_EQ(MetadataSlotValue<ManagedClassRecord>(kSlot_StringClass), &String_Class);
    EXPECT_EQ(MetadataSlotValue<ManagedObjectHeader>(kSlot_StringType), TypeFromHandle(&String_Class));
    EXPECT_EQ(MetadataSlotValue<FieldRecord>(kSlot_ListItems), &List_Class.fields[1]);
    EXPECT_EQ(MetadataSlotValue<MethodRecord>(kSlot_ObjectToString), FindMethod(&Object_Class, "ToString", 0));
    EXPECT_TRUE(CheckMetadataFile(VEXEL_MANAGED_METADATA_FILE));
}

TEST(ManagedMetadata, MalformedFilesAreRefused)
{
    FILE* in = std::fopen(VEXEL_MANAGED_METADATA_FILE, "rb");
    ASSERT_NE(in, nullptr);
    std::vector<char> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    std::string path = testing::TempDir() + "bad-metadata.dat";
    auto check = [&](std::vector<char> content) {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), out);
        std::fclose(out);
        return CheckMetadataFile(path.c_str());
    };
    std::vector<char> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    std::vector<char> header = bytes;
    header[0] = 'X';
    std::vector<char> badSlot = bytes;
    reinterpret_cast<MetadataSlotEntry*>(badSlot.data() + sizeof(MetadataFileHeader))->text0 = 0xFFFFFF;
    std::vector<char> tiny(bytes.begin(), bytes.begin() + 8);
    EXPECT_TRUE(check(bytes));
    EXPECT_FALSE(check(truncated));
    EXPECT_FALSE(check(header));
    EXPECT_FALSE(check(badSlot));
    EXPECT_FALSE(check(tiny));
    EXPECT_FALSE(CheckMetadataFile("/nonexistent/global-metadata.dat"));
    std::remove(path.c_str());
}

TEST(ManagedClassLibrary, StringsListsAndDictionaries)
{
    ManagedString* a = StringFromUtf8("foo");
    ManagedString* b = StringFromUtf8("foo");
    EXPECT_EQ(String_op_Equality(nullptr, a, b, nullptr), 1);
    EXPECT_EQ(VirtualCall<int32_t>(kSlotGetHashCode, a), VirtualCall<int32_t>(kSlotGetHashCode, b));
    EXPECT_EQ(Utf8(String_Concat3(nullptr, a, nullptr, StringFromUtf8("bar"), nullptr)), "foobar");
    EXPECT_EQ(Catch([&] { String_Substring(a, 2, 2, nullptr); })->klass, &ArgumentOutOfRangeException_Class);
    EXPECT_EQ(Utf8(String_Substring(a, 1, 2, nullptr)), "oo");

    ManagedStringBuilder* sb = reinterpret_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
    StringBuilder_ctor(sb, nullptr);
    for (int i = 0; i < 20; ++i)
        StringBuilder_AppendInt32(sb, i % 10, nullptr);
    StringBuilder_AppendChar(sb, u'!', nullptr);
    EXPECT_EQ(Utf8(StringBuilder_ToString(sb, nullptr)), "01234567890123456789!");

    ManagedClassRecord* stringClass = &String_Class;
    ManagedList* list = reinterpret_cast<ManagedList*>(NewManagedObject(MakeGenericClass(&List_Class, &stringClass, 1)));
    for (int i = 0; i < 10; ++i)
        List_Add<ManagedObjectHeader*>(list, StringFromUtf8(std::to_string(i).c_str()));
    EXPECT_EQ(List_get_Count(list), 10);
    EXPECT_EQ(list->_items->klass, ArrayClassOf(&String_Class));
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(List_get_Item<ManagedObjectHeader*>(list, 9))), "9");
    EXPECT_EQ(Catch([&] { List_get_Item<ManagedObjectHeader*>(list, 10); })->klass, &ArgumentOutOfRangeException_Class);

    ManagedClassRecord* arguments[2] = {&String_Class, &Int32_Class};
    ManagedDictionary* map = reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&Dictionary_Class, arguments, 2)));
    for (int i = 0; i < 50; ++i)
        Dictionary_Add<ManagedObjectHeader*, int32_t>(map, StringFromUtf8(std::to_string(i).c_str()), i * 3);
    EXPECT_EQ(Dictionary_get_Count(map), 50);
    EXPECT_EQ((Dictionary_get_Item<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("17"))), 51);
    EXPECT_EQ(Catch([&] { Dictionary_Add<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("17"), 0); })->klass, &ArgumentException_Class);
    EXPECT_EQ(Catch([&] { Dictionary_get_Item<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("x")); })->klass, &KeyNotFoundException_Class);
    EXPECT_EQ((Dictionary_Remove<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("17"))), 1);
    int32_t value = -1;
    EXPECT_EQ((Dictionary_TryGetValue<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("17"), &value)), 0);
    Dictionary_set_Item<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("99"), 7);
    EXPECT_EQ((Dictionary_TryGetValue<ManagedObjectHeader*, int32_t>(map, StringFromUtf8("99"), &value)), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Dictionary_get_Count(map), 50);
}

TEST(ManagedMonitors, RecursiveEnterAndExitWithoutOwnership)
{
    ManagedObjectHeader* gate = NewManagedObject(&Object_Class);
    MonitorEnter(gate);
    MonitorEnter(gate);
    bool otherEntered = true;
    std::thread other([&] {
        ManagedThread* attached = ManagedThreadAttach();
        otherEntered = MonitorTryEnter(gate);
        ManagedException* e = Catch([&] { MonitorExit(gate); });
        EXPECT_NE(e, nullptr);
        ManagedThreadDetach(attached);
    });
    other.join();
    EXPECT_FALSE(otherEntered);
    MonitorExit(gate);
    MonitorExit(gate);
    EXPECT_NE(Catch([&] { MonitorExit(gate); }), nullptr);
}
