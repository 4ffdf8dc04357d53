/*
 * Declares one registration function that takes no arguments and returns nothing.
 */
#pragma once
void RegisterPresentationTypes();
