// Files mapped into memory for the font engine: the bytes as they stand in the file,
// and a clear refusal of what cannot be mapped.
#include "platform/backends/sdl/internal/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Writes small files into a scratch folder named after the process id, opens them by path through
// a MappedFile and looks at the result, its bytes and its size. The fixture makes the folder
// before a test and removes it with its contents afterwards, so files last only as long as one
// test.
class MappedFileTest : public ::testing::Test {
  protected:
    MappedFileTest()
        : dir_(fs::temp_directory_path() / ("ludo-mapped-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~MappedFileTest() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(MappedFileTest, HoldsTheFileBytesUntilAnotherFileIsMapped) {
    // The length is given because the zero byte would otherwise end the string after "font"; all 9
    // bytes must survive.
    const std::string first = write("a.bin", std::string("font\0data", 9));
    platform::sdl::MappedFile file;
    std::string error;
    ASSERT_TRUE(file.open(first, error)) << error;
    ASSERT_EQ(file.size(), 9u);
    EXPECT_EQ(std::memcmp(file.data(), "font\0data", 9), 0);
    // Opening again on the same object replaces the mapping: the size drops from 9 to 2.
    ASSERT_TRUE(file.open(write("b.bin", "xy"), error)) << error;
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(std::memcmp(file.data(), "xy", 2), 0);
}

TEST_F(MappedFileTest, RefusesWhatCannotBeMappedAndSaysWhich) {
    const std::string missing = (dir_ / "missing.ttf").string();
    const std::string empty = write("empty.ttf", "");
    const std::string folder = dir_.string();
    // A new object for each path, so null data and zero size come from the refusal itself.
    for (const std::string& path : {missing, empty, folder}) {
        platform::sdl::MappedFile file;
        std::string error;
        EXPECT_FALSE(file.open(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(file.data(), nullptr);
        EXPECT_EQ(file.size(), 0u);
    }
}

}  // namespace
