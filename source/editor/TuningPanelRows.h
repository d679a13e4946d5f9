#pragma once

#include "processor/TuningTable.h"

#include <array>

namespace tavo::editor
{

/** Where a tuning slider sits on its page. */
enum class TuningPlace
{
    largeGrid,          // pages P1 and P2: 64 x 64 sliders, five columns, two lines
    smallGrid,          // pages P4 to P6: 58 x 58 sliders, six slots, two lines
    belowGraphMode,     // page P1: under the graph mode button
    learnPage           // page P3: at the left, under the learn buttons
};

/** One tuning slider: the page that shows it, its place there, and whether its value text turns
    into seconds from 1000 ms. Caption, range, step and unit come from the tuning table's specs. */
struct TuningRow
{
    int page;           // 0 to 5 for "P1" to "P6"
    TuningPlace place;
    int column;         // grid column or slot
    int line;           // grid line, 0 or 1
    bool secondsDisplay;
};

/** The 46 sliders, in the order of the tuning table's float fields. */
inline constexpr std::array<TuningRow, TuningTable::numFloatFields> tuningRows {{
    { 0, TuningPlace::largeGrid, 0, 0, true },          // REL MS
    { 0, TuningPlace::largeGrid, 1, 0, false },         // REL SHAPE
    { 0, TuningPlace::largeGrid, 2, 0, false },         // CUT Hz
    { 0, TuningPlace::largeGrid, 3, 0, true },          // DEB REL
    { 0, TuningPlace::largeGrid, 4, 0, false },         // RETRIG
    { 0, TuningPlace::largeGrid, 4, 1, false },         // STR TRIM
    { 0, TuningPlace::largeGrid, 0, 1, false },         // CYM BIAS
    { 0, TuningPlace::largeGrid, 1, 1, false },         // HF EXP
    { 0, TuningPlace::largeGrid, 2, 1, false },         // W THICK
    { 0, TuningPlace::largeGrid, 3, 1, false },         // W ROUND
    { 0, TuningPlace::belowGraphMode, 0, 0, true },     // GRAPH SPD
    { 1, TuningPlace::largeGrid, 0, 0, false },         // RET/REJ
    { 1, TuningPlace::largeGrid, 1, 0, false },         // SC BIAS
    { 1, TuningPlace::largeGrid, 2, 0, false },         // SNR BODY
    { 1, TuningPlace::largeGrid, 3, 0, false },         // SNR CRK
    { 1, TuningPlace::largeGrid, 0, 1, false },         // SUB VETO
    { 1, TuningPlace::largeGrid, 1, 1, false },         // ONSET REQ
    { 1, TuningPlace::largeGrid, 2, 1, false },         // EVT CONF
    { 1, TuningPlace::largeGrid, 3, 1, false },         // DECAY WT
    { 2, TuningPlace::learnPage, 0, 0, false },         // INFLUENCE
    { 3, TuningPlace::smallGrid, 0, 0, false },         // K BD Hz
    { 3, TuningPlace::smallGrid, 1, 0, false },         // K BD dB
    { 3, TuningPlace::smallGrid, 2, 0, false },         // K SNR Hz
    { 3, TuningPlace::smallGrid, 3, 0, false },         // K SNR M
    { 3, TuningPlace::smallGrid, 4, 0, false },         // K SNR L
    { 3, TuningPlace::smallGrid, 5, 0, false },         // K TOM Hz
    { 3, TuningPlace::smallGrid, 0, 1, false },         // K TOM M
    { 3, TuningPlace::smallGrid, 1, 1, false },         // K TOM L
    { 4, TuningPlace::smallGrid, 0, 0, false },         // S BD Hz
    { 4, TuningPlace::smallGrid, 1, 0, false },         // S BD dB
    { 4, TuningPlace::smallGrid, 2, 0, false },         // S CRK Hz
    { 4, TuningPlace::smallGrid, 3, 0, false },         // S CRK dB
    { 4, TuningPlace::smallGrid, 4, 0, false },         // S KIK Hz
    { 4, TuningPlace::smallGrid, 5, 0, false },         // S KIK M
    { 4, TuningPlace::smallGrid, 0, 1, false },         // S KIK L
    { 4, TuningPlace::smallGrid, 1, 1, false },         // S TOM Hz
    { 4, TuningPlace::smallGrid, 2, 1, false },         // S TOM M
    { 4, TuningPlace::smallGrid, 3, 1, false },         // S TOM L
    { 5, TuningPlace::smallGrid, 0, 0, false },         // T BD Hz
    { 5, TuningPlace::smallGrid, 1, 0, false },         // T BD dB
    { 5, TuningPlace::smallGrid, 2, 0, false },         // T SNR Hz
    { 5, TuningPlace::smallGrid, 3, 0, false },         // T SNR M
    { 5, TuningPlace::smallGrid, 4, 0, false },         // T SNR L
    { 5, TuningPlace::smallGrid, 5, 0, false },         // T KIK Hz
    { 5, TuningPlace::smallGrid, 0, 1, false },         // T KIK M
    { 5, TuningPlace::smallGrid, 1, 1, false },         // T KIK L
}};

} // namespace tavo::editor
