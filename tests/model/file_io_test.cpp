#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "model/errors.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv-file-io-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(FileIo, WritesReplaceTheFileAndLeaveNoTemporaryBehind) {
  WriteFileAtomically(Path("a.bin"), std::string("first"));
  WriteFileAtomically(Path("a.bin"), std::string("second"));
  const auto bytes = ReadWholeFile(Path("a.bin"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, AFailedRenameLeavesTheTargetAndNoTemporary) {
  // A folder in the target's place cannot be replaced by a file.
  fs::create_directories(dir / "target" / "inside");
  EXPECT_THROW(WriteFileAtomically(Path("target"), std::string("data")), FileError);
  EXPECT_TRUE(fs::is_directory(dir / "target" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_THROW(WriteFileAtomically(Path("no-such-folder/x.bin"), std::string("data")), FileError);
}

TEST_F(FileIo, AFailedSaveKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  WriteFileAtomically(Path("keep.bin"), std::string("old"));
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  try {
    WriteFileAtomically(Path("keep.bin"), std::string("new"));
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("File access denied"), std::string::npos) << e.what();
  }
  const auto bytes = ReadWholeFile(Path("keep.bin"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
}

TEST_F(FileIo, ReadErrorsNameTheFile) {
  try {
    ReadWholeFile(Path("missing.dat"));
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found: " + Path("missing.dat"));
  }
  WriteFileAtomically(Path("big.bin"), std::string(100, 'x'));
  EXPECT_THROW(ReadWholeFile(Path("big.bin"), 99), FileError);
  EXPECT_EQ(ReadWholeFile(Path("big.bin"), 100).size(), 100u);
  EXPECT_THROW(ReadWholeFile(dir.string()), FileError);
}

}  // namespace
}  // namespace zv::test
