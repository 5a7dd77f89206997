// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "model/errors.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// Runs whole-file reads and writes against real files, links, pipes and devices in a scratch
// folder. Each test starts with that folder empty, builds its own files in it, and the teardown
// removes them all. Most write tests check both the content that ends up on disk and the number of
// entries in the folder, because a temporary file left behind shows only in that count. Failures
// must arrive as FileError, often with an exact text.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("zv-file-io-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // AFailedSaveKeepsTheOldFile takes the write permission off the folder; without it back, the
    // files inside could not be removed.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  static std::string Text(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
  }
  fs::path dir;
};

TEST_F(FileIo, WritesReplaceTheFileAndLeaveNoTemporaryBehind) {
  WriteFileAtomically(Path("a.bin"), std::string("first"));
  WriteFileAtomically(Path("a.bin"), std::string("second"));
  const auto bytes = ReadWholeFile(Path("a.bin"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  // One entry is a.bin itself; a second would be a leftover temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, AFailedRenameLeavesTheTargetAndNoTemporary) {
  // A folder in the target's place cannot be replaced by a file.
  fs::create_directories(dir / "target" / "inside");
  // The target holds a subfolder, so even a rename that may replace an empty folder fails here.
  EXPECT_THROW(WriteFileAtomically(Path("target"), std::string("data")), FileError);
  EXPECT_TRUE(fs::is_directory(dir / "target" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_THROW(WriteFileAtomically(Path("no-such-folder/x.bin"), std::string("data")), FileError);
}

TEST_F(FileIo, AFailedSaveKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  WriteFileAtomically(Path("keep.bin"), std::string("old"));
  // Without write permission on the folder no temporary can be created in it, though keep.bin
  // itself stays writable. Read and search permission remain, so the check below can still open
  // the old file.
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
  } catch (const FileError& e) { EXPECT_EQ(std::string(e.what()), "File not found: " + Path("missing.dat")); }
  WriteFileAtomically(Path("big.bin"), std::string(100, 'x'));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_THROW(ReadWholeFile(Path("big.bin"), 99), FileError);
  EXPECT_EQ(ReadWholeFile(Path("big.bin"), 100).size(), 100u);
  EXPECT_THROW(ReadWholeFile(dir.string()), FileError);
}

TEST_F(FileIo, ReadersRefuseSpecialFilesAtOnce) {
  // A FIFO with no writer would block an open for reading for ever.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const std::string& path : {Path("fifo"), std::string("/dev/null")}) {
    try {
      ReadWholeFile(path);
      ADD_FAILURE() << path;
    } catch (const FileError& e) { EXPECT_EQ(std::string(e.what()), "Not a regular file: " + path); }
  }
}

TEST_F(FileIo, ASaveOntoALinkReplacesItsTargetBesideIt) {
  fs::create_directories(dir / "real");
  WriteFileAtomically(Path("real/t.csv"), std::string("old"));
  // The link's text counts from the folder that holds the link, not from the working directory, so
  // a save must resolve it against dir.
  fs::create_symlink("real/t.csv", dir / "link.csv");       // relative
  fs::create_symlink(dir / "link.csv", dir / "link2.csv");  // a link to a link
  WriteFileAtomically(Path("link2.csv"), std::string("new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2.csv"));
  EXPECT_EQ(Text(Path("real/t.csv")), "new");
  // The first count would show a temporary left beside the real file, the second one left beside
  // the links: real, link.csv and link2.csv make 3.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  // A dangling link creates the file it names.
  fs::create_symlink("real/new.csv", dir / "dangling.csv");
  WriteFileAtomically(Path("dangling.csv"), std::string("made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
  EXPECT_EQ(Text(Path("real/new.csv")), "made");
}

TEST_F(FileIo, ASaveOntoAFifoOrDeviceWritesIntoIt) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::string got;
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread. It reads until the writer closes its end, and got may be looked at only after the
  // join.
  std::thread reader([&] {
    std::ifstream in(Path("pipe"), std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), {});
  });
  WriteFileAtomically(Path("pipe"), std::string("through the pipe"));
  reader.join();
  EXPECT_EQ(got, "through the pipe");
  // Replacing by rename would have put a regular file where the pipe was.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  WriteFileAtomically("/dev/null", std::string("gone"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileIo, AFileThisUserMayNotWriteIsRefusedAndKept) {
  // Checked by the mode bits as well as access(), so root is refused too.
  WriteFileAtomically(Path("ro.csv"), std::string("old"));
  // The folder stays writable, so a rename over ro.csv would succeed; the refusal has to come from
  // looking at the file's own mode.
  fs::permissions(dir / "ro.csv", fs::perms::owner_read | fs::perms::group_read);
  try {
    WriteFileAtomically(Path("ro.csv"), std::string("new"));
    ADD_FAILURE();
  } catch (const FileError& e) { EXPECT_EQ(std::string(e.what()), "File access denied: " + Path("ro.csv")); }
  EXPECT_EQ(Text(Path("ro.csv")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, SameFileFollowsLinks) {
  WriteFileAtomically(Path("a"), std::string("x"));
  WriteFileAtomically(Path("b"), std::string("x"));
  fs::create_symlink(dir / "a", dir / "to-a");
  EXPECT_TRUE(IsSameFile(Path("a"), Path("to-a")));
  // Equal content does not make two names the same file, and a missing one gives false instead of
  // an error.
  EXPECT_FALSE(IsSameFile(Path("a"), Path("b")));
  EXPECT_FALSE(IsSameFile(Path("a"), Path("missing")));
}

}  // namespace
}  // namespace zv::test
