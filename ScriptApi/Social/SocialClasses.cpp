#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Social/GameCenterPlatform.h"
#include "ScriptApi/Social/Social.h"

void DefineSocialClasses(ManagedImage* image)
{
    VexelEngine::SocialPlatforms::DefineSocialDataClasses(image);
    VexelEngine::SocialPlatforms::GameCenter::DefineGameCenterClasses(image);
}
