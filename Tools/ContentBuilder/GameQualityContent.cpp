#include "Tools/ContentBuilder/GameQualityContent.h"

void FillGameQualitySettings(QualitySettings& settings)
{
    QualitySettings::Levels levels;
    for (int i = 0; i < kBuiltinQualityLevelCount; ++i)
    {
        QualitySetting level = GetBuiltinQualitySetting(i);
        level.shadows = 0;
        levels.push_back(level);
    }
    QualitySetting shadowed = GetBuiltinQualitySetting(kQualityFantastic);
    shadowed.name = GameQuality::kShadowedLevelName;
    shadowed.shadows = 1;  // hard shadows only
    shadowed.shadowDistance = GameQuality::kShadowDistance;
    shadowed.shadowResolution = GameQuality::kShadowResolution;
    levels.push_back(shadowed);
    settings.GetLevels().swap(levels);
    settings.SetCurrentIndexForLoad(GameQuality::kShippedLevel);
}
