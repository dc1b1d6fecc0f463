// The hand over an icon button: the system's on Windows 2000 and later, the
// built-in one on earlier systems (Wine pretends per program).
#include <gtest/gtest.h>
#include <string>
#include "GalleryMessages.h"
#include "GalleryProcess.h"
#include "MouseInput.h"
#include "WindowProbe.h"
#include "resource.h"

using namespace GalleryMessages;

namespace {

// A copy of the gallery under its own name, so Wine's version setting for that
// name touches no other test; the setting goes away with the object.
class GalleryCopy {
public:
    explicit GalleryCopy(const std::string& version)
    {
        name_ = "look_gallery_" + version + ".exe";
        const std::string bin = GalleryProcess::BinFolder();
        program_ = bin + name_;
        CopyFileA(GalleryProcess::DefaultProgram().c_str(), program_.c_str(), FALSE);
        key_ = "Software\\Wine\\AppDefaults\\" + name_;
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                           static_cast<DWORD>(version.size() + 1));
            RegCloseKey(key);
        }
    }
    ~GalleryCopy()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
        DeleteFileA(program_.c_str());
    }
    GalleryCopy(const GalleryCopy&) = delete;
    GalleryCopy& operator=(const GalleryCopy&) = delete;
    const std::string& Program() const { return program_; }

private:
    std::string name_;
    std::string program_;
    std::string key_;
};

DWORD CursorOverButton(const GalleryProcess& gallery)
{
    const RECT button = gallery.ItemRect(IDC_BTN_ONE);
    MouseInput::MoveTo(MouseInput::Centre(button));
    MouseInput::MoveTo(MouseInput::Centre(button).x + 3, MouseInput::Centre(button).y);
    return gallery.ShownCursor();
}

}  // namespace

TEST(HandCursor, SystemHandOnCurrentSystems)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const DWORD cursor = CursorOverButton(gallery);
    EXPECT_NE(0u, cursor & kCursorIsSystemHand);
}

TEST(HandCursor, BuiltInHandOnOlderSystems)
{
    for (const char* version : {"nt40", "win98"}) {
        GalleryCopy copy(version);
        GalleryProcess gallery("/picture:none", copy.Program());
        ASSERT_TRUE(gallery.Ready()) << version;
        const DWORD cursor = CursorOverButton(gallery);
        EXPECT_NE(0u, cursor & kCursorShown) << version;
        EXPECT_EQ(0u, cursor & kCursorIsSystemHand) << version;
        EXPECT_EQ(6u, (cursor >> 8) & 0xFF) << version;   // hotspot x: the finger tip
        EXPECT_EQ(0u, (cursor >> 16) & 0xFF) << version;  // hotspot y
        EXPECT_EQ(32u, (cursor >> 24) & 0xFF) << version;
    }
}
