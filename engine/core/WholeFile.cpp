/*
 * Reads a file in binary mode into the caller's string, which keeps its old text when the file
 * can't be opened.
 */
#include "engine/core/WholeFile.h"

#include <fstream>
#include <iterator>

namespace hd {

WholeFile readWholeFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return WholeFile::CannotOpen;
  text.clear();
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the stream can't seek; nothing is reserved then.
  if (const auto size = in.tellg(); size > 0) text.reserve(static_cast<std::size_t>(size));
  in.seekg(0, std::ios::beg);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? WholeFile::CannotRead : WholeFile::Read;
}

}  // namespace hd
