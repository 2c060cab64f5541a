/*
 * Strings go to the page's script as pointers into the program's memory, which the glue functions
 * copy into JavaScript strings before calling the page. Answers come back as plain numbers, apart
 * from the language list, which the script writes into a buffer lent by the caller.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include "platform/core/LanguageChoice.h"

// Each call forwards to Module.ectoPage, which web/page/page.js sets up before main().
// clang-format off
EM_JS(void, ecto_page_show_error, (const char* text), { Module.ectoPage.showError(UTF8ToString(text)); });
EM_JS(void, ecto_page_first_frame, (), { Module.ectoPage.firstFrame(); });
// The ternary makes a missing or undefined answer 0, so it reads as a refusal.
EM_JS(int, ecto_page_open_tab, (const char* url), { return Module.ectoPage.openTab(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, ecto_page_share, (const char* text, const char* path), {
    Module.ectoPage.share(UTF8ToString(text), UTF8ToString(path));
});
EM_JS(int, ecto_page_vibrate, (int ms), { return Module.ectoPage.vibrate(ms) ? 1 : 0; });
EM_JS(void, ecto_page_flush_storage, (), { Module.ectoPage.flushStorage(); });
EM_JS(void, ecto_page_keep_awake, (int on), { Module.ectoPage.keepAwake(on !== 0); });
// The number passes through unrounded: 0.5 is half arrived, and -1 stays distinct from 0.
EM_JS(float, ecto_page_scene_content, (const char* scene), { return Module.ectoPage.sceneContent(UTF8ToString(scene)); });
EM_JS(int, ecto_page_arrives_later, (const char* path), { return Module.ectoPage.arrivesLater(UTF8ToString(path)) ? 1 : 0; });
// stringToUTF8 writes at most size bytes, terminator included, and cuts a longer list short.
EM_JS(void, ecto_page_languages, (char* out, int size), { stringToUTF8(Module.ectoPage.languages(), out, size); });
// clang-format on

namespace ecto {

void WebPage::ShowError(const std::string& text) { ecto_page_show_error(text.c_str()); }

void WebPage::FirstFrameShown() { ecto_page_first_frame(); }

bool WebPage::OpenTab(const std::string& url) { return ecto_page_open_tab(url.c_str()) != 0; }

void WebPage::Share(const std::string& text, const std::string& pngPath) {
    // With no card the script receives an empty string, not null.
    ecto_page_share(text.c_str(), pngPath.c_str());
}

bool WebPage::Vibrate(int milliseconds) { return ecto_page_vibrate(milliseconds) != 0; }

void WebPage::FlushStorage() { ecto_page_flush_storage(); }

void WebPage::KeepScreenAwake(bool on) { ecto_page_keep_awake(on ? 1 : 0); }
float WebPage::SceneContent(const std::string& sceneName) { return ecto_page_scene_content(sceneName.c_str()); }

bool WebPage::ArrivesLater(const std::string& path) { return ecto_page_arrives_later(path.c_str()) != 0; }

std::vector<std::string> WebPage::UserLanguages() {
    // Holds 511 bytes of text plus the terminator; "de-DE,en-US" takes 12 bytes and splits into
    // two entries.
    char list[512] = {};
    ecto_page_languages(list, sizeof list);
    return LanguageChoice::Split(list, ',');
}

}  // namespace ecto
