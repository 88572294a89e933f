/*
 * Produces random integers, fractions and normally distributed numbers from one state that Next
 * advances. SetSeed fills the state from a 64-bit seed, so equal seeds give equal sequences.
 * Generators made without a seed take one from the system, unless SeedNewGenerators has set one
 * for tests.
 */
#include "framework_base/Random.h"

#include <QRandomGenerator>
#include <cmath>
#include <optional>

namespace fw {

namespace {

std::optional<quint64>& testSeed()
{
    static std::optional<quint64> s;
    return s;
}

quint64 splitmix(quint64& x)
{
    quint64 z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

Random::Random()
{
    // With a test seed of 5 the first generator gets 5 and the next 6, so runs repeat but the
    // generators differ.
    if (testSeed()) {
        SetSeed(*testSeed());
        *testSeed() = *testSeed() + 1;
    } else {
        SetSeed(QRandomGenerator::system()->generate64());
    }
}

Random::Random(quint64 seed) { SetSeed(seed); }

void Random::SetSeed(quint64 seed)
{
    mSeed = seed;
    quint64 x = seed;
    for (auto& s : mState)
        s = splitmix(x);
    // A spare kept from before would carry the old sequence into the next Gaussian.
    mHaveSpare = false;
}

// xoshiro256**: the same sequence on every platform and compiler, unlike the standard
// library's distributions.
quint64 Random::Next()
{
    const quint64 result = rotl(mState[1] * 5, 7) * 9;
    const quint64 t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = rotl(mState[3], 45);
    return result;
}

qint64 Random::InRange(qint64 lo, qint64 hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    const quint64 span = quint64(hi) - quint64(lo) + 1;
    if (span == 0)   // the full 64-bit range
        return qint64(Next());
    // Rejection keeps every value equally likely.
    const quint64 limit = ~quint64(0) - (~quint64(0) % span);
    quint64 r;
    // limit is a multiple of span, and draws from it upwards are thrown away. For -2 to 3 span is
    // 6, and a remainder of 5 gives -2 + 5 = 3.
    do {
        r = Next();
    } while (r >= limit);
    return qint64(quint64(lo) + r % span);
}

// The top 53 bits times 2^-53, so 0 can occur and 1 cannot.
double Random::Number() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::Gaussian()
{
    if (mHaveSpare) {
        mHaveSpare = false;
        return mSpare;
    }
    double u, v, s;
    // Only points inside the unit circle count, and s of 0 would break the logarithm and the
    // division. Each point yields two values, the second kept for the next call.
    do {
        u = Number() * 2 - 1;
        v = Number() * 2 - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double m = std::sqrt(-2.0 * std::log(s) / s);
    mSpare = v * m;
    mHaveSpare = true;
    return u * m;
}

void Random::SeedNewGenerators(quint64 seed) { testSeed() = seed; }
void Random::UnseedNewGenerators() { testSeed().reset(); }

} // namespace fw
