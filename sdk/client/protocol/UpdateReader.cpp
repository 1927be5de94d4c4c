#include "sdk/client/protocol/UpdateReader.h"

#include <bit>
#include <cstddef>

namespace Kavu::Proto {

namespace {

enum WireType : int { kVarint = 0, kLengthDelimited = 2, kFixed32 = 5 };

int VarintSize(std::uint64_t value) {
    int size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Little-endian on the wire, whatever the machine's order.
float LittleEndianFloat(const std::uint8_t* at) {
    const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 |
                               static_cast<std::uint32_t>(at[3]) << 24;
    return std::bit_cast<float>(bits);
}

// The bytes of one message, read front to back. Every read fails rather than step past the end.
class Cursor {
public:
    Cursor() = default;
    Cursor(const std::uint8_t* at, const std::uint8_t* end) : _at(at), _end(end) {}

    bool Done() const { return _at == _end; }

    // A one-byte tag; field 0 is no field.
    bool Tag(int& field, int& wireType) {
        if (_at == _end || (*_at & 0x80) || (*_at >> 3) == 0) return false;
        field = *_at >> 3;
        wireType = *_at & 7;
        ++_at;
        return true;
    }

    bool Varint(std::uint64_t& value) {
        // Most numbers of the watch's stream are below 128.
        if (_at != _end && *_at < 0x80) {
            value = *_at++;
            return true;
        }
        value = 0;
        for (int i = 0; i < 10; ++i) {
            if (_at == _end) return false;
            const std::uint8_t byte = *_at++;
            if (i == 9 && byte > 1) return false;  // bits beyond the 64th
            value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) return true;
        }
        return false;
    }

    // An int32 or enum field: the low 32 bits of the varint.
    bool Int32(int& value) {
        std::uint64_t wide = 0;
        if (!Varint(wide)) return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
        return true;
    }

    // The body of a length-delimited field, its length written shortest and within the bytes left.
    bool Body(Cursor& body) {
        const std::uint8_t* start = _at;
        std::uint64_t length = 0;
        if (!Varint(length) || _at - start != VarintSize(length)) return false;
        if (length > static_cast<std::uint64_t>(_end - _at)) return false;
        body = Cursor(_at, _at + length);
        _at += length;
        return true;
    }

    // The rest as fixed32 fields 1..count of floats, each a one-byte tag and four bytes, merged into
    // values. A tag of field 0, of another wire type or longer than a byte fails, and so does a rest
    // that is no whole number of such fields.
    bool Floats(float* values, unsigned count) {
        constexpr std::ptrdiff_t kFieldSize = 5;
        if ((_end - _at) % kFieldSize != 0) return false;
        for (const std::uint8_t* at = _at; at != _end; at += kFieldSize) {
            const unsigned tag = *at;
            if ((tag & 0x87) != kFixed32 || (tag >> 3) - 1 >= count) return false;
            values[(tag >> 3) - 1] = LittleEndianFloat(at + 1);
        }
        _at = _end;
        return true;
    }

private:
    const std::uint8_t* _at = nullptr;
    const std::uint8_t* _end = nullptr;
};

// Reads every field of message with readField(cursor, field, wireType), which answers whether it read it.
template <class ReadField>
bool ReadFields(Cursor message, ReadField readField) {
    int field = 0, wireType = 0;
    while (!message.Done())
        if (!message.Tag(field, wireType) || !readField(message, field, wireType)) return false;
    return true;
}

// A length-delimited submessage of floats; repeated occurrences merge, as the library merges them.
bool ReadVector(Cursor& message, int wireType, UpdateContents::Vector& vector, unsigned count) {
    Cursor body;
    if (wireType != kLengthDelimited || !message.Body(body) || !body.Floats(vector.values, count))
        return false;
    vector.present = true;
    return true;
}

// A repeated int32 or enum field, packed or not; into values unless null.
bool ReadRepeatedInt32(Cursor& message, int wireType, std::vector<int>* values) {
    int value = 0;
    if (wireType == kVarint) {
        if (!message.Int32(value)) return false;
        if (values) values->push_back(value);
        return true;
    }
    Cursor packed;
    if (wireType != kLengthDelimited || !message.Body(packed)) return false;
    while (!packed.Done()) {
        if (!packed.Int32(value)) return false;
        if (values) values->push_back(value);
    }
    return true;
}

bool SkipVarint(Cursor& message, int wireType) {
    std::uint64_t ignored = 0;
    return wireType == kVarint && message.Varint(ignored);
}

bool ReadInt32(Cursor& message, int wireType, int& value) {
    return wireType == kVarint && message.Int32(value);
}

// Fields 1 to 4 of a SensorFrame, in their order; field 5 is its deltaTime.
constexpr UpdateContents::Vector UpdateContents::Frame::*kFrameVectors[] = {
    &UpdateContents::Frame::gyro, &UpdateContents::Frame::acc, &UpdateContents::Frame::grav,
    &UpdateContents::Frame::quat};
constexpr int kFrameDeltaTime = 5;

bool ReadFrame(Cursor message, UpdateContents::Frame& frame) {
    return ReadFields(message, [&](Cursor& fields, int field, int wireType) {
        if (field == kFrameDeltaTime) return SkipVarint(fields, wireType);
        if (field > kFrameDeltaTime) return false;
        const unsigned floats = field == 4 ? 4 : 3;  // a Quat, or a Vec3
        return ReadVector(fields, wireType, frame.*kFrameVectors[field - 1], floats);
    });
}

// A Gesture, ButtonEvent or RotaryEvent: the number in field 1 and a deltaTime in field 2.
bool ReadNumbered(Cursor message, int& number) {
    number = 0;
    return ReadFields(message, [&](Cursor& fields, int field, int wireType) {
        return field == 1 ? ReadInt32(fields, wireType, number) : field == 2 && SkipVarint(fields, wireType);
    });
}

bool ReadTouch(Cursor message, UpdateContents::Touch& touch) {
    touch = {};
    return ReadFields(message, [&](Cursor& fields, int field, int wireType) {
        switch (field) {
            case 1:
                return ReadInt32(fields, wireType, touch.eventType);
            case 2:  // actionIndex
            case 5:  // deltaTime
                return SkipVarint(fields, wireType);
            case 3:  // pointerIds
                return ReadRepeatedInt32(fields, wireType, nullptr);
            case 4: {  // coords: the first one is kept, the others only read
                UpdateContents::Vector coords;
                if (!ReadVector(fields, wireType, coords, 2)) return false;
                if (!touch.hasCoords) touch = {touch.eventType, true, coords.values[0], coords.values[1]};
                return true;
            }
        }
        return false;
    });
}

// Reads one element of a repeated message field into a new last element of list.
template <class T, class ReadElement>
bool ReadElementOf(Cursor& message, int wireType, std::vector<T>& list, ReadElement readElement) {
    Cursor body;
    if (wireType != kLengthDelimited || !message.Body(body)) return false;
    list.emplace_back();
    return readElement(body, list.back());
}

// Each sensor frame is a new one, of which the last counts.
bool ReadLastFrame(Cursor& message, int wireType, UpdateContents& contents) {
    Cursor body;
    if (wireType != kLengthDelimited || !message.Body(body)) return false;
    contents.lastFrame = {};
    contents.hasFrame = true;
    return ReadFrame(body, contents.lastFrame);
}

}  // namespace

bool UpdateReader::Read(std::span<const std::uint8_t> data, UpdateContents& contents) {
    contents.Clear();
    return ReadFields(Cursor(data.data(), data.data() + data.size()),
                      [&](Cursor& fields, int field, int wireType) {
                          switch (field) {
                              case 1:
                                  return ReadLastFrame(fields, wireType, contents);
                              case 2:
                                  return ReadElementOf(fields, wireType, contents.gestures, ReadNumbered);
                              case 3:
                                  return ReadElementOf(fields, wireType, contents.touches, ReadTouch);
                              case 4:
                                  return ReadElementOf(fields, wireType, contents.buttons, ReadNumbered);
                              case 5:
                                  return ReadElementOf(fields, wireType, contents.rotarySteps, ReadNumbered);
                              case 6:
                                  return ReadRepeatedInt32(fields, wireType, &contents.signals);
                              case 7:  // deltaTime
                                  return SkipVarint(fields, wireType);
                          }
                          return false;
                      });
}

}  // namespace Kavu::Proto
