#pragma once
// The advertising manager: a bottom banner and rationed full-screen interstitials.
//
// Not built yet: this manager registers and answers every request with one log line and an
// "ads" event, and shows nothing. Callers already use the real interface.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class ManagerAds : public Component {
public:
    static ManagerAds* Instance();
    // A request for an interstitial with a placement name; refusals are silent.
    void ShowInterstitial(const std::string& interstitialType);

    void OnCreate() override;
};

}  // namespace ecto
