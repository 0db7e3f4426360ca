// Metadata rows of the managed GUI classes (see ScriptApi/ScriptApiMetadata.h for the row shapes).
// The skin's fixed style names are compared without regard to case; a scrollbar part's name is
// its scrollbar's name followed by " thumb", " left button", " right button", " up button" or
// " down button".
#pragma once

#define VEXEL_IMGUI_METADATA_LITERALS(X) \
    X(MouseEventsPress, "OnMouseDown") \
    X(MouseEventsDrag, "OnMouseDrag") \
    X(MouseEventsRelease, "OnMouseUp") \
    X(MouseEventsClick, "OnMouseUpAsButton") \
    X(MouseEventsEnter, "OnMouseEnter") \
    X(MouseEventsOver, "OnMouseOver") \
    X(MouseEventsExit, "OnMouseExit") \
    X(EventUnknownKeyName, "Unable to find key name that matches '{0}'") \
    X(EventKeyCharacterFormat, "Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}") \
    X(EventKeyFormat, "Event:{0}   Modifiers:{1}   KeyCode:{2}") \
    X(EventMouseFormat, "Event:{0}   Position:{1} Modifiers:{2}") \
    X(EventCommandFormat, "Event:{0}  \"{1}\"") \
    X(GUIUtilityOutsideOnGUI, "You can only call GUI functions from inside OnGUI.") \
    X(GUIStyleToStringFormat, "GUIStyle '{0}'") \
    X(GUIStyleDrawNullContent, "GUIStyle.Draw was given a null GUIContent; nothing is drawn.") \
    X(GUIStyleNoCurrentSkin, "There is no current GUISkin to look the style up in; the error style is used.") \
    X(GUISkinNoCustomStyles, "The GUISkin has no custom style array; it uses its built-in styles only.") \
    X(GUISkinDestroyed, "The GUISkin has been destroyed; no style can be found in it.") \
    X(GUISkinMissingStyleName, "Unable to find the GUI style '") \
    X(GUISkinMissingStyleSkin, "' in the skin '") \
    X(GUISkinMissingStyleEvent, "', event ") \
    X(GUISkinMissingStyleNoEvent, "(none)") \
    X(GUISkinStyleBox, "box") \
    X(GUISkinStyleButton, "button") \
    X(GUISkinStyleToggle, "toggle") \
    X(GUISkinStyleLabel, "label") \
    X(GUISkinStyleTextField, "text field") \
    X(GUISkinStyleTextArea, "text area") \
    X(GUISkinStyleWindow, "window") \
    X(GUISkinStyleHorizontalSlider, "horizontal slider") \
    X(GUISkinStyleHorizontalSliderThumb, "horizontal slider thumb") \
    X(GUISkinStyleVerticalSlider, "vertical slider") \
    X(GUISkinStyleVerticalSliderThumb, "vertical slider thumb") \
    X(GUISkinStyleHorizontalScrollbar, "horizontal scrollbar") \
    X(GUISkinStyleHorizontalScrollbarThumb, "horizontal scrollbar thumb") \
    X(GUISkinStyleHorizontalScrollbarLeftButton, "horizontal scrollbar left button") \
    X(GUISkinStyleHorizontalScrollbarRightButton, "horizontal scrollbar right button") \
    X(GUISkinStyleVerticalScrollbar, "vertical scrollbar") \
    X(GUISkinStyleVerticalScrollbarThumb, "vertical scrollbar thumb") \
    X(GUISkinStyleVerticalScrollbarUpButton, "vertical scrollbar up button") \
    X(GUISkinStyleVerticalScrollbarDownButton, "vertical scrollbar down button") \
    X(GUISkinStyleScrollView, "scroll view") \
    X(GUIBoxHintName, "Box") \
    X(GUIRepeatButtonHintName, "repeatButton") \
    X(GUIToggleHintName, "Toggle") \
    X(GUISliderHintName, "Slider") \
    X(GUIBeginGroupHintName, "BeginGroup") \
    X(GUIScrollViewHintName, "scrollView") \
    X(GUIDrawTextureNull, "GUI.DrawTexture was given a null or destroyed texture; nothing is drawn.") \
    X(InternalDrawTextureArgumentsMarshalMessage, \
      "Cannot marshal field 'texture' of type 'InternalDrawTextureArguments': Reference type field marshaling is not supported.") \
    X(HitInfoMarshalMessage, "Cannot marshal field 'target' of type 'HitInfo': Reference type field marshaling is not supported.") \
    X(TextEditUnimplementedOperation, "Text editing operation not implemented: ") \
    X(TextEditCommandKeySystem, "Mac OS") \
    X(TextEditLineBreakPair, "\r\n") \
    X(TextEditLineBreakSpace, " ") \
    X(GUIScrollbarThumbSuffix, " thumb") \
    X(GUIScrollbarLeftButtonSuffix, " left button") \
    X(GUIScrollbarRightButtonSuffix, " right button") \
    X(GUIScrollbarUpButtonSuffix, " up button") \
    X(GUIScrollbarDownButtonSuffix, " down button") \
    X(GUILayoutVerticalBarSuffix, " vertical scrollbar") \
    X(GUILayoutHorizontalBarSuffix, " horizontal scrollbar")
