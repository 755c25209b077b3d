#include "display/win32/WindowPicture.h"

#include <cstdint>

namespace win32display {
namespace {

// What the window system draws around a control's client area: its sunken
// edge or plain border, and its scroll bars. `outer` is the window's
// rectangle in the picture.
void DrawFrame(HWND hwnd, HDC dc, RECT outer) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  if (extended & WS_EX_CLIENTEDGE) {
    DrawEdge(dc, &outer, EDGE_SUNKEN, BF_RECT);
  } else if (style & WS_BORDER) {
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  RECT window{};
  GetWindowRect(hwnd, &window);
  for (const LONG bar : {LONG(OBJID_VSCROLL), LONG(OBJID_HSCROLL)}) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(hwnd, bar, &info) || (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))) {
      continue;
    }
    RECT track = info.rcScrollBar;
    OffsetRect(&track, outer.left - window.left, outer.top - window.top);
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    const bool vertical = bar == OBJID_VSCROLL;
    const int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    RECT first = track, last = track;
    if (vertical) {
      first.bottom = first.top + arrow;
      last.top = last.bottom - arrow;
    } else {
      first.right = first.left + arrow;
      last.left = last.right - arrow;
    }
    DrawFrameControl(dc, &first, DFC_SCROLL, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &last, DFC_SCROLL, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
    if (info.xyThumbBottom > info.xyThumbTop && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE)) {
      RECT thumb = track;
      if (vertical) {
        thumb.top = track.top + info.xyThumbTop;
        thumb.bottom = track.top + info.xyThumbBottom;
      } else {
        thumb.left = track.left + info.xyThumbTop;
        thumb.right = track.left + info.xyThumbBottom;
      }
      FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
  }
}

// A 32-bit bitmap in memory with a DC of its own, its top row first.
class Canvas {
 public:
  Canvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0) : nullptr;
    if (bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Made() const { return bitmap_ && bits_; }
  HDC Dc() const { return dc_; }
  const std::uint8_t* Bits() const { return static_cast<const std::uint8_t*>(bits_); }  // B, G, R, unused

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Draws the client area of `hwnd`, then its shown children over it (the
// lowest first), into `dc` with the client's top-left at `at`. Each window
// draws on a canvas of its own whose origin is its client's: the controls
// take the DC's origin for their own when they clip.
void DrawClient(HWND hwnd, HDC dc, POINT at) {
  RECT area{};
  GetClientRect(hwnd, &area);
  if (area.right <= 0 || area.bottom <= 0) return;
  Canvas own(area.right, area.bottom);
  if (!own.Made()) return;
  SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(own.Dc()), 0);
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  HWND top = GetWindow(hwnd, GW_CHILD);
  for (HWND child = top ? GetWindow(top, GW_HWNDLAST) : nullptr; child; child = GetWindow(child, GW_HWNDPREV)) {
    if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT place{};
    GetWindowRect(child, &place);
    OffsetRect(&place, -origin.x, -origin.y);
    DrawFrame(child, own.Dc(), place);
    POINT inner{0, 0};
    ClientToScreen(child, &inner);
    DrawClient(child, own.Dc(), POINT{inner.x - origin.x, inner.y - origin.y});
  }
  GdiFlush();
  BitBlt(dc, at.x, at.y, area.right, area.bottom, own.Dc(), 0, 0, SRCCOPY);
}

}  // namespace

std::optional<Picture> TakePicture(HWND window) {
  if (!IsWindow(window)) return std::nullopt;
  RECT area{};
  GetClientRect(window, &area);
  Picture picture;
  picture.width = area.right;
  picture.height = area.bottom;
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;

  Canvas canvas(picture.width, picture.height);
  if (!canvas.Made()) return std::nullopt;
  DrawClient(window, canvas.Dc(), POINT{0, 0});
  GdiFlush();
  const std::uint8_t* pixels = canvas.Bits();
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(picture.width) * picture.height; i < n; ++i) {
    picture.rgb[i * 3] = pixels[i * 4 + 2];
    picture.rgb[i * 3 + 1] = pixels[i * 4 + 1];
    picture.rgb[i * 3 + 2] = pixels[i * 4];
  }
  return picture;
}

}  // namespace win32display
