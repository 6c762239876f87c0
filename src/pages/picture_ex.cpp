/*
 * Loads a picture into memory and draws it onto a surface that the window is resized to fit. Load
 * reads the whole file and passes it to LoadFromMemory, which keeps a still image or, for an
 * animated GIF, the frames that decode. PrepareSurface then sizes the window and the surface. Draw
 * paints a still at once, or starts a paced worker calling NextFrame, which undoes the previous
 * frame, draws the next one and returns its delay.
 */
#include "pages/picture_ex.h"

#include <algorithm>
#include <fstream>

namespace pages {

namespace {

// A surface larger than this on either side is refused: no splash needs it,
// and a damaged screen size must not ask for gigabytes.
constexpr int kMaxSide = 8192;

bool IsGif(const std::string& data) {
  return data.compare(0, 6, "GIF87a") == 0 || data.compare(0, 6, "GIF89a") == 0;
}

platform::Rect AreaOf(const GifFrame& frame) {
  return {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
}

}  // namespace

CPictureEx::CPictureEx(platform::Platform& platform, platform::WindowHandle window,
                       std::function<void(const std::string&)> log)
    : platform_(platform), window_(window), log_(std::move(log)) {}

CPictureEx::~CPictureEx() {
  Stop();
}

void CPictureEx::Note(const std::string& line) const {
  if (log_) log_(line);
}

// A missing path, a folder, an empty file or a file larger than kMaxFileBytes yields false; only
// the size case is logged.
bool CPictureEx::Load(const std::string& path) {
  Release();
  const platform::Files& files = platform_.files;
  if (!files.Exists(path) || files.IsDirectory(path)) return false;
  std::ifstream in(files.NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff length = in.tellg();
  if (length <= 0 || static_cast<uint64_t>(length) > kMaxFileBytes) {
    Note("picture " + path + ": empty or larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return false;
  }
  std::string data(static_cast<size_t>(length), '\0');
  in.seekg(0);
  if (!in.read(data.data(), length)) return false;
  return LoadFromMemory(std::move(data));
}

// Starts from a clean state through Release. Non-GIF data must decode as a whole. A GIF is cut
// into frames, and an animated one keeps only the frames that decode, in their original order.
bool CPictureEx::LoadFromMemory(std::string data) {
  Release();
  platform::Widgets& widgets = platform_.widgets;
  if (!IsGif(data)) {
    if (!widgets.DecodePicture(data, &size_)) return false;
    still_ = std::move(data);
    return PrepareSurface();
  }
  GifFrames cut = CutGif(data);
  for (const std::string& note : cut.notes) Note("GIF: " + note);
  if (cut.Animated()) {
    for (size_t i = 0; i < cut.frames.size(); ++i) {
      if (widgets.DecodePicture(cut.frames[i].gif, nullptr))
        frames_.push_back(std::move(cut.frames[i]));
      else
        Note("GIF: frame " + std::to_string(i) + " cannot be decoded; skipped");
    }
  }
  // When three frames all decode, all three are kept and this block is skipped. When only one
  // decodes, the whole file is tried as a still first, and the single kept frame is dropped if
  // that works. A missing GIF size falls back to the decoded size.
  if (frames_.size() <= 1) {
    // One image, or only one that decodes: the whole file as a still, or
    // that one frame when the file as a whole does not decode.
    platform::PictureSize decoded;
    if (widgets.DecodePicture(data, &decoded)) {
      frames_.clear();
      still_ = std::move(data);
    } else if (frames_.empty() && cut.frames.size() == 1 &&
               widgets.DecodePicture(cut.frames[0].gif, &decoded)) {
      still_ = std::move(cut.frames[0].gif);
    } else if (frames_.empty()) {
      return false;
    }
    if (cut.width <= 0 || cut.height <= 0) {
      cut.width = decoded.width;
      cut.height = decoded.height;
    }
  }
  size_ = {cut.width, cut.height};
  return PrepareSurface();
}

// Refuses sizes that are zero, negative or above kMaxSide, such as 9000x100. The window keeps its
// top-left corner and takes the picture's size. If the surface cannot be prepared, everything is
// released and Draw does nothing.
bool CPictureEx::PrepareSurface() {
  if (size_.width <= 0 || size_.height <= 0 || size_.width > kMaxSide || size_.height > kMaxSide) {
    Note("picture of " + std::to_string(size_.width) + "x" + std::to_string(size_.height) +
         " pixels is not shown");
    Release();
    return false;
  }
  platform::Widgets& widgets = platform_.widgets;
  const platform::Rect at = widgets.Bounds(window_);
  widgets.Move(window_, {at.left, at.top, at.left + size_.width, at.top + size_.height});
  surfaceReady_ =
      widgets.PrepareSurface(window_, size_.width, size_.height, widgets.ButtonFaceColour());
  if (!surfaceReady_) Release();
  return surfaceReady_;
}

// Does nothing until a surface is ready, or while an animation runs. More than one frame starts
// the worker with shown_ at -1, so the first NextFrame draws frame 0. Otherwise the still or the
// single frame is drawn at once, and shown_ becomes 0 on success.
void CPictureEx::Draw() {
  if (!surfaceReady_ || animating_) return;
  if (frames_.size() > 1) {
    Stop();
    shown_ = -1;
    animating_ = true;
    animation_ = platform_.ui.StartPacedWorker([this] { return NextFrame(); });
    return;
  }
  const bool drawn =
      frames_.size() == 1
          ? platform_.widgets.DrawOnSurface(window_, frames_[0].gif, AreaOf(frames_[0]))
          : platform_.widgets.DrawOnSurface(window_, still_, {0, 0, size_.width, size_.height});
  if (drawn) shown_ = 0;
  platform_.widgets.Invalidate(window_);
}

std::optional<uint32_t> CPictureEx::NextFrame() {
  platform::Widgets& widgets = platform_.widgets;
  // Before frame last + 1 is drawn, frame last is undone by its disposal: 2 fills its area with
  // the face colour, and 3 restores the area saved before it was drawn. Other values leave it in
  // place.
  const int last = shown_;
  if (last >= 0) {
    if (static_cast<size_t>(last) + 1 >= frames_.size()) {
      // Played once; the last frame stays.
      animating_ = false;
      return std::nullopt;
    }
    const GifFrame& frame = frames_[static_cast<size_t>(last)];
    if (frame.disposal == 2)
      widgets.FillSurface(window_, AreaOf(frame), widgets.ButtonFaceColour());
    else if (frame.disposal == 3)
      widgets.RestoreSurfaceArea(window_);
  }
  const int index = last + 1;
  const GifFrame& frame = frames_[static_cast<size_t>(index)];
  // A frame with disposal 3 saves the area it is about to cover, so the next call can restore it.
  if (frame.disposal == 3) widgets.SaveSurfaceArea(window_, AreaOf(frame));
  // Every frame decoded when it was loaded: a refusal now means the window
  // is gone, and the animation ends instead of drawing into nothing.
  if (!widgets.DrawOnSurface(window_, frame.gif, AreaOf(frame))) {
    animating_ = false;
    return std::nullopt;
  }
  shown_ = index;
  widgets.Invalidate(window_);
  // The delay is the frame's display time capped at kMaxFrameMilliseconds; returning nullopt ends
  // the worker.
  return static_cast<uint32_t>(std::min(frame.DisplayMilliseconds(), kMaxFrameMilliseconds));
}

// Stops and drops the worker and clears animating_, so a later Draw can start again. The
// destructor calls this.
void CPictureEx::Stop() {
  if (animation_) {
    animation_->Stop();
    animation_.reset();
  }
  animating_ = false;
}

// Returns every field to its empty state. Draw then does nothing until a new load prepares a
// surface.
void CPictureEx::Release() {
  Stop();
  still_.clear();
  frames_.clear();
  size_ = {};
  surfaceReady_ = false;
  shown_ = -1;
}

}  // namespace pages
