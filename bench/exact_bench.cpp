// Speed of the exact converter beside GMP's own conversions: a decimal
// integer of 10^6 digits to hexadecimal through Convert and through a bare
// mpz_set_str and mpz_get_str (what no converter can beat by much); short
// integers, the everyday case; a repeating group found under a budget of
// 10^6 digits; and the refusals of the bound, which must not depend on the
// exponent or the length.
//
//   exact_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "exact/exact_number.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using basecalc::exact::Convert;

std::string RandomDecimal(std::size_t digits, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string text(digits, '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    text[0] = '7';
    return text;
}

void BM_DecimalToHexConvert(benchmark::State& state) {
    const std::string text = RandomDecimal(static_cast<std::size_t>(state.range(0)), 1);
    std::string out;
    std::string message;
    for (auto _ : state) {
        out.clear();
        Convert(text, {}, {.base = 16}, out, message);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecimalToHexConvert)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The minimal program: read the digits, write them in hexadecimal.
void BM_DecimalToHexGmpAlone(benchmark::State& state) {
    const std::string text = RandomDecimal(static_cast<std::size_t>(state.range(0)), 1);
    std::vector<char> out(text.size() + 2);
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) {
        mpz_set_str(value, text.c_str(), 10);
        mpz_get_str(out.data(), -16, value);
        benchmark::DoNotOptimize(out.data());
    }
    mpz_clear(value);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecimalToHexGmpAlone)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Random integers below 2^64, decimal to hexadecimal, one call each.
void BM_ShortIntegers(benchmark::State& state) {
    std::mt19937_64 random(2);
    std::vector<std::string> texts;
    texts.reserve(4096);
    for (int i = 0; i < 4096; ++i) texts.push_back(std::to_string(random() >> (random() % 64)));
    std::string out;
    std::string message;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        Convert(texts[i++ % texts.size()], {}, {.base = 16}, out, message);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ShortIntegers);

// Fractions under the largest budget, 10^6 digits: a group whose
// denominator is below 2^59 (found as the base's order), a group of 100
// digits over 10^100 - 1 (found in a window of twice the budget), and a
// wide denominator of 2000 digits whose group in binary fits no budget (the
// budget's digits and "...").
void BM_LargestBudget(benchmark::State& state) {
    const std::string inputs[] = {"0x0.(1)", "0.(" + std::string(99, '0') + "1)",
                                  "0.(" + RandomDecimal(2000, 3) + ")"};
    const std::string& input = inputs[state.range(0)];
    const int target = state.range(0) == 2 ? 2 : 10;
    std::string out;
    std::string message;
    for (auto _ : state) {
        out.clear();
        Convert(input, {}, {.base = target, .digits = 1'000'000}, out, message);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LargestBudget)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RefuseHugeExponent(benchmark::State& state) {
    std::string out;
    std::string message;
    for (auto _ : state) {
        message.clear();
        benchmark::DoNotOptimize(Convert("1e1000000000", {}, {}, out, message));
    }
}
BENCHMARK(BM_RefuseHugeExponent);

void BM_RefuseLongLine(benchmark::State& state) {
    const std::string line(std::size_t{100} << 20, '7');
    std::string out;
    std::string message;
    for (auto _ : state) {
        message.clear();
        benchmark::DoNotOptimize(Convert(line, {}, {}, out, message));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(line.size()) * state.iterations());
}
BENCHMARK(BM_RefuseLongLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
