/*
 * Gives each test a folder of its own under the system's temporary folder, named from two random
 * numbers, and removes the folder with its contents when the object goes. WriteText and ReadText
 * move raw bytes into and out of such files, with no line-end translation.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace zelvan::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            platform::PathFromUtf8("zelvan-test-" + std::to_string(random()) +
                                   std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    // The error-code overload reports a failed removal instead of throwing, so the destructor
    // never throws.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so only one object ever removes the folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / platform::PathFromUtf8(name);
  }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zelvan::testing
