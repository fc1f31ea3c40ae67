// make-sample-card DIR [--layout A|B] [--edition N]: a synthetic card root to try the editor
// with, on the folder road or served by fake-card.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "sample_card.h"

int main(int argc, char** argv) {
  namespace samplecard = zelvan::samplecard;
  const samplecard::ParsedOptions parsed = samplecard::ParseOptions(argc, argv);
  if (!parsed.options) {
    const bool help = parsed.error.empty();
    if (!help) std::fprintf(stderr, "make-sample-card: %s\n\n", parsed.error.c_str());
    std::fputs(samplecard::UsageText().c_str(), help ? stdout : stderr);
    return help ? 0 : 2;
  }
  const samplecard::Options& options = *parsed.options;
  for (const samplecard::CardFile& file : samplecard::SampleCardFiles(options)) {
    const std::filesystem::path target =
        options.root / std::filesystem::path(reinterpret_cast<const char8_t*>(file.path.c_str()));
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error || !zelvan::platform::WriteWholeFile(target, file.bytes).ok()) {
      std::fprintf(stderr, "make-sample-card: cannot write %s\n", target.c_str());
      return 1;
    }
    std::printf("%7zu  %s\n", file.bytes.size(), file.path.c_str());
  }
  return 0;
}
