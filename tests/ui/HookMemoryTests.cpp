// The skinning hook when memory runs out: a dialog created while every
// allocation of this program fails still comes up and works, its controls and
// the dialog itself unskinned, and no exception leaves the hook. A program of
// its own, because it replaces the global allocation functions.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <new>
#include <vector>
#include "CControlSkinHook.h"

namespace {

bool failAllocations = false;

}  // namespace

void* operator new(std::size_t size)
{
    if (failAllocations) throw std::bad_alloc();
    if (void* block = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

const WORD kEditId = 100;

// A dialog template in memory: one edit control with a sunken edge, which the hook skins.
std::vector<WORD> DialogTemplate()
{
    std::vector<WORD> words(256, 0);
    DLGTEMPLATE* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
    dialog->style = WS_POPUP | WS_CAPTION;
    dialog->cdit = 1;
    dialog->cx = 100;
    dialog->cy = 40;
    WORD* at = reinterpret_cast<WORD*>(dialog + 1);
    at += 3;  // no menu, default class, no title
    // Items start on a DWORD boundary.
    at = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(at) + 3) & ~static_cast<ULONG_PTR>(3));
    DLGITEMTEMPLATE* item = reinterpret_cast<DLGITEMTEMPLATE*>(at);
    item->style = WS_CHILD | WS_VISIBLE | ES_LEFT;
    item->dwExtendedStyle = WS_EX_CLIENTEDGE;
    item->x = 5;
    item->y = 5;
    item->cx = 80;
    item->cy = 12;
    item->id = kEditId;
    at = reinterpret_cast<WORD*>(item + 1);
    *at++ = 0xFFFF;
    *at++ = 0x0081;  // the edit class
    *at++ = 0;       // no text
    *at++ = 0;       // no creation data
    return words;
}

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

HWND CreateTestDialog(const std::vector<WORD>& words)
{
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                      nullptr, DialogProc, 0);
}

TEST(HookMemory, DialogCreatedWithoutMemoryStaysUnskinnedAndWorks)
{
    const std::vector<WORD> words = DialogTemplate();
    CControlSkinHook::Install();
    ASSERT_TRUE(CControlSkinHook::IsInstalled());

    failAllocations = true;
    HWND dialog = CreateTestDialog(words);
    failAllocations = false;

    ASSERT_NE(nullptr, dialog);
    HWND edit = GetDlgItem(dialog, kEditId);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(0u, CControlSkinHook::SkinnedControlCount());
    EXPECT_FALSE(CControlSkinHook::IsDialogSkinned(dialog));
    EXPECT_EQ(nullptr, CControlSkinHook::Find(edit));
    // Both still run on their own procedures.
    EXPECT_TRUE(SetWindowTextA(edit, "still works"));
    char text[32] = "";
    GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ("still works", text);
    DestroyWindow(dialog);

    // With memory again, the next dialog is skinned as usual.
    HWND second = CreateTestDialog(words);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(CControlSkinHook::IsDialogSkinned(second));
    EXPECT_NE(nullptr, CControlSkinHook::Find(GetDlgItem(second, kEditId)));
    DestroyWindow(second);
    CControlSkinHook::RemoveAll();
}

}  // namespace
