#pragma once

#include "sdk/client/Watch.h"
#include "sdk/client/protocol/ArenaParser.h"
#include "sdk/client/protocol/Proto.h"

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
    void UpdateSensors(const Proto::SensorFrame& f);
    void RaiseTouch(const Proto::TouchEvent& touch);

    Watch& _watch;
    // Keeps decoding off the heap; a callback that makes the watch decode again gets a message of its own.
    Proto::ArenaParser<Proto::Update> _parser;
};

}  // namespace Kavu
