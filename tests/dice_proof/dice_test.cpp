// The verifiable dice: the hashes against published test vectors, the derivation of
// rolls (fixed values, no face favoured), and the record check catching each kind of
// tampering.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dice_proof/dice.h"
#include "dice_proof/sha256.h"

namespace {

using namespace dice_proof;

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Takes two digits per byte, so "0b0c" gives {0x0b, 0x0c}. An odd last digit is dropped.
std::vector<std::uint8_t> fromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(DiceProofSha256, MatchesTheStandardsVectors) {
    struct Case {
        std::string input;
        std::string digest;
    };
    // The lengths matter: padding needs at least 9 bytes, so the 56-byte text spills into a second
    // 64-byte block, and the million letters fill exactly 15,625 blocks, leaving the padding a
    // block of its own.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toHex(sha256(c.input)), c.digest) << c.input.substr(0, 20);
}

TEST(DiceProofSha256, UpdatesInPiecesGiveTheWholesDigest) {
    std::string text;
    // The cast keeps the low byte, so the values wrap (i = 37 gives 259, stored as 3) and cover
    // every byte value, zero included.
    for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 7);
    // Cuts on both sides of the padding limit (55, 56) and of the block size (63 to 65), after two
    // full blocks, and with an empty first piece or a single last byte.
    for (std::size_t cut : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 128u, 299u}) {
        Sha256 h;
        h.update(std::string_view(text).substr(0, cut));
        h.update(std::string_view(text).substr(cut));
        EXPECT_EQ(h.finish(), sha256(text)) << cut;
    }
}

TEST(DiceProofHmac, MatchesRfc4231) {
    struct Case {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> data;
        std::string mac;
    };
    // Keys shorter than the 64-byte block are filled up with zeros, while the 131-byte key is
    // hashed first; both paths are covered.
    const std::vector<Case> cases = {
        {std::vector<std::uint8_t>(20, 0x0b), bytesOf("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::vector<std::uint8_t>(20, 0xaa), std::vector<std::uint8_t>(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         std::vector<std::uint8_t>(50, 0xcd),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::vector<std::uint8_t>(131, 0xaa),
         bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) EXPECT_EQ(toHex(hmacSha256(c.key, c.data)), c.mac);
}

// A fixed seed of bytes 0, 1, 2 and so on, so every run sees the same rolls.
Seed countingSeed() {
    Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
    return seed;
}

TEST(DiceProofRolls, FollowTheDerivationOfTheProtocol) {
    // Roll n written out: the first byte below 252 of HMAC(seed, be64(n) || be32(0)).
    const Seed seed = countingSeed();
    // 1 << 40 does not fit in 32 bits, so a roll number cut short on the way would show.
    for (std::uint64_t n : {1ull, 2ull, 1000ull, 1ull << 40}) {
        std::array<std::uint8_t, 12> message{};
        // Highest byte first: n = 1000 puts 0x03 in message[6] and 0xe8 in message[7]. The last
        // four bytes stay zero as the counter.
        for (int i = 0; i < 8; ++i) message[i] = static_cast<std::uint8_t>(n >> (56 - 8 * i));
        int expected = 0;
        for (std::uint8_t b : hmacSha256(seed, message))
            if (b < 252) {
                // 252 is 42 times 6, so the bytes below it share out evenly among the faces; 252
                // to 255 would give faces 1 to 4 one extra chance each. Byte 251 gives 251 % 6 + 1
                // = 6.
                expected = b % 6 + 1;
                break;
            }
        EXPECT_EQ(rollValue(seed, n), expected) << n;
    }
}

TEST(DiceProofRolls, NoFaceIsFavoured) {
    // 12,000 rolls: each face's count within 5 standard deviations (about 204) of 2,000.
    const Seed seed = countingSeed();
    // Seven slots let a face index its own count; slot 0 must stay empty.
    std::array<int, 7> counts{};
    for (std::uint64_t n = 1; n <= 12000; ++n)
        ++counts[static_cast<std::size_t>(rollValue(seed, n))];
    EXPECT_EQ(counts[0], 0);
    for (int face = 1; face <= 6; ++face) EXPECT_NEAR(counts[face], 2000, 204) << face;
}

TEST(DiceProofRecord, VerifiesAnHonestRecordAndCatchesEachTampering) {
    const Seed seed = countingSeed();
    DiceRecord honest{commitmentOf(seed), toHex(seed), {}};
    // Roll numbers start at 1, so roll n is stored at rolls[n - 1].
    for (std::uint64_t n = 1; n <= 200; ++n) honest.rolls.push_back(rollValue(seed, n));
    const DiceCheck ok = verifyRecord(honest);
    EXPECT_TRUE(ok.verified);
    EXPECT_EQ(ok.sentence(), "all 200 rolls verified against the revealed seed");

    DiceRecord otherSeed = honest;
    // Swapping one digit for another keeps the seed at valid hexadecimal, so the check has to get
    // as far as the commitment to fail.
    otherSeed.seed[0] = otherSeed.seed[0] == '0' ? '1' : '0';
    DiceRecord changedRoll = honest;
    // Turns each face into the next and 6 into 1, so the roll is always a different but possible
    // one. Index 57 is roll 58.
    changedRoll.rolls[57] = changedRoll.rolls[57] % 6 + 1;
    DiceRecord badSeed = honest;
    badSeed.seed = "xyz";
    struct Case {
        DiceRecord record;
        std::string failure;
    };
    // Each case names its own part of the message, so a record rejected for the wrong reason fails
    // the test.
    for (const auto& c : std::vector<Case>{{otherSeed, "not the commitment"},
                                           {changedRoll, "roll 58 was"},
                                           {badSeed, "not 64 hexadecimal"}}) {
        const DiceCheck check = verifyRecord(c.record);
        EXPECT_FALSE(check.verified);
        EXPECT_NE(check.failure.find(c.failure), std::string::npos) << check.failure;
        EXPECT_NE(check.sentence().find("NOT verify"), std::string::npos);
    }
}

TEST(DiceProofRecord, SeedsReadFromHexInEitherCase) {
    const Seed seed = countingSeed();
    std::string upper = toHex(seed);
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(seedFromHex(upper), seed);
    // One digit short, then the right length with letters outside the hexadecimal range: both must
    // give no seed.
    EXPECT_FALSE(seedFromHex(upper.substr(1)));
    EXPECT_FALSE(seedFromHex(std::string(64, 'g')));
}

}  // namespace
