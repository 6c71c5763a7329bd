#pragma once

// Gilo's animation: which of the frame elements 50..61 shows on each animation frame,
// and which sequence follows when one ends. Pure state, advanced by the main window.

namespace app {

enum class AssistantState { Waving = 0, Painting = 1, Holding = 2 };

struct Assistant {
    AssistantState state = AssistantState::Waving;
    int frame = 0;   // frames shown in the current sequence; 500 ends it at the next frame
    int ticks = 0;   // timer ticks since the last animation frame
};

// One timer tick. Returns the element to show (50..61) when an animation frame was made,
// or -1 when the tick made none (a frame lasts three ticks).
int AdvanceAssistant(Assistant& assistant, int step, bool tipSeen);

// The tip of each step, shown in the tip box.
const char* TipText(int step);

}  // namespace app
