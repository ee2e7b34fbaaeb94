/*
 * Builds the error text from parts that become known as the exception travels outwards. Every
 * change of a part ends in `Compose`, which keeps `what()` current.
 */
#include "config/runtime/errors.h"

#include <utility>

namespace cfg {

SerializationException::SerializationException(std::string problem)
    : ConfigException(problem), problem_(std::move(problem)) {
    Compose();
}

// Called innermost first: "$type", index 0, then "addeffect" grow into "$type", "[0].$type",
// "addeffect[0].$type". A dot is added only before another key, not before a bracket.
void SerializationException::AddKey(std::string_view key) {
    if (keyPath_.empty() || keyPath_.front() == '[') {
        keyPath_.insert(0, key);
    } else {
        keyPath_.insert(0, std::string(key) + ".");
    }
    Compose();
}

void SerializationException::AddIndex(size_t index) {
    std::string segment = "[" + std::to_string(index) + "]";
    if (!keyPath_.empty() && keyPath_.front() != '[') {
        segment += '.';
    }
    keyPath_.insert(0, segment);
    Compose();
}

void SerializationException::SetLocation(std::string_view file, std::optional<size_t> recordIndex) {
    file_ = file;
    recordIndex_ = recordIndex;
    Compose();
}

// Rebuilds the message from scratch, leaving out unset parts along with their separators.
void SerializationException::Compose() {
    message_.clear();
    if (!file_.empty()) {
        message_ += file_;
    }
    if (recordIndex_) {
        message_ += message_.empty() ? "record " : ", record ";
        message_ += std::to_string(*recordIndex_);
    }
    if (!keyPath_.empty()) {
        message_ += message_.empty() ? "key " : ", key ";
        message_ += keyPath_;
    }
    if (!message_.empty()) {
        message_ += ": ";
    }
    message_ += problem_;
}

}  // namespace cfg
