/*
 * Compares and hashes messages of arbitrary type through reflection. Both paths reduce each value
 * to an Element by the same Read, so values that compare equal also give equal hashes.
 * Sub-messages lead back into Equals and Hash, which therefore recurse through the whole tree.
 * Unknown fields are brought into one canonical byte string at each level, used by both paths.
 */
#include "sdk/client/protocol/MessageEquality.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

namespace Kavu::Proto {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::UnknownFieldSet;

// One value of a field, reduced to what equality and hashing look at.
struct Element {
    std::uint64_t bits = 0;
    std::string text;
    // Borrowed from the message that was read, so it is valid only while that message lives and
    // stays unchanged.
    const Message* message = nullptr;
};

Element Scalar(std::uint64_t bits) {
    return {bits, {}, nullptr};
}

// Reads element `index` of a repeated field, or the singular field's value when index is negative.
Element Read(const Message& m, const FieldDescriptor* f, int index) {
    const auto* r = m.GetReflection();
    const bool one = index < 0;
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            // Passes through the unsigned type of the same width, so the sign is not extended: -1
            // becomes 4294967295.
            return Scalar(
                static_cast<std::uint32_t>(one ? r->GetInt32(m, f) : r->GetRepeatedInt32(m, f, index)));
        case FieldDescriptor::CPPTYPE_INT64:
            return Scalar(
                static_cast<std::uint64_t>(one ? r->GetInt64(m, f) : r->GetRepeatedInt64(m, f, index)));
        case FieldDescriptor::CPPTYPE_UINT32:
            return Scalar(one ? r->GetUInt32(m, f) : r->GetRepeatedUInt32(m, f, index));
        case FieldDescriptor::CPPTYPE_UINT64:
            return Scalar(one ? r->GetUInt64(m, f) : r->GetRepeatedUInt64(m, f, index));
        case FieldDescriptor::CPPTYPE_FLOAT:
            // The bit pattern, not the number, is kept: 0.0f gives 0 and -0.0f gives 2147483648,
            // so the two differ, while a NaN matches another with the same bits.
            return Scalar(
                std::bit_cast<std::uint32_t>(one ? r->GetFloat(m, f) : r->GetRepeatedFloat(m, f, index)));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return Scalar(
                std::bit_cast<std::uint64_t>(one ? r->GetDouble(m, f) : r->GetRepeatedDouble(m, f, index)));
        case FieldDescriptor::CPPTYPE_BOOL:
            return Scalar(one ? r->GetBool(m, f) : r->GetRepeatedBool(m, f, index));
        case FieldDescriptor::CPPTYPE_ENUM:
            return Scalar(static_cast<std::uint32_t>(one ? r->GetEnumValue(m, f)
                                                         : r->GetRepeatedEnumValue(m, f, index)));
        case FieldDescriptor::CPPTYPE_STRING:
            return {0, one ? r->GetString(m, f) : r->GetRepeatedString(m, f, index), nullptr};
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return {0, {}, one ? &r->GetMessage(m, f) : &r->GetRepeatedMessage(m, f, index)};
    }
    return {};
}

bool Same(const Element& a, const Element& b) {
    // Both elements are read from the same field, so b's pointer is set whenever a's is.
    if (a.message != nullptr) return Equals(*a.message, *b.message);
    return a.bits == b.bits && a.text == b.text;
}

std::size_t HashOf(const Element& e) {
    if (e.message != nullptr) return Hash(*e.message);
    // An empty string falls through to its bits, which are 0 for text, so it hashes like a zero
    // number. That is harmless, as Same never compares elements of different fields.
    if (!e.text.empty()) return std::hash<std::string>{}(e.text);
    return std::hash<std::uint64_t>{}(e.bits);
}

