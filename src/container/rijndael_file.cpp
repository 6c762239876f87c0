/*
 * Encrypts and decrypts data with a Rijndael cipher in ECB, CBC or CFB mode, and wraps whole files
 * in a container: a SHA-256 signature of the key settings followed by the encrypted body. InitKey
 * must run first. It validates the parameters, builds the key and chain, expands the cipher key
 * and sets the flag that every other operation checks. The container methods stream a file through
 * a CDoubleBuffering reader into the member piece buffers, pass each piece to EncryptData or
 * DecryptData and write the result. The running chain therefore carries across pieces, after
 * RestartChain resets it at the start.
 */
#include "container/rijndael_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "container/double_buffering.h"
#include "container/errors.h"
#include "container/sha.h"
#include "platform/files.h"

namespace container {

namespace {

// Every error leaves through a std::runtime_error that carries the given text unchanged.
[[noreturn]] void Fail(const char* text) {
  throw std::runtime_error(text);
}

// Builds the message as prefix, path and tail, so the error names the file; the tail defaults to
// "!".
[[noreturn]] void FailPath(const char* prefix, const std::string& path, const char* tail = "!") {
  throw std::runtime_error(std::string(prefix) + path + tail);
}

// The byte lengths InitKey accepts, used for both the key and the block check.
bool LegalSize(int n) {
  return n == 16 || n == 24 || n == 32;
}

// XORs n bytes of src into dst in place; the chain modes call it with n equal to the block size.
inline void Xor(uint8_t* dst, const uint8_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] ^= src[i];
}

}  // namespace

CRijndaelFILE::CRijndaelFILE(const platform::Files* files) : files_(files) {}

CRijndaelFILE::~CRijndaelFILE() = default;

void CRijndaelFILE::InitKey(const char* keyData, int keyDataLength, const char* chain,
                            int keyLength, int blockSize, int mode, int padding) {
  // All checks run before any member is written, so a rejected call leaves the previous key, chain
  // and initialized flag untouched.
  if (keyData == nullptr) Fail(errors::kNoKeyData);
  if (keyDataLength < 1) Fail(errors::kKeyDataLength);
  if (!LegalSize(keyLength)) Fail(errors::kIllegalKeyLength);
  if (!LegalSize(blockSize)) Fail(errors::kIllegalBlockSize);
  // The unsigned cast turns a negative mode such as -1 into a huge value, so one comparison
  // rejects both ends; the padding check works the same way.
  if (static_cast<unsigned>(mode) > CFB) Fail(errors::kIllegalMode);
  if (static_cast<unsigned>(padding) > PKCS7) Fail(errors::kIllegalPadding);

  mode_ = mode;
  padding_ = padding;
  keyLength_ = keyLength;
  blockSize_ = blockSize;
  std::memset(key_, 0, sizeof key_);
  // The key repeats keyData cyclically: with keyDataLength 5 and keyLength 16, bytes 0 to 4 are
  // used three times and key_[15] is keyData[0].
  for (int i = 0; i < keyLength; ++i) key_[i] = static_cast<uint8_t>(keyData[i % keyDataLength]);
  std::memset(chain0_, 0, sizeof chain0_);
  // Only blockSize bytes are copied; the rest of chain0_ stays zero from the memset above.
  if (chain != nullptr) std::memcpy(chain0_, chain, static_cast<std::size_t>(blockSize));
  // The running chain starts equal to the initial one, which RestartChain restores later.
  std::memcpy(chain_, chain0_, sizeof chain_);
  cipher_.ExpandKey(key_, keyLength, blockSize);
  initialized_ = true;
}

void CRijndaelFILE::ComputeKeySignature(char* signature) const {
  // "RIJNDAEL", the key bytes and "%d%d%d%d" of block size, key length, mode
  // and padding, taken up to the first zero byte.
  char text[8 + 32 + 4 * 12 + 1] = "RIJNDAEL";
  // text holds 8 + 32 + 48 + 1 = 89 bytes: the tag, the longest key, four formatted ints and a
  // terminator.
  std::memcpy(text + 8, key_, static_cast<std::size_t>(keyLength_));
  std::snprintf(text + 8 + keyLength_, sizeof text - 8 - static_cast<std::size_t>(keyLength_),
                "%d%d%d%d", blockSize_, keyLength_, mode_, padding_);
  CSHA sha;
  sha.AddData(text, static_cast<std::ptrdiff_t>(std::strlen(text)));
  sha.FinalDigest(signature);
}

