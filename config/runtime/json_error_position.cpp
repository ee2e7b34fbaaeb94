/*
 * Finds where a text stops being JSON and turns that byte offset into a line and column. `Scanner`
 * walks the grammar by recursive descent, with `ScanValue` choosing the scan by the first byte. A
 * failing scan leaves `at_` on the offending byte and each caller returns false at once, so `Run`
 * can report `at_` as it stands. No values are built.
 */
#include "config/runtime/json_error_position.h"

#include <fmt/format.h>

#include <optional>

namespace cfg {
namespace {

// Bounds the recursion, and with it the stack that a deeply nested text can use.
constexpr int kMaxDepth = 1024;

// A recursive-descent scan that only moves `at` forward; each Scan* returns false at the first
// byte that cannot continue the text.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The offset of the first error, or nullopt for a valid text.
    std::optional<size_t> Run() {
        SkipSpace();
        if (!ScanValue(0)) {
            return at_;
        }
        SkipSpace();
        if (More()) {
            return at_;  // bytes after the value
        }
        return std::nullopt;
    }

  private:
    bool More() const { return at_ < text_.size(); }
    // Needs `More()` to hold, which callers check first.
    char Peek() const { return text_[at_]; }
    void SkipSpace() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++at_;
        }
    }
    // Consumes the byte only on a match; on a mismatch `at_` stays put and marks the error.
    bool Expect(char c) {
        if (!More() || Peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }
    // Stops on the first wrong letter: "trve" fails at offset 2.
    bool ScanLiteral(std::string_view word) {
        for (char c : word) {
            if (!Expect(c)) {
                return false;
            }
        }
        return true;
    }
    bool ScanDigits() {
        size_t start = at_;
        while (More() && Peek() >= '0' && Peek() <= '9') {
            ++at_;
        }
        return at_ > start;
    }
    bool ScanNumber() {
        // The sign is optional, so the result is ignored.
        Expect('-');
        // A leading zero must stand alone: in "01" the number ends after the 0, and the caller
        // then fails on the 1 at offset 1.
        if (More() && Peek() == '0') {
            ++at_;
        } else if (!ScanDigits()) {
            return false;
        }
        if (More() && Peek() == '.') {
            ++at_;
            if (!ScanDigits()) {
                return false;
            }
        }
        if (More() && (Peek() == 'e' || Peek() == 'E')) {
            ++at_;
            if (More() && (Peek() == '+' || Peek() == '-')) {
                ++at_;
            }
            return ScanDigits();
        }
        return true;
    }
    static bool IsHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    bool ScanString() {
        if (!Expect('"')) {
            return false;
        }
        while (More()) {
            // Unsigned, since bytes of 0x80 and up could be negative as plain `char` and be taken
            // for control characters below.
            unsigned char c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            ++at_;
            // Handles the escaped byte here, so that an escaped quote does not end the string.
            if (c == '\\') {
                if (!More()) {
                    return false;
                }
                char escape = Peek();
                ++at_;
                if (escape == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (!More() || !IsHex(Peek())) {
                            return false;
                        }
                        ++at_;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
                    // Steps back onto the bad escape letter, so the offset points at it and not
                    // past it.
                    --at_;
                    return false;
                }
            }
        }
        // The text ended inside the string; the offset is then the text's length.
        return false;
    }
    bool ScanArray(int depth) {
        ++at_;
        SkipSpace();
        // The empty array is accepted only here, before the loop. After a comma a value is
        // required, so "[1,]" fails at offset 3, on the bracket.
        if (Expect(']')) {
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!ScanValue(depth + 1)) {
                return false;
            }
            SkipSpace();
            if (Expect(']')) {
                return true;
            }
            if (!Expect(',')) {
                return false;
            }
        }
    }
    // Entered with `at_` on the opening brace. As in `ScanArray`, a comma must be followed by
    // another member.
    bool ScanObject(int depth) {
        ++at_;
        SkipSpace();
        if (Expect('}')) {
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!ScanString()) {
                return false;
            }
            SkipSpace();
            if (!Expect(':')) {
                return false;
            }
            SkipSpace();
            if (!ScanValue(depth + 1)) {
                return false;
            }
            SkipSpace();
            if (Expect('}')) {
                return true;
            }
            if (!Expect(',')) {
                return false;
            }
        }
    }
    bool ScanValue(int depth) {
        // The root has depth 0, so a value inside 1024 containers passes and one inside 1025
        // fails. The end of the text fails here too, before `Peek` reads.
        if (!More() || depth > kMaxDepth) {
            return false;
        }
        switch (Peek()) {
            case '{':
                return ScanObject(depth);
            case '[':
                return ScanArray(depth);
            case '"':
                return ScanString();
            case 't':
                return ScanLiteral("true");
            case 'f':
                return ScanLiteral("false");
            case 'n':
                return ScanLiteral("null");
            default:
                // Any other byte is tried as a number, which fails without moving when it is
                // neither a minus sign nor a digit.
                return ScanNumber();
        }
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

std::string JsonErrorPosition::ToString() const {
    return fmt::format("line {}, column {} (byte {})", line, column, offset);
}

std::optional<JsonErrorPosition> FindJsonErrorPosition(std::string_view text) {
    std::optional<size_t> offset = Scanner(text).Run();
    if (!offset) {
        return std::nullopt;
    }
    JsonErrorPosition position;
    position.offset = *offset;
    for (size_t i = 0; i < position.offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

}  // namespace cfg
