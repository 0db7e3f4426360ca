// The playable graph: a new node's shape, growth of its connection record, the connection rules
// and their messages, weights, disconnecting and clearing, the script methods' reach, the topology
// hash, and that destroying a node leaves no neighbour naming it.
#include <functional>
#include "Runtime/Director/PlayableConnectionPool.h"
#include "tests/Director/DirectorTestSupport.h"

using namespace DirectorTestScripts;
using VexelEngine::Playable_Instance;

namespace
{
    class PlayableGraphTest : public DirectorTest
    {
    };

    uint64_t HashOf(Playable& root)
    {
        GraphVisitor visitor;
        visitor.callback = [](const FrameData&, Playable*, Playable*, DirectorPlayer*, int32_t, int32_t) {};
        visitor.visitPlayingInputs = true;
        Playable::Traverse(visitor, FrameData(), &root, nullptr, nullptr, 0, 0, 1.0f);
        return visitor.topologyHash;
    }
}

TEST_F(PlayableGraphTest, ConnectionRulesWeightsAndTheirMessages)
{
    struct Case
    {
        const char* what;
        std::function<void(DirectorTest& t)> run;
    };
    const Case cases[] = {
        {"a new playable has no inputs, one free output, state 1 and version 1",
         [](DirectorTest& t) {
             Playable& p = t.NewNative();
             EXPECT_EQ(p.GetInputs().size(), 0u);
             ASSERT_EQ(p.GetOutputs().size(), 1u);
             EXPECT_EQ(p.GetOutputs()[0].playable, nullptr);
             EXPECT_EQ(p.GetOutputs()[0].weight, 0.0f);
             EXPECT_EQ(p.GetPlayState(), 1u);
             EXPECT_EQ(p.GetVersion(), 1u);
             EXPECT_EQ(p.GetConnectionsSizeClass(), 0u);
             EXPECT_TRUE(p.HasNoScriptMethods());
         }},
        {"a fourth input moves the node to an 8-entry record with both lists intact",
         [](DirectorTest& t) {
             Playable& root = t.NewNative();
             Playable* sources[4] = {&t.NewNative(), &t.NewNative(), &t.NewNative(), &t.NewNative()};
             for (int i = 0; i < 3; ++i)
                 ASSERT_TRUE(Playable::Connect(sources[i], &root, -1, -1));
             EXPECT_EQ(root.GetConnectionsSizeClass(), 0u);
             Playable::SetInputWeight(&root, 1, 0.25f);
             ASSERT_TRUE(Playable::Connect(sources[3], &root, -1, -1));
             EXPECT_EQ(root.GetConnectionsSizeClass(), 1u);
             EXPECT_GE(root.GetInputs().capacity(), 8u);
             ASSERT_EQ(root.GetInputs().size(), 4u);
             for (int i = 0; i < 4; ++i)
                 EXPECT_EQ(root.GetInputs()[size_t(i)].playable, sources[i]) << i;
             EXPECT_EQ(Playable::GetInputWeight(&root, 1), 0.25f);
             ASSERT_EQ(root.GetOutputs().size(), 1u);
             EXPECT_EQ(root.GetOutputs()[0].playable, nullptr);
         }},
        {"a second destination on output 0 fails with the already-connected message; its input stays",
         [](DirectorTest& t) {
             Playable& source = t.NewNative();
             Playable& first = t.NewNative();
             Playable& second = t.NewNative();
             ASSERT_TRUE(Playable::Connect(&source, &first, -1, -1));
             EXPECT_FALSE(Playable::Connect(&source, &second, 0, -1));
             EXPECT_EQ(t.Errors(), (std::vector<std::string>{
                                   "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first"}));
             ASSERT_EQ(second.GetInputs().size(), 1u);
             EXPECT_EQ(second.GetInputs()[0].playable, &source);
             EXPECT_EQ(source.GetOutputs()[0].playable, &first);
         }},
        {"weights outside the list read -1; a negative weight changes nothing",
         [](DirectorTest& t) {
             Playable& root = t.NewNative();
             ASSERT_TRUE(Playable::Connect(&t.NewNative(), &root, -1, -1));
             ASSERT_TRUE(Playable::Connect(&t.NewNative(), &root, -1, -1));
             EXPECT_EQ(Playable::GetInputWeight(&root, -1), -1.0f);
             EXPECT_EQ(Playable::GetInputWeight(&root, 2), -1.0f);
             EXPECT_EQ(Playable::GetInputWeight(&root, 0), 1.0f);
             Playable::SetInputWeight(&root, 0, -0.5f);
             EXPECT_EQ(Playable::GetInputWeight(&root, 0), 1.0f);
             Playable::SetInputWeight(&root, 2, 0.5f);
             Playable::SetInputWeight(&root, -1, 0.5f);
             EXPECT_EQ(Playable::GetInputWeight(&root, 1), 1.0f);
             Playable::SetInputWeight(&root, 1, 0.0f);
             EXPECT_EQ(Playable::GetInputWeight(&root, 1), 0.0f);
             EXPECT_TRUE(t.Errors().empty());
         }},
        {"disconnecting input 5 of two logs the invalid-input message; input 0 keeps two inputs and frees the source's port",
         [](DirectorTest& t) {
             Playable& root = t.NewNative();
             Playable& a = t.NewNative();
             Playable& b = t.NewNative();
             ASSERT_TRUE(Playable::Connect(&a, &root, -1, -1));
             ASSERT_TRUE(Playable::Connect(&b, &root, -1, -1));
             Playable::Disconnect(&root, 5);
             EXPECT_EQ(t.Errors(), (std::vector<std::string>{"Attempt to disconnect invalid input (5)"}));
             Playable::Disconnect(&root, 0);
             ASSERT_EQ(root.GetInputs().size(), 2u);
             EXPECT_EQ(root.GetInputs()[0].playable, nullptr);
             EXPECT_EQ(root.GetInputs()[1].playable, &b);
             EXPECT_EQ(a.GetOutputs()[0].playable, nullptr);
             // The freed port takes a new destination.
             EXPECT_TRUE(Playable::Connect(&a, &t.NewNative(), 0, -1));
         }},
        {"after ClearInputs the node has no output port and connecting its output fails",
         [](DirectorTest& t) {
             Playable& root = t.NewNative();
             Playable& a = t.NewNative();
             ASSERT_TRUE(Playable::Connect(&a, &root, -1, -1));
             Playable::ClearInputs(&root);
             EXPECT_EQ(root.GetInputs().size(), 0u);
             EXPECT_EQ(root.GetOutputs().size(), 0u);
             EXPECT_EQ(a.GetOutputs()[0].playable, nullptr);
             EXPECT_FALSE(Playable::Connect(&root, &t.NewNative(), -1, -1));
             EXPECT_EQ(t.Errors(), (std::vector<std::string>{"attempting to explicitely set an output connection to a non-existing port"}));
         }},
        {"a connection that would close a cycle is refused and changes neither node",
         [](DirectorTest& t) {
             Playable& a = t.NewNative();
             Playable& b = t.NewNative();
             Playable& c = t.NewNative();
             ASSERT_TRUE(Playable::Connect(&b, &a, -1, -1));
             ASSERT_TRUE(Playable::Connect(&c, &b, -1, -1));
             const uint64_t versions[3] = {a.GetVersion(), b.GetVersion(), c.GetVersion()};
             EXPECT_FALSE(Playable::Connect(&a, &c, -1, -1)) << "a is fed by c through b";
             EXPECT_FALSE(Playable::Connect(&b, &b, -1, -1)) << "a node on its own input";
             EXPECT_FALSE(Playable::Connect(&a, &b, -1, 0)) << "replacing an input closes a cycle too";
             const std::string refused = "Cannot connect, the connection would make a cycle in the graph";
             EXPECT_EQ(t.Errors(), (std::vector<std::string>{refused, refused, refused}));
             EXPECT_EQ(c.GetInputs().size(), 0u);
             EXPECT_EQ(b.GetInputs()[0].playable, &c);
             EXPECT_EQ(a.GetOutputs()[0].playable, nullptr);
             EXPECT_EQ((std::vector<uint64_t>{a.GetVersion(), b.GetVersion(), c.GetVersion()}),
                       (std::vector<uint64_t>(versions, versions + 3)));
             // Below the chain the graph still grows, and times reach every node once.
             EXPECT_TRUE(Playable::Connect(&t.NewNative(), &c, -1, -1));
             a.SetTime(1.0);
             GraphVisitor visitor;
             int visits = 0;
             static int* s_Visits = nullptr;
             s_Visits = &visits;
             visitor.callback = [](const FrameData&, Playable*, Playable*, DirectorPlayer*, int32_t, int32_t) { ++*s_Visits; };
             Playable::Traverse(visitor, FrameData(), &a, nullptr, nullptr, 0, 0, 1.0f);
             EXPECT_EQ(visits, 4);
         }},
        {"connection indexes past the lists are refused; the version counts every attempt",
         [](DirectorTest& t) {
             Playable& root = t.NewNative();
             Playable& a = t.NewNative();
             EXPECT_FALSE(Playable::Connect(&a, &root, -1, 0));
             EXPECT_FALSE(Playable::Connect(&a, &root, -1, -2));
             EXPECT_EQ(root.GetInputs().size(), 0u);
             EXPECT_EQ(root.GetVersion(), 3u);
             EXPECT_EQ(a.GetVersion(), 1u);
             EXPECT_TRUE(Playable::Connect(&a, &root, -1, -1));
             EXPECT_EQ(a.GetVersion(), 2u);
             EXPECT_FALSE(Playable::Connect(&a, kPlayableBoundToPlayer, 1, -1));
             EXPECT_EQ(a.GetVersion(), 3u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        c.run(*this);
    }
}

TEST_F(PlayableGraphTest, ScriptMethodsDecideWhetherTimeAndStateReachTheInputs)
{
    struct Case
    {
        const char* what;
        ManagedClassRecord* rootClass;  // null: a native root
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a class with only ProcessFrame stops SetTime and SetPlayState", &ProcessOnly_Class, {}},
        {"a class with the methods calls them, then the inputs", &Recorder_Class,
         {"OnSetTime:root", "OnSetTime:input", "OnSetPlayState:root", "OnSetPlayState:input"}},
        {"a class without frame methods passes both on", &Plain_Class, {"OnSetTime:input", "OnSetPlayState:input"}},
        {"a native root passes both on", nullptr, {"OnSetTime:input", "OnSetPlayState:input"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Calls().clear();
        Playable* root = c.rootClass != nullptr ? Native(New(*c.rootClass, "root")) : &NewNative();
        Playable* input = Native(New(Recorder_Class, "input"));
        ASSERT_TRUE(Playable::Connect(input, root, -1, -1));
        root->SetTime(2.5);
        root->SetPlayState(kPlayStatePaused);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(root->GetPlayState(), 0u);
        EXPECT_EQ(root->HasNoScriptMethods(), c.rootClass == nullptr || c.rootClass == &Plain_Class);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayableGraphTest, TheTopologyHashChangesWithEveryConnectionCallAndOnlyThen)
{
    Playable& root = NewNative();
    Playable& a = NewNative();
    Playable& b = NewNative();
    ASSERT_TRUE(Playable::Connect(&a, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&b, &root, -1, -1));
    const uint64_t first = HashOf(root);
    EXPECT_EQ(HashOf(root), first);
    Playable::SetInputWeight(&root, 0, 0.5f);
    root.SetTime(3.0);
    EXPECT_EQ(HashOf(root), first) << "weights and times are not topology";

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"disconnect", [&] { Playable::Disconnect(&root, 1); }},
        {"reconnect", [&] { Playable::Connect(&b, &root, -1, 1); }},
        {"a refused connection", [&] { Playable::Connect(&a, &NewNative(), 0, -1); }},
        {"a new input", [&] { Playable::Connect(&NewNative(), &a, -1, -1); }},
        {"clearing an input's inputs", [&] { Playable::ClearInputs(&a); }},
    };
    uint64_t previous = first;
    for (const Case& c : cases)
    {
        c.change();
        const uint64_t now = HashOf(root);
        EXPECT_NE(now, previous) << c.what;
        EXPECT_EQ(HashOf(root), now) << c.what;
        previous = now;
    }
    m_Log.Clear();
}

TEST_F(PlayableGraphTest, DestroyingAConnectedPlayableLeavesNoNeighbourNamingIt)
{
    struct Case
    {
        const char* what;
        bool destroyMiddle;
        bool clearFirst;
    };
    const Case cases[] = {
        {"the middle of a chain", true, false},
        {"a leaf", false, false},
        {"a middle node whose inputs were cleared", true, true},
    };
    // A destination keeps the input its source's refused output never named back.
    {
        Playable& source = NewNative();
        Playable& first = NewNative();
        Playable& second = NewNative();
        ASSERT_TRUE(Playable::Connect(&source, &first, -1, -1));
        EXPECT_FALSE(Playable::Connect(&source, &second, 0, -1));
        m_Log.Clear();
        DestroyNative(source);
        EXPECT_EQ(first.GetInputs()[0].playable, nullptr);
        EXPECT_EQ(second.GetInputs()[0].playable, nullptr);
        HashOf(second);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Playable& root = NewNative();
        Playable& middle = NewNative();
        Playable& leaf = NewNative();
        ASSERT_TRUE(Playable::Connect(&middle, &root, -1, -1));
        ASSERT_TRUE(Playable::Connect(&leaf, &middle, -1, -1));
        if (c.clearFirst)
            Playable::ClearInputs(&middle);
        const uint64_t rootVersion = root.GetVersion();
        DestroyNative(c.destroyMiddle ? middle : leaf);
        // A walk over what remains touches no freed node (AddressSanitizer holds it to that).
        HashOf(root);
        if (c.destroyMiddle)
        {
            // The root names the middle node even when the middle has dropped its output port.
            EXPECT_EQ(root.GetInputs()[0].playable, nullptr);
            EXPECT_GT(root.GetVersion(), rootVersion);
            if (!c.clearFirst)
            {
                EXPECT_EQ(leaf.GetOutputs()[0].playable, nullptr);
            }
        }
        else
        {
            EXPECT_EQ(middle.GetInputs()[0].playable, nullptr);
            EXPECT_EQ(root.GetInputs()[0].playable, &middle);
        }
    }
}

TEST_F(PlayableGraphTest, ReleasingAScriptPlayableDisconnectsItAtTheNextDrain)
{
    Playable_Instance* rootHandle = New(Plain_Class, "root");
    Playable_Instance* inputHandle = New(Plain_Class, "input");
    Playable* root = Native(rootHandle);
    Playable* input = Native(inputHandle);
    ASSERT_TRUE(Playable::Connect(input, root, -1, -1));
    VexelEngine::Playable_Dispose(inputHandle, nullptr);
    EXPECT_EQ(inputHandle->m_NativePlayable, nullptr);
    // The node lives on until the next stage drains it.
    EXPECT_EQ(root->GetInputs()[0].playable, input);
    Manager().RunStage(2);
    EXPECT_EQ(root->GetInputs()[0].playable, nullptr);
    EXPECT_EQ(Manager().GetLivePlayables().size(), 1u);
    HashOf(*root);
}

TEST_F(PlayableGraphTest, ThePoolHandsOutRecordsBySizeClassAndRefillsExhaustedClasses)
{
    PlayableConnectionPool pool;
    struct Case
    {
        uint32_t sizeClass;
        size_t capacity;
    };
    const Case cases[] = {{0, 4}, {1, 8}, {2, 16}, {3, 32}, {4, 64}};
    for (const Case& c : cases)
    {
        PlayableConnections* record = pool.Acquire(c.sizeClass);
        EXPECT_EQ(record->sizeClass, c.sizeClass);
        EXPECT_GE(record->inputs.capacity(), c.capacity);
        EXPECT_GE(record->outputs.capacity(), c.capacity);
        EXPECT_EQ(pool.GetInUseCount(c.sizeClass), 1);
        pool.Release(record);
        EXPECT_EQ(pool.GetInUseCount(c.sizeClass), 0);
        EXPECT_EQ(pool.GetSpareCount(c.sizeClass), 1);
    }
    EXPECT_TRUE(pool.Grew());
    pool.Refill();
    EXPECT_FALSE(pool.Grew());
    EXPECT_EQ(pool.GetAllocatedCount(0), 1) << "a class with a spare is not refilled";

    // Two in use and none spare: the refill adds allocated x 1.0 spares.
    PlayableConnections* a = pool.Acquire(0);
    PlayableConnections* b = pool.Acquire(0);
    EXPECT_EQ(pool.GetAllocatedCount(0), 2);
    pool.Refill();
    EXPECT_EQ(pool.GetAllocatedCount(0), 4);
    EXPECT_EQ(pool.GetSpareCount(0), 2);
    // The largest class doubles its own lists.
    PlayableConnections* largest = pool.Acquire(4);
    EXPECT_EQ(pool.Grow(largest), largest);
    EXPECT_GE(largest->inputs.capacity(), 128u);
    PlayableConnections* grown = pool.Grow(a);
    EXPECT_EQ(grown->sizeClass, 1u);
    pool.Release(grown);
    pool.Release(b);
    pool.Release(largest);
}
