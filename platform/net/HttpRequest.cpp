/*
 * Stores the outcome before MarkDone, so code that finds the request done can read it.
 */
#include "platform/net/HttpRequest.h"

#include <cassert>

namespace ecto {

void HttpRequest::Succeed(int status, std::string body) {
    assert(!IsDone() && "an HTTP request is finished once");
    _status = status;
    _body = std::move(body);
    MarkDone();
}

void HttpRequest::Fail(std::string error, int status) {
    assert(!IsDone() && "an HTTP request is finished once");
    assert(!error.empty() && "a failed HTTP request says why");
    _status = status;
    // Where asserts are compiled out, an empty error must still not read as success.
    _error = error.empty() ? std::string("request failed") : std::move(error);
    _body.clear();
    MarkDone();
}

}  // namespace ecto
