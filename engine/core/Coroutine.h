#pragma once

#include <coroutine>
#include <exception>
#include <utility>

class CoroutineScheduler;
struct ScheduledCoroutine;

// A coroutine that the engine runs on the main thread. Started on a component it is a per-frame routine
// that ends with its component; started on the engine it is an asynchronous task; awaited by another
// coroutine it runs at once, and the awaiting one continues when it has finished (an exception it lets
// escape is thrown again there). It waits with co_await NextFrame() or co_await Delay(...), which give the
// frame back instead of blocking it. Nothing runs until it is started or awaited.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept {
            const std::coroutine_handle<> next = finished.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }

        // The coroutine that awaits this one, if any.
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        // The started coroutine that this one runs for: its waits are scheduled there.
        ScheduledCoroutine* scheduled = nullptr;
    };

    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (_handle) _handle.destroy();
    }

    bool Done() const { return !_handle || _handle.done(); }

    // Awaiting from another coroutine.
    bool await_ready() const noexcept { return Done(); }
    Handle await_suspend(Handle awaiting) noexcept {
        _handle.promise().continuation = awaiting;
        _handle.promise().scheduled = awaiting.promise().scheduled;
        return _handle;
    }
    void await_resume() const {
        if (_handle && _handle.promise().exception) std::rethrow_exception(_handle.promise().exception);
    }

private:
    friend class CoroutineScheduler;

    explicit Coroutine(Handle handle) : _handle(handle) {}

    Handle _handle;
};
