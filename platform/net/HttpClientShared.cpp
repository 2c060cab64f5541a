// The parts of HttpClient that do not depend on how the bytes travel, compiled by both backends
// (platform/net/HttpClient.cpp on libcurl, platform/web/HttpClient.cpp on the browser's fetch),
// so that what is fetched, the cap, the outcome texts and what a log or a record shows of an
// address cannot drift apart between the desktop and the browser.
#include <cctype>
#include <utility>

#include "platform/config/AddressText.h"
#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace ecto {

std::string HttpClient::Refusal(std::string_view url) {
    static constexpr std::string_view kHttps = "https://";
    bool https = url.size() > kHttps.size();
    for (std::size_t i = 0; https && i < kHttps.size(); ++i)
        https = std::tolower(static_cast<unsigned char>(url[i])) == kHttps[i];
    return https ? std::string() : std::string("not an https:// address");
}

std::string HttpClient::Shown(std::string_view url) { return AddressText::WithoutUserInfo(url); }

std::string HttpClient::OverCap(std::size_t maxBody) { return "body over " + std::to_string(maxBody) + " bytes"; }

std::string HttpClient::StatusError(int status) {
    if (status >= 200 && status <= 299) return {};
    return "HTTP status " + std::to_string(status);
}

void HttpClient::Finish(Engine& engine, HttpRequest& request, std::string error, int status, std::string body) {
    engine.Recorder().Record(JsonLine()
                                 .Str("type", "http")
                                 .Str("url", Shown(request.Url()))
                                 .Str("result", error.empty() ? std::string_view("ok") : std::string_view(error))
                                 .Num("status", status)
                                 .Done());
    if (error.empty())
        request.Succeed(status, std::move(body));
    else
        request.Fail(std::move(error), status);
}

bool HttpClient::RefuseAtOnce(Engine& engine, HttpRequest& request) {
    std::string refusal = Refusal(request.Url());
    if (refusal.empty()) return false;
    engine.GetLog().Warn("HttpClient: not fetching " + Shown(request.Url()) + ": only https:// addresses are fetched");
    Finish(engine, request, std::move(refusal), 0, {});
    return true;
}

}  // namespace ecto
