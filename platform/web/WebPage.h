#pragma once
// The C++ side of the page's own script (web/page/page.js): every call the app makes into
// the page goes through here, so the script's names appear in one file only.
//
// Implemented:
//   - a plain message in place of the canvas (a start that failed), the loading view's end
//   - new tabs, sharing (Web Share with the card as a PNG file where the browser takes files,
//     else the text and a download of the card), vibration
//   - writing the in-memory preference folder to the browser's storage (IndexedDB)
//   - the screen wake lock
//   - the asset packages that arrive after the start: how much of a scene's has arrived (the
//     page fetches it on this first question), whether a file is still to come
// Missing:
//   - no answer from the share sheet: the page cannot tell whether the user shared
#include <string>
#include <vector>

namespace ecto {

class WebPage {
public:
    // The folder the page mounts on the browser's persistent storage before main() runs.
    static constexpr const char* kPrefsDir = "/prefs";
    // Where the page puts the files of the asset packages.
    static constexpr const char* kAssetRoot = "/assets";

    // Shows `text` on the page in place of the app (one paragraph per line).
    static void ShowError(const std::string& text);
    // The first frame is on the canvas: the loading view goes away.
    static void FirstFrameShown();
    // Opens an http(s) address in a new tab; false when the browser refused (a pop-up blocker).
    static bool OpenTab(const std::string& url);
    // Shares `text` and the PNG at `pngPath` of the in-memory file system (which the page then
    // deletes); an empty path shares the text alone.
    static void Share(const std::string& text, const std::string& pngPath);
    // A buzz where the browser can (navigator.vibrate); false where it cannot.
    static bool Vibrate(int milliseconds);
    // Writes kPrefsDir to the browser's storage; a flush asked for during one runs after it.
    static void FlushStorage();
    // Keeps the screen on (a screen wake lock, taken again whenever the page becomes visible,
    // since the browser drops it when the page is hidden) or lets it dim.
    static void KeepScreenAwake(bool on);
    // How much of the package of scene `sceneName` is in kAssetRoot, 0 to 1 (the page starts
    // fetching it now if it had not); -1 when the scene has no package of its own.
    static float SceneContent(const std::string& sceneName);
    // The browser's languages, most wanted first (navigator.languages: "de-DE", "en-US"...).
    static std::vector<std::string> UserLanguages();
    // Whether `path` (under kAssetRoot) is in a package that has not arrived yet.
    static bool ArrivesLater(const std::string& path);
};

}  // namespace ecto
