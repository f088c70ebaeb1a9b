/*
 * Wraps the calls on device-description objects so that callers see one set of answers. Property
 * reads go through a local value or a caller's buffer and touch the output only on success.
 * Look-ups for sections, PDOs and children first release what the output held, then let the
 * manager fill it and pass the answer through Received.
 */
#include "model/ProfileObjects.h"

#include "model/LogicResult.h"

namespace qx::ecat::configurator::logic {
namespace {

// An answer of success without an object is no object.
template <typename Ref>
std::int32_t Received(std::int32_t result, const Ref& object) noexcept {
    // A failure keeps the manager's own code; only a success without an object becomes
    // LogicInvalidArgument.
    if (result != LogicOk) {
        return result;
    }
    return object ? LogicOk : LogicInvalidArgument;
}

// Value fixes the room offered to the manager: 1, 2 or 4 bytes for the integer reads below. Its
// type must therefore match the width of the property asked for.
template <typename Value>
std::int32_t ReadValue(const UniqueProfileObject& object, std::uint32_t id, Value& value) {
    if (!object) {
        return LogicInvalidArgument;
    }
    // Starts at zero, so bytes the manager leaves unwritten on success read as 0.
    Value read{};
    std::uint32_t capacity = sizeof(read);
    const std::int32_t result = object.Get()->GetProperty(id, 0, nullptr, nullptr, &capacity, &read);
    if (result == LogicOk) {
        value = read;
    }
    return result;
}

} // namespace

std::int32_t ReadProfileBoolean(const UniqueProfileObject& object, std::uint32_t id, bool& value) {
    // Read as a whole byte and then compared, because a bool must not be filled with a byte other
    // than 0 or 1.
    std::uint8_t byte = 0;
    const std::int32_t result = ReadValue(object, id, byte);
    if (result == LogicOk) {
        value = byte != 0;
    }
    return result;
}

std::int32_t ReadProfileUInt8(const UniqueProfileObject& object, std::uint32_t id, std::uint8_t& value) {
    return ReadValue(object, id, value);
}

std::int32_t ReadProfileUInt16(const UniqueProfileObject& object, std::uint32_t id, std::uint16_t& value) {
    return ReadValue(object, id, value);
}

std::int32_t ReadProfileUInt32(const UniqueProfileObject& object, std::uint32_t id, std::uint32_t& value) {
    return ReadValue(object, id, value);
}

std::int32_t ReadProfileText(const UniqueProfileObject& object, std::uint32_t id, wchar_t* buffer,
                             std::uint32_t capacity, qx::kfe::StringBase<wchar_t>& text) {
    if (!object) {
        return LogicInvalidArgument;
    }
    if (buffer == nullptr || capacity == 0) {
        return LogicOutOfMemory;
    }
    // The buffer may still hold an earlier text; without this, a success that writes nothing would
    // hand that text out again.
    buffer[0] = L'\0';
    // The room is passed in bytes: 256 units of 2 bytes each give 512.
    std::uint32_t bytes = capacity * static_cast<std::uint32_t>(sizeof(wchar_t));
    const std::int32_t result = object.Get()->GetProperty(id, 0, nullptr, nullptr, &bytes, buffer);
    if (result != LogicOk) {
        return result;
    }
    // The manager ends the text inside the room; the last unit is set anyway, so a manager that
    // does not can never make the copy run past the buffer.
    buffer[capacity - 1] = L'\0';
    // The copy stops at the first NUL, so units after it in the buffer are ignored.
    text = buffer;
    return LogicOk;
}

std::int32_t GetProfileSection(const UniqueProfileObject& profile, std::uint32_t kind,
                               UniqueProfileSection& section) {
    // Comes before the check of profile, so a failed call never leaves the previous section
    // behind.
    section.Reset();
    if (!profile) {
        return LogicInvalidArgument;
    }
    return Received(profile.Get()->GetSection(kind, section.Receive()), section);
}

std::int32_t GetSectionPdoCount(const UniqueProfileSection& section, std::uint32_t listKind,
                                std::uint32_t& count) {
    count = 0;
    if (!section) {
        return LogicInvalidArgument;
    }
    // The manager writes here first, so a number it sets while failing does not reach count.
    std::uint32_t reported = 0;
    const std::int32_t result = section.Get()->GetPdoCount(listKind, &reported);
    if (result == LogicOk) {
        count = reported;
    }
    return result;
}

std::int32_t GetSectionPdo(const UniqueProfileSection& section, std::uint32_t index, std::uint32_t listKind,
                           UniqueProfileObject& pdo) {
    pdo.Reset();
    if (!section) {
        return LogicInvalidArgument;
    }
    return Received(section.Get()->GetPdo(index, listKind, pdo.Receive()), pdo);
}

std::int32_t GetProfileChild(const UniqueProfileObject& object, std::uint32_t index,
                             UniqueProfileObject& child) {
    child.Reset();
    if (!object) {
        return LogicInvalidArgument;
    }
    return Received(object.Get()->GetChild(index, child.Receive()), child);
}

} // namespace qx::ecat::configurator::logic
