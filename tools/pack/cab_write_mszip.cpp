#include "cab_write_mszip.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "cab_write_format.h"
#include "pack_error.h"

namespace pack::cab {

struct MsZipEncoder::State {
  z_stream stream{};
  bool ready = false;
  std::vector<std::uint8_t> history;  // the last <= 32 KB of the folder's data
};

MsZipEncoder::MsZipEncoder(int level) : state_(std::make_unique<State>()) {
  // Window bits -15: raw deflate, no zlib header or trailer; MSZIP frames it itself.
  if (deflateInit2(&state_->stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw PackError("cannot set up the MSZIP compressor");
  state_->ready = true;
  state_->history.reserve(kBlockSize);
}

MsZipEncoder::~MsZipEncoder() {
  if (state_->ready) deflateEnd(&state_->stream);
}

void MsZipEncoder::Reset() {
  state_->history.clear();
}

void MsZipEncoder::EncodeBlock(const std::uint8_t* data, std::size_t size, std::string& out) {
  if (size > kBlockSize) throw PackError("MSZIP block larger than 32768 bytes");
  z_stream& zs = state_->stream;
  if (deflateReset(&zs) != Z_OK) throw PackError("MSZIP compressor reset failed");
  auto& history = state_->history;
  if (!history.empty() &&
      deflateSetDictionary(&zs, history.data(), static_cast<uInt>(history.size())) != Z_OK)
    throw PackError("MSZIP compressor refused its dictionary");

  const uLong bound = deflateBound(&zs, static_cast<uLong>(size)) + 16;
  out.assign(2 + bound, '\0');
  out[0] = 'C';
  out[1] = 'K';
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  zs.next_out = reinterpret_cast<Bytef*>(out.data() + 2);
  zs.avail_out = static_cast<uInt>(bound);
  // Z_FINISH closes the stream with a final block: every MSZIP block is complete in itself.
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw PackError("MSZIP compression failed");
  out.resize(2 + (bound - zs.avail_out));

  // Keep the newest 32 KB as the next block's dictionary.
  if (size >= kBlockSize) {
    history.assign(data + size - kBlockSize, data + size);
  } else {
    const std::size_t keep = std::min(history.size(), kBlockSize - size);
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
    history.insert(history.end(), data, data + size);
  }
}

}  // namespace pack::cab
