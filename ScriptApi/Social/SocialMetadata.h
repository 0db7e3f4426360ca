// Metadata rows of the social classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
#pragma once

#define VEXEL_SOCIAL_METADATA_LITERALS(X) \
    X(SocialDefaultUserName, "Uninitialized") \
    X(SocialDefaultUserIdentifier, "0") \
    X(SocialDefaultAchievementIdentifier, "unknown") \
    X(SocialDefaultLeaderboardIdentifier, "unkown_general_leaderboard") \
    X(SocialTextSeparator, " - ") \
    X(ScoreRankLabel, "Rank: ") \
    X(ScoreValueLabel, ", value: ") \
    X(ScoreLeaderboardLabel, ", leaderboard: ") \
    X(ScoreUserLabel, ", user: ") \
    X(ScoreDateLabel, ", date: ") \
    X(LeaderboardIdLabel, "ID: ") \
    X(LeaderboardTitleLabel, ", title: ") \
    X(LeaderboardLoadingLabel, ", loading: ") \
    X(LeaderboardRangeFromLabel, ", range from: ") \
    X(LeaderboardRangeCountLabel, ", count: ") \
    X(LeaderboardMaxRangeLabel, ", max range: ") \
    X(LeaderboardScoresLabel, ", scores: ") \
    X(LeaderboardUserScopeLabel, ", user scope: ") \
    X(LeaderboardTimeScopeLabel, ", time scope: ") \
    X(LeaderboardUserFilterLabel, ", user filter: ") \
    X(GameCenterNotAuthenticated, "Not authenticated to Game Center: sign in first") \
    X(GameCenterNoDescriptions, "No achievement descriptions returned") \
    X(GameCenterNoAchievements, "No achievements returned") \
    X(GameCenterBadDescriptionImageIndex, "Achievement description image index out of range, ignored") \
    X(GameCenterBadImageIndex, "Player image index out of range, ignored:") \
    X(GameCenterBadImageIndexHint, "The player list changed while its photos loaded") \
    X(GameCenterBadProfileIndex, "Player profile index out of range, ignored") \
    X(GcAchievementDescriptionMarshalMessage, \
      "Cannot marshal field 'm_Image' of type 'GcAchievementDescriptionData': Reference type field marshaling is not supported.") \
    X(GcUserProfileMarshalMessage, "Cannot marshal field 'image' of type 'GcUserProfileData': Reference type field marshaling is not supported.") \
    X(GcLeaderboardMarshalMessage, \
      "Cannot marshal field 'm_GenericLeaderboard' of type 'GcLeaderboard': Reference type field marshaling is not supported.")
#define VEXEL_SOCIAL_METADATA_CLASSES(X)
#define VEXEL_SOCIAL_METADATA_METHODS(X)
#define VEXEL_SOCIAL_METADATA_FIELDS(X)
#define VEXEL_SOCIAL_METADATA_TYPES(X)
#define VEXEL_SOCIAL_METADATA_USAGE_LISTS(X) \
    X(SocialDefaults, kSlot_SocialDefaultUserName, kSlot_SocialDefaultUserIdentifier, kSlot_SocialDefaultAchievementIdentifier, \
      kSlot_SocialDefaultLeaderboardIdentifier) \
    X(SocialSeparatedText, kSlot_SocialTextSeparator) \
    X(SocialScoreText, kSlot_ScoreRankLabel, kSlot_ScoreValueLabel, kSlot_ScoreLeaderboardLabel, kSlot_ScoreUserLabel, kSlot_ScoreDateLabel) \
    X(SocialLeaderboardText, kSlot_LeaderboardIdLabel, kSlot_LeaderboardTitleLabel, kSlot_LeaderboardLoadingLabel, \
      kSlot_LeaderboardRangeFromLabel, kSlot_LeaderboardRangeCountLabel, kSlot_LeaderboardMaxRangeLabel, kSlot_LeaderboardScoresLabel, \
      kSlot_LeaderboardUserScopeLabel, kSlot_LeaderboardTimeScopeLabel, kSlot_LeaderboardUserFilterLabel) \
    X(GameCenterMessages, kSlot_GameCenterNotAuthenticated, kSlot_GameCenterNoDescriptions, kSlot_GameCenterNoAchievements, \
      kSlot_GameCenterBadDescriptionImageIndex, kSlot_GameCenterBadImageIndex, kSlot_GameCenterBadImageIndexHint, \
      kSlot_GameCenterBadProfileIndex) \
    X(GameCenterMarshalMessages, kSlot_GcAchievementDescriptionMarshalMessage, kSlot_GcUserProfileMarshalMessage, \
      kSlot_GcLeaderboardMarshalMessage)
