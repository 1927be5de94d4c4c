#pragma once

#include <google/protobuf/arena.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "sdk/client/protocol/ParseError.h"

namespace Kavu::Proto {

// Parses a stream of messages of type T without touching the heap in steady state. A reused heap
// message would still allocate, since the library's Clear deletes heap sub-messages; so the messages
// live on an arena over one reused block. The outermost parse reuses one message, whose repeated
// elements the library keeps for the next parse; only its sub-messages come new from the arena, which is
// emptied once it has grown past a threshold.
//
// A parse hands out a Parsed, which keeps its message alive: while one is held, a nested parse (one made
// from a callback of the first) gets a message of its own and the arena is not emptied.
template <class T>
class ArenaParser {
public:
    class Parsed {
    public:
        Parsed(const Parsed&) = delete;
        Parsed& operator=(const Parsed&) = delete;
        ~Parsed() { --_parser._depth; }

        const T& operator*() const { return _message; }
        const T* operator->() const { return &_message; }

    private:
        friend class ArenaParser;
        Parsed(ArenaParser& parser, const T& message) : _parser(parser), _message(message) {}

        ArenaParser& _parser;
        const T& _message;
    };

    ArenaParser()
        : _block(std::make_unique_for_overwrite<char[]>(kBlockSize)), _arena(_block.get(), kBlockSize) {}
    ArenaParser(const ArenaParser&) = delete;
    ArenaParser& operator=(const ArenaParser&) = delete;

    // Throws ParseError when data is not one valid T.
    Parsed Parse(std::span<const std::uint8_t> data) {
        T* message = _depth == 0 ? Reused() : google::protobuf::Arena::CreateMessage<T>(&_arena);
        if (data.size() > static_cast<std::size_t>(INT_MAX) ||
            !message->ParseFromArray(data.data(), static_cast<int>(data.size()))) {
            throw ParseError(T::descriptor()->name());
        }
        ++_depth;
        return Parsed(*this, *message);
    }

private:
    // Room for the parsed form of many notifications that each fit one GATT value.
    static constexpr std::size_t kBlockSize = 64 * 1024;
    // Emptying costs about as much as a parse and the first allocation after it takes the arena's slow
    // path, so it waits until this much is used; the rest of the block takes the largest message.
    static constexpr std::size_t kResetThreshold = 16 * 1024;

    T* Reused() {
        if (_arena.SpaceUsed() > kResetThreshold) {
            _arena.Reset();
            _reused = nullptr;
        }
        if (!_reused) _reused = google::protobuf::Arena::CreateMessage<T>(&_arena);
        return _reused;
    }

    // Declared before the arena, so the arena goes first.
    std::unique_ptr<char[]> _block;
    google::protobuf::Arena _arena;
    T* _reused = nullptr;
    int _depth = 0;
};

}  // namespace Kavu::Proto
