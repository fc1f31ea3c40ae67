// make-sample-card DIR [--layout A|B] [--edition N]: a synthetic card root to try the editor
// with, on the folder road or served by fake-card.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sample_card.h"

// Turns the arguments into UTF-8 strings and builds a null-terminated pointer array into them,
// which stays valid only while `arguments` lives. It then parses, and an empty error without
// options means help: usage goes to stdout with exit 0, while a real error goes to stderr with
// usage and exit 2. Each sample file gets its parent folders created and is written whole under
// the root, and its size and card path are printed. The first failure stops the run with exit 1,
// and files written before it stay on disk.
int main(int argc, char** argv) {
  namespace samplecard = zelvan::samplecard;
  zelvan::platform::UseUtf8StandardStreams();
  std::vector<std::string> arguments = zelvan::platform::Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const samplecard::ParsedOptions parsed =
      samplecard::ParseOptions(static_cast<int>(arguments.size()), pointers.data());
  if (!parsed.options) {
    const bool help = parsed.error.empty();
    if (!help) std::fprintf(stderr, "make-sample-card: %s\n\n", parsed.error.c_str());
    std::fputs(samplecard::UsageText().c_str(), help ? stdout : stderr);
    return help ? 0 : 2;
  }
  const samplecard::Options& options = *parsed.options;
  for (const samplecard::CardFile& file : samplecard::SampleCardFiles(options)) {
    const std::filesystem::path target = options.root / zelvan::platform::PathFromUtf8(file.path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error || !zelvan::platform::WriteWholeFile(target, file.bytes).ok()) {
      std::fprintf(stderr, "make-sample-card: cannot write %s\n",
                   zelvan::platform::Utf8OfPath(target).c_str());
      return 1;
    }
    std::printf("%7zu  %s\n", file.bytes.size(), file.path.c_str());
  }
  return 0;
}
