// The engine's + - * / on two doubles, against the x87 doing the same: the
// exact result rounded to the 64-bit significand, then to double. The
// engine's way is AddDoubles and its kin, in integers (a short path on the
// 53-bit significands of normal operands, Extended for the rest); the x87's is fld, the operation with a
// double from memory, fstp, under the process's default control word (64-bit precision, to nearest). The x87
// is the reference here only. Each is timed twice: operations independent of each other (throughput), and
// each waiting for the last one's result (latency, "Chained").
//
//   arithmetic_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   bench/arithmetic_ratios.py    the medians and each ratio engine / x87

#include "numbers/extended.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using basecalc::Extended;

// Operand pairs of ordinary magnitudes (2^-40 .. 2^40, either sign), taken
// in turn, and more of them than a branch predictor can learn: with 4096,
// the outcomes of a branch on which operand is larger repeat often enough to
// be learned, and such a branch looks free. 2^16 pairs (1 MiB) are read in
// order, which the prefetch keeps ahead of.
struct Pair {
    double a;
    double b;
};
constexpr std::size_t kPairCount = std::size_t{1} << 16;

std::vector<Pair> MakePairs() {
    std::mt19937_64 generator(20261224);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 40, 1023 + 40);
    std::uniform_int_distribution<std::uint64_t> sign(0, 1);
    auto random = [&] {
        return std::bit_cast<double>(sign(generator) << 63 | exponent(generator) << 52 | fraction(generator));
    };
    std::vector<Pair> pairs(kPairCount);
    for (Pair& p : pairs) p = {random(), random()};
    return pairs;
}
const std::vector<Pair> kPairs = MakePairs();

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

template <Op op>
double Engine(double a, double b) {
    if constexpr (op == Op::kAdd) return basecalc::AddDoubles(a, b);
    if constexpr (op == Op::kSubtract) return basecalc::SubtractDoubles(a, b);
    if constexpr (op == Op::kMultiply) return basecalc::MultiplyDoubles(a, b);
    return basecalc::DivideDoubles(a, b);
}

template <Op op>
double X87(double a, double b) {
    double result = 0;
    if constexpr (op == Op::kAdd)
        __asm__ volatile("fldl %1\n\tfaddl %2\n\tfstpl %0" : "=m"(result) : "m"(a), "m"(b));
    if constexpr (op == Op::kSubtract)
        __asm__ volatile("fldl %1\n\tfsubl %2\n\tfstpl %0" : "=m"(result) : "m"(a), "m"(b));
    if constexpr (op == Op::kMultiply)
        __asm__ volatile("fldl %1\n\tfmull %2\n\tfstpl %0" : "=m"(result) : "m"(a), "m"(b));
    if constexpr (op == Op::kDivide)
        __asm__ volatile("fldl %1\n\tfdivl %2\n\tfstpl %0" : "=m"(result) : "m"(a), "m"(b));
    return result;
}

// Both give the same bits on every pair, or the comparison means nothing:
// the benchmark is then skipped, with that reason.
template <Op op>
bool SameOnEveryPair(benchmark::State& state) {
    for (const Pair& p : kPairs) {
        if (std::bit_cast<std::uint64_t>(Engine<op>(p.a, p.b)) !=
            std::bit_cast<std::uint64_t>(X87<op>(p.a, p.b))) {
            state.SkipWithError("the engine and the x87 differ");
            return false;
        }
    }
    return true;
}

template <double (*f)(double, double), Op op>
void Run(benchmark::State& state) {
    if (!SameOnEveryPair<op>(state)) return;
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = kPairs[i++ % kPairCount];
        benchmark::DoNotOptimize(f(p.a, p.b));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// One operation after the other, each waiting for the one before, as the
// keys of a calculator use them ("2 + 3 = = ="): the next pair's first
// operand takes the last result's bits ANDed with a zero the compiler cannot
// see, which leaves the operand as it was and costs two integer steps.
template <double (*f)(double, double), Op op>
void RunChained(benchmark::State& state) {
    if (!SameOnEveryPair<op>(state)) return;
    std::uint64_t zero = 0;
    __asm__ volatile("" : "+r"(zero));
    std::uint64_t last = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = kPairs[i++ % kPairCount];
        const double a = std::bit_cast<double>(std::bit_cast<std::uint64_t>(p.a) | (last & zero));
        last = std::bit_cast<std::uint64_t>(f(a, p.b));
    }
    benchmark::DoNotOptimize(last);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(Run<Engine<Op::kAdd>, Op::kAdd>)->Name("BM_EngineAdd");
BENCHMARK(Run<X87<Op::kAdd>, Op::kAdd>)->Name("BM_X87Add");
BENCHMARK(Run<Engine<Op::kSubtract>, Op::kSubtract>)->Name("BM_EngineSubtract");
BENCHMARK(Run<X87<Op::kSubtract>, Op::kSubtract>)->Name("BM_X87Subtract");
BENCHMARK(Run<Engine<Op::kMultiply>, Op::kMultiply>)->Name("BM_EngineMultiply");
BENCHMARK(Run<X87<Op::kMultiply>, Op::kMultiply>)->Name("BM_X87Multiply");
BENCHMARK(Run<Engine<Op::kDivide>, Op::kDivide>)->Name("BM_EngineDivide");
BENCHMARK(Run<X87<Op::kDivide>, Op::kDivide>)->Name("BM_X87Divide");
BENCHMARK(RunChained<Engine<Op::kAdd>, Op::kAdd>)->Name("BM_EngineAddChained");
BENCHMARK(RunChained<X87<Op::kAdd>, Op::kAdd>)->Name("BM_X87AddChained");
BENCHMARK(RunChained<Engine<Op::kSubtract>, Op::kSubtract>)->Name("BM_EngineSubtractChained");
BENCHMARK(RunChained<X87<Op::kSubtract>, Op::kSubtract>)->Name("BM_X87SubtractChained");
BENCHMARK(RunChained<Engine<Op::kMultiply>, Op::kMultiply>)->Name("BM_EngineMultiplyChained");
BENCHMARK(RunChained<X87<Op::kMultiply>, Op::kMultiply>)->Name("BM_X87MultiplyChained");
BENCHMARK(RunChained<Engine<Op::kDivide>, Op::kDivide>)->Name("BM_EngineDivideChained");
BENCHMARK(RunChained<X87<Op::kDivide>, Op::kDivide>)->Name("BM_X87DivideChained");

} // namespace

BENCHMARK_MAIN();
