#include "services/ManagerSocial.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/config/AddressText.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/core/Translations.h"

namespace ecto {

ManagerSocial* ManagerSocial::Instance() { return Singleton<ManagerSocial>::Get(); }

// Registration waits for the first frame; the bridge is made now, before any frame runs.
void ManagerSocial::OnCreate() { JavaBridge::Of(GetEngine()); }

void ManagerSocial::OnFirstFrame() { Singleton<ManagerSocial>::Register(*this); }

std::string ManagerSocial::ShareText(Engine& engine) {
    const Config& config = engine.GetConfig();
    std::string text = config.GetString("share_text");
    if (!text.empty()) return text;
    // TRANSLATORS: the hashtags of a shared card: keep #ectometer; the others as people tag
    // ghost hunting and the paranormal in your language (no spaces inside a tag).
    text = Tr(engine, "#ectometer #ghosthunting #paranormal");
    // Without a server address there is no share page: a bare path would only confuse. The
    // text goes to other people: never with a user name or password the address may carry.
    const std::string base = AddressText::WithoutUserInfo(config.GetString("server_base_address"));
    if (!base.empty()) text += "\n" + base + "/games/appShare/ectometer";
    return text;
}

void ManagerSocial::ShareFacebook() {
    JavaBridge::Of(GetEngine()).CallStatic(kShareClass, "IntentShare", {ShareText(GetEngine())});
}

}  // namespace ecto
