#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// What the fuzz targets share: set-up once per process, and the line between a refusal and a
// finding.
namespace Quorvel::Fuzz {

// Registers the game's layers in the process registry and silences the log, once.
void Setup();

// The bundled demo content, whose files are the targets' seeds and neighbours.
std::filesystem::path DemoContent();
std::string ReadText(const std::filesystem::path& path);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs `body`. The system's own failures, which all derive from std::runtime_error or
// std::invalid_argument, are refusals of the input and end the run quietly; anything else
// (a logic error, bad_alloc, a crash, a sanitizer report) reaches libFuzzer as a finding.
template <class Body>
void Refusing(Body&& body) {
    try {
        body();
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace Quorvel::Fuzz
