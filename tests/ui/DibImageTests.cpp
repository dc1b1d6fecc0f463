// Pictures in memory: loading from resources and bitmaps, palettes, drawing.
#include <gtest/gtest.h>
#include <set>
#include "CDibImage.h"
#include "PictureColors.h"
#include "resource.h"

namespace {

// Describes an uncompressed bitmap. A negative height means that the top row comes first in
// memory. The fields left at 0 include the colour count, where 0 stands for as many colours as the
// depth allows.
BITMAPINFOHEADER Header(int width, int height, WORD depth)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = BI_RGB;
    return header;
}

// A 32-bit top-down memory surface to draw into and read back.
class Surface {
public:
    Surface(int width, int height) : width_(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader = Header(width, -height, 32);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        // Fills the surface with one light grey, RGB(254, 254, 254), so a test can tell pixels
        // that were never drawn on.
        for (int i = 0; i < width * height; ++i) bits_[i] = 0x00FEFEFE;
    }
    ~Surface()
    {
        // The bitmap has to leave the context before it is deleted, since GDI does not delete one
        // that is still selected.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // Not copyable, because two objects would release the same handles.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    HDC dc() const { return dc_; }
    // Reads straight from the bitmap's memory, so pending drawing is flushed first. Pixels of 32
    // bits leave no padding at the end of a row, hence y * width_ + x; the caller must stay inside
    // the surface. The bytes are reordered because memory holds red in the high byte and a
    // COLORREF in the low one: 0x00112233 becomes 0x00332211.
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const DWORD bgr = bits_[y * width_ + x];
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

}  // namespace

TEST(DibImage, PaletteResourceLoadsWithAFullPalette)
{
    CDibImage image;
    ASSERT_TRUE(image.LoadResource(IDB_PICTURE8));
    EXPECT_TRUE(image.HoldsImage());
    EXPECT_EQ(8, image.GetBitCount());
    EXPECT_EQ(16, image.GetWidth());
    EXPECT_EQ(16, image.GetHeight());
    ASSERT_NE(nullptr, image.GetPalette());
    ASSERT_EQ(256, image.GetPalette()->GetEntryCount());

    // The palette holds exactly the picture's own colours.
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(256u, image.GetPalette()->GetPaletteEntries(0, 256, entries));
    // Compared as sets, so the order of the entries and repeated colours do not matter, but a
    // colour that is in only one of the two fails the test.
    std::set<COLORREF> palette;
    for (const PALETTEENTRY& entry : entries) palette.insert(RGB(entry.peRed, entry.peGreen, entry.peBlue));
    std::set<COLORREF> picture;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.insert(PictureColors::Palette(x, y));
    }
    EXPECT_EQ(picture, palette);
}

TEST(DibImage, TrueColourResourceBecomes24BitsWithoutPalette)
{
    CDibImage image;
    ASSERT_TRUE(image.LoadResource(IDB_PICTURE24));
    EXPECT_EQ(24, image.GetBitCount());
    EXPECT_EQ(32, image.GetWidth());
    EXPECT_EQ(32, image.GetHeight());
    EXPECT_EQ(nullptr, image.GetPalette());
}

// Tries the unknown identifier twice: on an empty image, which must stay empty, and on a loaded
// one, whose depth, width and palette must survive the failed load.
TEST(DibImage, MissingResourceAnswersFalseAndKeepsTheEarlierPicture)
{
    CDibImage image;
    EXPECT_FALSE(image.LoadResource(999));
    EXPECT_FALSE(image.HoldsImage());
    ASSERT_TRUE(image.LoadResource(IDB_PICTURE8));
    EXPECT_FALSE(image.LoadResource(999));
    EXPECT_TRUE(image.HoldsImage());
    EXPECT_EQ(8, image.GetBitCount());
    EXPECT_EQ(16, image.GetWidth());
    EXPECT_NE(nullptr, image.GetPalette());
}

TEST(DibImage, DrawsItsOwnPixelsAtItsOwnSizeAndStretched)
{
    struct Case {
        UINT id;
        int size;
        COLORREF (*color)(int, int);
    };
    const Case cases[] = {
        {IDB_PICTURE24, PictureColors::kTrueColorSize, PictureColors::TrueColor},
        {IDB_PICTURE8, PictureColors::kPaletteSize, PictureColors::Palette},
    };
    for (const Case& test : cases) {
        CDibImage image;
        ASSERT_TRUE(image.LoadResource(test.id));
        // Large enough for both drawings: the plain one with its offset of 3,5 and the one
        // stretched to three times the height.
        Surface surface(3 * test.size + 10, 3 * test.size + 10);
        ASSERT_TRUE(image.Draw(surface.dc(), 3, 5));
        for (int y = 0; y < test.size; ++y) {
            for (int x = 0; x < test.size; ++x) {
                ASSERT_EQ(test.color(x, y), surface.At(3 + x, 5 + y)) << test.id << " at " << x << "," << y;
            }
        }
        // The pixels just left and right of the picture must still be grey, so drawing did not
        // spill over its sides.
        EXPECT_EQ(RGB(254, 254, 254), surface.At(2, 5));
        EXPECT_EQ(RGB(254, 254, 254), surface.At(3 + test.size, 5));

        ASSERT_TRUE(image.StretchDraw(surface.dc(), 0, 0, 2 * test.size, 3 * test.size));
        for (int y = 0; y < test.size; y += 3) {
            for (int x = 0; x < test.size; x += 3) {
                // Each source pixel becomes a block 2 wide and 3 high, and the sample is taken
                // inside it. Source pixel 3,3 covers columns 6 to 7 and rows 9 to 11 and is read
                // at 7,10.
                EXPECT_EQ(test.color(x, y), surface.At(2 * x + 1, 3 * y + 1)) << test.id << " at " << x << "," << y;
            }
        }
    }
}

