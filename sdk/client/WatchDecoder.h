#pragma once

#include <memory>

#include "sdk/client/Watch.h"
#include "sdk/client/protocol/ArenaParser.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/protocol/UpdateContents.h"

namespace Kavu {

// The protobuf side of a Watch, kept out of Watch.h so that an application including it never sees the
// generated classes: judges candidates by their first notification and turns every later one into the
// watch's sensor values and callbacks.
class Watch::Decoder {
public:
    explicit Decoder(Watch& watch) : _watch(watch) {}
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // False when the notification asks to disconnect; throws Proto::ParseError when it is not an Update.
    bool Select(Bytes data);
    void Decode(Bytes data);

private:
    // The notification's contents: walked straight from the wire in the watch's usual form, otherwise
    // parsed by the library (which throws Proto::ParseError for what is no Update).
    void Read(Bytes data, Proto::UpdateContents& contents);
    void UpdateSensors(const Proto::UpdateContents::Frame& f);
    void RaiseTouch(const Proto::UpdateContents::Touch& touch);

    Watch& _watch;
    // Reused between notifications, lent to one while it is decoded: a callback that makes the watch
    // decode again gets contents of its own.
    std::unique_ptr<Proto::UpdateContents> _contents = std::make_unique<Proto::UpdateContents>();
    // Keeps the library's parsing off the heap.
    Proto::ArenaParser<Proto::Update> _parser;
};

}  // namespace Kavu
