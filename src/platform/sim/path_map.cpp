#include "platform/sim/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace platform::sim {

namespace {

char FoldCase(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::vector<std::string> SplitComponents(const std::string& rest) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The on-disk name of `name` inside `folder`, when one matches without case.
std::optional<std::string> FindOnDisk(const std::string& folder, const std::string& name) {
  // The name as written is the common case and costs one lookup; only a
  // miss needs the folder scanned for another case.
  struct stat st;
  if (lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == name) {
      found = candidate;
      break;
    }
    if (!found && SameName(candidate, name)) found = candidate;
  }
  closedir(dir);
  return found;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative matcher with one back-track point for the last '*'.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" with no extension, as the system does.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

void PathMap::Mount(char driveLetter, const std::string& hostRoot) {
  roots_[static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)))] = hostRoot;
}

bool PathMap::IsMounted(char driveLetter) const {
  return roots_.count(static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)))) !=
         0;
}

std::optional<std::string> PathMap::Normalize(const std::string& path,
                                              const std::string& currentDirectory) const {
  std::string full;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    if (path.size() == 2 || (path[2] != '\\' && path[2] != '/')) {
      // "C:name" is relative to the current folder of that drive; the sim
      // keeps one current folder, so only the current drive resolves.
      if (currentDirectory.size() < 2 || FoldCase(currentDirectory[0]) != FoldCase(path[0]))
        full = path.substr(0, 2) + "\\" + path.substr(2);
      else
        full = currentDirectory + "\\" + path.substr(2);
    } else {
      full = path;
    }
  } else if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    if (path.size() > 1 && (path[1] == '\\' || path[1] == '/')) return std::nullopt;  // UNC
    if (currentDirectory.size() < 2) return std::nullopt;
    full = currentDirectory.substr(0, 2) + path;
  } else {
    if (currentDirectory.size() < 2) return std::nullopt;
    full = currentDirectory + "\\" + path;
  }

  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
  if (!roots_.count(drive)) return std::nullopt;
  std::vector<std::string> parts;
  for (const std::string& part : SplitComponents(full.substr(2))) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the root
      continue;
    }
    parts.push_back(part);
  }
  std::string result(1, drive);
  result += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) result += '\\';
    result += parts[i];
  }
  return result;
}

std::optional<std::string> PathMap::ToHost(const std::string& windowsPath) const {
  if (windowsPath.size() < 3 || windowsPath[1] != ':') return std::nullopt;
  auto root =
      roots_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0]))));
  if (root == roots_.end()) return std::nullopt;
  std::string host = root->second;
  bool stillOnDisk = true;
  for (const std::string& part : SplitComponents(windowsPath.substr(3))) {
    std::optional<std::string> onDisk;
    if (stillOnDisk) onDisk = FindOnDisk(host, part);
    if (!onDisk) stillOnDisk = false;
    host += '/';
    host += onDisk ? *onDisk : part;
  }
  return host;
}

}  // namespace platform::sim
