#include "services/ManagerServer.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

namespace ecto {

ManagerServer* ManagerServer::Instance() { return Singleton<ManagerServer>::Get(); }

void ManagerServer::OnCreate() { Singleton<ManagerServer>::Register(*this); }

void ManagerServer::InitContent() {
    GetEngine().GetLog().Write("ManagerServer: remote settings not requested: the settings client is not built yet");
}

}  // namespace ecto
