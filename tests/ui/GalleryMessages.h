#pragma once
#include <windows.h>

// Requests the tests send to the gallery's dialog.
namespace GalleryMessages {
// wParam: a button id. Answers how many clicks (BN_CLICKED) the button reported.
const UINT kClickCount = WM_APP + 1;
// wParam: 0 the suite's colours, 1 the alternative set below. Calls SetColors.
const UINT kSetColors = WM_APP + 2;
// Describes the cursor the gallery's thread shows now: byte 0 flags (1 a cursor
// is shown, 2 it is the system's IDC_HAND), byte 1 hotspot x, byte 2 hotspot y,
// byte 3 width.
const UINT kDescribeCursor = WM_APP + 3;
// wParam: picture mode, lParam: bitmap resource. Answers SetBackgroundBitmap's result.
const UINT kSetPicture = WM_APP + 4;
// wParam: a link id. Answers whether the link was marked visited.
const UINT kIsVisited = WM_APP + 5;
// Loads the background picture again from a copy that fails once the old
// pixels are freed, and repaints. Answers whether the picture still holds an image.
const UINT kFailPictureReload = WM_APP + 6;
// Answers how many background requests the dialog has painted so far.
const UINT kPaintCount = WM_APP + 7;
// wParam: MAKEWPARAM(left, top), lParam: MAKELPARAM(right, bottom) of a screen
// rectangle. Another thread of the gallery sends the dialog a background request
// for it (with a valid address); answers at once. kOtherThreadAnswer then tells
// what that request was answered: -1 while it runs.
const UINT kRequestFromOtherThread = WM_APP + 8;
const UINT kOtherThreadAnswer = WM_APP + 9;
// As kRequestFromOtherThread, but the dialog posts the request to itself (with
// a valid address) and answers at once.
const UINT kPostRequest = WM_APP + 10;
// As kRequestFromOtherThread: the dialog fills the rectangle with kMarker
// straight on the screen, which only a paint of its background takes away.
const UINT kDrawMarker = WM_APP + 11;
const COLORREF kMarker = RGB(255, 0, 255);
// wParam: a button id, lParam: alignment styles. Calls the button's SetAlign.
const UINT kSetAlign = WM_APP + 12;

const DWORD kCursorShown = 1;
const DWORD kCursorIsSystemHand = 2;

const COLORREF kAltBackground = RGB(255, 255, 200);
const COLORREF kAltBorder = RGB(0, 0, 255);
const COLORREF kAltText = RGB(0, 128, 0);
const COLORREF kAltCaptionBar = RGB(0, 0, 160);
const COLORREF kAltCaptionText = RGB(255, 255, 0);

// Colours the gallery gives its links.
const COLORREF kLinkNormal = RGB(0, 0, 238);
const COLORREF kLinkHover = RGB(255, 0, 0);
const COLORREF kLinkVisited = RGB(85, 26, 139);

const char kCaption[] = "Haldrex look gallery";
}  // namespace GalleryMessages
