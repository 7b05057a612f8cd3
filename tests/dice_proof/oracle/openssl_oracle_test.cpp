// SHA-256 and HMAC-SHA256 of our own against OpenSSL's libcrypto on random inputs of
// every length around the block boundaries and beyond.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <random>
#include <vector>

#include "dice_proof/sha256.h"

namespace {

using dice_proof::Digest;

std::vector<std::uint8_t> randomBytes(std::mt19937& rng, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

TEST(DiceProofOracle, Sha256AgreesWithOpenSsl) {
    std::mt19937 rng(7);
    for (std::size_t n = 0; n < 300; ++n) {
        const auto data = randomBytes(rng, n);
        Digest theirs{};
        SHA256(data.data(), data.size(), theirs.data());
        ASSERT_EQ(dice_proof::sha256(data), theirs) << n;
    }
}

TEST(DiceProofOracle, HmacAgreesWithOpenSsl) {
    std::mt19937 rng(11);
    for (std::size_t keyLength : {0u, 1u, 32u, 63u, 64u, 65u, 200u})
        for (std::size_t n = 0; n < 140; n += 3) {
            const auto key = randomBytes(rng, keyLength);
            const auto data = randomBytes(rng, n);
            Digest theirs{};
            unsigned length = 0;
            // OpenSSL refuses a null key even of length 0.
            static const std::uint8_t kNone = 0;
            HMAC(EVP_sha256(), key.empty() ? &kNone : key.data(), static_cast<int>(key.size()),
                 data.data(), data.size(), theirs.data(), &length);
            ASSERT_EQ(length, 32u);
            ASSERT_EQ(dice_proof::hmacSha256(key, data), theirs) << keyLength << " " << n;
        }
}

}  // namespace
