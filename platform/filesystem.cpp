// Minimal first form; the DOS-path adapter with case-insensitive lookup replaces it.
#include "platform/filesystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"

namespace zd {

std::string FileSystem::HostPath(std::string_view dosPath) const {
  std::string p(dosPath);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool FileSystem::Exists(std::string_view dosPath) const {
  return std::filesystem::exists(HostPath(dosPath));
}

std::string FileSystem::ReadText(std::string_view dosPath) const {
  std::ifstream in(HostPath(dosPath), std::ios::binary);
  if (!in) throw RunError(ErrorKind::kFileMissing, "Cannot open " + std::string(dosPath));
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void FileSystem::WriteText(std::string_view dosPath, std::string_view content) const {
  std::string host = HostPath(dosPath);
  std::string tmp = host + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      throw RunError(ErrorKind::kFileWrite, "Cannot write " + std::string(dosPath));
    }
  }
  if (std::rename(tmp.c_str(), host.c_str()) != 0) {
    std::string why = std::strerror(errno);
    std::remove(tmp.c_str());
    throw RunError(ErrorKind::kFileWrite, "Cannot write " + std::string(dosPath) + ": " + why);
  }
}

void FileSystem::AppendText(std::string_view dosPath, std::string_view content) const {
  std::ofstream out(HostPath(dosPath), std::ios::binary | std::ios::app);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw RunError(ErrorKind::kFileWrite, "Cannot write " + std::string(dosPath));
}

void FileSystem::Rename(std::string_view fromDos, std::string_view toDos) const {
  if (Exists(toDos)) throw RunError(ErrorKind::kSameName, "Same name exists");
  std::filesystem::rename(HostPath(fromDos), HostPath(toDos));
}

std::vector<std::string> FileSystem::Find(std::string_view) const { return {}; }

std::string FileSystem::CurrentDirectory() const { return std::filesystem::current_path().string(); }

void FileSystem::ChangeDirectory(std::string_view dosPath) const {
  if (chdir(HostPath(dosPath).c_str()) != 0)
    throw RunError(ErrorKind::kFileMissing, "No such directory " + std::string(dosPath));
}

bool FileSystem::DirectoryExists(std::string_view dosPath) const {
  return std::filesystem::is_directory(HostPath(dosPath));
}

}  // namespace zd
