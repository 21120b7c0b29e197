#include "files/dirwriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/errors.h"

namespace zd {

namespace {

std::string Folded(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string DosJoin(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '\\' || dir.back() == '/') return dir + std::string(name);
  return dir + "\\" + std::string(name);
}

}  // namespace

DirectoryWriter::DirectoryWriter(const FileSystem& fs, std::string_view dosDir)
    : fs_(fs), dosDir_(dosDir), hostDir_(dosDir.empty() ? "." : fs.HostPath(dosDir)) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(hostDir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string folded = Folded(name);
    // Several case variants: the one smallest in byte order, as a single lookup takes it.
    auto found = names_.find(folded);
    if (found == names_.end() || name < found->second) names_[folded] = name;
  }
  if (ec)
    throw RunError(ErrorKind::kFileMissing, "Cannot read the directory " + dosDir_ + ": " +
                                                ec.message());
}

void DirectoryWriter::WriteText(std::string_view name, std::string_view content) {
  const std::string folded = Folded(name);
  auto known = names_.find(folded);
  if (known != names_.end()) {
    // The name exists exactly as kept: the file system finds it without a search.
    fs_.WriteText(DosJoin(dosDir_, known->second), content, false);
    return;
  }
  // A new name: the complete content under a temporary name, then linked to the new name,
  // which fails rather than replace a file that appeared meanwhile.
  static unsigned counter = 0;
  const std::filesystem::path dir(hostDir_);
  const std::filesystem::path target = dir / std::string(name);
  const std::filesystem::path tmp = dir / (".zd-batch-" + std::to_string(++counter) + ".tmp");
  std::error_code ec;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::create_hard_link(tmp, target, ec);
  std::error_code ignored;
  std::filesystem::remove(tmp, ignored);
  if (ec) {
    // No hard links here, or the name appeared: the file system's own save decides.
    fs_.WriteText(DosJoin(dosDir_, name), content, false);
  }
  names_[folded] = std::string(name);
}

}  // namespace zd
