#pragma once
// One HTTP GET under way or finished, as HttpClient hands it out. A frame routine waits for it
// with `co_await WaitFor{request}` (holding the shared_ptr in a local), then reads either the
// error text or the body. Results are set on the main thread only, by the client's per-frame
// poll, so reading them needs no lock.
#include <string>

#include "platform/core/AsyncOperation.h"

namespace ecto {

class HttpRequest : public AsyncOperation {
public:
    explicit HttpRequest(std::string url) : _url(std::move(url)) {}

    const std::string& Url() const { return _url; }
    // Once done: empty when the exchange succeeded with a 2xx status, else why it did not (a
    // refused connection, an untrusted certificate, "HTTP status 404", a body over the cap...).
    const std::string& Error() const { return _error; }
    // Once done without an error: the whole answer body (possibly empty).
    const std::string& Body() const { return _body; }
    // The final HTTP status, or 0 when no answer arrived.
    int Status() const { return _status; }
    bool Succeeded() const { return IsDone() && _error.empty(); }

    // Set by the client exactly once; finishing a request twice is a programmer's mistake.
    void Succeed(int status, std::string body);
    void Fail(std::string error, int status = 0);

private:
    std::string _url;
    std::string _error;
    std::string _body;
    int _status = 0;
};

}  // namespace ecto
