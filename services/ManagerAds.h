#pragma once
// The advertising manager: a bottom banner and rationed full-screen interstitials.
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
