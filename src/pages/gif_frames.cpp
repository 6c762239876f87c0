/*
 * Cuts a GIF into frames by walking its blocks with a bounds-checked Reader. The header, logical
 * screen and global table are copied once into a prefix. Each graphic control extension is held
 * until the next image. Each image's descriptor, colour table and data are then sliced out and
 * wrapped with that prefix and a trailer. A short or unknown block ends the walk with a note and
 * keeps the frames already cut.
 */
#include "pages/gif_frames.h"

namespace pages {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kScreenSize = 7;
constexpr size_t kDescriptorSize = 10;  // with its 0x2C
constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr unsigned char kControlLabel = 0xF9;

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  size_t at() const { return at_; }
  // Written as a subtraction so a large n cannot wrap around. It relies on at_ never passing the
  // size, and every Skip in this file follows a Has check.
  bool Has(size_t n) const { return data_.size() - at_ >= n; }
  unsigned char Byte(size_t offset = 0) const {
    return static_cast<unsigned char>(data_[at_ + offset]);
  }
  int Word(size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  void Skip(size_t n) { at_ += n; }
  // Data sub-blocks up to their terminator; false when the file ends first.
  bool SkipSubBlocks() {
    for (;;) {
      if (!Has(1)) return false;
      // Each sub-block is a length byte followed by that many bytes. A length of 0 is the
      // terminator and is skipped as a single byte.
      const size_t size = Byte();
      if (!Has(1 + size)) return false;
      Skip(1 + size);
      if (size == 0) return true;
    }
  }
  std::string_view Slice(size_t from, size_t to) const { return data_.substr(from, to - from); }

 private:
  std::string_view data_;
  size_t at_ = 0;
};

size_t ColourTableSize(unsigned char packed) {
  // Bit 7 flags a table, and the low three bits n give 2^(n+1) entries of three bytes. For
  // example, n = 7 gives 3 × 256 = 768 bytes.
  return (packed & 0x80) ? 3u * (2u << (packed & 0x07)) : 0u;
}

}  // namespace

int GifFrame::DisplayMilliseconds() const {
  return delayCentiseconds > 4 ? delayCentiseconds * 10 : 100;
}

GifFrames CutGif(std::string_view data) {
  GifFrames out;
  Reader r(data);
  if (!r.Has(kHeaderSize + kScreenSize) ||
      (data.substr(0, kHeaderSize) != "GIF87a" && data.substr(0, kHeaderSize) != "GIF89a")) {
    out.notes.push_back("not a GIF file");
    return out;
  }
  r.Skip(kHeaderSize);
  out.width = r.Word(0);
  out.height = r.Word(2);
  const size_t globalTable = ColourTableSize(r.Byte(4));
  r.Skip(kScreenSize);
  if (!r.Has(globalTable)) {
    out.notes.push_back("the colour table is cut short");
    return out;
  }
  r.Skip(globalTable);
  // Every frame repeats the file's screen and global colours.
  std::string prefix = "GIF89a";
  // The prefix always says "GIF89a", because the control extensions copied into frames are an 89a
  // feature. Then come the screen descriptor and global table bytes just skipped.
  prefix.append(r.Slice(kHeaderSize, r.at()));

  std::string control;  // the control block for the next image
  int delay = 0, disposal = 0;
  for (;;) {
    if (!r.Has(1)) {
      out.notes.push_back("the file ends without its trailer");
      return out;
    }
    const unsigned char kind = r.Byte();
    if (kind == kTrailer) return out;
    if (kind == kExtension) {
      const size_t start = r.at();
      if (!r.Has(2)) {
        out.notes.push_back("an extension is cut short");
        return out;
      }
      const bool isControl = r.Byte(1) == kControlLabel;
      // A valid control extension has block size 4. Byte 3 packs the disposal method in bits 2–4,
      // and bytes 4–5 hold the delay. A malformed one is still skipped, but delay and disposal
      // keep their earlier values.
      if (isControl && r.Has(8) && r.Byte(2) == 4) {
        disposal = (r.Byte(3) >> 2) & 0x07;
        delay = r.Word(4);
      }
      r.Skip(2);
      if (!r.SkipSubBlocks()) {
        out.notes.push_back("an extension is cut short");
        return out;
      }
      // Comments, plain text and application blocks are left out.
      if (isControl) control.assign(r.Slice(start, r.at()));
      continue;
    }
    if (kind != kImage) {
      out.notes.push_back("unknown block " + std::to_string(kind) + " at byte " +
                          std::to_string(r.at()));
      return out;
    }
    const size_t start = r.at();
    if (!r.Has(kDescriptorSize)) {
      out.notes.push_back("an image is cut short");
      return out;
    }
    GifFrame frame;
    frame.left = r.Word(1);
    frame.top = r.Word(3);
    frame.width = r.Word(5);
    frame.height = r.Word(7);
    const size_t localTable = ColourTableSize(r.Byte(9));
    r.Skip(kDescriptorSize);
    // The table, then the code size byte before the image's sub-blocks.
    if (!r.Has(localTable + 1)) {
      out.notes.push_back("an image is cut short");
      return out;
    }
    r.Skip(localTable + 1);
    if (!r.SkipSubBlocks()) {
      out.notes.push_back("an image is cut short");
      return out;
    }
    frame.delayCentiseconds = delay;
    frame.disposal = disposal;
    // A frame must be non-empty and lie inside the logical screen. On a 100×80 screen, a frame at
    // left 90 with width 20 ends at 110 and is left out.
    const bool fits = frame.width > 0 && frame.height > 0 &&
                      frame.left + frame.width <= out.width &&
                      frame.top + frame.height <= out.height;
    if (!fits) {
      out.notes.push_back("frame " + std::to_string(out.frames.size()) +
                          " lies outside the screen and is left out");
    } else if (out.frames.size() >= kMaxGifFrames) {
      out.notes.push_back("only the first " + std::to_string(kMaxGifFrames) + " frames are kept");
      return out;
    } else {
      frame.gif = prefix + control;
      frame.gif.append(r.Slice(start, r.at()));
      frame.gif.push_back(static_cast<char>(kTrailer));
      out.frames.push_back(std::move(frame));
    }
    // This reset runs after every image, kept or not, so a control block never carries over to a
    // later image.
    control.clear();
    delay = 0;
    disposal = 0;
  }
}

}  // namespace pages
