// The game's display-text keys with their English texts: one list, from which the code takes its
// key constants and the content builder writes the language-10 text asset.
#pragma once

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
    /* RunHudScreen: the quit question */ \
    X(kTextRunQuitTitle, "run.quit_title", "Quit run") \
    X(kTextRunQuitText, "run.quit_text", "Leave this run and go back to the menu?") \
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
    /* ResultsScreen: the sharing texts ({0} the figure, {1} the extra part) and the level-1 hint */ \
    X(kTextShareBest, "share.best", "A new best of {0} in Vexel Run!") \
    X(kTextShareExtra, "share.extra", " ({0})") \
    X(kTextShareSeconds, "share.seconds", "seconds") \
    X(kTextShareTime, "share.time", "I flew for {0} in Vexel Run{1}") \
    X(kTextShareRegion, "share.region", "I reached region {0} in Vexel Run{1}") \
    X(kTextShareScore, "share.score", "I scored {0} in Vexel Run{1}") \
    X(kTextResultsHint, "results.hint", "Finish goals to level up") \
    X(kTextEditorDeletePatternTitle, "editor.delete_pattern_title", "Delete pattern") \
    X(kTextEditorDeletePatternText, "editor.delete_pattern_text", "Delete this pattern and everything placed on it?") \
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
    X(kTextWorldOpenFailedText, "worlds.open_failed_text", "The world could not be opened in the editor.")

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
