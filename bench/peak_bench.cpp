/* The peak search at 64 Ki and 4 Mi samples beside the plain one-at-a-time scan. */
#include "align/peak_search.h"

#include <benchmark/benchmark.h>
#include <math.h>

#include <random>
#include <string>
#include <vector>

namespace {

/* The scan as the definition reads: every magnitude against the largest so far. */
int32_t plain_peak_scan(const double *values, int32_t count) {
    double largest = 0.0;
    int32_t index = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double magnitude = fabs(values[i]);
        if (magnitude > largest) {
            largest = magnitude;
            index = i;
        }
    }
    return index;
}

/* An impulse response: an onset of faint noise, the peak, then a decaying tail. */
std::vector<double> impulse_response(int32_t count) {
    std::vector<double> values((size_t)count);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const int32_t peak = count / 8;
    for (int32_t i = 0; i < count; ++i) {
        const double envelope = i < peak ? 1e-3 : exp(-8.0 * (i - peak) / count);
        values[(size_t)i] = noise(random) * envelope * 0.9;
    }
    values[(size_t)peak] = -1.0;
    return values;
}

void peak_run(benchmark::State &state, int32_t (*search)(const double *, int32_t), int32_t count) {
    const std::vector<double> values = impulse_response(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(search(values.data(), count));
    state.SetBytesProcessed(state.iterations() * (int64_t)count * 8);
}

int register_all() {
    for (int32_t count : {64 * 1024, 4 * 1024 * 1024}) {
        const std::string size = count >= 1024 * 1024 ? std::to_string(count / (1024 * 1024)) + "Mi"
                                                      : std::to_string(count / 1024) + "Ki";
        benchmark::RegisterBenchmark(("peak/find_peak_index/" + size).c_str(), peak_run,
                                     find_peak_index, count);
        benchmark::RegisterBenchmark(("peak/plain_scan/" + size).c_str(), peak_run, plain_peak_scan,
                                     count);
    }
    return 0;
}

const int registered = register_all();

} // namespace
