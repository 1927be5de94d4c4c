/*
 * Serialises a message by way of a private copy, so the caller's message keeps its values. A
 * recursive walk by reflection first clears zero floats in that copy; only then is the size taken
 * and the buffer filled. The clearing comes first because it can make the encoding shorter.
 */
#include "sdk/client/protocol/MessageCodec.h"

#include <google/protobuf/descriptor.h>

#include <memory>

namespace Kavu::Proto {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

bool ComparesEqualToZero(const Message& message, const FieldDescriptor* field) {
    const auto* reflection = message.GetReflection();
    switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT:
            return reflection->GetFloat(message, field) == 0.0f;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return reflection->GetDouble(message, field) == 0.0;
        default:
            return false;
    }
}

// Resets implicit-presence floats that compare equal to zero, in this message and every sub-message.
void ClearNegativeZeros(Message* message) {
    const auto* descriptor = message->GetDescriptor();
    const auto* reflection = message->GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int k = 0; k < reflection->FieldSize(*message, field); ++k) {
                    ClearNegativeZeros(reflection->MutableRepeatedMessage(message, field, k));
                }
            } else if (reflection->HasField(*message, field)) {
                // Reached only for a sub-message that is set: MutableMessage would create an
                // absent one, which would then be written as an empty field.
                ClearNegativeZeros(reflection->MutableMessage(message, field));
            }
        } else if (!field->is_repeated() && !field->has_presence() && ComparesEqualToZero(*message, field)) {
            // Repeated elements and fields with presence keep their -0.0, since dropping it would
            // change the element count or turn a set field into an unset one.
            reflection->ClearField(message, field);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> Serialize(const Message& message) {
    std::unique_ptr<Message> written(message.New());
    written->CopyFrom(message);
    ClearNegativeZeros(written.get());
    std::vector<std::uint8_t> bytes(written->ByteSizeLong());
    // Relies on the sizes that ByteSizeLong cached just above, so the message must not change
    // between the two calls.
    written->SerializeWithCachedSizesToArray(bytes.data());
    return bytes;
}

}  // namespace Kavu::Proto
