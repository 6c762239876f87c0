// The engine's fixed key for setup.nsx, data.nsx and file1.tar:
// pass phrase ".p..ov.#.58061" (14 bytes, no terminating zero), a zero chain,
// key length 16, block size 16, ECB, zero padding; that is AES-128 with the
// key ".p..ov.#.58061.p".
//
//   CRijndaelFILE cipher(&files);
//   InitEngineKey(cipher);
//   cipher.DecryptContainer("C:\\Setup\\setup.nsx", runFolder + "\\setup.inf");
#pragma once

#include "container/rijndael_file.h"

namespace container {

inline constexpr char kEnginePassPhrase[] = ".p..ov.#.58061";
inline constexpr int kEnginePassPhraseLength = 14;

void InitEngineKey(CRijndaelFILE& cipher);

}  // namespace container

using container::InitEngineKey;
