// Rect transforms telling managed layout code to re-apply what it drives: the provider of the rect
// transform's reapply hook, which the player installs.
#pragma once

class RectTransform;

// Invokes the managed static RectTransform.SendReapplyDrivenProperties with the transform's
// wrapper; nothing while no script manager is in its slot or the method is missing. Exceptions are
// logged by the invocation.
void SendReapplyDrivenPropertiesToScripts(RectTransform& transform);

// Installs SendReapplyDrivenPropertiesToScripts as the rect transform's hook; the uninstall
// removes it only when it is still the one installed.
void InstallScriptDrivenProperties();
void UninstallScriptDrivenProperties();