TEST(DibImage, PaletteDrawingUsesWholeColourStretchingAndPutsThePaletteBack)
{
    struct Case {
        UINT id;
        int modeAfter;
    };
    // Only the picture with a palette changes the stretching mode. Both start from BLACKONWHITE,
    // so the true-colour one has to leave exactly that behind.
    const Case cases[] = {{IDB_PICTURE8, COLORONCOLOR}, {IDB_PICTURE24, BLACKONWHITE}};
    for (const Case& test : cases) {
        CDibImage image;
        ASSERT_TRUE(image.LoadResource(test.id));
        Surface surface(64, 64);
        SetStretchBltMode(surface.dc(), BLACKONWHITE);
        // Noted before drawing, so that the comparison below shows whether the same palette object
        // is selected again.
        HGDIOBJ palette = GetCurrentObject(surface.dc(), OBJ_PAL);
        ASSERT_TRUE(image.StretchDraw(surface.dc(), 0, 0, 40, 40));
        EXPECT_EQ(test.modeAfter, GetStretchBltMode(surface.dc())) << test.id;
        EXPECT_EQ(palette, GetCurrentObject(surface.dc(), OBJ_PAL)) << test.id;
    }
}

TEST(DibImage, CopyDepthAndPaletteFollowTheBitmapsDepth)
{
    struct Case {
        WORD depth;
        int copyDepth;
        int paletteEntries;  // 0: no palette
    };
    // Depths up to 8 are kept and get a palette of two to the power of the depth, so 4 bits give
    // 16 entries. 16 and 32 bits are both turned into 24 without a palette.
    const Case cases[] = {{1, 1, 2}, {4, 4, 16}, {8, 8, 256}, {16, 24, 0}, {24, 24, 0}, {32, 24, 0}};
    HDC dc = GetDC(nullptr);
    for (const Case& test : cases) {
        // BITMAPINFO has room for a single colour, while CreateDIBSection reads a table of up to
        // 256 behind the header, so the space is laid out here and cast.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info = {};
        // Seven pixels do not fill a row to a multiple of four bytes: at 8 bits a row takes 7
        // bytes and is padded to 8. The size therefore covers rows with padding as well.
        info.header = Header(7, 5, test.depth);
        for (int i = 0; i < 256; ++i) info.colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
        void* bits = nullptr;
        HBITMAP bitmap =
            CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(nullptr, bitmap) << test.depth;
        CDibImage image;
        EXPECT_TRUE(image.CreateFromBitmap(dc, bitmap)) << test.depth;
        EXPECT_EQ(test.copyDepth, image.GetBitCount()) << test.depth;
        EXPECT_EQ(7, image.GetWidth());
        EXPECT_EQ(5, image.GetHeight());
        if (test.paletteEntries) {
            ASSERT_NE(nullptr, image.GetPalette()) << test.depth;
            EXPECT_EQ(test.paletteEntries, image.GetPalette()->GetEntryCount()) << test.depth;
        } else {
            EXPECT_EQ(nullptr, image.GetPalette()) << test.depth;
        }
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, dc);
}

// The palette is read from the colour table the header was given: a depth
// without a table (2 bits, true colour) gets none, and a colour count larger
// than the table is cut to it.
TEST(DibImage, PaletteNeverReadsBeyondTheColourTable)
{
    // A colour count of 0 asks for the full table, 256 entries at 8 bits. A smaller count is taken
    // as it is: 5 of the 16 possible at 4 bits stay 5.
    const struct {
        WORD depth;
        DWORD colorsUsed;
        int colors;
    } cases[] = {
        {1, 0, 2},    {2, 0, 0},     {2, 3, 0},     {4, 0, 16},   {4, 5, 5},   {4, 16, 16},
        {4, 17, 16},  {8, 0, 256},   {8, 17, 17},   {8, 300, 256}, {16, 0, 0}, {24, 0, 0},
        {24, 256, 0}, {32, 0, 0},
    };
    for (const auto& c : cases) {
        BITMAPINFOHEADER header = Header(4, 4, c.depth);
        header.biClrUsed = c.colorsUsed;
        // Needs only the header, so counts that no real bitmap would carry can be tried without
        // making one.
        EXPECT_EQ(c.colors, CDibImage::PaletteColors(header)) << c.depth << " bits, " << c.colorsUsed << " used";
    }
}

// An image that was never loaded must refuse to draw and leave the surface grey, and a null bitmap
// must be turned down as well.
TEST(DibImage, EmptyPictureDrawsNothing)
{
    CDibImage image;
    Surface surface(8, 8);
    EXPECT_FALSE(image.Draw(surface.dc(), 0, 0));
    EXPECT_FALSE(image.CreateFromBitmap(surface.dc(), nullptr));
    EXPECT_EQ(RGB(254, 254, 254), surface.At(0, 0));
}
