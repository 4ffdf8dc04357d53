#pragma once

// Registers the scripted tasks, paths and world objects for scene files.
void RegisterObjectTypes();
