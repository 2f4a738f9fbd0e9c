#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace orlev {

// Ordinary varied text for measuring: sentences drawn from a word list of an
// incident report's vocabulary by a fixed-seed generator, so every run of a
// benchmark gets the same text while no two boxes repeat each other (the
// memory an undo history needs depends on how well its states compress).
class BenchText {
public:
    explicit BenchText(std::uint32_t seed = 19) : state_(seed ? seed : 1) {}

    // A sentence of `minWords` to `maxWords` words, capitalised, with a full stop.
    QString sentence(int minWords, int maxWords);
    // A whole number in [0, n).
    int below(int n);

private:
    std::uint32_t next();

    std::uint32_t state_;
};

// `length` letters a to z over and over, without a blank: a pasted token or
// encoded blob. With `blankEvery` > 0, the same letters with a blank after
// every `blankEvery`th.
QString letterRun(int length, int blankEvery = 0);

// The lengths named in the environment variable `variable` ("10000,30000"),
// or `defaults` when it names none.
QList<int> lengthsFromEnvironment(const char* variable, const QList<int>& defaults);

} // namespace orlev
