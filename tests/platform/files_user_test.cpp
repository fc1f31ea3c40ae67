// Writes made by an ordinary user. Root ignores permission bits, so each case runs in a child
// process that has given up root for the unprivileged 'nobody' account.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Entries;
using testing::TempFolderTest;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 99;

// The write's status as seen by 'nobody'; nullopt where root cannot be given up here.
std::optional<WriteStatus> WriteAsNobody(const fs::path& file, std::string_view contents) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(kCannotDrop);
    }
    ::_exit(static_cast<int>(WriteWholeFile(file, Bytes(contents)).status));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  return static_cast<WriteStatus>(WEXITSTATUS(status));
}

enum class Owner { Root, Nobody };

struct UserCase {
  std::string name;
  mode_t folderMode;
  Owner folderOwner;
  std::optional<mode_t> fileMode;  // nullopt: no file yet
  Owner fileOwner;
  WriteStatus status;
};

void PrintTo(const UserCase& row, std::ostream* out) { *out << row.name; }

class WriteAsUser : public TempFolderTest, public ::testing::WithParamInterface<UserCase> {};

// The write succeeds exactly where the user may open the file for writing (or create it) and
// add a temporary to its folder; the file keeps its mode either way.
TEST_P(WriteAsUser, ReplacesOnlyWhatTheUserMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
  const UserCase& row = GetParam();
  const auto uid = [](Owner owner) { return owner == Owner::Root ? 0 : kNobody; };
  ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
  const fs::path card = folder() / "card";
  fs::create_directory(card);
  const fs::path file = card / "STARTUP.XML";
  if (row.fileMode) {
    WriteText(file, "old contents");
    ASSERT_EQ(::chown(file.c_str(), uid(row.fileOwner), uid(row.fileOwner)), 0);
    ASSERT_EQ(::chmod(file.c_str(), *row.fileMode), 0);
  }
  ASSERT_EQ(::chown(card.c_str(), uid(row.folderOwner), uid(row.folderOwner)), 0);
  ASSERT_EQ(::chmod(card.c_str(), row.folderMode), 0);

  const std::optional<WriteStatus> status = WriteAsNobody(file, "new");
  if (!status) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(*status, row.status);

  const bool written = row.status == WriteStatus::Ok;
  if (row.fileMode) {
    EXPECT_EQ(ReadText(file), written ? "new" : "old contents");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, *row.fileMode);
  }
  const std::vector<std::string> expected = row.fileMode || written
                                                ? std::vector<std::string>{"STARTUP.XML"}
                                                : std::vector<std::string>{};
  EXPECT_EQ(Entries(card), expected);  // no temporary left behind
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteAsUser,
    ::testing::Values(
        UserCase{"OwnFile", 0755, Owner::Nobody, 0644, Owner::Nobody, WriteStatus::Ok},
        UserCase{"OwnReadOnlyFile", 0755, Owner::Nobody, 0444, Owner::Nobody,
                 WriteStatus::NotPermitted},
        UserCase{"OthersFileInOwnFolder", 0755, Owner::Nobody, 0644, Owner::Root,
                 WriteStatus::NotPermitted},
        UserCase{"OthersFileInSharedFolder", 0777, Owner::Root, 0644, Owner::Root,
                 WriteStatus::NotPermitted},
        // Not allowed to hand the replacement to root, the user still may write the file.
        UserCase{"OthersWritableFile", 0777, Owner::Root, 0666, Owner::Root, WriteStatus::Ok},
        // A folder that takes no temporary refuses the write, though the file is writable:
        // a write in place could be torn.
        UserCase{"OthersWritableFileInReadOnlyFolder", 0555, Owner::Root, 0666, Owner::Root,
                 WriteStatus::NotPermitted},
        UserCase{"OwnFileInReadOnlyFolder", 0555, Owner::Root, 0640, Owner::Nobody,
                 WriteStatus::NotPermitted},
        UserCase{"ProtectedFileInReadOnlyFolder", 0555, Owner::Root, 0644, Owner::Root,
                 WriteStatus::NotPermitted},
        UserCase{"NewFileInReadOnlyFolder", 0555, Owner::Root, std::nullopt, Owner::Root,
                 WriteStatus::NotPermitted},
        UserCase{"NewFileInSharedFolder", 0777, Owner::Root, std::nullopt, Owner::Root,
                 WriteStatus::Ok}),
    [](const ::testing::TestParamInfo<UserCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvan::platform
