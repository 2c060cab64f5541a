#include "services/ManagerSocial.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

namespace ecto {

ManagerSocial* ManagerSocial::Instance() { return Singleton<ManagerSocial>::Get(); }

void ManagerSocial::OnFirstFrame() { Singleton<ManagerSocial>::Register(*this); }

void ManagerSocial::ShareFacebook() {
    GetEngine().GetLog().Write("ManagerSocial: nothing shared: sharing is not built yet");
}

}  // namespace ecto
