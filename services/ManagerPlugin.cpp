#include "services/ManagerPlugin.h"

#include "platform/core/Singleton.h"

namespace ecto {

ManagerPlugin* ManagerPlugin::Instance() { return Singleton<ManagerPlugin>::Get(); }

void ManagerPlugin::OnCreate() { Singleton<ManagerPlugin>::Register(*this); }

}  // namespace ecto
