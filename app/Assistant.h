#pragma once

#include "screen/ElementId.h"

#include <optional>

// Gilo's animation: which of the assistant's frame elements shows on each animation frame,
// and which sequence follows when one ends. Pure state, advanced by the main window.

namespace app {

enum class AssistantState { Waving = 0, Painting = 1, Holding = 2 };

struct Assistant {
    AssistantState state = AssistantState::Waving;
    int frame = 0;  // frames shown in the current sequence; kEndSequence ends it at the next frame
    int ticks = 0;  // timer ticks since the last animation frame
};

// A frame count past every sequence: the next animation frame ends the sequence.
constexpr int kEndSequence = 500;

// One timer tick. Gives the element to show when an animation frame was made, nothing
// when the tick made none (a frame lasts three ticks). On the start screen Gilo holds his
// paint where he paints elsewhere.
std::optional<screen::ElementId> AdvanceAssistant(Assistant& assistant, bool startScreen, bool tipSeen);

}  // namespace app
