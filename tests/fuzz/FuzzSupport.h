#pragma once

#include "processor/TAVOAPAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the process set-up (a temporary HOME, JUCE), a check that stops
// the process so that libFuzzer keeps the input, and the checks of a processor that has taken
// untrusted input.

// libFuzzer's entry points, defined by each target.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace tavo::fuzz
{

/** Prints what failed and aborts; libFuzzer reports that as a crash and writes the input out. */
[[noreturn]] void fail (const char* condition, const char* file, int line);

#define TAVO_FUZZ_CHECK(condition) \
    ((condition) ? (void) 0 : ::tavo::fuzz::fail (#condition, __FILE__, __LINE__))

/** Points HOME at a new temporary folder, starts JUCE on the calling thread and makes the
    processor the targets work on, once per process; everything goes when the process exits.
    Call it from LLVMFuzzerInitialize, before any other JUCE code. */
void initialiseProcess();

/** The one processor of the process, prepared, with learning switched on. A new instance for
    every input would cost the display buffer's 17 MB and most of the run time, so the instance
    is reused and restoreFreshState brings it back after each input. */
TAVOAPAudioProcessor& processorUnderTest();

/** Brings the processor back to the state of a fresh, prepared instance: its session, "Bypass",
    the modification tracking and the engine (prepared again), and checks that its session then
    reads exactly like a fresh instance's, so nothing an input left behind reaches the next one. */
void restoreFreshState();

/** Delivers every message waiting on the message thread (the thread that called initialiseProcess). */
void pumpMessages();

/** Every parameter holds a finite value inside its range, and the tree is still the parameter tree. */
void checkParameters (TAVOAPAudioProcessor& processor);

/** The learn status shows a hit count of 0 to 10 and a confidence of 0 to 100 %. */
void checkLearnStatus (const TAVOAPAudioProcessor& processor);

/** The session document the processor writes now: one it accepts again, with finite baselines. */
juce::MemoryBlock checkedSessionState (TAVOAPAudioProcessor& processor);

/** Runs blocks of a stereo signal with drum-like hits through the prepared processor; every
    output sample must be finite. */
void runAudio (TAVOAPAudioProcessor& processor, int numBlocks);

/** After untrusted input was taken in: the parameters, the learn status and the session are
    sound, and the engine runs on it and stays finite (then the message thread catches up). */
void checkAcceptedInput (TAVOAPAudioProcessor& processor);

inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 256;

} // namespace tavo::fuzz
