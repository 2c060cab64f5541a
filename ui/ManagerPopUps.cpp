/*
 * Registers the component as the single pop-up manager when it is created, and hands that instance
 * to callers.
 */
#include "ui/ManagerPopUps.h"

#include "platform/core/Singleton.h"

namespace ecto {

ManagerPopUps* ManagerPopUps::Instance() { return Singleton<ManagerPopUps>::Get(); }

void ManagerPopUps::OnCreate() { Singleton<ManagerPopUps>::Register(*this); }

}  // namespace ecto
