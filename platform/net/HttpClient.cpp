#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <cassert>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"

namespace ecto {

namespace {

// curl_global_init is not thread-safe and must run once before any handle; the app never
// cleans it up (the process ends with it).
bool GlobalInitOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

long Millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

// One transfer under way: the easy handle, the request it finishes, and what has arrived.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Transfers {
    Engine& engine;
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> live;

    explicit Transfers(Engine& e) : engine(e) {}
    ~Transfers() {
        // Aborting: every request under way ends failed, so a routine that waits for one resumes
        // with an answer instead of waiting forever.
        for (auto& [easy, t] : live) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            Finish(*t, "cancelled", 0);
        }
        live.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void Finish(Transfer& t, std::string error, int status) {
        HttpClient::Finish(engine, *t.request, std::move(error), status, std::move(t.body));
    }

    // One frame's worth: moves every transfer on by what the sockets have ready, without
    // waiting, then finishes those that are done.
    void Advance() {
        if (live.empty()) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = live.find(easy);
            if (it == live.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            live.erase(it);
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            Finish(*t, ErrorOf(*t, code, status), static_cast<int>(status));
        }
    }

    static std::string ErrorOf(const Transfer& t, CURLcode code, long status) {
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            return OverCap(t.maxBody);
        }
        if (code != CURLE_OK) {
            std::string why = curl_easy_strerror(code);
            if (t.errorText[0] != '\0') why += std::string(": ") + t.errorText;
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            return why;
        }
        return StatusError(static_cast<int>(status));
    }
};

namespace {

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (!HttpClient::Fits(t.body.size(), n, t.maxBody)) {
        t.overCap = true;
        return 0;  // anything short of n makes curl fail the transfer
    }
    t.body.append(data, n);
    return n;
}

}  // namespace

HttpClient::HttpClient(Engine& engine, HttpOptions options)
    : _engine(engine), _options(std::move(options)), _transfers(std::make_shared<Transfers>(engine)) {
    if (GlobalInitOnce()) _transfers->multi = curl_multi_init();
    if (!_transfers->multi) _engine.GetLog().Warn("HttpClient: libcurl could not be set up; every request will fail");
    std::weak_ptr<Transfers> weak = _transfers;
    _engine.AddAsyncPhase([weak] {
        if (auto t = weak.lock()) t->Advance();
    });
    _engine.AddPendingCheck([weak] {
        auto t = weak.lock();
        return t && !t->live.empty();
    });
}

HttpClient::~HttpClient() = default;

bool HttpClient::Busy() const { return !_transfers->live.empty(); }

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBody = _options.maxBodyBytes;

    if (RefuseAtOnce(_engine, *request)) return request;
    CURL* easy = _transfers->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        _transfers->Finish(*t, "libcurl could not start the request", 0);
        return request;
    }
    t->easy = easy;

    bool ok = true;
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    // https for the first request and every redirect; the certificate and the host name it
    // names are always checked.
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!_options.caFile.empty()) {
        // The given file alone: libcurl would otherwise still search its built-in CA folder
        // (the system's), so a certificate signed by any authority there would pass as well.
        set(curl_easy_setopt(easy, CURLOPT_CAINFO, _options.caFile.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr)));
    }
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(_options.connectTimeoutSeconds)));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(_options.totalTimeoutSeconds)));
    // A announced length over the cap fails before any of the body arrives; the write callback
    // catches the rest (chunked answers, lying headers).
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxBodyBytes)));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get()));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ectometer"));
    if (!ok || curl_multi_add_handle(_transfers->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        _transfers->Finish(*t, "libcurl refused the request's options", 0);
        return request;
    }
    _transfers->live.emplace(easy, std::move(t));
    return request;
}

}  // namespace ecto
