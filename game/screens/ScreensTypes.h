/*
 * Declares the call that registers the screens' types for reflection.
 */
#pragma once
void RegisterScreensTypes();
