// zuvo-pictures: writes the installer's pictures, drawn by the same code as
// the Qt front-end's (front/qt/Pictures.h), as files that the Windows build
// embeds: each picture list as one strip of 16 x 16 pictures (24-bit BMP,
// magenta where the picture is transparent, half-covered edges blended on
// white, the ground of the trees and lists), the logo as a 32-bit BMP with
// premultiplied alpha, and the icon as an .ico of several sizes.
//
//   zuvo-pictures FOLDER
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "front/qt/Pictures.h"
#include "ui/PictureIds.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// BITMAPINFOHEADER; `rows` is the height as stored (an icon's is doubled).
void InfoHeader(Bytes& b, int width, int rows, int bits, uint32_t imageSize) {
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(rows));
  Put16(b, 1);
  Put16(b, uint32_t(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, imageSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
}

// The pixels bottom-up, each row padded to 4 bytes.
Bytes Pixels(const QImage& img, int bits, bool premultiplied) {
  QImage src = img.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied
                                                 : QImage::Format_ARGB32);
  Bytes out;
  for (int y = src.height() - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < src.width(); ++x) {
      QRgb p = src.pixel(x, y);
      if (bits == 24) {
        // Transparent as magenta; half-covered edges blended on white.
        int a = qAlpha(p);
        if (a == 0) {
          out.insert(out.end(), {0xFF, 0x00, 0xFF});
          continue;
        }
        QColor c = QColor::fromRgba(img.pixel(x, y));
        auto blend = [a](int v) { return uint8_t((v * a + 255 * (255 - a)) / 255); };
        out.insert(out.end(), {blend(c.blue()), blend(c.green()), blend(c.red())});
      } else {
        out.insert(out.end(),
                   {uint8_t(qBlue(p)), uint8_t(qGreen(p)), uint8_t(qRed(p)), uint8_t(qAlpha(p))});
      }
    }
    while ((out.size() - start) % 4 != 0)
      out.push_back(0);
  }
  return out;
}

bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

bool WriteBmp(const std::string& path, const QImage& img, int bits, bool premultiplied) {
  Bytes pixels = Pixels(img, bits, premultiplied);
  Bytes b{'B', 'M'};
  Put32(b, uint32_t(14 + 40 + pixels.size()));
  Put32(b, 0);
  Put32(b, 14 + 40);
  InfoHeader(b, img.width(), img.height(), bits, uint32_t(pixels.size()));
  b.insert(b.end(), pixels.begin(), pixels.end());
  return Write(path, b);
}

// Each size as a 32-bit bitmap with its AND mask (transparent where the
// picture is), which every Windows version reads.
bool WriteIco(const std::string& path, const std::vector<QImage>& sizes) {
  std::vector<Bytes> entries;
  for (const QImage& img : sizes) {
    Bytes pixels = Pixels(img, 32, false);
    Bytes mask;
    const int maskRow = ((img.width() + 31) / 32) * 4;
    for (int y = img.height() - 1; y >= 0; --y) {
      Bytes row(size_t(maskRow), 0);
      for (int x = 0; x < img.width(); ++x) {
        if (qAlpha(img.pixel(x, y)) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
      mask.insert(mask.end(), row.begin(), row.end());
    }
    Bytes e;
    InfoHeader(e, img.width(), img.height() * 2, 32, uint32_t(pixels.size() + mask.size()));
    e.insert(e.end(), pixels.begin(), pixels.end());
    e.insert(e.end(), mask.begin(), mask.end());
    entries.push_back(std::move(e));
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);  // an icon
  Put16(b, uint32_t(sizes.size()));
  uint32_t offset = uint32_t(6 + 16 * sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    int s = sizes[i].width();
    b.push_back(uint8_t(s >= 256 ? 0 : s));
    b.push_back(uint8_t(s >= 256 ? 0 : s));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, uint32_t(entries[i].size()));
    Put32(b, offset);
    offset += uint32_t(entries[i].size());
  }
  for (const Bytes& e : entries)
    b.insert(b.end(), e.begin(), e.end());
  return Write(path, b);
}

QImage Strip(const std::string& listId) {
  int n = front_qt::PictureCount(listId);
  QImage strip(16 * n, 16, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  for (int i = 0; i < n; ++i) {
    QImage p = front_qt::ListPicture(listId, i).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x)
        strip.setPixel(16 * i + x, y, p.pixel(x, y));
    }
  }
  return strip;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zuvo-pictures FOLDER\n");
    return 2;
  }
  // Drawing text needs a GUI application, never a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const std::string dir = argv[1];
  bool ok = true;
  for (const char* list : {ui::pictures::kOptions, ui::pictures::kItems, ui::pictures::kKinds})
    ok = WriteBmp(dir + "/" + Upper(list) + ".bmp", Strip(list), 24, false) && ok;
  ok = WriteBmp(dir + "/" + Upper(ui::pictures::kLogo) + ".bmp",
                front_qt::NamedPicture(ui::pictures::kLogo), 32, true) &&
       ok;
  std::vector<QImage> icons;
  QIcon icon = front_qt::AppIcon();
  for (int size : {16, 32, 48, 64})
    icons.push_back(icon.pixmap(size, size).toImage().scaled(size, size));
  ok = WriteIco(dir + "/" + Upper(ui::pictures::kAppIcon) + ".ico", icons) && ok;
  if (!ok) std::fprintf(stderr, "zuvo-pictures: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
