#pragma once

#include "app/pages/Step.h"

#include <string>
#include <vector>

class QMimeData;
class QPoint;

// Pictures that arrive without the Load button: dropped on the window in steps 1 to 3, or
// pasted with Ctrl+V in steps 2 and 3.

namespace app {

class PageHost;
class PicturePage;
class WizardPage;

bool TakesDroppedPicture(Step step);
bool TakesPastedPicture(Step step);

enum class Intake { Dropped, Pasted };

// Loaded as the Load button loads a chosen file; the style step moves on to the picture
// step first, the crop step starts again with the new picture. What holds neither a
// picture nor a file (text, a web address) is refused with words of its own: no file was
// tried, so no file's problem is named.
// Several files dropped at once make a batch, a painting of each (app/PictureBatch).
void TakePicture(const QMimeData& data, Intake intake, Step step, PageHost& host, PicturePage& picturePage,
                 WizardPage& cropPage);

// Pictures named on the command line, once the window shows: one is loaded at the picture step
// as the Load button loads it; several make a batch.
void OpenPictures(const std::vector<std::string>& paths, PageHost& host, PicturePage& picturePage);

// The pictures last opened, offered in a menu at `where` (the Load Picture button's, opened with
// the right button); the one chosen is loaded as the Load button loads a file.
void OfferRecentPictures(PageHost& host, PicturePage& picturePage, const QPoint& where);

}  // namespace app