void CRijndaelFILE::CheckInitialized() const {
  if (!initialized_) Fail(errors::kNotInitialized);
}

void CRijndaelFILE::CheckLength(std::size_t n) const {
  // n must be a positive multiple of blockSize_: with block 16, a length of 32 passes, while 0 or
  // 40 raise the illegal-block-size error.
  if (n < 1 || n % static_cast<std::size_t>(blockSize_) != 0) Fail(errors::kIllegalBlockSize);
}

void CRijndaelFILE::EncryptData(const char* in, char* out, std::size_t n) {
  CheckInitialized();
  CheckLength(n);
  const auto* src = reinterpret_cast<const uint8_t*>(in);
  auto* dst = reinterpret_cast<uint8_t*>(out);
  const int bs = blockSize_;
  const std::size_t blocks = n / static_cast<std::size_t>(bs);
  switch (mode_) {
    case ECB:
      cipher_.EncryptBlocks(src, dst, blocks);
      break;
    case CBC:
      // chain ^= plain; chain = E(chain); out = chain.
      for (std::size_t i = 0; i < blocks; ++i, src += bs, dst += bs) {
        Xor(chain_, src, bs);
        cipher_.EncryptBlock(chain_, chain_);
        // chain_ keeps the last ciphertext block, so the next EncryptData call continues the same
        // chain until RestartChain runs.
        std::memcpy(dst, chain_, static_cast<std::size_t>(bs));
      }
      break;
    default:  // CFB: chain = E(chain); out = in ^ chain; the ciphertext is the chain.
      for (std::size_t i = 0; i < blocks; ++i, src += bs, dst += bs) {
        // Encrypting chain_ in place and then XORing in the plaintext leaves the ciphertext in
        // chain_, ready as the next block's input.
        cipher_.EncryptBlock(chain_, chain_);
        Xor(chain_, src, bs);
        std::memcpy(dst, chain_, static_cast<std::size_t>(bs));
      }
      break;
  }
}

void CRijndaelFILE::DecryptData(const char* in, char* out, std::size_t n) {
  CheckInitialized();
  CheckLength(n);
  const auto* src = reinterpret_cast<const uint8_t*>(in);
  auto* dst = reinterpret_cast<uint8_t*>(out);
  const int bs = blockSize_;
  const std::size_t blocks = n / static_cast<std::size_t>(bs);
  // Scratch space sized for the largest legal block of 32 bytes.
  uint8_t cipherBlock[32];
  uint8_t work[32];
  switch (mode_) {
    case ECB:
      cipher_.DecryptBlocks(src, dst, blocks);
      break;
    case CBC:
      // out = D(in) ^ chain; chain = in. in and out may be the same buffer.
      for (std::size_t i = 0; i < blocks; ++i, src += bs, dst += bs) {
        // The ciphertext is saved before dst is written, because when in and out alias, the write
        // would overwrite the block that becomes the next chain.
        std::memcpy(cipherBlock, src, static_cast<std::size_t>(bs));
        cipher_.DecryptBlock(cipherBlock, work);
        Xor(work, chain_, bs);
        std::memcpy(dst, work, static_cast<std::size_t>(bs));
        std::memcpy(chain_, cipherBlock, static_cast<std::size_t>(bs));
      }
      break;
    default:  // CFB: out = in ^ E(chain); chain = in.
      for (std::size_t i = 0; i < blocks; ++i, src += bs, dst += bs) {
        std::memcpy(cipherBlock, src, static_cast<std::size_t>(bs));
        // CFB decryption uses the cipher's forward direction to rebuild the keystream the
        // encryptor produced.
        cipher_.EncryptBlock(chain_, work);
        Xor(work, cipherBlock, bs);
        std::memcpy(dst, work, static_cast<std::size_t>(bs));
        std::memcpy(chain_, cipherBlock, static_cast<std::size_t>(bs));
      }
      break;
  }
}

void CRijndaelFILE::RestartChain() {
  CheckInitialized();
  // Restores the chain InitKey set, so the next encryption or decryption starts a fresh stream.
  std::memcpy(chain_, chain0_, sizeof chain_);
}

std::string CRijndaelFILE::HostPath(const std::string& path) const {
  // Without a Files object, the path is opened exactly as given.
  return files_ != nullptr ? files_->NativePath(path) : path;
}

