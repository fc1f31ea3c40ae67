#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelvan::samplecard {

struct Options {
  std::filesystem::path root;
  bool layoutB = false;
  int edition = 1;  // the main5-named program's (0, 1, 2, 6, 7), or 5 for mainP.KPX's
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // why options is empty; empty for --help
};

// make-sample-card DIR [--layout A|B] [--edition N]
ParsedOptions ParseOptions(int argc, char** argv);
std::string UsageText();

// One file of the card: its path below the root ("/" between folders, UTF-8) and its bytes.
struct CardFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// Every file the editor reads from a card, made by the tests' generators.
std::vector<CardFile> SampleCardFiles(const Options& options);

}  // namespace zelvan::samplecard
