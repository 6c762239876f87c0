// Quantum: adaptive arithmetic coding of literals and matches over a window
// of 2^10 to 2^21 bytes. Each data block is one frame of up to 32 KB whose
// coder state restarts; the models and the window carry on through the folder.
#pragma once

#include "archive/codec/bit_reader.h"
#include "archive/codec/block_decoder.h"

namespace archive::codec {

class QuantumDecoder : public BlockDecoder {
 public:
  static constexpr int kMinWindowBits = 10;
  static constexpr int kMaxWindowBits = 21;
  static constexpr uint32_t kFrameSize = 32768;

  bool Init(Allocator& allocator, int window_bits);

  void Reset() override;
  bool Decode(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) override;

 private:
  struct Symbol {
    uint16_t symbol;
    uint16_t cumulative;
  };
  struct Model {
    int shiftsLeft;
    int entries;
    Symbol* symbols;  // entries + 1, the last with cumulative 0
  };
  struct Coder {
    uint16_t high, low, code;
  };
  using Bits = MsbBitReader<8>;

  void InitModel(Model& model, Symbol* storage, int first, int entries);
  static void UpdateModel(Model& model);
  static int DecodeSymbol(Model& model, Coder& coder, Bits& bits);

  Window window_;
  uint32_t windowSize_ = 0;  // ring size; at least one frame
  int windowBits_ = 0;
  uint64_t produced_ = 0;

  Model literals_[4]{};
  Model position3_{}, position4_{}, positionLong_{}, lengthLong_{}, selector_{};
  Symbol literalSymbols_[4][65]{};
  Symbol position3Symbols_[25]{};
  Symbol position4Symbols_[37]{};
  Symbol positionLongSymbols_[43]{};
  Symbol lengthLongSymbols_[28]{};
  Symbol selectorSymbols_[8]{};
};

}  // namespace archive::codec
