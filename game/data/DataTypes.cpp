/*
 * Registers the localisers from the initialiser of a function-local static, which runs once, so
 * repeated or concurrent calls register nothing twice.
 */
#include "game/data/DataTypes.h"

#include "game/data/ImageLocaliserUI.h"
#include "game/data/ParticleMaterialTextureLocaliserUI.h"
#include "game/data/TextLocaliserUI.h"

void RegisterDataTypes() {
    static const bool registered = [] {
        TextLocaliserUI::Register();
        ImageLocaliserUI::Register();
        ParticleMaterialTextureLocaliserUI::Register();
        return true;
    }();
    (void)registered;
}
