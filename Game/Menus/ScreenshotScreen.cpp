#include "Game/Menus/ScreenshotScreen.h"

ManagedClassRecord ScreenshotScreen_Class;

namespace
{
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_Begin = MakeMethod<&ScreenshotScreen_Begin>("Begin");
}

ScreenshotScreen_Statics* ScreenshotScreenStatics() { return WidgetKit::StaticsOf<ScreenshotScreen_Statics>(ScreenshotScreen_Class); }

void ScreenshotScreen_Begin(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kScreenshotBeginMessage);
}

void ResetScreenshotScreenStatics()
{
    if (ScreenshotScreen_Class.staticFields != nullptr)
        ScreenshotScreenStatics()->busy = 0;
}

void DefineScreenshotScreenClass(ManagedImage* image)
{
    using S = ScreenshotScreen_Statics;
    ManagedClassBuilder(image, ScreenshotScreen_Class, "", "ScreenshotScreen", &PlainMenuScreen_Class, sizeof(MenuScreen_Instance))
        .StaticField("busy", offsetof(S, busy), kTypeBoolean, &::Boolean_Class)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_Begin);
}
