#pragma once

#include <string>

class QWidget;

// The program's readme files in `programFolder`, opened from the wizard's F1 and the about
// box's Help.

// Help command (F1): opens the program's HTML readme with the desktop's default action, or,
// when the desktop cannot, in a readme window of our own over `owner`.
void OpenHelpReadme(const std::string& programFolder, QWidget* owner = nullptr);
// The about box's Help: the plain-text readme with the desktop's default action, with the
// same fallback as F1.
void OpenTextReadme(const std::string& programFolder, QWidget* owner);
