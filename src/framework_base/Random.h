#pragma once
// Random numbers. A generator made without a seed draws one from the system, unless tests
// have fixed the seeds of new generators (SeedNewGenerators), which makes every later
// generator, and so every generated session, repeatable.
#include <QtGlobal>

namespace fw {

class Random {
public:
    Random();                          // seeded from the system (or the test sequence)
    explicit Random(quint64 seed);

    void SetSeed(quint64 seed);
    quint64 Seed() const { return mSeed; }

    // A whole number from lo to hi, both included (the bounds may come in either order).
    qint64 InRange(qint64 lo, qint64 hi);
    // A number in [0, 1).
    double Number();
    // Normal distribution, mean 0, standard deviation 1.
    double Gaussian();
    // Bits of the underlying generator.
    quint64 Next();

    // Tests: new generators take their seeds from a sequence that starts at `seed`.
    static void SeedNewGenerators(quint64 seed);
    static void UnseedNewGenerators();

private:
    quint64 mSeed = 0;
    quint64 mState[4] = {};
    bool mHaveSpare = false;
    double mSpare = 0;
};

} // namespace fw
