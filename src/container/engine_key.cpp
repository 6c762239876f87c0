/*
 * Sets a CRijndaelFILE to the engine's fixed key: a zero 16-byte chain, a 16-byte key and block,
 * ECB and zero padding.
 */
#include "container/engine_key.h"

namespace container {

static_assert(sizeof kEnginePassPhrase == kEnginePassPhraseLength + 1);

void InitEngineKey(CRijndaelFILE& cipher) {
  const char chain[16] = {};
  cipher.InitKey(kEnginePassPhrase, kEnginePassPhraseLength, chain, 16, 16, CRijndaelFILE::ECB,
                 CRijndaelFILE::ZEROES);
}

}  // namespace container
