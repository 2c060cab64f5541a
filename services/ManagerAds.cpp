#include "services/ManagerAds.h"

#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/Singleton.h"

namespace ecto {

ManagerAds* ManagerAds::Instance() { return Singleton<ManagerAds>::Get(); }

void ManagerAds::OnCreate() { Singleton<ManagerAds>::Register(*this); }

void ManagerAds::ShowInterstitial(const std::string& interstitialType) {
    Engine& engine = GetEngine();
    engine.Recorder().Record(
        JsonLine().Str("type", "ads").Str("call", "ShowInterstitial").Str("placement", interstitialType).Done());
    engine.GetLog().Write("ManagerAds: interstitial \"" + interstitialType +
                          "\" not shown: advertising is not built yet");
}

}  // namespace ecto
