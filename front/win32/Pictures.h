// The installer's pictures on Windows: the picture lists of the trees and
// lists, the logo and the application icon, under the names of
// ui/PictureIds.h. They are drawn once, on the build machine, by the same
// code that draws them for the Qt front-end (tools/pictures), and embedded
// as BITMAP resources (the lists as one strip of 16 x 16 pictures on a
// magenta ground that stands for transparency) and the icon as an ICON.
// Everything is loaded once and kept for the whole run.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace front_win32 {

// A picture by its own name (the logo); null when there is none.
HBITMAP NamedPicture(const std::string& id);

// A picture list of 16 x 16 pictures; null for an unknown list. As a state
// list, a blank picture comes first: native state pictures count from 1.
HIMAGELIST PictureList(const std::string& listId, bool stateList = false);

// The resource name of a picture or list: its id in capitals.
std::wstring PictureResourceName(const std::string& id);

}  // namespace front_win32
