/*
 * Registers the singleton; an instance that Register refuses returns before marking its object as
 * kept.
 */
#include "app/Manager.h"

#include "platform/core/Singleton.h"

namespace ecto {

Manager* Manager::Instance() { return Singleton<Manager>::Get(); }

void Manager::OnCreate() {
    if (!Singleton<Manager>::Register(*this)) return;
    Object().KeepAcrossScenes();
}

}  // namespace ecto
