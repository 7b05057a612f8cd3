/*
 * Reads, writes and removes files under a root folder, and finds the folder that holds the game's
 * content. The Files methods pass each path through resolve first, so relative paths start at the
 * root and absolute ones are used as they are. The content search tries an environment variable,
 * the installed layout, the folders above the executable and then a built-in fallback.
 */
#include "platform/core/files.h"

#include "platform/core/content_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string Files::resolve(const std::string& path) const {
    const fs::path p(path);
    if (p.is_absolute()) return path;
    return (fs::path(root_) / p).string();
}

ReadResult Files::readAll(const std::string& path) const {
    ReadResult r;
    const std::string full = resolve(path);
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        r.error = "cannot open " + full;
        return r;
    }
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg gives -1 on failure, which must not reach the resize below as a huge unsigned size.
    if (size < 0) {
        r.error = "cannot read " + full;
        return r;
    }
    in.seekg(0);
    r.bytes.resize(static_cast<size_t>(size));
    // An empty file is a success with no bytes. A short read drops what arrived, so partial
    // content never comes back.
    if (size > 0 && !in.read(reinterpret_cast<char*>(r.bytes.data()), size)) {
        r.bytes.clear();
        r.error = "cannot read " + full;
    }
    return r;
}

bool Files::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(resolve(path), ec);
}

bool Files::remove(const std::string& path) const {
    std::error_code ec;
    fs::remove(resolve(path), ec);
    // The result tells whether the path is gone, so removing a file that was never there also
    // gives true.
    return !fs::exists(resolve(path), ec);
}

bool Files::writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) const {
    const std::string full = resolve(path);
    // "a.png" is first written as "a.png.part" in the same folder, which keeps the rename within
    // one file system.
    const std::string temp = full + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The flush comes before this test so that errors in buffered writes show up here.
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, full, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

#ifdef LUDO_CONTENT_DIR_FROM_BINARY
const char* const kContentFolderFromExecutable = LUDO_CONTENT_DIR_FROM_BINARY;
#else
const char* const kContentFolderFromExecutable = "../share/ludo";
#endif

std::string findContentRoot(const std::string& executablePath) {
    // A non-empty value wins without a check that the folder exists.
    if (const char* env = std::getenv("LUDO_CONTENT_ROOT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(fs::path(executablePath), ec).parent_path();
    if (!dir.empty()) {
        // "/usr/bin/ludo" with "../share/ludo" gives "/usr/share/ludo".
        const fs::path installed = (dir / kContentFolderFromExecutable).lexically_normal();
        if (fs::is_directory(installed / "Assets" / "Scenes", ec)) return installed.string();
    }
    for (int i = 0; i < 5 && !dir.empty(); ++i) {
        if (fs::is_directory(dir / "Assets" / "Scenes", ec)) return dir.string();
        // The root is its own parent, so the climb ends there even before five folders were tried.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
#ifdef LUDO_SOURCE_CONTENT_ROOT
    return LUDO_SOURCE_CONTENT_ROOT;
#else
    return ".";
#endif
}

std::string runningExecutable(const std::string& argv0) {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, argv0 is used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec || self.empty() ? argv0 : self.string();
}

}  // namespace platform
