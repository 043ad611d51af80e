// Speed of reading and writing the display text: short everyday numbers, and
// display texts of 1 KiB, 64 KiB and 1 MiB (the display has no length limit,
// so a pasted text can be that long). Bytes processed are the text's length,
// so the reports show throughput.
//
//   numbers_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "numbers/decimal.h"
#include "numbers/errors.h"
#include "numbers/positional.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using basecalc::kBinary;
using basecalc::kDecimal;
using basecalc::kHexadecimal;
using basecalc::NumberFormat;

constexpr NumberFormat kComma{','};
constexpr double kNearestToOneTenth = 0x1.999999999999ap-4;

void SetBytes(benchmark::State& state, std::size_t bytesPerCall) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerCall));
}

void Read(benchmark::State& state, const std::string& text, basecalc::BaseIndex base) {
    for (auto _ : state) benchmark::DoNotOptimize(basecalc::ReadInBase(text, base, kComma));
    SetBytes(state, text.size());
}

// A text the conversion refuses: the time to find that out.
void ReadRefused(benchmark::State& state, const std::string& text, basecalc::BaseIndex base) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(basecalc::ReadInBase(text, base, kComma));
            state.SkipWithError("the text was expected to be refused");
            break;
        } catch (const basecalc::CalcError& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
    SetBytes(state, text.size());
}

void Write(benchmark::State& state, double value, basecalc::BaseIndex base) {
    std::size_t length = 0;
    for (auto _ : state) {
        auto text = basecalc::WriteInBase(value, base, kComma);
        length = text->size();
        benchmark::DoNotOptimize(text);
    }
    SetBytes(state, length);
}

// --- Short numbers --------------------------------------------------------

void BM_ReadHex16Digits(benchmark::State& state) { Read(state, "123456789ABCDEF0", kHexadecimal); }
void BM_WriteHex16Digits(benchmark::State& state) { Write(state, 0x1.23456789abcdep+60, kHexadecimal); }

// The double nearest 0.1: 55 binary fraction digits.
void BM_ReadOneTenthBinary(benchmark::State& state) {
    Read(state, "0,0001100110011001100110011001100110011001100110011001101", kBinary);
}
void BM_WriteOneTenthBinary(benchmark::State& state) { Write(state, kNearestToOneTenth, kBinary); }
void BM_ReadOneTenthDecimal(benchmark::State& state) { Read(state, "0,1", kDecimal); }
void BM_WriteOneTenthDecimal(benchmark::State& state) { Write(state, kNearestToOneTenth, kDecimal); }
void BM_WriteTwoThirdsDecimal(benchmark::State& state) { Write(state, 2.0 / 3.0, kDecimal); }

// The longest text the writer produces: 2^-1074 in binary, 1076 characters.
void BM_WriteSmallestSubnormalBinary(benchmark::State& state) { Write(state, 0x1p-1074, kBinary); }

BENCHMARK(BM_ReadHex16Digits);
BENCHMARK(BM_WriteHex16Digits);
BENCHMARK(BM_ReadOneTenthBinary);
BENCHMARK(BM_WriteOneTenthBinary);
BENCHMARK(BM_ReadOneTenthDecimal);
BENCHMARK(BM_WriteOneTenthDecimal);
BENCHMARK(BM_WriteTwoThirdsDecimal);
BENCHMARK(BM_WriteSmallestSubnormalBinary);

// --- A terminal converter's numbers ------------------------------------------
// One number read in one base and written in another, as a converter does
// for each line of its input; the time per number is what counts against a
// script doing the same with its printf. A fixed seeded set of 4096 texts,
// taken in turn, so that branch predictors cannot learn one number.

constexpr NumberFormat kPoint{'.'};
constexpr std::size_t kTextCount = 4096;

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(20261224);
    return generator;
}

// Decimal integers below 2^53, as `seq` or a log file gives them.
std::vector<std::string> DecimalIntegers() {
    std::uniform_int_distribution<std::uint64_t> below(0, (std::uint64_t{1} << 53) - 1);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kTextCount; ++i) texts.push_back(std::to_string(below(Generator())));
    return texts;
}

// Hexadecimal integers below 10^14, capital letters.
std::vector<std::string> HexIntegers() {
    std::uniform_int_distribution<std::uint64_t> below(0, 99'999'999'999'999);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%llX",
                      static_cast<unsigned long long>(below(Generator())));
        texts.emplace_back(buffer.data());
    }
    return texts;
}

// Decimal fractions of six digits, 0.000000 to 0.999999.
std::vector<std::string> DecimalFractions() {
    std::uniform_int_distribution<int> digit(0, 9);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        std::string text = "0.";
        for (int d = 0; d < 6; ++d) text += static_cast<char>('0' + digit(Generator()));
        texts.push_back(text);
    }
    return texts;
}

