/*
 * Loads picture resources from the executable by their capitalised names. Each result, failures
 * included, is cached in function-local maps for the rest of the run, so a missing resource is
 * looked up only once. Picture lists are cut from one strip bitmap into 16 x 16 images, with
 * magenta as the transparency key.
 */
#include "front/win32/Pictures.h"

#include <map>

#include "front/win32/WinLook.h"

namespace front_win32 {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

std::wstring PictureResourceName(const std::string& id) {
  std::wstring name = Wide(id);
  for (wchar_t& c : name) {
    // Only ASCII a to z are raised; for example "abc" becomes L"ABC", and other characters stay as
    // they are.
    if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
  }
  return name;
}

HBITMAP NamedPicture(const std::string& id) {
  static std::map<std::string, HBITMAP> pictures;
  if (id.empty()) return nullptr;
  auto it = pictures.find(id);
  if (it != pictures.end()) return it->second;
  std::wstring name = PictureResourceName(id);
  auto* bitmap = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  // A null result is cached too, so a missing picture is not searched for again.
  pictures.emplace(id, bitmap);
  return bitmap;
}

HIMAGELIST PictureList(const std::string& listId, bool stateList) {
  static std::map<std::pair<std::string, bool>, HIMAGELIST> lists;
  if (listId.empty()) return nullptr;
  auto it = lists.find({listId, stateList});
  if (it != lists.end()) return it->second;
  HIMAGELIST list = nullptr;
  std::wstring name = PictureResourceName(listId);
  auto* strip = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (strip != nullptr) {
    BITMAP bm{};
    GetObjectW(strip, sizeof bm, &bm);
    // Initial capacity is one slot per 16 pixels of strip width plus one for the state blank; a
    // 64-pixel strip gives 5. The list grows by 0.
    list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, bm.bmWidth / 16 + 1, 0);
    if (stateList) {
      // A blank: all of it the transparent colour.
      HDC screen = GetDC(nullptr);
      HBITMAP blank = CreateCompatibleBitmap(screen, 16, 16);
      HDC dc = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(dc, blank);
      RECT r{0, 0, 16, 16};
      HBRUSH brush = CreateSolidBrush(kTransparent);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      SelectObject(dc, old);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
      // The blank becomes image 0, so native state index 1 lands on the strip's first picture.
      ImageList_AddMasked(list, blank, kTransparent);
      DeleteObject(blank);
    }
    // AddMasked cuts the strip into as many 16 x 16 images as its width holds, with magenta pixels
    // masked out.
    ImageList_AddMasked(list, strip, kTransparent);
    DeleteObject(strip);
  }
  // An unknown or unloadable list is cached as null under the same (id, state) key.
  lists.emplace(std::make_pair(listId, stateList), list);
  return list;
}

}  // namespace front_win32
