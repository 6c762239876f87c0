// AES with the processor's AES instructions, 16-byte blocks, any of the
// three key lengths. Internal to the container; Rijndael dispatches here.
// Round keys are (rounds + 1) * 16 bytes in the order the state is in
// memory; the decryption keys are those of the equivalent inverse cipher.
#pragma once

#include <cstddef>
#include <cstdint>

namespace container::aesni {

// The instructions exist on this processor and in this build.
bool Supported();

// decKeys from encKeys (aesimc of the inner round keys, order reversed).
void MakeDecryptionKeys(const uint8_t* encKeys, int rounds, uint8_t* decKeys);

void EncryptBlocks(const uint8_t* keys, int rounds, const uint8_t* in, uint8_t* out,
                   std::size_t blocks);
void DecryptBlocks(const uint8_t* keys, int rounds, const uint8_t* in, uint8_t* out,
                   std::size_t blocks);

}  // namespace container::aesni
