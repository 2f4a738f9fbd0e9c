// The benchmarks: `bench` runs every registered one, `bench <name>...` only
// those named. Each area adds its function to the table below.

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace orlev {
void benchStorage();
} // namespace orlev

namespace {

struct Bench {
    const char* name;
    void (*run)();
};

const Bench kBenches[] = {
    {"storage", &orlev::benchStorage},
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    for (const Bench& bench : kBenches) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], bench.name) == 0;
        if (wanted)
            bench.run();
    }
    return 0;
}
