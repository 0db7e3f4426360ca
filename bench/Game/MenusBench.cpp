// A frame of the in-run display beside setting the same label texts directly, in the same run
// (peer_ratio: the peer's time over ours). Ours: the display's score label takes the frame's score
// text as the craft writes it (a new text every other frame), every fourth frame a popup shows a
// value (a clone of the popup template with the value formatted), and the display's frame keeps
// the score on its anchor. The peer: a plain label takes the same score text and a plain label
// the same value, formatted the same way. Both sides must have set the same texts (a count and a
// checksum of every text read back after each frame). Steady frames (the score unchanged, no
// popup) follow each round: each must make no collector bytes, or the row fails.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include "Game/Core/ScoreFormat.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"

using namespace VexelEngine;

namespace
{
    using HudBenchClock = std::chrono::steady_clock;
    constexpr int32_t kHudBenchFrames = 120;
    constexpr int32_t kHudBenchPopupEvery = 4;
    constexpr int32_t kHudBenchSteadyFrames = 60;

    GameObject_Instance* NewHudBenchObject(std::vector<GameObject_Instance*>& roots, const char* name, GameObject_Instance* parent)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        if (parent != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
        else
            roots.push_back(object);
        return object;
    }

    template<class T>
    T* AddHudBench(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    // The text's characters folded into the sum, with its length.
    uint64_t HudBenchChecksum(uint64_t sum, ManagedString* text)
    {
        if (text == nullptr)
            return sum * 31u + 7u;
        for (int32_t i = 0; i < text->length; ++i)
            sum = sum * 131u + uint64_t(text->chars[i]);
        return sum * 31u + uint64_t(text->length);
    }

    struct HudBenchWork
    {
        uint64_t texts = 0;
        uint64_t checksum = 0;
    };

    void InRunDisplayBesideLabelTexts(benchmark::State& state, std::vector<GameObject_Instance*>& roots)
    {
        // The display: score label on its anchor, the popup template (answering the play message)
        // under its own parent; the rest of its widgets play no part in these frames.
        GameObject_Instance* root = NewHudBenchObject(roots, "HudBenchDisplay", nullptr);
        auto* hud = AddHudBench<RunHudScreen_Instance>(root, RunHudScreen_Class);
        GameObject_Instance* anchor = NewHudBenchObject(roots, "HudBenchAnchor", root);
        hud->scoreAnchor = WidgetKit::TransformOf(anchor);
        hud->scoreLabel = AddHudBench<UILabel_Instance>(NewHudBenchObject(roots, "HudBenchScore", anchor), UILabel_Class);
        hud->scoreLengthThreshold = 5;
        hud->scoreShiftStep = -12.0f;
        GameObject_Instance* popups = NewHudBenchObject(roots, "HudBenchPopups", root);
        hud->valuePopupTemplate = NewHudBenchObject(roots, "HudBenchPopup", popups);
        AddHudBench<UILabel_Instance>(NewHudBenchObject(roots, "HudBenchPopupText", hud->valuePopupTemplate), UILabel_Class);
        AddHudBench<KitEventListener_Instance>(hud->valuePopupTemplate, KitEventListener_Class);
        GameObject_SetActive(hud->valuePopupTemplate, 0, nullptr);
        // The peer's two plain labels.
        GameObject_Instance* plain = NewHudBenchObject(roots, "HudBenchPlain", nullptr);
        auto* plainScore = AddHudBench<UILabel_Instance>(NewHudBenchObject(roots, "HudBenchPlainScore", plain), UILabel_Class);
        auto* plainValue = AddHudBench<UILabel_Instance>(NewHudBenchObject(roots, "HudBenchPlainValue", plain), UILabel_Class);
        if (!WidgetKit::Alive(hud) || !WidgetKit::Alive(hud->scoreLabel) || !WidgetKit::Alive(plainScore) || !WidgetKit::Alive(plainValue))
        {
            state.SkipWithError("the display's objects could not be made");
            return;
        }

        // The frames' score texts, made before the rounds as the craft makes each when its score
        // moves; one array behind a handle keeps them (the collector does not see native memory).
        ManagedArray* scores = NewManagedArray(ArrayClassOf(&::String_Class), kHudBenchFrames);
        const uint32_t scoresHandle = GCHandleNew(scores, false);
        struct FreeHudHandle
        {
            ~FreeHudHandle() { GCHandleFree(handle); }
            uint32_t handle;
        } freeScores{scoresHandle};
        for (int32_t frame = 0; frame < kHudBenchFrames; ++frame)
        {
            const int64_t score = 99000 + int64_t(frame / 2) * 137;
            ArrayStoreReference(scores, frame, Game::Text(std::to_string(score)));
        }
        ManagedString* format = Game::Text(kScoreNumberFormat);
        const uint32_t formatHandle = GCHandleNew(format, false);
        FreeHudHandle freeFormat{formatHandle};
        auto valueOf = [](int32_t frame) { return 50 * (frame + 1); };
        Transform_Instance* popupParent = WidgetKit::TransformOf(popups);

        double oursTotal = 0.0;
        double peerTotal = 0.0;
        size_t steadyBytes = 0;
        int64_t steadyFrames = 0;
        std::string firstAllocating;
        for (auto _ : state)
        {
            HudBenchWork ours;
            double oursTime = 0.0;
            for (int32_t frame = 0; frame < kHudBenchFrames; ++frame)
            {
                ManagedString* text = ArrayElement<ManagedString*>(scores, frame);
                const bool popup = frame % kHudBenchPopupEvery == 0;
                const HudBenchClock::time_point start = HudBenchClock::now();
                UILabel_set_text(hud->scoreLabel, text, nullptr);
                if (popup)
                    RunHudScreen_ShowValuePopup(hud, valueOf(frame), nullptr);
                RunHudScreen_Update(hud, nullptr);
                oursTime += std::chrono::duration<double>(HudBenchClock::now() - start).count();
                ours.checksum = HudBenchChecksum(ours.checksum, UILabel_get_text(hud->scoreLabel, nullptr));
                ++ours.texts;
                if (popup)
                {
                    GameObject_Instance* made = WidgetKit::GameObjectOf(Transform_GetChild(popupParent, Transform_get_childCount(popupParent, nullptr) - 1, nullptr));
                    auto* label = static_cast<UILabel_Instance*>(GameObject_GetComponentInChildren(made, TypeFromHandle(&UILabel_Class), 1, nullptr));
                    ours.checksum = HudBenchChecksum(ours.checksum, made != hud->valuePopupTemplate && WidgetKit::Alive(label) ? UILabel_get_text(label, nullptr) : nullptr);
                    ++ours.texts;
                }
            }
            // Steady frames: the last score again, no popup.
            ManagedString* last = ArrayElement<ManagedString*>(scores, kHudBenchFrames - 1);
            for (int32_t frame = 0; frame < kHudBenchSteadyFrames; ++frame)
            {
                const size_t before = GCGetTotalAllocatedBytes();
                UILabel_set_text(hud->scoreLabel, last, nullptr);
                RunHudScreen_Update(hud, nullptr);
                const size_t bytes = GCGetTotalAllocatedBytes() - before;
                steadyBytes += bytes;
                ++steadyFrames;
                if (bytes != 0 && firstAllocating.empty())
                    firstAllocating = "steady frame " + std::to_string(frame) + " made " + std::to_string(bytes) + " collector bytes";
            }
            // The round's popups go (their second is not waited for here).
            for (int32_t i = Transform_get_childCount(popupParent, nullptr) - 1; i >= 0; --i)
            {
                GameObject_Instance* child = WidgetKit::GameObjectOf(Transform_GetChild(popupParent, i, nullptr));
                if (child != hud->valuePopupTemplate)
                    Object_DestroyImmediate(nullptr, child, nullptr);
            }

            HudBenchWork peer;
            double peerTime = 0.0;
            for (int32_t frame = 0; frame < kHudBenchFrames; ++frame)
            {
                ManagedString* text = ArrayElement<ManagedString*>(scores, frame);
                const bool popup = frame % kHudBenchPopupEvery == 0;
                int32_t value = valueOf(frame);
                const HudBenchClock::time_point start = HudBenchClock::now();
                UILabel_set_text(plainScore, text, nullptr);
                if (popup)
                    UILabel_set_text(plainValue, Int32_ToString_Format(&value, format, nullptr), nullptr);
                peerTime += std::chrono::duration<double>(HudBenchClock::now() - start).count();
                peer.checksum = HudBenchChecksum(peer.checksum, UILabel_get_text(plainScore, nullptr));
                ++peer.texts;
                if (popup)
                {
                    peer.checksum = HudBenchChecksum(peer.checksum, UILabel_get_text(plainValue, nullptr));
                    ++peer.texts;
                }
            }

            oursTotal += oursTime;
            peerTotal += peerTime;
            std::string why = vexelbench::DifferentWork("label texts set", ours.texts, peer.texts);
            if (why.empty())
                why = vexelbench::DifferentWork("checksum of the texts set", ours.checksum, peer.checksum);
            if (why.empty() && steadyBytes != 0)
                why = "a steady frame of the display made collector bytes: " + firstAllocating;
            if (!why.empty())
            {
                state.SkipWithError(why.c_str());
                return;
            }
            state.SetIterationTime(oursTime);
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTotal, oursTotal);
        state.counters["frames_per_round"] = double(kHudBenchFrames);
        state.counters["collector_bytes_per_steady_frame"] = steadyFrames > 0 ? double(steadyBytes) / double(steadyFrames) : 0.0;
    }

    void BM_InRunDisplayBesideLabelTexts(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        std::vector<GameObject_Instance*> roots;
        try
        {
            InRunDisplayBesideLabelTexts(state, roots);
        }
        catch (const KavrelExceptionWrapper& raised)
        {
            const std::string why = std::string("the display raised ") + (raised.exception != nullptr ? raised.exception->klass->name : "?");
            state.SkipWithError(why.c_str());
        }
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (WidgetKit::Alive(*it))
                Object_DestroyImmediate(nullptr, *it, nullptr);
    }

    VEXEL_PEER_BENCHMARK(BM_InRunDisplayBesideLabelTexts)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
