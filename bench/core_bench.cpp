#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/form_operations.h"
#include "core/form_values.h"
#include "core/list_positions.h"
#include "core/rate_table.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ombrix;

/// A form that does nothing and answers the selections the window opens with.
class NullForm : public FormOperations {
public:
    void readBack() override {}
    void rewrite() override {}
    void showMessage(std::string_view text, std::string_view) override {
        benchmark::DoNotOptimize(text.data());
    }
    void showWarning(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    int selectedIndex(FormList list) override { return ListPositions{}[list]; }
    int itemData(FormList list, int position) override {
        return list == FormList::Storage ? storageCapacityAt(position) : -1;
    }
    bool isChecked(FormCheck) override { return false; }
};

// 30 days at the defaults need 24 drives; each run leaves the inputs as it found them.
void BM_RunEstimateRecordingTime(benchmark::State& state) {
    NullForm form;
    FormValues values;
    values.m_nDays = 30;
    for (auto _ : state) {
        runEstimate(values, form);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_RunEstimateRecordingTime);

// 4 drives at the defaults hold 5 days and 3 hours; the next run's checks pass on them.
void BM_RunEstimateStorageOption(benchmark::State& state) {
    NullForm form;
    FormValues values;
    values.m_nMode = 1;
    values.m_nDrives = 4;
    for (auto _ : state) {
        runEstimate(values, form);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_RunEstimateStorageOption);

// The texts the estimate makes on the same numbers: the rate display and the result.
void BM_FormatRecordingTimeTexts(benchmark::State& state) {
    double rate = 2.0;
    std::int32_t capacity = 500;
    std::int32_t drives = 24;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(capacity);
        benchmark::DoNotOptimize(drives);
        std::string display = formatRate(rate);
        std::string result = recordingTimeResultText(capacity, drives);
        benchmark::DoNotOptimize(display);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FormatRecordingTimeTexts);

void BM_FormatStorageOptionTexts(benchmark::State& state) {
    double rate = 2.0;
    std::int32_t days = 5;
    std::int32_t hours = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(days);
        benchmark::DoNotOptimize(hours);
        std::string display = formatRate(rate);
        std::string result = storageOptionResultText(days, hours);
        benchmark::DoNotOptimize(display);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FormatStorageOptionTexts);

} // namespace
