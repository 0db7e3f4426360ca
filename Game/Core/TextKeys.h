// The game's display-text keys with their English texts: one list, from which the code takes its
// key constants and the content builder writes the language-10 text asset.
#pragma once
#include <cstring>

// X(constant, key, English text). A text holding a token holds the token marker ('[').
#define VEXEL_GAME_TEXTS(X) \
    X(kTextGameTitle, "game.title", "Vexel Run") \
    X(kTextMenuPlay, "menu.play", "Play") \
    X(kTextMenuOptions, "menu.options", "Options") \
    X(kTextMenuQuit, "menu.quit", "Quit") \
    X(kTextDataWiped, "notice.data_wiped", "Your saved data was made by another version and has been reset.") \
    X(kTextPaused, "run.paused", "Paused") \
    X(kTextRunOver, "run.over", "Run over") \
    X(kTextScoreBest, "scores.best", "best") \
    X(kTextScoreLeaderboard, "scores.leaderboard", "leaderboard") \
    X(kTextScoreYou, "scores.you", "You") \
    X(kTextLeaderboardSignedOut, "scores.signed_out", "Sign in to see the leaderboards.") \
    X(kTextHintJump, "hint.jump", "Press [JUMP] to jump") \
    X(kTextHintBoost, "hint.boost", "Hold [BOOST] to speed up") \
    X(kTextCheer0, "cheer.0", "Nice flying!") \
    X(kTextCheer1, "cheer.1", "Keep it up!") \
    X(kTextCheer2, "cheer.2", "Superb!") \
    X(kTextTabNewWorld, "tabs.new_world", "New world") \
    X(kTextTabEditWorld, "tabs.edit_world", "Edit world") \
    /* MessageBox: button B's caption, the way out of every box */ \
    X(kTextBoxCancel, "box.cancel", "Cancel") \
    /* RunHudScreen: the quit question */ \
    X(kTextRunQuitTitle, "run.quit_title", "Quit run") \
    X(kTextRunQuitText, "run.quit_text", "Leave this run and go back to the menu?") \
    /* RunHudScreen: the captions of the coin strip and the two counter rows */ \
    X(kTextHudStreak, "hud.streak", "Streak") \
    X(kTextHudJumps, "hud.jumps", "Jumps") \
    X(kTextHudShields, "hud.shields", "Shields") \
    X(kTextEditorTipTitle, "editor.tip_title", "Welcome to the world editor") \
    X(kTextEditorTipText, "editor.tip_text", "Build your own world: place objects on the patterns, then play it. Open the help page?") \
    X(kTextEditorExitTitle, "editor.exit_title", "Leave the editor") \
    X(kTextEditorExitText, "editor.exit_text", "Save your world before leaving?") \
    X(kTextEditorNameRefusedTitle, "editor.name_refused", "World name") \
    /* MainMenuScreen: the entries beyond play and options, the notices, the signed-out achievements */ \
    X(kTextMenuOwnWorlds, "menu.own_worlds", "My worlds") \
    X(kTextMenuAchievements, "menu.achievements", "Achievements") \
    X(kTextNoticeCheckTitle, "notice.check_title", "Checking") \
    X(kTextNoticeCheckText, "notice.check_text", "Looking for a newer version...") \
    X(kTextNoticeUpdateTitle, "notice.update_title", "Update available") \
    X(kTextNoticeUpdateText, "notice.update_text", "A newer version of the game is out. Get it now?") \
    X(kTextDataWipedTitle, "notice.data_wiped_title", "Saved data reset") \
    X(kTextAchievementsSignedOut, "achievements.signed_out", "Sign in to Game Center to see your achievements.") \
    X(kTextNewsFailedTitle, "news.failed_title", "News unavailable") \
    /* ResultsScreen: the sharing texts ({0} the figure, {1} the extra part) and the level-1 hint */ \
    X(kTextShareBest, "share.best", "A new best of {0} in Vexel Run!") \
    X(kTextShareExtra, "share.extra", " ({0})") \
    X(kTextShareSeconds, "share.seconds", "seconds") \
    X(kTextShareTime, "share.time", "I flew for {0} in Vexel Run{1}") \
    X(kTextShareRegion, "share.region", "I reached region {0} in Vexel Run{1}") \
    X(kTextShareScore, "share.score", "I scored {0} in Vexel Run{1}") \
    X(kTextResultsHint, "results.hint", "Finish goals to level up") \
    /* ProgressionCatalog::GetGoalText: the game data's goals, stat name + "GoalTotal" (over runs) or "GoalRun" ({0} the target) */ \
    X(kTextGoalRunsTotal, "RunsGoalTotal", "Fly {0} runs") \
    X(kTextGoalLandingsTotal, "LandingsGoalTotal", "Land {0} times") \
    X(kTextGoalPickupsRun, "PickupsGoalRun", "Collect {0} pickups in one run") \
    X(kTextGoalDistanceTotal, "DistanceGoalTotal", "Fly {0} metres in all") \
    X(kTextGoalBoostsRun, "BoostsGoalRun", "Boost {0} times in one run") \
    X(kTextGoalCleanLandingsTotal, "CleanLandingsGoalTotal", "Land cleanly {0} times") \
    X(kTextGoalWarpPickupsTotal, "WarpPickupsGoalTotal", "Collect {0} warps") \
    X(kTextGoalBestChainRun, "BestChainGoalRun", "Chain {0} pickups in one run") \
    X(kTextGoalJumpsTotal, "JumpsGoalTotal", "Jump {0} times") \
    X(kTextGoalSunsetsTotal, "SunsetsGoalTotal", "Fly through {0} sunsets") \
    X(kTextGoalGatesRun, "GatesGoalRun", "Pass {0} gates in one run") \
    X(kTextGoalRelaysTotal, "RelaysGoalTotal", "Pass {0} relays") \
    X(kTextEditorDeletePatternTitle, "editor.delete_pattern_title", "Delete pattern") \
    X(kTextEditorDeletePatternText, "editor.delete_pattern_text", "Delete this pattern and everything placed on it?") \
    /* LoadoutScreen: the game data's loadout options (LoadoutOption::GetTitle's keys) */ \
    X(kTextLoadoutBooster, "LoadoutBooster", "Booster") \
    X(kTextLoadoutBoosterAbout, "LoadoutBoosterDescription", "A longer boost") \
    X(kTextLoadoutHorn, "LoadoutHorn", "Horn") \
    X(kTextLoadoutHornAbout, "LoadoutHornDescription", "Clears the way ahead") \
    X(kTextLoadoutArmour, "LoadoutArmour", "Armour") \
    X(kTextLoadoutArmourAbout, "LoadoutArmourDescription", "Takes a hit for you") \
    X(kTextLoadoutTrail, "LoadoutTrail", "Trail") \
    X(kTextLoadoutTrailAbout, "LoadoutTrailDescription", "A trail behind your craft") \
    X(kTextLoadoutWideView, "LoadoutWideView", "Wide view") \
    X(kTextLoadoutWideViewAbout, "LoadoutWideViewDescription", "The booster with a wider view") \
    /* DecalPicker: the titles of the decals the game data defines (GameLoadoutContent.h) */ \
    X(kTextDecalStripes, "DecalStripes", "Stripes") \
    X(kTextDecalChecks, "DecalChecks", "Checks") \
    X(kTextDecalWaves, "DecalWaves", "Waves") \
    X(kTextDecalDots, "DecalDots", "Dots") \
    X(kTextDecalRings, "DecalRings", "Rings") \
    X(kTextDecalGrid, "DecalGrid", "Grid") \
    /* ProgressPanel: the unlocked items' titles and descriptions (LocalizedEnumEntry: the item's name, then with ".about") */ \
    X(kTextItemWarpPickup, "WarpPickup", "Warp pickups") \
    X(kTextItemWarpPickupAbout, "WarpPickup.about", "Warps that carry you two blocks ahead") \
    X(kTextItemSunRewind, "SunRewind", "Sun rewind") \
    X(kTextItemSunRewindAbout, "SunRewind.about", "Turn the sun back to morning once a run") \
    X(kTextItemSlowPickup, "SlowPickup", "Slow pickups") \
    X(kTextItemSlowPickupAbout, "SlowPickup.about", "Pickups that slow the world for a moment") \
    X(kTextItemColourSet, "ColourSet", "Colours") \
    X(kTextItemColourSetAbout, "ColourSet.about", "New colours for your craft") \
    X(kTextItemLoadoutSlotA, "LoadoutSlotA", "First item slot") \
    X(kTextItemLoadoutSlotAAbout, "LoadoutSlotA.about", "Take one item into every run") \
    X(kTextItemTrail, "Trail", "Trail") \
    X(kTextItemTrailAbout, "Trail.about", "A trail behind your craft") \
    X(kTextItemLoadoutSlotB, "LoadoutSlotB", "Second item slot") \
    X(kTextItemLoadoutSlotBAbout, "LoadoutSlotB.about", "Take a second item into every run") \
    X(kTextItemLoadoutSlotC, "LoadoutSlotC", "Third item slot") \
    X(kTextItemLoadoutSlotCAbout, "LoadoutSlotC.about", "Take a third item into every run") \
    X(kTextItemCanyonWorld, "CanyonWorld", "Canyon") \
    X(kTextItemCanyonWorldAbout, "CanyonWorld.about", "The practice run through the canyon") \
    X(kTextItemOrbitWorld, "OrbitWorld", "Orbit") \
    X(kTextItemOrbitWorldAbout, "OrbitWorld.about", "A new world to fly") \
    X(kTextItemMagnetPickup, "MagnetPickup", "Magnet pickups") \
    X(kTextItemMagnetPickupAbout, "MagnetPickup.about", "Pickups that pull coins to you") \
    X(kTextItemBooster, "Booster", "Booster") \
    X(kTextItemBoosterAbout, "Booster.about", "A longer boost") \
    X(kTextItemGlacierWorld, "GlacierWorld", "Glacier") \
    X(kTextItemGlacierWorldAbout, "GlacierWorld.about", "Goal rings over the ice") \
    X(kTextItemHorn, "Horn", "Horn") \
    X(kTextItemHornAbout, "Horn.about", "Clears the way ahead") \
    X(kTextItemWideView, "WideView", "Wide view") \
    X(kTextItemWideViewAbout, "WideView.about", "The booster with a wider view") \
    X(kTextItemArmour, "Armour", "Armour") \
    X(kTextItemArmourAbout, "Armour.about", "Takes a hit for you") \
    X(kTextItemDensePickups, "DensePickups", "More pickups") \
    X(kTextItemDensePickupsAbout, "DensePickups.about", "Pickups come more often") \
    X(kTextItemNightSky, "NightSky", "Night sky") \
    X(kTextItemNightSkyAbout, "NightSky.about", "Fly on after sunset") \
    X(kTextItemEditor, "Editor", "World editor") \
    X(kTextItemEditorAbout, "Editor.about", "Build worlds of your own") \
    X(kTextItemRelayGates, "RelayGates", "Relay gates") \
    X(kTextItemRelayGatesAbout, "RelayGates.about", "Gates that pass your speed on") \
    X(kTextItemCraftChoice, "CraftChoice", "Craft choice") \
    X(kTextItemCraftChoiceAbout, "CraftChoice.about", "Choose the craft you fly") \
    X(kTextItemPaintChoice, "PaintChoice", "Paint choice") \
    X(kTextItemPaintChoiceAbout, "PaintChoice.about", "Choose your craft's paint") \
    X(kTextItemShieldPickup, "ShieldPickup", "Shield pickups") \
    X(kTextItemShieldPickupAbout, "ShieldPickup.about", "Pickups that shield you from one crash") \
    X(kTextDecalStripesAbout, "DecalStripes.about", "A stripes decal for your craft") \
    X(kTextDecalChecksAbout, "DecalChecks.about", "A checks decal for your craft") \
    X(kTextDecalWavesAbout, "DecalWaves.about", "A waves decal for your craft") \
    X(kTextDecalDotsAbout, "DecalDots.about", "A dots decal for your craft") \
    X(kTextDecalRingsAbout, "DecalRings.about", "A rings decal for your craft") \
    X(kTextDecalGridAbout, "DecalGrid.about", "A grid decal for your craft") \
    /* StatsPanel: the statistics' names */ \
    X(kTextStatsBestFirst, "stats.best_first", "Best in the first world") \
    X(kTextStatsBestSecond, "stats.best_second", "Best in the second world") \
    X(kTextStatsBestThird, "stats.best_third", "Best in the third world") \
    X(kTextStatsBoosts, "stats.boosts", "Boosts") \
    X(kTextStatsPlayTime, "stats.play_time", "Hours flown") \
    X(kTextStatsRuns, "stats.runs", "Runs") \
    X(kTextStatsDistance, "stats.distance", "Distance flown") \
    X(kTextStatsLandings, "stats.landings", "Landings") \
    X(kTextStatsWarps, "stats.warps", "Warps taken") \
    X(kTextStatsFlips, "stats.flips", "Flips") \
    X(kTextStatsSlowPickups, "stats.slow_pickups", "Slow pickups") \
    X(kTextStatsDays, "stats.days", "Days played") \
    X(kTextStatsSunsets, "stats.sunsets", "Sunsets seen") \
    /* SettingsScreen: the binding rows' action names ("settings.action." + action), the cloud switch, the reset questions */ \
    X(kTextSettingsActionCraftAction, "settings.action.CraftAction", "Jump") \
    X(kTextSettingsActionMenuPress, "settings.action.MenuPress", "Menu select") \
    X(kTextSettingsActionScreenHold, "settings.action.ScreenHold", "Menu back") \
    X(kTextSettingsActionSteerLeft, "settings.action.SteerLeft", "Steer left") \
    X(kTextSettingsActionSteerRight, "settings.action.SteerRight", "Steer right") \
    X(kTextSettingsActionRiseUp, "settings.action.RiseUp", "Climb") \
    X(kTextSettingsActionSinkDown, "settings.action.SinkDown", "Dive") \
    X(kTextSettingsActionCraftSecond, "settings.action.CraftSecond", "Use item") \
    X(kTextSettingsActionScreenPress, "settings.action.ScreenPress", "Pause") \
    X(kTextSettingsActionScreenKey, "settings.action.ScreenKey", "Screenshot") \
    X(kTextSettingsActionControlsA, "settings.action.ControlsA", "Camera view") \
    X(kTextSettingsActionControlsB, "settings.action.ControlsB", "Camera turn") \
    X(kTextSettingsCloud, "settings.cloud", "Skip the iCloud copy at start") \
    /* SettingsScreen: the names of keys and controllers it shows ("keys." + the binder's name) */ \
    X(kTextKeyNone, "keys.NoKey", "Not set") \
    X(kTextKeyArrowLeft, "keys.ArrowLeft", "Left arrow") \
    X(kTextKeyArrowRight, "keys.ArrowRight", "Right arrow") \
    X(kTextKeyArrowUp, "keys.ArrowUp", "Up arrow") \
    X(kTextKeyArrowDown, "keys.ArrowDown", "Down arrow") \
    X(kTextKeySpace, "keys.Space", "Space") \
    X(kTextKeyShiftLeft, "keys.ShiftLeft", "Left shift") \
    X(kTextKeyEscape, "keys.Escape", "Esc") \
    X(kTextKeyReturn, "keys.Return", "Return") \
    X(kTextKeyExtendedPad, "keys.ExtendedPad", "Game controller") \
    X(kTextControllerNone, "settings.no_controller", "None connected") \
    X(kTextSettingsResetTitle, "settings.reset_title", "Reset progress") \
    X(kTextSettingsResetText, "settings.reset_text", "Start again from level 1? Your goals, items and scores are lost.") \
    X(kTextSettingsLevelOneTitle, "settings.level_one_title", "Level") \
    X(kTextSettingsLevelOneText, "settings.level_one_text", "Go back to level {0}?") \
    X(kTextSettingsLevelDoneTitle, "settings.level_done_title", "Level changed") \
    X(kTextWorldLockedTitle, "worlds.locked_title", "Locked") \
    X(kTextWorldLockedText, "worlds.locked_text", "Keep flying to unlock this world") \
    X(kTextWorldLockedLevel, "worlds.locked_level", "Reach level {0} to unlock this world") \
    X(kTextWorldBestLabel, "worlds.best", "Best") \
    X(kTextWorldNewTitle, "worlds.new_title", "New world") \
    X(kTextWorldNewPrompt, "worlds.new_prompt", "Name your new world") \
    X(kTextWorldDeleteTitle, "worlds.delete_title", "Delete world") \
    X(kTextWorldDeleteText, "worlds.delete_text", "Delete the world {0} and its picture?") \
    X(kTextWorldRemoveTitle, "worlds.remove_title", "Remove world") \
    X(kTextWorldRemoveText, "worlds.remove_text", "Remove this world from your list?") \
    X(kTextWorldRateTitle, "worlds.rate_title", "Rate this world") \
    X(kTextWorldOpenFailedTitle, "worlds.open_failed_title", "World editor") \
    X(kTextWorldOpenFailedText, "worlds.open_failed_text", "The world could not be opened in the editor.") \
    X(kTextWorldPlayFailedTitle, "worlds.play_failed_title", "Play world") \
    X(kTextWorldPlayFailedText, "worlds.play_failed_text", "The world could not be opened.")

#define VEXEL_GAME_TEXT_KEY_CONSTANT(name, key, text) constexpr const char* name = key;
VEXEL_GAME_TEXTS(VEXEL_GAME_TEXT_KEY_CONSTANT)
#undef VEXEL_GAME_TEXT_KEY_CONSTANT

struct GameTextEntry
{
    const char* key;
    const char* text;
};

#define VEXEL_GAME_TEXT_ENTRY(name, key, text) GameTextEntry{key, text},
constexpr GameTextEntry kGameTexts[] = {VEXEL_GAME_TEXTS(VEXEL_GAME_TEXT_ENTRY)};
#undef VEXEL_GAME_TEXT_ENTRY

// The English text of a key, as the table's asset holds it; the key itself when it has none.
inline const char* GameEnglishText(const char* key)
{
    for (const GameTextEntry& entry : kGameTexts)
        if (std::strcmp(entry.key, key) == 0)
            return entry.text;
    return key;
}
