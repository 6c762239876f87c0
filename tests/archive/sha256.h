// SHA-256 for comparing extracted members with the committed manifests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

std::string Sha256Hex(const std::vector<uint8_t>& data);

}  // namespace archive_test
