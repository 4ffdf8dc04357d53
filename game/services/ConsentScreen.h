#pragma once
// The player's choice about personalised ads, asked once on a screen of its own before any ad
// network starts, kept in the preference store and passed to the networks exactly as given.
// Until the player answers (and in runs nobody watches, which never ask) the networks get no
// consent. The buttons are "ConsentScreen/Panel/Allow" and "ConsentScreen/Panel/Decline".

#include "engine/core/Component.h"

#include <functional>
#include <optional>

class ConsentScreen : public engine::Behaviour {
public:
    static constexpr const char* kPrefsKey = "ads_personalised_consent";

    // The stored answer, or none when the player was never asked.
    static std::optional<bool> Stored();
    static void Store(bool personalised);

    // Opens the screen; `answered` runs once with the player's answer after it is stored.
    static ConsentScreen* Open(std::function<void(bool personalised)> answered);

    void Answer(bool personalised);

private:
    void Build();
    std::function<void(bool)> answered_;
};
