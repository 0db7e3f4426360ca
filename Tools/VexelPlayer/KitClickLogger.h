// "Driven.KitClickLogger" (on the button of the "kit" data's panel): the listener of the widget
// kit's click message, which the kit's event camera sends to the object a touch went down and up
// on. Each click logs one line, "Driven.KitClickLogger: click <game object> frame <Time.frameCount>".
#pragma once

struct ManagedImage;

constexpr const char* kKitClickLoggerLogPrefix = "Driven.KitClickLogger: ";

// Defines "Driven.KitClickLogger" in the driven assembly.
void DefineKitClickLoggerClass(ManagedImage* image);
