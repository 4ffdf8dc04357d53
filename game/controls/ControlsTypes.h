/*
 * Declares the one call that registers the controls types.
 */
#pragma once
void RegisterControlsTypes();