void CRijndaelFILE::EncryptContainer(const std::string& plainPath,
                                     const std::string& containerPath) {
  CheckInitialized();
  // Refuses identical path strings, since truncating the output would destroy the input that is
  // being read.
  if (plainPath == containerPath) FailPath(errors::kSameFile, plainPath);
  std::ifstream in(HostPath(plainPath), std::ios::in | std::ios::binary);
  if (!in.is_open()) FailPath(errors::kCannotOpen, plainPath);
  std::ofstream out(HostPath(containerPath), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) FailPath(errors::kCannotOpen, containerPath);

  char signature[kSignatureLength];
  ComputeKeySignature(signature);
  // The 32-byte signature goes first, and DecryptContainer compares it before it reads any of the
  // body.
  out.write(signature, kSignatureLength);
  // Every container starts from the initial chain, whatever earlier calls left in chain_.
  RestartChain();

  const char padByte = padding_ == BLANKS ? ' ' : '\0';
  // Pieces are kPieceLength bytes long; 384 is a whole number of blocks for sizes 16, 24 and 32
  // (24, 16 and 12 blocks), so full pieces need no padding.
  CDoubleBuffering input(in, buffer_, kBufferSize, kPieceLength);
  int n;
  while ((n = input.GetData(pieceIn_)) > 0) {
    int length = n;
    // Only a short piece is padded, so a file whose size is a multiple of 384 gets no pad bytes.
    if (n < kPieceLength) {
      // Pad the last piece to a whole number of blocks (nothing when it is one).
      length = (n + blockSize_ - 1) / blockSize_ * blockSize_;
      // With PKCS7, each pad byte holds the pad count: 100 bytes with block 16 round up to 112 and
      // gain twelve bytes of value 12. ZEROES and BLANKS fill with zero or space instead.
      const char value = padding_ == PKCS7 ? static_cast<char>(length - n) : padByte;
      std::memset(pieceIn_ + n, value, static_cast<std::size_t>(length - n));
    }
    EncryptData(pieceIn_, pieceOut_, static_cast<std::size_t>(length));
    out.write(pieceOut_, length);
  }
  // Clears the plaintext and ciphertext left in the member buffers once the file is done.
  std::memset(pieceIn_, 0, sizeof pieceIn_);
  std::memset(pieceOut_, 0, sizeof pieceOut_);
  // Only bad() signals a read error; reaching end of file sets eof and fail, which are expected
  // here.
  if (in.bad()) FailPath(errors::kCannotRead, plainPath);
  out.close();
  // close flushes the stream, so this check also catches a write failure in the last bytes.
  if (out.fail()) FailPath(errors::kCannotWrite, containerPath);
}

void CRijndaelFILE::DecryptContainer(const std::string& containerPath,
                                     const std::string& plainPath) {
  CheckInitialized();
  if (containerPath == plainPath) FailPath(errors::kSameFile, containerPath);
  std::ifstream in(HostPath(containerPath), std::ios::in | std::ios::binary);
  if (!in.is_open()) FailPath(errors::kCannotOpen, containerPath);
  std::ofstream out(HostPath(plainPath), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) FailPath(errors::kCannotOpen, plainPath);

  char expected[kSignatureLength];
  ComputeKeySignature(expected);
  char found[kSignatureLength] = {};  // bytes the file lacks count as zero
  in.read(found, kSignatureLength);
  // A file shorter than the signature never passes, even against a digest
  // that happens to end in zero bytes: a truncated script is refused.
  if (in.gcount() != kSignatureLength || std::memcmp(expected, found, kSignatureLength) != 0) {
    // The message is built from the file prefix, the path and kCannotDecryptTail, instead of the
    // default "!".
    FailPath(errors::kFilePrefix, containerPath, errors::kCannotDecryptTail);
  }
  // The chain is reset only after the signature has matched.
  RestartChain();

  CDoubleBuffering input(in, buffer_, kBufferSize, kPieceLength);
  int n;
  while ((n = input.GetData(pieceIn_)) > 0) {
    // A body piece that is not whole blocks makes DecryptData throw; pad bytes are written out
    // with the data, not removed.
    DecryptData(pieceIn_, pieceOut_, static_cast<std::size_t>(n));
    out.write(pieceOut_, n);
  }
  std::memset(pieceIn_, 0, sizeof pieceIn_);
  std::memset(pieceOut_, 0, sizeof pieceOut_);
  if (in.bad()) FailPath(errors::kCannotRead, containerPath);
  out.close();
  if (out.fail()) FailPath(errors::kCannotWrite, plainPath);
}

}  // namespace container
