/*
 * Reads file records whose source line is a web address: IsWebAddress tests the line, WebAddressOf
 * and WebConditionOf split it at its first '{', and WebDestinationOf builds the download's target
 * from the record's folder and the address's file name, empty whenever that target could leave the
 * folder.
 */
#include "engine/web_file.h"

#include "web/web_address.h"

namespace engine {

namespace {

const char kDestinationPrefix[] = "Destination Computer\\";

}  // namespace

bool IsWebAddress(const std::string& sourceLine) {
  for (const char* scheme : {"http://", "https://", "ftp://"})
    if (sourceLine.find(scheme) != std::string::npos) return true;
  return false;
}

std::string WebAddressOf(const std::string& sourceLine) {
  // With no '{', find gives npos and the whole line is the address.
  return sourceLine.substr(0, sourceLine.find('{'));
}

std::string WebConditionOf(const std::string& sourceLine) {
  const size_t open = sourceLine.find('{');
  if (open == std::string::npos) return std::string();
  std::string condition = sourceLine.substr(open + 1);
  // Only one closing brace is dropped: "a{b}}" gives "b}".
  if (!condition.empty() && condition.back() == '}') condition.pop_back();
  return condition;
}

std::string WebDestinationOf(const ActionContext& context, const FileRecord& record) {
  const std::string name = web::AddressFileName(WebAddressOf(record.sourceLine));
  if (name.empty() || name == "." || name == ".." || name.find_first_of("\\:") != std::string::npos)
    return std::string();
  std::string folder = record.folder;
  // Every occurrence is erased, not only a leading one.
  for (size_t at; (at = folder.find(kDestinationPrefix)) != std::string::npos;)
    folder.erase(at, sizeof kDestinationPrefix - 1);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // A macro in the name must not lead it into another folder either.
  const std::string destination = context.Expand(folder + name);
  const std::string expandedFolder = context.Expand(folder);
  // Expanding the name could add a folder or a drive; the expanded path must begin with the
  // expanded folder and hold no '\', ':' or '/' after it, or nothing is returned.
  if (destination.compare(0, expandedFolder.size(), expandedFolder) != 0 ||
      destination.find_first_of("\\:/", expandedFolder.size()) != std::string::npos)
    return std::string();
  return destination;
}

}  // namespace engine
