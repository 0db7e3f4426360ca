#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitActivateOnClick.h"
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitPanelMesh.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Platform/WidgetKit/UITools.h"

namespace
{
    // Callback lists come first: the controls and tweens declare fields of their list class.
    void DefineClasses(ManagedImage* image)
    {
        DefineEventDelegateClasses(image);
        DefineKitAtlasClasses(image);
        DefineKitBitmapFontClasses(image);
        DefineKitWidgetClasses(image);
        DefineKitPanelMeshClasses(image);
        DefineKitLayoutClasses(image);
        DefineKitEventListenerClasses(image);
        DefineUICameraClasses(image);
        DefineKitControlClasses(image);
        DefineKitTweenClasses(image);
        DefineKitActivateOnClickClasses(image);
        DefineUIToolsClasses(image);
    }

    ManagedImage s_Image = {kWidgetKitAssembly, &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetWidgetKitImage() { return &s_Image; }
