#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace killwrites {

using Bytes = std::vector<std::uint8_t>;

// One kind of local write, killed again and again. Before each kill the folder is put back
// into its starting state; a child then writes over and over until it is killed.
struct Scenario {
  std::string name;
  std::filesystem::path folder;              // everything the writes touch lies below it
  std::vector<std::filesystem::path> files;  // the files the writes replace
  std::function<void()> prepare;             // the starting state
  std::function<void()> writeForever;        // the child's work; never returns
  // Writes for a while in this process, so the tool can learn how long a round of writes
  // takes: at least `rounds` rounds, and returns.
  std::function<void(int rounds)> writeRounds;
  // True when file (one of files) holds a content that a write or the starting state gave it.
  std::function<bool(const std::filesystem::path& file, const Bytes& content)> whole;
  // One more write of each file that succeeds; false when one failed.
  std::function<bool()> writeOnceMore;
};

// Settings-file-like text, different for every tag, so a torn file cannot look whole.
Bytes MakeContent(std::size_t size, char tag);

// Scenarios that call the platform's whole-file write directly, among them two whose writes
// are all refused (the folder takes no new files; the file system is full). named: refuse
// unnamed temporaries, as a file system without them does; chunk: the largest single write()
// (0: the whole file), which widens the moments in which a kill could tear a file.
std::vector<Scenario> FileWriteScenarios(const std::filesystem::path& root, bool named,
                                         std::size_t chunk);

// Scenarios that run the editor itself (zelvan-drive's script runner) and let it write each
// of its local files through its own operations: STARTUP.XML, the main program, the character
// record, the remote connection's REMOTE.LOG and SERVO.LOG, and Zelvan.ini.
std::vector<Scenario> EditorScenarios(const std::filesystem::path& root);

}  // namespace killwrites
