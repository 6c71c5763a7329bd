/*
 * Holds the single process-wide InputState, created on first use.
 */
#include "platform/input/InputState.h"

namespace platform {

InputState& Input()
{
    static InputState state;
    return state;
}

}  // namespace platform
