// The browser's HttpClient (declared in platform/net/HttpClient.h) on Emscripten's fetch. The
// browser runs the exchange and checks the server's certificate itself; answers arrive between
// frames and are finished in the engine's async phase, as on the desktop.
//
// The same rules as the desktop's client, from the same file (platform/net/HttpClientShared.cpp):
// https only (checked before anything is sent), the body cap (a longer announced or received
// body aborts the request), the outcome texts, and the "http" records and log lines with every
// address shown without its user information; plus the overall time-out. Differences the browser imposes: the server
// must allow the page's origin (CORS), redirects are followed by the browser (which never downgrades an https page's
// requests to http), and `tls_ca_file` does not apply (the browser's trust store).
#include "platform/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"

namespace ecto {

// One request under way: the fetch, and its outcome once the browser has one.
struct WebTransfer {
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    std::size_t maxBody = 0;
    double totalTimeoutSeconds = 0;
    bool answered = false;  // the browser is done with it (result below)
    bool overCap = false;
    int status = 0;
    std::string body;
    std::string error;
};

struct HttpClient::Transfers {
    Engine& engine;
    std::unordered_map<WebTransfer*, std::unique_ptr<WebTransfer>> live;

    explicit Transfers(Engine& e) : engine(e) {}
    ~Transfers() {
        for (auto& [key, t] : live) {
            Close(*t);
            Finish(*t, "cancelled", 0);
        }
        live.clear();
    }

    // Aborts a fetch still under way; its error callback then sees `answered` and stays quiet.
    static void Close(WebTransfer& t) {
        t.answered = true;
        if (emscripten_fetch_t* f = std::exchange(t.fetch, nullptr)) emscripten_fetch_close(f);
    }

    void Finish(WebTransfer& t, std::string error, int status) {
        HttpClient::Finish(engine, *t.request, std::move(error), status, std::move(t.body));
    }

    // In the frame: finishes what the browser has answered and aborts bodies over the cap.
    void Advance() {
        for (auto it = live.begin(); it != live.end();) {
            WebTransfer& t = *it->second;
            if (t.overCap && !t.answered) {
                Close(t);
                t.error = HttpClient::OverCap(t.maxBody);
            }
            if (!t.answered) {
                ++it;
                continue;
            }
            std::unique_ptr<WebTransfer> done = std::move(it->second);
            it = live.erase(it);
            Finish(*done, std::move(done->error), done->status);
        }
    }
};

namespace {

WebTransfer* TransferOf(emscripten_fetch_t* f) { return static_cast<WebTransfer*>(f->userData); }

void OnProgress(emscripten_fetch_t* f) {
    WebTransfer& t = *TransferOf(f);
    if (!HttpClient::Fits(0, f->totalBytes, t.maxBody) || !HttpClient::Fits(0, f->dataOffset, t.maxBody))
        t.overCap = true;
}

// Success and failure alike: the outcome is read from the status, so both end the same way.
void OnAnswer(emscripten_fetch_t* f) {
    WebTransfer& t = *TransferOf(f);
    if (t.answered) return;  // aborted by us: the outcome is already set
    t.answered = true;
    t.fetch = nullptr;
    t.status = f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
    if (!HttpClient::Fits(0, f->numBytes, t.maxBody) || t.overCap) {
        t.error = HttpClient::OverCap(t.maxBody);
    } else if (t.status == 0) {
        // The browser tells a page nothing more: no route, a refused or untrusted server, a
        // CORS refusal or the time-out.
        t.error = "no answer (network error, refused by the browser, or no answer within " +
                  std::to_string(static_cast<int>(t.totalTimeoutSeconds)) + " s)";
    } else if (std::string refused = HttpClient::StatusError(t.status); !refused.empty()) {
        t.error = std::move(refused);
    } else {
        t.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    emscripten_fetch_close(f);
}

}  // namespace

HttpClient::HttpClient(Engine& engine, HttpOptions options)
    : _engine(engine), _options(std::move(options)), _transfers(std::make_shared<Transfers>(engine)) {
    if (!_options.caFile.empty())
        _engine.GetLog().Warn("HttpClient: tls_ca_file is not used in the browser, which checks certificates itself");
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
    auto t = std::make_unique<WebTransfer>();
    t->request = request;
    t->maxBody = _options.maxBodyBytes;
    t->totalTimeoutSeconds = _options.totalTimeoutSeconds;

    if (RefuseAtOnce(_engine, *request)) return request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs =
        _options.totalTimeoutSeconds <= 0 ? 0 : static_cast<unsigned long>(_options.totalTimeoutSeconds * 1000.0 + 0.5);
    attr.onsuccess = &OnAnswer;
    attr.onerror = &OnAnswer;
    attr.onprogress = &OnProgress;
    attr.userData = t.get();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // A fetch that failed at once has been answered (and closed) already.
    if (!t->answered) t->fetch = fetch;
    if (!fetch && !t->answered) {
        _transfers->Finish(*t, "the browser could not start the request", 0);
        return request;
    }
    WebTransfer* key = t.get();
    _transfers->live.emplace(key, std::move(t));
    return request;
}

}  // namespace ecto
