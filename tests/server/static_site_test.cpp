// The static site never serves a file outside its folder, whatever the request's target.
#include <gtest/gtest.h>

#include <fstream>

#include "server/static_site.h"
#include "server_process.h"

namespace server {
namespace {

namespace fs = std::filesystem;

// Builds a real folder tree with a site and a secret file beside it, then passes a table of
// request targets to `resolve`. Rows with a file must give that file, and rows with nullopt must
// be refused, whether the target is malformed, missing or leads outside.
TEST(StaticSite, ServesItsFilesAndNothingOutsideItsFolder) {
    testing::TempFolder dir;
    const fs::path site = dir.path() / "site";
    fs::create_directories(site / "assets");
    std::ofstream(site / "index.html") << "<p>hi</p>";
    std::ofstream(site / "assets" / "game.wasm") << "wasm";
    std::ofstream(dir.path() / "secret.txt") << "no";
    // The link lies inside the site, so only following it shows that its target is outside.
    fs::create_symlink(dir.path() / "secret.txt", site / "link.txt");
    const StaticSite s(site);
    struct Case {
        std::string target;
        std::optional<fs::path> file;
    };
    // Escapes hide the plain characters: `%61` is `a`, `%2e%2e` is `..` and `%2f` is `/`.
    const std::vector<Case> cases = {
        {"/", site / "index.html"},
        {"/?room=K7QX2M", site / "index.html"},
        {"/index.html", site / "index.html"},
        {"/assets/game.wasm", site / "assets" / "game.wasm"},
        {"/assets/", std::nullopt},  // a folder without an index
        {"/%61ssets/game.wasm", site / "assets" / "game.wasm"},
        {"/../secret.txt", std::nullopt},
        {"/assets/../../secret.txt", std::nullopt},
        {"/%2e%2e/secret.txt", std::nullopt},
        {"/..%2fsecret.txt", std::nullopt},
        {"/assets/..\\..\\secret.txt", std::nullopt},
        {"/link.txt", std::nullopt},  // a link that leads out
        {"/index.html%00.png", std::nullopt},
        {"/%zz", std::nullopt},
        {"relative", std::nullopt},
        {"/missing.html", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = s.resolve(c.target);
        if (c.file) {
            ASSERT_TRUE(got) << c.target;
            // Both sides must be canonical, since the temporary folder may itself be reached
            // through a link.
            EXPECT_EQ(*got, fs::canonical(*c.file)) << c.target;
        } else {
            // The streamed text is evaluated only on failure, when `got` does hold a value.
            EXPECT_FALSE(got) << c.target << " gave " << got->string();
        }
    }
    EXPECT_EQ(StaticSite::contentType("a/b.wasm"), "application/wasm");
}

}  // namespace
}  // namespace server
