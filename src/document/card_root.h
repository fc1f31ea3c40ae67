#pragma once

#include <filesystem>
#include <optional>

namespace zelvan {

// The root of the robot's card for a local file, where names stored in the robot's files
// begin (a drive's root on Windows): the folder of STARTUP.XML when the file lies below it,
// otherwise the root of the file system that holds the file. Symbolic links are resolved on
// both sides, so a path through a link still lies below the folder it names.
std::filesystem::path CardRootOf(const std::filesystem::path& file,
                                 const std::filesystem::path& startupPath);

// The card the robot would find file on: the folder of STARTUP.XML when the file lies below
// it, otherwise the nearest folder above the file that holds a STARTUP.XML (a card in a reader,
// a copy of a card). Nothing when no such folder holds the file: a name taken from a mount
// point would name a file the robot cannot find.
std::optional<std::filesystem::path> RobotCardRootOf(const std::filesystem::path& file,
                                                     const std::filesystem::path& startupPath);

}  // namespace zelvan
