#include "sdk/client/protocol/UpdateReader.h"

#include <bit>
#include <cstddef>

namespace Kavu::Proto {

namespace {

enum WireType : unsigned { kVarint = 0, kLengthDelimited = 2, kFixed32 = 5 };

// A one-byte tag as it stands on the wire, so that one comparison checks field and wire type together.
constexpr unsigned TagOf(unsigned field, WireType wireType) {
    return field << 3 | wireType;
}

int VarintSize(std::uint64_t value) {
    int size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// A float field: a one-byte tag and four bytes.
constexpr std::ptrdiff_t kFloatFieldSize = 5;

// Little-endian on the wire, whatever the machine's order.
float LittleEndianFloat(const std::uint8_t* at) {
    const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 |
                               static_cast<std::uint32_t>(at[3]) << 24;
    return std::bit_cast<float>(bits);
}

// A varint of any length from at, which moves past it; fails rather than step past end. Kept out of line:
// nearly every number of the watch's stream is one byte, which the callers read themselves.
[[gnu::noinline]] bool LongVarint(const std::uint8_t*& at, const std::uint8_t* end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 10; ++i) {
        if (at == end) return false;
        const std::uint8_t byte = *at++;
        if (i == 9 && byte > 1) return false;  // bits beyond the 64th
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// The bytes of one message, read front to back. Every read fails rather than step past the end.
class Cursor {
public:
    Cursor() = default;
    Cursor(const std::uint8_t* at, const std::uint8_t* end) : _at(at), _end(end) {}

    bool Done() const { return _at == _end; }

    // A one-byte tag, field and wire type as on the wire; field 0 is no field.
    bool Tag(unsigned& tag) {
        if (_at == _end || *_at >= 0x80 || *_at < TagOf(1, kVarint)) return false;
        tag = *_at++;
        return true;
    }

    bool Varint(std::uint64_t& value) {
        if (_at != _end && *_at < 0x80) {
            value = *_at++;
            return true;
        }
        return LongVarint(_at, _end, value);
    }

    // An int32 or enum field: the low 32 bits of the varint.
    bool Int32(int& value) {
        std::uint64_t wide = 0;
        if (!Varint(wide)) return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
        return true;
    }

    bool SkipVarint() {
        std::uint64_t ignored = 0;
        return Varint(ignored);
    }

    // The body of a length-delimited field, its length written shortest and within the bytes left.
    bool Body(Cursor& body) {
        std::uint64_t length = 0;
        if (_at != _end && *_at < 0x80) {  // one byte is always shortest
            length = *_at++;
        } else {
            const std::uint8_t* start = _at;
            if (!LongVarint(_at, _end, length) || _at - start != VarintSize(length)) return false;
        }
        if (length > static_cast<std::uint64_t>(_end - _at)) return false;
        body = Cursor(_at, _at + length);
        _at += length;
        return true;
    }

    // A length-delimited body of fixed32 fields 1..kCount of floats, each a one-byte tag and four bytes,
    // merged into values. A tag of field 0, of another wire type or longer than a byte fails, and so
    // does a body that is no whole number of such fields. Once the body is known to be whole, its fields
    // need no bounds checks of their own.
    template <unsigned kCount>
    bool Floats(float* values) {
        Cursor body;
        if (!Body(body)) return false;
        const std::ptrdiff_t size = body._end - body._at;
        // The watch writes each field once and in order, so their tags stand where this expects them.
        if (size == kCount * kFloatFieldSize && InOrder<kCount>(body._at)) {
            for (unsigned i = 0; i < kCount; ++i)
                values[i] = LittleEndianFloat(body._at + i * kFloatFieldSize + 1);
            return true;
        }
        if (size % kFloatFieldSize != 0) return false;
        for (const std::uint8_t* at = body._at; at != body._end; at += kFloatFieldSize) {
            const unsigned tag = *at;
            if ((tag & 0x87) != kFixed32 || (tag >> 3) - 1 >= kCount) return false;
            values[(tag >> 3) - 1] = LittleEndianFloat(at + 1);
        }
        return true;
    }

private:
    // Whether float fields 1..kCount stand in order from at.
    template <unsigned kCount>
    static bool InOrder(const std::uint8_t* at) {
        for (unsigned i = 0; i < kCount; ++i)
            if (at[i * kFloatFieldSize] != TagOf(i + 1, kFixed32)) return false;
        return true;
    }

    const std::uint8_t* _at = nullptr;
    const std::uint8_t* _end = nullptr;
};

// Reads every field of message with readField(cursor, tag), which answers whether it read it.
template <class ReadField>
bool ReadFields(Cursor message, ReadField readField) {
    unsigned tag = 0;
    while (!message.Done())
        if (!message.Tag(tag) || !readField(message, tag)) return false;
    return true;
}

// A submessage of floats; repeated occurrences merge, as the library merges them.
template <unsigned kCount>
bool ReadVector(Cursor& message, UpdateContents::Vector& vector) {
    if (!message.Floats<kCount>(vector.values)) return false;
    vector.present = true;
    return true;
}

// An unpacked element of a repeated int32 or enum field, into values unless null.
bool ReadInt32Element(Cursor& message, std::vector<int>* values) {
    int value = 0;
    if (!message.Int32(value)) return false;
    if (values) values->push_back(value);
    return true;
}

// The packed elements of a repeated int32 or enum field, into values unless null.
bool ReadPackedInt32(Cursor& message, std::vector<int>* values) {
    Cursor packed;
    if (!message.Body(packed)) return false;
    while (!packed.Done())
        if (!ReadInt32Element(packed, values)) return false;
    return true;
}

bool ReadFrame(Cursor message, UpdateContents::Frame& frame) {
    return ReadFields(message, [&](Cursor& fields, unsigned tag) {
        switch (tag) {
            case TagOf(1, kLengthDelimited):
                return ReadVector<3>(fields, frame.gyro);
            case TagOf(2, kLengthDelimited):
                return ReadVector<3>(fields, frame.acc);
            case TagOf(3, kLengthDelimited):
                return ReadVector<3>(fields, frame.grav);
            case TagOf(4, kLengthDelimited):
                return ReadVector<4>(fields, frame.quat);  // w, x, y, z
            case TagOf(5, kVarint):                        // deltaTime
                return fields.SkipVarint();
        }
        return false;
    });
}

// A Gesture, ButtonEvent or RotaryEvent: the number in field 1 and a deltaTime in field 2.
bool ReadNumbered(Cursor message, int& number) {
    number = 0;
    return ReadFields(message, [&](Cursor& fields, unsigned tag) {
        if (tag == TagOf(1, kVarint)) return fields.Int32(number);
        return tag == TagOf(2, kVarint) && fields.SkipVarint();
    });
}

bool ReadTouch(Cursor message, UpdateContents::Touch& touch) {
    touch = {};
    return ReadFields(message, [&](Cursor& fields, unsigned tag) {
        switch (tag) {
            case TagOf(1, kVarint):
                return fields.Int32(touch.eventType);
            case TagOf(2, kVarint):  // actionIndex
            case TagOf(5, kVarint):  // deltaTime
                return fields.SkipVarint();
            case TagOf(3, kVarint):  // pointerIds
                return ReadInt32Element(fields, nullptr);
            case TagOf(3, kLengthDelimited):
                return ReadPackedInt32(fields, nullptr);
            case TagOf(4, kLengthDelimited): {  // coords: the first one is kept, the others only read
                UpdateContents::Vector coords;
                if (!ReadVector<2>(fields, coords)) return false;
                if (!touch.hasCoords) touch = {touch.eventType, true, coords.values[0], coords.values[1]};
                return true;
            }
        }
        return false;
    });
}

// Reads one element of a repeated message field into a new last element of list.
template <class T, class ReadElement>
bool ReadElementOf(Cursor& message, std::vector<T>& list, ReadElement readElement) {
    Cursor body;
    if (!message.Body(body)) return false;
    list.emplace_back();
    return readElement(body, list.back());
}

// Each sensor frame is a new one, of which the last counts.
bool ReadLastFrame(Cursor& message, UpdateContents& contents) {
    Cursor body;
    if (!message.Body(body)) return false;
    contents.lastFrame = {};
    contents.hasFrame = true;
    return ReadFrame(body, contents.lastFrame);
}

}  // namespace

bool UpdateReader::Read(std::span<const std::uint8_t> data, UpdateContents& contents) {
    contents.Clear();
    return ReadFields(Cursor(data.data(), data.data() + data.size()), [&](Cursor& fields, unsigned tag) {
        switch (tag) {
            case TagOf(1, kLengthDelimited):
                return ReadLastFrame(fields, contents);
            case TagOf(2, kLengthDelimited):
                return ReadElementOf(fields, contents.gestures, ReadNumbered);
            case TagOf(3, kLengthDelimited):
                return ReadElementOf(fields, contents.touches, ReadTouch);
            case TagOf(4, kLengthDelimited):
                return ReadElementOf(fields, contents.buttons, ReadNumbered);
            case TagOf(5, kLengthDelimited):
                return ReadElementOf(fields, contents.rotarySteps, ReadNumbered);
            case TagOf(6, kVarint):
                return ReadInt32Element(fields, &contents.signals);
            case TagOf(6, kLengthDelimited):
                return ReadPackedInt32(fields, &contents.signals);
            case TagOf(7, kVarint):  // deltaTime
                return fields.SkipVarint();
        }
        return false;
    });
}

}  // namespace Kavu::Proto
