#pragma once
// A platform operation that completes on a later frame (a scene load, an HTTP request). Its
// result is handed over on the main thread; a frame routine can wait for it.
#include <memory>

namespace ecto {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return _done; }
    void MarkDone() { _done = true; }

private:
    bool _done = false;
};

using AsyncOp = std::shared_ptr<AsyncOperation>;

}  // namespace ecto
