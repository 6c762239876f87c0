/*
 * Maps a folder's compression field to its block decoder. The low four bits choose the method and
 * bits 8 to 12 give the window parameter, which is range-checked before anything is allocated.
 * Decoders are made with nothrow new, so running out of memory, in allocation or in Init, comes
 * back as kNoMemory with a null decoder instead of an exception.
 */
#include "archive/codec/block_decoder.h"

#include <new>

#include "archive/cab_format.h"
#include "archive/codec/lzx.h"
#include "archive/codec/mszip.h"
#include "archive/codec/quantum.h"
#include "archive/codec/stored.h"

namespace archive::codec {

std::unique_ptr<BlockDecoder> CreateBlockDecoder(uint16_t compression, Allocator& allocator,
                                                 DecoderStatus& status) {
  // Set first so that every successful path leaves kOk.
  status = DecoderStatus::kOk;
  // Example: 0x1503 gives method 3 (LZX) and parameter 0x15, which is 21.
  const int parameter = static_cast<int>(CabCompressionParameter(compression));
  switch (CabCompressionMethod(compression)) {
    case kCabMethodStored: {
      // Stored data needs no window, so it has no Init step.
      std::unique_ptr<StoredDecoder> decoder(new (std::nothrow) StoredDecoder);
      if (!decoder) status = DecoderStatus::kNoMemory;
      return decoder;
    }
    case kCabMethodMszip: {
      std::unique_ptr<MszipDecoder> decoder(new (std::nothrow) MszipDecoder);
      // Whether the new or Init failed, the unique_ptr frees any partly made decoder on return.
      if (!decoder || !decoder->Init(allocator)) {
        status = DecoderStatus::kNoMemory;
        return nullptr;
      }
      return decoder;
    }
    case kCabMethodQuantum: {
      if (parameter < QuantumDecoder::kMinWindowBits ||
          parameter > QuantumDecoder::kMaxWindowBits) {
        status = DecoderStatus::kBadParameter;
        return nullptr;
      }
      std::unique_ptr<QuantumDecoder> decoder(new (std::nothrow) QuantumDecoder);
      if (!decoder || !decoder->Init(allocator, parameter)) {
        status = DecoderStatus::kNoMemory;
        return nullptr;
      }
      return decoder;
    }
    case kCabMethodLzx: {
      if (parameter < LzxDecoder::kMinWindowBits || parameter > LzxDecoder::kMaxWindowBits) {
        status = DecoderStatus::kBadParameter;
        return nullptr;
      }
      std::unique_ptr<LzxDecoder> decoder(new (std::nothrow) LzxDecoder);
      if (!decoder || !decoder->Init(allocator, parameter)) {
        status = DecoderStatus::kNoMemory;
        return nullptr;
      }
      return decoder;
    }
    // Every other method, including kCabMethodNone (15), is unknown.
    default:
      status = DecoderStatus::kUnknownMethod;
      return nullptr;
  }
}

}  // namespace archive::codec
