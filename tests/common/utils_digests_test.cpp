/*
 * Pins the exact output of the hashing, signing and identifier helpers with fixed inputs. The
 * signing salt and the identifier's sources are state shared by the whole process, set through
 * setters before the call that uses them. The fixtures therefore put that state back after each
 * test, so that the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/utils/digests.h"
#include "common/utils/string_id.h"

namespace Common::Utils {
namespace {

TEST(UtilsDigestsTest, GenMD5GivesTheStandardDigestsOfTheUtf8Bytes) {
    struct Case {
        std::string data;
        std::string md5;
    };
    const std::vector<Case> cases = {
        // The test suite of RFC 1321.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Five CJK characters, fifteen UTF-8 bytes.
        {"资源加载中", "b1d9cfd1bbc595c7b3480b6d05d223a9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(GenMD5(c.data), c.md5);
    }
}

// A salt left in place would let the tests that expect a missing one pass a signature instead.
class UtilsSignMsgTest : public ::testing::Test {
  protected:
    void TearDown() override { ClearSignSalt(); }
};

TEST_F(UtilsSignMsgTest, SignsTheTextFollowedByTheSalt) {
    SetSignSalt("test-salt-16char");
    EXPECT_EQ(SignMsg("eyJhIjoxfQ=="), "dd5659a5847233d2115294605ea001d7");

    SetSignSalt("0123456789abcde\xC3\xA9");  // 16 characters in 17 bytes
    EXPECT_EQ(SignMsg("eyJhIjoxfQ=="), "968877dd90b79c4a9dd7e659947f58e6");
}

// Covers both ways to have no salt: never set, and set but cleared again.
TEST_F(UtilsSignMsgTest, FailsWithoutASaltInsteadOfSigningWithAnEmptyOne) {
    EXPECT_THROW(SignMsg("eyJhIjoxfQ=="), std::logic_error);

    SetSignSalt("test-salt-16char");
    ClearSignSalt();
    EXPECT_THROW(SignMsg("eyJhIjoxfQ=="), std::logic_error);
}

TEST_F(UtilsSignMsgTest, ASaltOfAnotherLengthIsRefusedWithoutBeingQuoted) {
    // The lengths 0, 15 and 17 lie outside or just beside the accepted 16.
    for (const std::string salt : {"", "fifteen-chars!!", "seventeen-chars!!"}) {
        SCOPED_TRACE(salt.size());
        try {
            SetSignSalt(salt);
            // ADD_FAILURE records the failure without throwing, so the loop still tries the
            // remaining lengths.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Searching for an empty string succeeds at position 0, so the check for a quoted salt
            // would fail for it whatever the message says.
            if (!salt.empty()) {
                EXPECT_EQ(std::string(e.what()).find(salt), std::string::npos);
            }
        }
    }
    EXPECT_THROW(SignMsg("x"), std::logic_error);  // a refused salt is not kept
}

// Passing null for both sources brings the default ones back. The fakes below capture locals by
// reference and must not stay installed once the test returns.
class UtilsStringIdTest : public ::testing::Test {
  protected:
    void TearDown() override { SetStringIdSources(nullptr, nullptr); }
};

// The sum runs in 64 bits and wraps. Sixteen bytes of 1 give 2^16 = 65536, and minus 256 ticks
// that is 65280, or ff00. A negative result prints as its two's complement, and leading zeros are
// dropped.
TEST_F(UtilsStringIdTest, IsTheWrappingProductOfTheBytesPlusOneMinusTheTicksInHex) {
    using Bytes = std::array<uint8_t, 16>;
    // Bytes 0 to 15 become the factors 1 to 16, so their product is 16!.
    auto counting = [] {
        Bytes bytes{};
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i);
        }
        return bytes;
    };
    Bytes ones;
    ones.fill(1);
    Bytes all255;
    all255.fill(255);
    struct Case {
        const char* name;
        Bytes bytes;
        int64_t ticks;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"positive: 2^16 - 256", ones, 256, "ff00"},
        {"zero bytes, no ticks: 1", Bytes{}, 0, "1"},
        {"the product wraps: 256^16 is 0 in 64 bits", all255, 0, "0"},
        {"16! with no ticks", counting(), 0, "130777758000"},
        {"negative: 16! minus a real tick count", counting(), 638400000000000000,
         "f724059c8ed98000"},
        {"negative: 1 - 2 is -1", Bytes{}, 2, "ffffffffffffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStringIdSources([&] { return c.bytes; }, [&] { return c.ticks; });
        EXPECT_EQ(GenerateStringID(), c.id);
    }
}

TEST_F(UtilsStringIdTest, TheDefaultSourcesGiveFreshIdentifiers) {
    const std::string first = GenerateStringID();
    const std::string second = GenerateStringID();
    EXPECT_NE(first, second);
    // Fresh values can't be predicted, so only their form is checked: 64 bits need at most 16 hex
    // digits, in lower case.
    for (const std::string& id : {first, second}) {
        EXPECT_GE(id.size(), 1u);
        EXPECT_LE(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
}

}  // namespace
}  // namespace Common::Utils
