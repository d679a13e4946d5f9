/*
 * Builds a closed gate whose gain rests at 10^(-6/20), about 0.5.
 */
#include "processor/engine/GateState.h"

#include <cmath>

namespace tavo
{

GateState GateState::restingClosed() noexcept
{
    GateState gate;
    gate.closed = true;
    gate.gain = std::pow (10.0f, -0.3f);
    return gate;
}

} // namespace tavo
