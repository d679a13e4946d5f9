/*
 * Builds two tables from the float rows of the tuning field list, member pointers and field specs,
 * in the same row order as the TuningFloat enumerators, so one enumerator indexes both. The
 * enumerator-based lookups clamp the index first, so a value outside the enum still lands on a
 * real row. Float writes refuse NaN, clamp to the row's range and report whether anything was
 * stored. The graph mode and learn flag are written by exchange, which also reports whether the
 * value changed.
 */
#include "processor/TuningTable.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
    using FieldPointer = std::atomic<float> TuningTable::*;

    // Expanded from the same rows, in the same order, as fieldSpecs and the enum, so entry i of
    // each belongs to the same field.
    constexpr std::array<FieldPointer, TuningTable::numFloatFields> fieldPointers {
       #define TAVO_TUNING_POINTER_ROW(field, ...) &TuningTable::field,
        TAVO_TUNING_FLOAT_FIELDS (TAVO_TUNING_POINTER_ROW)
       #undef TAVO_TUNING_POINTER_ROW
    };

    constexpr std::array<TuningFieldSpec, TuningTable::numFloatFields> fieldSpecs {{
       #define TAVO_TUNING_SPEC_ROW(field, Name, caption, minimum, maximum, step, defaultValue, unit) \
        { #field, caption, minimum, maximum, step, defaultValue, unit },
        TAVO_TUNING_FLOAT_FIELDS (TAVO_TUNING_SPEC_ROW)
       #undef TAVO_TUNING_SPEC_ROW
    }};

    // An out-of-range value is pinned to the nearest end: -1 reads row 0, and anything past the
    // end reads the last row.
    size_t rowOf (TuningFloat which) noexcept
    {
        return (size_t) juce::jlimit (0, TuningTable::numFloatFields - 1, (int) which);
    }
} // namespace

const std::array<TuningFieldSpec, TuningTable::numFloatFields>& TuningTable::getSpecs() noexcept
{
    return fieldSpecs;
}

const TuningFieldSpec& TuningTable::getSpec (TuningFloat which) noexcept
{
    return fieldSpecs[rowOf (which)];
}

std::atomic<float>& TuningTable::field (TuningFloat which) noexcept
{
    return this->*fieldPointers[rowOf (which)];
}

const std::atomic<float>& TuningTable::field (TuningFloat which) const noexcept
{
    return this->*fieldPointers[rowOf (which)];
}

bool TuningTable::set (TuningFloat which, float newValue) noexcept
{
    // A NaN would pass the clamp and reach the filter designs.
    if (std::isnan (newValue))
        return false;

    const auto& spec = getSpec (which);
    auto& target = field (which);
    // Load and store are two separate steps, not one atomic update; this depends on there being a
    // single writer.
    auto stored = target.load (std::memory_order_relaxed);

    // Only when the helper returns true is the local copy, now clamped, stored back.
    if (! tavo::clampAndStoreIfChanged (stored, newValue, spec.minimum, spec.maximum))
        return false;

    target.store (stored, std::memory_order_relaxed);
    return true;
}

bool TuningTable::setGraphMode (int newMode) noexcept
{
    // Only 1 is kept as given; 0, 3 or -5 all become 2.
    const auto mode = newMode == 1 ? 1 : 2;
    // exchange returns the previous value, so this is true only when the mode actually changed.
    return graphMode.exchange (mode) != mode;
}

bool TuningTable::setLearnEnabled (bool shouldBeEnabled) noexcept
{
    return learnEnabled.exchange (shouldBeEnabled) != shouldBeEnabled;
}
