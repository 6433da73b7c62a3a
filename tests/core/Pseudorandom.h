// A small repeatable sequence of pseudo-random numbers (0 to 32767) for tests that try many
// generated cases.
#pragma once

namespace tabulex::testing {

class Pseudorandom {
public:
    explicit Pseudorandom(unsigned seed) : seed_(seed) {}
    unsigned operator()()
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) & 0x7fff;
    }

private:
    unsigned seed_;
};

}  // namespace tabulex::testing
