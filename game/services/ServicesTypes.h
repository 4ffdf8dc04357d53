/*
 * Declares the registration of the service components and the consent hook.
 */
#pragma once
void RegisterServicesTypes();
