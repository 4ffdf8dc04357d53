#include "game/services/ServicesTypes.h"

#include "engine/scene/Reflect.h"
#include "game/services/ServiceManager.h"

using namespace engine;

void RegisterServicesTypes() { Reflect<ServiceManager, Behaviour>("ServiceManager"); }
