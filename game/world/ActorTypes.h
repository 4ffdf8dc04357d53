#pragma once

// Actor and its companions, the enemy kinds and the drones.
void RegisterActorTypes();
