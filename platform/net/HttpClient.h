#pragma once
// Asynchronous HTTPS GET for the app, on libcurl's multi interface. No thread of its own: the
// client registers a phase in the engine's frame that advances every transfer by whatever is
// ready (never waiting), and finishes requests there, on the main thread. A server that never
// answers therefore costs nothing per frame and ends at the overall time-out.
//
//   auto request = client.Get("https://example.org/games/settings/ectometer");
//   co_await WaitFor{request};
//   if (request->Error().empty()) Use(request->Body());
//
// What every request gets, whatever the caller passes:
//   - https:// only, for the first request and for every redirect (at most 5 redirects); any
//     other address fails at once without touching the network
//   - the server's certificate checked against the trusted authorities, and its name (or IP
//     address) against the address
//   - a connect time-out and an overall time-out, and a cap on the body: a longer body fails
//     the request rather than growing without bound
//   - a status outside 200-299 is a failure ("HTTP status 404"), its body dropped
//   - addresses in the log and the record below never carry their user information
//   - a record {"type":"http","url":...,"result":"ok" or the error,"status":...} in the
//     engine's event recorder when the request finishes, for tests and the
//     automation driver; and the engine's pending check stays true while a request is under
//     way, so the driver's `sync` waits for it
//
// Lifetime: the client must not outlive its engine. Each client adds one async phase and one
// pending check to the engine for the engine's lifetime (both fall silent once the client is
// gone), so create one per user, not one per request. Destroying the client aborts transfers
// under way; their requests end failed ("cancelled").
//
// Implemented: GET only, one easy handle per request on one multi handle, redirects (https),
// the options above. Missing: no request headers or methods other than GET, no connection
// reuse across clients, no proxy settings of our own (curl's environment variables apply).
//
// The rules above that do not depend on how the bytes travel (which addresses are fetched, the
// body cap, the outcome texts, the record, addresses without user information) live in
// HttpClientShared.cpp, which both backends compile: this folder's libcurl client and the
// browser's platform/web/HttpClient.cpp. curl appears only in HttpClient.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace ecto {

class Engine;

struct HttpOptions {
    // PEM file of the certificate authorities to trust in place of the system's bundle and CA
    // folder, which are then not consulted at all (the `tls_ca_file` setting); empty: the
    // system's store.
    std::string caFile{};
    double connectTimeoutSeconds{10};
    double totalTimeoutSeconds{30};
    std::size_t maxBodyBytes{std::size_t{1} << 20};
};

class HttpClient {
public:
    explicit HttpClient(Engine& engine, HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of `url`. The request is never done before this returns unless it failed
    // outright (not https, curl refused to set it up).
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Whether any request is still under way.
    bool Busy() const;
    const HttpOptions& Options() const { return _options; }

    // The rules both backends share (HttpClientShared.cpp).
    static constexpr long kMaxRedirects = 5;
    // Why `url` is never fetched ("not an https:// address"), or empty when it may be.
    static std::string Refusal(std::string_view url);
    // `url` as logs and records show it: without the user information it may carry.
    static std::string Shown(std::string_view url);
    // Whether `more` bytes still fit in a body of `have` under the cap.
    static bool Fits(std::uint64_t have, std::uint64_t more, std::uint64_t maxBody) {
        return more <= maxBody && have <= maxBody - more;
    }
    static std::string OverCap(std::size_t maxBody);
    // The failure of an answer with this status: empty for 200-299, else "HTTP status 404".
    static std::string StatusError(int status);

private:
    // Ends `request` with its outcome and its "http" record, on either backend.
    static void Finish(Engine& engine, HttpRequest& request, std::string error, int status, std::string body);
    // A request that may not be fetched: logged (once, without user information) and ended at
    // once. False when `request` may go ahead.
    static bool RefuseAtOnce(Engine& engine, HttpRequest& request);

    struct Transfers;  // the curl handles; shared with the engine phase, which holds it weakly

    Engine& _engine;
    HttpOptions _options;
    std::shared_ptr<Transfers> _transfers;
};

}  // namespace ecto