#define VEXEL_IMGUI_METADATA_CLASSES(X)
#define VEXEL_IMGUI_METADATA_METHODS(X)
#define VEXEL_IMGUI_METADATA_FIELDS(X)
#define VEXEL_IMGUI_METADATA_TYPES(X)
#define VEXEL_IMGUI_METADATA_USAGE_LISTS(X) \
    X(MouseEventsMessages, kSlot_MouseEventsPress, kSlot_MouseEventsDrag, kSlot_MouseEventsRelease, kSlot_MouseEventsClick, \
      kSlot_MouseEventsEnter, kSlot_MouseEventsOver, kSlot_MouseEventsExit) \
    X(EventTexts, kSlot_EventUnknownKeyName, kSlot_EventKeyCharacterFormat, kSlot_EventKeyFormat, kSlot_EventMouseFormat, \
      kSlot_EventCommandFormat) \
    X(GUIUtilityTexts, kSlot_GUIUtilityOutsideOnGUI) \
    X(GUIStyleTexts, kSlot_GUIStyleToStringFormat, kSlot_GUIStyleDrawNullContent, kSlot_GUIStyleNoCurrentSkin) \
    X(GUISkinTexts, kSlot_GUISkinNoCustomStyles, kSlot_GUISkinDestroyed, kSlot_GUISkinMissingStyleName, kSlot_GUISkinMissingStyleSkin, \
      kSlot_GUISkinMissingStyleEvent, kSlot_GUISkinMissingStyleNoEvent, kSlot_GUISkinStyleBox, kSlot_GUISkinStyleButton, \
      kSlot_GUISkinStyleToggle, kSlot_GUISkinStyleLabel, kSlot_GUISkinStyleTextField, kSlot_GUISkinStyleTextArea, \
      kSlot_GUISkinStyleWindow, kSlot_GUISkinStyleHorizontalSlider, kSlot_GUISkinStyleHorizontalSliderThumb, \
      kSlot_GUISkinStyleVerticalSlider, kSlot_GUISkinStyleVerticalSliderThumb, kSlot_GUISkinStyleHorizontalScrollbar, \
      kSlot_GUISkinStyleHorizontalScrollbarThumb, kSlot_GUISkinStyleHorizontalScrollbarLeftButton, \
      kSlot_GUISkinStyleHorizontalScrollbarRightButton, kSlot_GUISkinStyleVerticalScrollbar, \
      kSlot_GUISkinStyleVerticalScrollbarThumb, kSlot_GUISkinStyleVerticalScrollbarUpButton, \
      kSlot_GUISkinStyleVerticalScrollbarDownButton, kSlot_GUISkinStyleScrollView) \
    X(GUITexts, kSlot_GUIBoxHintName, kSlot_GUIRepeatButtonHintName, kSlot_GUIToggleHintName, kSlot_GUISliderHintName, \
      kSlot_GUIBeginGroupHintName, kSlot_GUIScrollViewHintName, kSlot_GUIDrawTextureNull) \
    X(InternalDrawTextureArgumentsMarshal, kSlot_InternalDrawTextureArgumentsMarshalMessage) \
    X(HitInfoMarshal, kSlot_HitInfoMarshalMessage) \
    X(TextEditStateTexts, kSlot_TextEditUnimplementedOperation, kSlot_TextEditCommandKeySystem, kSlot_TextEditLineBreakPair, \
      kSlot_TextEditLineBreakSpace) \
    X(GUIScrollViewTexts, kSlot_GUIScrollbarThumbSuffix, kSlot_GUIScrollbarLeftButtonSuffix, kSlot_GUIScrollbarRightButtonSuffix, \
      kSlot_GUIScrollbarUpButtonSuffix, kSlot_GUIScrollbarDownButtonSuffix) \
    X(GUILayoutScrollViewTexts, kSlot_GUILayoutVerticalBarSuffix, kSlot_GUILayoutHorizontalBarSuffix)
