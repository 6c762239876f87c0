// CRijndaelFILE: the script container. Rijndael in ECB, CBC or
// CFB mode over whole blocks, and the container file: a 32-byte SHA-256 key
// signature followed by the padded, encrypted file. Every failure raises
// std::runtime_error with its exact text (see errors.h).
//
// Streaming: a container operation holds only the 1024-byte double buffer
// and two 384-byte pieces of this object, whatever the file size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "container/method.h"
#include "container/rijndael.h"

namespace platform {
class Files;
}

namespace container {

class CRijndaelFILE : public IMethod {
 public:
  enum Mode { ECB = 0, CBC = 1, CFB = 2 };
  enum Padding { ZEROES = 0, BLANKS = 1, PKCS7 = 2 };  // PKCS7: bytes holding the pad count

  static constexpr int kSignatureLength = 32;
  static constexpr int kBufferSize = 1024;  // the double buffer (m_iSize)
  static constexpr int kPieceLength = 384;  // iDataLen: 24 blocks of 16

  // With files, every container path is turned into a host path with
  // files->NativePath before it is opened; without, paths are used as given.
  explicit CRijndaelFILE(const platform::Files* files = nullptr);
  ~CRijndaelFILE() override;

  // Validates, in order: keyData null, keyDataLength < 1, keyLength not 16/24/32,
  // blockSize not 16/24/32, mode > 2 and padding > 2 (both compared unsigned).
  // A failure leaves the object as it was. The key is keyLength bytes taken
  // cyclically from keyData; blockSize bytes of chain become the initial and
  // the running chain (a null chain counts as zero bytes).
  void InitKey(const char* keyData, int keyDataLength, const char* chain, int keyLength = 16,
               int blockSize = 16, int mode = ECB, int padding = ZEROES);

  void ComputeKeySignature(char* signature) const override;
  void EncryptData(const char* in, char* out, std::size_t n) override;
  void DecryptData(const char* in, char* out, std::size_t n) override;
  void EncryptContainer(const std::string& plainPath, const std::string& containerPath) override;
  void DecryptContainer(const std::string& containerPath, const std::string& plainPath) override;
  void RestartChain() override;

  bool IsInitialized() const { return initialized_; }
  int BlockSize() const { return blockSize_; }
  int KeyLength() const { return keyLength_; }
  int OperationMode() const { return mode_; }
  int PaddingMode() const { return padding_; }
  int Rounds() const { return cipher_.Rounds(); }
  const uint8_t* Key() const { return key_; }
  // Whether blocks currently go through the processor's AES instructions.
  bool UsesFastPath() const { return cipher_.UsesFastPath(); }

 private:
  void CheckInitialized() const;
  void CheckLength(std::size_t n) const;
  std::string HostPath(const std::string& path) const;

  const platform::Files* files_;
  bool initialized_ = false;
  int blockSize_ = 16;
  int keyLength_ = 16;
  int mode_ = ECB;
  int padding_ = ZEROES;
  uint8_t key_[32] = {};
  Rijndael cipher_;
  uint8_t chain0_[32] = {};
  uint8_t chain_[32] = {};

  // The container buffers: the double buffer and the two pieces, each piece
  // zero-filled with one spare byte.
  char buffer_[kBufferSize] = {};
  char pieceIn_[kPieceLength + 1] = {};
  char pieceOut_[kPieceLength + 1] = {};
};

}  // namespace container

using container::CRijndaelFILE;
