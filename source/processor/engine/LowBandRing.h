#pragma once

#include <array>
#include <cstddef>

namespace tavo
{

/** The last 512 samples of the input's low band, and how periodic they are. */
class LowBandRing
{
public:
    static constexpr int size = 512;

    /** The estimate reads every fourth sample: the ring keeps the samples of each of the four
        phases together, in rings of their own, each written twice over so that any run of its
        samples lies in one piece. */
    static constexpr int phaseLength = size / 4;

    /** How far back an estimate can look. The 253 samples it reads at most stay in the ring for
        259 pushes after the newest of them, and a full ring had at least 256 samples in it that
        far back, all that an estimate reads. */
    static constexpr int maxPushesBack = 256;
    static_assert (maxPushesBack + 4 * 63 + 1 <= size && size - maxPushesBack >= 256);

    using Phases = std::array<std::array<float, 2 * phaseLength>, 4>;

    void clear() noexcept;
    void push (float sample) noexcept
    {
        auto* phase = phases[(std::size_t) (write & 3)].data() + (write >> 2);
        phase[0] = sample;
        phase[phaseLength] = sample;
        write = (write + 1) % size;
        count = count < size ? count + 1 : size;
    }

    int getCount() const noexcept   { return count; }

    /** The strength (0..1) of a periodicity between minHz and maxHz in the band, decimated by 4,
        as the ring stood pushesBack pushes ago (0 to maxPushesBack). The value is the same to the
        bit whatever instructions the CPU has. */
    float estimatePeriodicity (int sampleRate, int minHz, int maxHz, int pushesBack = 0) const noexcept;

    /** The same, worked out with the x86-64 baseline's instructions whatever this CPU has. */
    float estimatePeriodicityOnBaseline (int sampleRate, int minHz, int maxHz, int pushesBack = 0) const noexcept;

private:
    Phases phases {};
    int write = 0;
    int count = 0;
};

} // namespace tavo
