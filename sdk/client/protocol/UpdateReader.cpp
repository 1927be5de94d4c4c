#include "sdk/client/protocol/UpdateReader.h"

#include <bit>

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

// The bytes of one message, read front to back. Every read fails rather than step past the end.
class Cursor {
public:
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

    // Little-endian on the wire, whatever the machine's order.
    bool Float(float& value) {
        if (_end - _at < 4) return false;
        const std::uint32_t bits =
            static_cast<std::uint32_t>(_at[0]) | static_cast<std::uint32_t>(_at[1]) << 8 |
            static_cast<std::uint32_t>(_at[2]) << 16 | static_cast<std::uint32_t>(_at[3]) << 24;
        value = std::bit_cast<float>(bits);
        _at += 4;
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

private:
    const std::uint8_t* _at;
    const std::uint8_t* _end;
};

// The fixed32 fields 1..count of a Vec2, Vec3 or Quat, merged into values.
bool ReadFloats(Cursor message, float* values, int count) {
    int field = 0, wireType = 0;
    while (!message.Done())
        if (!message.Tag(field, wireType) || field > count || wireType != kFixed32 ||
            !message.Float(values[field - 1]))
            return false;
    return true;
}

// A length-delimited submessage of floats; repeated occurrences merge, as the library merges them.
bool ReadVector(Cursor& message, int wireType, UpdateContents::Vector& vector, int count) {
    Cursor body(nullptr, nullptr);
    if (wireType != kLengthDelimited || !message.Body(body) || !ReadFloats(body, vector.values, count))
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
    Cursor packed(nullptr, nullptr);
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

bool ReadFrame(Cursor message, UpdateContents::Frame& frame) {
    int field = 0, wireType = 0;
    while (!message.Done()) {
        if (!message.Tag(field, wireType)) return false;
        bool read = false;
        switch (field) {
            case 1:
                read = ReadVector(message, wireType, frame.gyro, 3);
                break;
            case 2:
                read = ReadVector(message, wireType, frame.acc, 3);
                break;
            case 3:
                read = ReadVector(message, wireType, frame.grav, 3);
                break;
            case 4:
                read = ReadVector(message, wireType, frame.quat, 4);
                break;
            case 5:  // deltaTime
                read = SkipVarint(message, wireType);
                break;
        }
        if (!read) return false;
    }
    return true;
}

// A Gesture, ButtonEvent or RotaryEvent: the number in field 1 and a deltaTime in field 2.
bool ReadNumbered(Cursor message, int& number) {
    number = 0;
    int field = 0, wireType = 0;
    while (!message.Done()) {
        if (!message.Tag(field, wireType)) return false;
        const bool read =
            field == 1 ? ReadInt32(message, wireType, number) : field == 2 && SkipVarint(message, wireType);
        if (!read) return false;
    }
    return true;
}

bool ReadTouch(Cursor message, UpdateContents::Touch& touch) {
    touch = {};
    int field = 0, wireType = 0;
    while (!message.Done()) {
        if (!message.Tag(field, wireType)) return false;
        bool read = false;
        switch (field) {
            case 1:
                read = ReadInt32(message, wireType, touch.eventType);
                break;
            case 2:  // actionIndex
            case 5:  // deltaTime
                read = SkipVarint(message, wireType);
                break;
            case 3:  // pointerIds
                read = ReadRepeatedInt32(message, wireType, nullptr);
                break;
            case 4: {  // coords: the first one is kept, the others only read
                UpdateContents::Vector coords;
                read = ReadVector(message, wireType, coords, 2);
                if (read && !touch.hasCoords)
                    touch = {touch.eventType, true, coords.values[0], coords.values[1]};
                break;
            }
        }
        if (!read) return false;
    }
    return true;
}

// Reads one element of a repeated message field into a new last element of list.
template <class T, class ReadElement>
bool ReadElementOf(Cursor& message, int wireType, std::vector<T>& list, ReadElement readElement) {
    Cursor body(nullptr, nullptr);
    if (wireType != kLengthDelimited || !message.Body(body)) return false;
    list.emplace_back();
    return readElement(body, list.back());
}

}  // namespace

bool UpdateReader::Read(std::span<const std::uint8_t> data, UpdateContents& contents) {
    contents.Clear();
    Cursor message(data.data(), data.data() + data.size());
    int field = 0, wireType = 0;
    while (!message.Done()) {
        if (!message.Tag(field, wireType)) return false;
        bool read = false;
        switch (field) {
            case 1: {  // sensorFrames: each one a new frame, of which the last counts
                Cursor body(nullptr, nullptr);
                read = wireType == kLengthDelimited && message.Body(body);
                if (read) {
                    contents.lastFrame = {};
                    contents.hasFrame = true;
                    read = ReadFrame(body, contents.lastFrame);
                }
                break;
            }
            case 2:
                read = ReadElementOf(message, wireType, contents.gestures, ReadNumbered);
                break;
            case 3:
                read = ReadElementOf(message, wireType, contents.touches, ReadTouch);
                break;
            case 4:
                read = ReadElementOf(message, wireType, contents.buttons, ReadNumbered);
                break;
            case 5:
                read = ReadElementOf(message, wireType, contents.rotarySteps, ReadNumbered);
                break;
            case 6:
                read = ReadRepeatedInt32(message, wireType, &contents.signals);
                break;
            case 7:  // deltaTime
                read = SkipVarint(message, wireType);
                break;
        }
        if (!read) return false;
    }
    return true;
}

}  // namespace Kavu::Proto
