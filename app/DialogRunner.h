#pragma once

#include <functional>

class QDialog;

namespace app {

// Runs a modal dialog and gives its result; tests answer the dialog here.
using DialogRunner = std::function<int(QDialog& dialog)>;

}  // namespace app