void Convert(benchmark::State& state, const std::vector<std::string>& texts, basecalc::BaseIndex from,
             basecalc::BaseIndex to) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto value = basecalc::ReadInBase(texts[i++ % texts.size()], from, kPoint);
        benchmark::DoNotOptimize(basecalc::WriteInBase(*value, to, kPoint));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_ConvertDecimalIntegerToHex(benchmark::State& state) {
    Convert(state, DecimalIntegers(), kDecimal, kHexadecimal);
}
void BM_ConvertHexIntegerToDecimal(benchmark::State& state) {
    Convert(state, HexIntegers(), kHexadecimal, kDecimal);
}
void BM_ConvertDecimalFractionToBinary(benchmark::State& state) {
    Convert(state, DecimalFractions(), kDecimal, kBinary);
}

BENCHMARK(BM_ConvertDecimalIntegerToHex);
BENCHMARK(BM_ConvertHexIntegerToDecimal);
BENCHMARK(BM_ConvertDecimalFractionToBinary);

// --- Long display texts (argument: length in bytes) -------------------------

std::size_t Length(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// "0,000…0001" read in decimal: valid at any length (the mantissa's digits
// as one integer are 1); from about 4950 zeros on the value is zero.
void BM_ReadDecimalLongZeroFraction(benchmark::State& state) {
    std::string text = "0," + std::string(Length(state) - 3, '0') + "1";
    Read(state, text, kDecimal);
}

// "0000…0001,5" read in decimal: leading zeros, valid at any length.
void BM_ReadDecimalLongLeadingZeros(benchmark::State& state) {
    std::string text = std::string(Length(state) - 3, '0') + "1,5";
    Read(state, text, kDecimal);
}

// "0,1234567890…" read in decimal: a fraction of many significant digits.
// Up to about 4932 digits it is read exactly and rounded (1 KiB); beyond,
// its digits as one integer leave the extended range and it is refused.
std::string ManyDigits(std::size_t length) {
    std::string text = "0,";
    for (std::size_t i = 0; text.size() < length; ++i) text += static_cast<char>('0' + (i * 7 + 3) % 10);
    return text;
}
void BM_ReadDecimalManyDigits(benchmark::State& state) { Read(state, ManyDigits(Length(state)), kDecimal); }
void BM_ReadDecimalManyDigitsRefused(benchmark::State& state) {
    ReadRefused(state, ManyDigits(Length(state)), kDecimal);
}

// "0,0101…" read in base 2: every position is checked for a digit value.
void BM_ReadBinaryLongFraction(benchmark::State& state) {
    std::string text = "0,";
    while (text.size() < Length(state)) text += text.size() % 2 == 0 ? '0' : '1';
    Read(state, text, kBinary);
}

// The same length in base 16, letters included.
void BM_ReadHexLongFraction(benchmark::State& state) {
    std::string text = "0,";
    for (std::size_t i = 0; text.size() < Length(state); ++i) text += "0123456789ABCDEFabcdef"[i % 22];
    Read(state, text, kHexadecimal);
}

// "0000…0000,0000…" read in base 2, with the longest integer part that
// still reads (16384 positions): the text that needs the most weights, one
// for each integer position and about a thousand fraction positions before
// the sum can no longer change; the rest is only checked.
std::string LongestIntegerPart(std::size_t length) {
    return std::string(16384, '0') + "," + std::string(length - 16385, '0');
}
void BM_ReadBinaryLongestIntegerPart(benchmark::State& state) {
    Read(state, LongestIntegerPart(Length(state)), kBinary);
}
// The same as the first reading of a thread: its weights not yet computed.
void BM_ReadBinaryLongestIntegerPartFirst(benchmark::State& state) {
    const std::string text = LongestIntegerPart(Length(state));
    for (auto _ : state) {
        std::thread reader(
            [&text] { benchmark::DoNotOptimize(basecalc::ReadInBase(text, kBinary, kComma)); });
        reader.join();
    }
    SetBytes(state, text.size());
}

constexpr std::int64_t kKiB = 1024, k64KiB = std::int64_t{64} * 1024, kMiB = std::int64_t{1024} * 1024;

BENCHMARK(BM_ReadDecimalLongZeroFraction)->Arg(kKiB)->Arg(k64KiB)->Arg(kMiB);
BENCHMARK(BM_ReadDecimalLongLeadingZeros)->Arg(kKiB)->Arg(k64KiB)->Arg(kMiB);
BENCHMARK(BM_ReadDecimalManyDigits)->Arg(kKiB);
BENCHMARK(BM_ReadDecimalManyDigitsRefused)->Arg(k64KiB)->Arg(kMiB);
BENCHMARK(BM_ReadBinaryLongFraction)->Arg(kKiB)->Arg(k64KiB)->Arg(kMiB);
BENCHMARK(BM_ReadHexLongFraction)->Arg(kKiB)->Arg(k64KiB)->Arg(kMiB);
BENCHMARK(BM_ReadBinaryLongestIntegerPart)->Arg(kMiB);
BENCHMARK(BM_ReadBinaryLongestIntegerPartFirst)->Arg(kMiB)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
