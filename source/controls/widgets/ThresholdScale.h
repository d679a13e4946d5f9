#pragma once

/** The gate threshold's vertical dB scale, shared by the waveform view and the threshold thumb.

    The top 70 % of the scale's height covers 0..-20 dB, the remaining 30 % covers -20..-60 dB,
    so the levels where a drum's bleed usually sits get most of the travel. Levels above 0 dB are
    shown at the top, levels below -60 dB at the bottom.
*/
float thresholdDbToY (float dB, float top, float bottom) noexcept;

/** The inverse of thresholdDbToY: a y position (clamped to the scale) to a level in -60..0 dB. */
float thresholdYToDb (float y, float top, float bottom) noexcept;
