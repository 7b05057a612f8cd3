// Opening a preferences file of any bytes, with any rollback journal and log beside it:
// the store either opens and then behaves as a store (every listed key reads back as
// listed, a write reads back), or it refuses with an error that names the file and
// leaves the file as it was. Anything else (a crash, a sanitizer report, another
// exception) is a finding.
//
// The input is the file, optionally followed by kNext and the journal's bytes, and by
// kNext and the log's bytes (an empty part: no such file).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNext{"\0LUDO-NEXT\0", 11};

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "prefs_open_fuzz: %s\n", what);
        abort();
    }
}

// The folder the store lives in, made once per process (in memory when the system has
// /dev/shm) and emptied before every input.
const fs::path& folder() {
    static const fs::path path = [] {
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "prefs_open_fuzz_XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "no folder for the store");
        return fs::path(pattern);
    }();
    return path;
}

std::vector<std::string> partsOf(std::string_view input) {
    std::vector<std::string> parts;
    while (parts.size() < 2) {
        const size_t at = input.find(kNext);
        if (at == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, at));
        input.remove_prefix(at + kNext.size());
    }
    parts.emplace_back(input);
    parts.resize(3);
    return parts;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What every store promises once it is open.
void behavesAsAStore(platform::PrefsStore& store) {
    for (const auto& [key, value] : store.all()) {
        require(store.hasKey(key), "a listed key is not found");
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            require(store.getInt(key) == *number, "a listed integer reads otherwise");
        } else {
            require(store.getString(key) == std::get<std::string>(value),
                    "a listed string reads otherwise");
        }
    }
    store.setInt("money", 7);
    require(store.getInt("money") == 7, "a stored integer reads otherwise");
    store.setString("PlayerUserName", "Ann");
    require(store.getString("PlayerUserName") == "Ann", "a stored string reads otherwise");
    size_t named = 0;
    for (const auto& entry : store.all()) named += entry.first == "money";
    require(named == 1, "a key is listed twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts =
        partsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    const fs::path file = folder() / "prefs.sqlite3";
    writeFile(file, parts[0]);
    if (!parts[1].empty()) writeFile(file.string() + "-journal", parts[1]);
    if (!parts[2].empty()) writeFile(file.string() + "-wal", parts[2]);

    try {
        auto store = platform::openSqlitePrefsStore(file.string());
        try {
            behavesAsAStore(*store);
        } catch (const platform::PrefsError& e) {
            // A store that opened may still fail a write (a damaged page that the check
            // does not read); it must say so by name.
            require(std::string(e.what()).find(file.string()) != std::string::npos,
                    "an error does not name the file");
        }
    } catch (const platform::PrefsError& e) {
        require(std::string(e.what()).find(file.string()) != std::string::npos,
                "an error does not name the file");
        require(readFile(file) == parts[0], "a refused file was changed");
    }
    return 0;
}
