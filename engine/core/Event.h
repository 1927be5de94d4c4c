#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// A multicast callback. Handlers run in the order they were added, on a snapshot taken when the raise
// starts, so a handler may add or remove handlers (the change applies to the next raise). Handlers belong
// to the event they were added to: a copy (a component copied from a template) starts with none. Main
// thread only; the event outlives its raises (components are destroyed only once a frame's handlers have
// run).
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event(Event&&) = default;
    Event& operator=(const Event&) = delete;
    Event& operator=(Event&&) = default;

    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Adds a free-standing handler; the token removes it again.
    Token Add(Handler handler) { return Insert(nullptr, {}, std::move(handler)); }

    // Adds target->method; Remove with the same pair takes it away again.
    template <class T, class Method>
    Token Add(T* target, Method method) {
        return Insert(target, BitsOf(method), [target, method](Args... args) { (target->*method)(args...); });
    }

    template <class T, class Method>
    void Remove(T* target, Method method) {
        const auto bits = BitsOf(method);
        EraseFirst([&](const Entry& e) { return e.target == target && e.method == bits; });
    }

    void Remove(Token token) {
        EraseFirst([&](const Entry& e) { return e.token == token; });
    }

    void Clear() { Replace(std::make_shared<const std::vector<Entry>>()); }

    // The snapshot is the list as it is: a change made during the raise builds a new list and hands the
    // old one to the raise, which lets it go when it ends. So a raise copies no shared ownership.
    void Raise(Args... args) const {
        const RaiseScope raising(*this);
        for (const Entry& entry : *_entries) entry.handler(args...);
    }

    std::size_t Count() const { return _entries->size(); }
    bool Empty() const { return _entries->empty(); }

private:
    using MethodBits = std::array<std::byte, 2 * sizeof(void*)>;

    struct Entry {
        Token token;
        const void* target;
        MethodBits method;
        Handler handler;
    };

    template <class Method>
    static MethodBits BitsOf(Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodBits), "unsupported member function pointer");
        MethodBits bits{};
        std::memcpy(bits.data(), &method, sizeof(Method));
        return bits;
    }

    using Entries = std::shared_ptr<const std::vector<Entry>>;

    class RaiseScope {
    public:
        explicit RaiseScope(const Event& event) : _event(event) { ++_event._raising; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope() {
            if (--_event._raising == 0) _event._retired.clear();
        }

    private:
        const Event& _event;
    };

    void Replace(Entries next) {
        if (_raising > 0) _retired.push_back(std::move(_entries));
        _entries = std::move(next);
    }

    Token Insert(const void* target, MethodBits method, Handler handler) {
        auto next = std::make_shared<std::vector<Entry>>(*_entries);
        const Token token = ++_lastToken;
        next->push_back(Entry{token, target, method, std::move(handler)});
        Replace(std::move(next));
        return token;
    }

    template <class Predicate>
    void EraseFirst(Predicate matches) {
        for (std::size_t i = 0; i < _entries->size(); ++i) {
            if (!matches((*_entries)[i])) continue;
            auto next = std::make_shared<std::vector<Entry>>(*_entries);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            Replace(std::move(next));
            return;
        }
    }

    Entries _entries = std::make_shared<const std::vector<Entry>>();
    Token _lastToken = 0;
    // Raises under way (nested ones count), and the lists they still walk.
    mutable int _raising = 0;
    mutable std::vector<Entries> _retired;
};