// A scalar without presence is at its default when it is zero or empty; a float that compares equal to
// zero (so -0.0 as well) counts as default, as it does on the wire.
bool AtDefault(const Message& m, const FieldDescriptor* f) {
    const auto* r = m.GetReflection();
    if (f->is_repeated()) return r->FieldSize(m, f) == 0;
    if (f->has_presence()) return !r->HasField(m, f);
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT:
            return r->GetFloat(m, f) == 0.0f;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return r->GetDouble(m, f) == 0.0;
        default: {
            // A singular message field has presence and was answered above, so what arrives here
            // is an integer, bool, enum, string or bytes value.
            const Element e = Read(m, f, -1);
            return e.bits == 0 && e.text.empty();
        }
    }
}

bool FieldEquals(const Message& a, const Message& b, const FieldDescriptor* f) {
    const auto* r = a.GetReflection();
    if (f->is_repeated()) {
        const int size = r->FieldSize(a, f);
        if (size != r->FieldSize(b, f)) return false;
        for (int i = 0; i < size; ++i) {
            if (!Same(Read(a, f, i), Read(b, f, i))) return false;
        }
        return true;
    }
    // An unset field reads as its default, so without this check a field explicitly set to 0 would
    // equal one that was never set.
    if (f->has_presence() && r->HasField(a, f) != r->HasField(b, f)) return false;
    return Same(Read(a, f, -1), Read(b, f, -1));
}

std::size_t FieldHash(const Message& m, const FieldDescriptor* f) {
    if (!f->is_repeated()) return HashOf(Read(m, f, -1));
    std::size_t hash = 0;
    // Multiplying before adding makes the order count: element hashes 1 and 2 give 1 * 31 + 2 =
    // 33, the reverse order 2 * 31 + 1 = 63.
    for (int i = 0; i < m.GetReflection()->FieldSize(m, f); ++i) hash = hash * 31 + HashOf(Read(m, f, i));
    return hash;
}

// The unknown fields as a set: grouped by number and wire type, each group in arrival order, so the
// interleaving of different numbers does not matter.
std::string CanonicalUnknownFields(const Message& m) {
    const UnknownFieldSet& fields = m.GetReflection()->GetUnknownFields(m);
    std::vector<int> order(static_cast<std::size_t>(fields.field_count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // The sort must be stable, because values sharing a number and type keep their arrival
        // order as part of their meaning. Varints arriving as 5:1, 3:7, 5:2 come out as 3:7, 5:1,
        // 5:2.
        return std::make_tuple(fields.field(a).number(), fields.field(a).type()) <
               std::make_tuple(fields.field(b).number(), fields.field(b).type());
    });
    UnknownFieldSet sorted;
    // AddField copies the field, so the message's own set keeps its order. Fields nested in an
    // unknown group are copied as they stand and are not sorted.
    for (int index : order) sorted.AddField(fields.field(index));
    std::string bytes;
    sorted.SerializeToString(&bytes);
    return bytes;
}

}  // namespace

bool Equals(const Message& a, const Message& b) {
    // More than a shortcut: two unset sub-messages both read as the type's shared default
    // instance, and this test ends the recursion there, even for a type that contains itself.
    if (&a == &b) return true;
    const auto* descriptor = a.GetDescriptor();
    // Must precede the field loop, since the reflection taken from a can read b only when both
    // have the same type.
    if (descriptor != b.GetDescriptor()) return false;
    for (int i = 0; i < descriptor->field_count(); ++i) {
        if (!FieldEquals(a, b, descriptor->field(i))) return false;
    }
    return CanonicalUnknownFields(a) == CanonicalUnknownFields(b);
}

std::size_t Hash(const Message& message) {
    std::size_t hash = 1;
    const auto* descriptor = message.GetDescriptor();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        // Skipping unset fields also keeps the recursion finite for self-containing types. Since
        // 0.0 and -0.0 are both skipped in a float without presence, messages differing only there
        // hash alike though Equals tells them apart.
        if (!AtDefault(message, field)) hash ^= FieldHash(message, field);
    }
    if (message.GetReflection()->GetUnknownFields(message).field_count() > 0) {
        hash ^= std::hash<std::string>{}(CanonicalUnknownFields(message));
    }
    return hash;
}

}  // namespace Kavu::Proto
