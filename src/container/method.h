// IMethod: the abstract face of a file cipher. Seven virtual
// slots, in this order: the destructor, then the six operations, all pure.
#pragma once

#include <cstddef>
#include <string>

namespace container {

class IMethod {
 public:
  virtual ~IMethod() = default;                                            // slot 1
  virtual void ComputeKeySignature(char* signature) const = 0;             // slot 2: 32 bytes
  virtual void EncryptData(const char* in, char* out, std::size_t n) = 0;  // slot 3
  virtual void DecryptData(const char* in, char* out, std::size_t n) = 0;  // slot 4
  virtual void EncryptContainer(const std::string& plainPath,
                                const std::string& containerPath) = 0;  // slot 5
  virtual void DecryptContainer(const std::string& containerPath,
                                const std::string& plainPath) = 0;  // slot 6
  virtual void RestartChain() = 0;                                  // slot 7
};

}  // namespace container

using container::IMethod;
