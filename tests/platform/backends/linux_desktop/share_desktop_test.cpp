/*
 * Runs the desktop's share handler with a folder, opener, clock and clipboard supplied by the
 * tests, so results can be compared exactly. An intent goes into the handler; out come an outcome,
 * files in the pictures folder and a path passed to the opener. With a clipboard function set, a
 * text alone is copied and no file is opened. Refused shares must leave neither files nor opened
 * paths behind. The choice of the pictures folder is tested apart, from given strings.
 */
#include "platform/backends/linux_desktop/share_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backends/linux_desktop/internal/share_pictures_folder.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The smallest whole PNG: signature, a 1 x 1 header, one data chunk and the end chunk.
const std::vector<uint8_t> kTinyPng = {
    0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,   0,   0,    13,   'I',  'H',
    'D',  'R',  0,    0,    0,    1,    0,    0,    0,   1,   8,    6,    0,    0,
    0,    0x1F, 0x15, 0xC4, 0x89, 0,    0,    0,    13,  'I', 'D',  'A',  'T',  0x78,
    0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0,    5,   0,   1,    0xFF, 0x89, 0x99,
    0x3D, 0x1D, 0,    0,    0,    0,    'I',  'E',  'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Read in binary, so the bytes compare exactly. A file that can't be opened gives an empty string,
// which then fails against the expected content.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text is put in even when it is empty, so a caller can test an empty text as distinct from
// none.
platform::Intent pictureIntent(const std::string& path, const std::string& text) {
    platform::Intent send;
    send.setAction(platform::Intent::ACTION_SEND);
    send.setType("image/png");
    send.putExtra(platform::Intent::EXTRA_STREAM, platform::fileUri(path));
    send.putExtra(platform::Intent::EXTRA_TEXT, text);
    return send;
}

// The handler's functions hold this fixture's address, so the handler must not be used after the
// fixture is gone.
class DesktopShareTest : public ::testing::Test {
  protected:
    DesktopShareTest() {
        root_ = folder_.path();
        // The folder is named but not created, so the first share has to make it.
        pictures = root_ / "home" / "Pictures";
        source = (root_ / "ScreenshotLudo.png").string();
        std::ofstream(source, std::ios::binary)
            .write(reinterpret_cast<const char*>(kTinyPng.data()),
                   static_cast<long>(kTinyPng.size()));
        // 2024-05-01 15:30:12 local time.
        std::tm when{};
        // Years count from 1900 and months from 0, so 124 and 4 mean May 2024.
        when.tm_year = 124;
        when.tm_mon = 4;
        when.tm_mday = 1;
        when.tm_hour = 15;
        when.tm_min = 30;
        when.tm_sec = 12;
        // A negative value lets mktime find out whether summer time applies. A fixed 0 or 1 could
        // move the hour, and with it the expected file name, in some time zones.
        when.tm_isdst = -1;
        const std::time_t stamp = std::mktime(&when);
        // The last setting, the clipboard function, is left empty, so in these tests a text
        // without a picture is saved as a file.
        handler =
            platform::desktopShareHandler({[this] { return pictures.string(); },
                                           [this](const std::string& p) { opened.push_back(p); },
                                           [stamp] { return stamp; },
                                           {}});
    }
    std::vector<std::string> savedFiles() {
        std::vector<std::string> names;
        // With an error code a missing folder gives an empty list and no exception, which the test
        // of refused shares relies on. The names are sorted because a directory is listed in no
        // fixed order.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(pictures, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder folder_;
    fs::path root_, pictures;
    std::string source;
    std::vector<std::string> opened;
    platform::ShareLayer::Handler handler;
};

}  // namespace

TEST_F(DesktopShareTest, SavesThePictureWithItsTextUnderATimeStampAndOpensIt) {
    const platform::ShareOutcome first = handler(pictureIntent(source, "Join my match!"));
    ASSERT_TRUE(first.ok()) << first.error;
    const fs::path saved = pictures / "Ludo-2024-05-01-15-30-12.png";
    EXPECT_EQ(first.where, saved.string());
    EXPECT_EQ(readText(saved), std::string(kTinyPng.begin(), kTinyPng.end()));
    EXPECT_EQ(readText(pictures / "Ludo-2024-05-01-15-30-12.txt"), "Join my match!\n");
    EXPECT_EQ(opened, std::vector<std::string>{saved.string()});

    // A second share in the same second keeps the first; an empty text writes no text file.
    ASSERT_TRUE(handler(pictureIntent(source, "")).ok());
    // The text takes number 3 although no text file has number 2: a picture holds it, and pictures
    // and texts share one count.
    platform::Intent words;
    words.setAction(platform::Intent::ACTION_SEND);
    words.setType("text/plain");
    words.putExtra(platform::Intent::EXTRA_TEXT, "only words");
    ASSERT_TRUE(handler(words).ok());
    // The numbered names come first because "-" sorts before "." in the character set.
    EXPECT_EQ(savedFiles(), (std::vector<std::string>{
                                "Ludo-2024-05-01-15-30-12-2.png", "Ludo-2024-05-01-15-30-12-3.txt",
                                "Ludo-2024-05-01-15-30-12.png", "Ludo-2024-05-01-15-30-12.txt"}));
    EXPECT_EQ(readText(pictures / "Ludo-2024-05-01-15-30-12-3.txt"), "only words\n");
    EXPECT_EQ(opened.back(), (pictures / "Ludo-2024-05-01-15-30-12-3.txt").string());
}

TEST_F(DesktopShareTest, NeverSendsHalfAPictureOrAnythingItCannotRead) {
    const std::string half = (root_ / "half.png").string();
    // Forty bytes hold the signature (8) and the header chunk (25) and stop seven bytes into the
    // data chunk, so a look at the start alone would accept the file. The stream is a temporary,
    // closed at the end of the statement, so the bytes are on disk before the handler reads them.
    std::ofstream(half, std::ios::binary).write(reinterpret_cast<const char*>(kTinyPng.data()), 40);
    struct Case {
        platform::Intent intent;
        std::string reason;
    };
    platform::Intent web = pictureIntent(source, "x");
    // Replaces the local file's address set by pictureIntent, leaving an intent that differs from
    // a good one in its stream alone.
    web.putExtra(platform::Intent::EXTRA_STREAM, "https://example.com/a.png");
    platform::Intent nothing;
    nothing.setAction(platform::Intent::ACTION_SEND);
    const Case cases[] = {
        {pictureIntent(half, "x"), "is not a whole PNG picture"},
        {pictureIntent((root_ / "missing.png").string(), "x"), "missing.png"},
        {web, "only local files can be shared"},
        {nothing, "nothing to share"},
    };
    for (const Case& c : cases) {
        const platform::ShareOutcome out = handler(c.intent);
        EXPECT_FALSE(out.ok()) << c.reason;
        // Looks for the reason anywhere in the message, so the text around it, such as a path, is
        // free to change.
        EXPECT_NE(out.error.find(c.reason), std::string::npos) << out.error;
    }
    EXPECT_TRUE(savedFiles().empty());
    EXPECT_TRUE(opened.empty());

    // An empty folder name means there is nowhere to save, so even a good picture is refused.
    auto noFolder = platform::desktopShareHandler({[] { return std::string(); }, {}, {}, {}});
    EXPECT_FALSE(noFolder(pictureIntent(source, "x")).ok());
}

// The answer's line end is cut off. A relative path is not used, and the home folder itself counts
// as no answer, even when one of the two ends in a slash. With no home either, the result is
// empty.
TEST(PicturesFolderTest, XdgAnswerFirstElseHomePictures) {
    struct Case {
        std::string xdgOutput, home, expected;
    };
    const Case cases[] = {
        {"/home/ann/Bilder\n", "/home/ann", "/home/ann/Bilder"},
        {"", "/home/ann", "/home/ann/Pictures"},
        {"/home/ann\n", "/home/ann/", "/home/ann/Pictures"},  // no pictures folder configured
        {"relative/path\n", "/home/ann", "/home/ann/Pictures"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::choosePicturesFolder(c.xdgOutput, c.home), c.expected) << c.xdgOutput;
    // The answer depends on the machine running the test, so just its form is checked: empty or
    // absolute. The test for empty comes first because front() may not be called on an empty
    // string.
    const std::string real = platform::userPicturesFolder();
    EXPECT_TRUE(real.empty() || real.front() == '/') << real;
}

TEST(DesktopShareOfATextTest, ATextAloneGoesToTheClipboardAndAFailedCopySaysWhy) {
    std::vector<std::string> copied, opened;
    // The folder does not exist, yet the share must succeed: with a clipboard function set, a text
    // alone doesn't need it.
    platform::DesktopShareSettings settings{[] { return std::string("/nonexistent"); },
                                            [&](const std::string& p) { opened.push_back(p); },
                                            [] { return std::time_t(0); },
                                            [&](const std::string& t) { copied.push_back(t); }};
    platform::Intent words;
    words.setAction(platform::Intent::ACTION_SEND);
    words.setType("text/plain");
    words.putExtra(platform::Intent::EXTRA_TEXT, "Room code K7QX2M");
    const auto out = platform::desktopShareHandler(settings)(words);
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(out.where, "the clipboard");
    EXPECT_EQ(out.notice, platform::kCopiedNotice);
    EXPECT_EQ(copied, std::vector<std::string>{"Room code K7QX2M"});
    EXPECT_TRUE(opened.empty());

    // A new handler is built from the changed settings. The exception must come back as an error
    // in the outcome, with its words kept, and not escape to the caller.
    settings.copyText = [](const std::string&) { throw std::runtime_error("no display"); };
    const auto refused = platform::desktopShareHandler(settings)(words);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("no display"), std::string::npos) << refused.error;
}
