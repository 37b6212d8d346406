#pragma once
// A file read whole into memory before it is parsed: a parser reading a stream a
// character at a time costs half as much again, and a stream's own buffer copied out
// would hold the text twice.
#include <filesystem>
#include <string>

namespace hd {

enum class WholeFile { Read, CannotOpen, CannotRead };

// Reads `file` into `text` in one allocation of its size.
WholeFile readWholeFile(const std::filesystem::path& file, std::string& text);

}  // namespace hd
