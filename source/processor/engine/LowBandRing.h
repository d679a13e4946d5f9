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

    void clear() noexcept;
    void push (float sample) noexcept
    {
        ring[(std::size_t) write] = sample;
        write = (write + 1) % size;
        count = count < size ? count + 1 : size;
    }

    int getCount() const noexcept   { return count; }

    /** The strength (0..1) of a periodicity between minHz and maxHz in the band, decimated by 4. */
    float estimatePeriodicity (int sampleRate, int minHz, int maxHz) const noexcept;

private:
    std::array<float, size> ring {};
    int write = 0;
    int count = 0;
};

} // namespace tavo
