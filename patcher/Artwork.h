#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The patcher's pictures, drawn by the program itself. Bitmaps are found by name without regard
// to case ("OKU", "CancelD": a button's text plus U, D, F or X for up, down, focused and
// disabled) or by number (267 the main dialog's picture, 140 the message dialog's).
// An unknown bitmap is a null image.
QImage LoadBitmap(const QString& name);
QImage LoadBitmap(int id);

inline constexpr int kMainPictureBitmap = 267;
inline constexpr int kMessagePictureBitmap = 140;

// Icon 128: a framed painting with a version badge, at the sizes desktops ask for.
QIcon ProgramIcon();
QImage ProgramIconImage(int size);
