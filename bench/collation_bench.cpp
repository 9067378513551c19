// Sorting a menu folder of 10,000 entries with the device's word sort, the
// way the menu engine sorts a folder (qsort with lstrcmpW).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "device.h"

namespace {

// Display names as a Programs folder holds them: words in mixed case, some
// accents, numbered items, hyphens and apostrophes, shared prefixes.
std::vector<std::u16string> MakeDisplayNames(size_t count) {
    const char16_t* words[] = {u"Pocket", u"Word", u"Excel", u"Notes", u"Calendar", u"Contacts", u"Inbox",
                               u"Solitaire", u"Caf\u00e9", u"\u00c9diteur", u"co-op", u"it's", u"Media",
                               u"Player", u"Explorer", u"Z\u00fcrich", u"Map", u"Backup", u"Tasks", u"Games"};
    std::mt19937 random(12345);
    std::vector<std::u16string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::u16string name;
        int parts = 1 + int(random() % 3);
        for (int p = 0; p < parts; ++p) {
            if (p) name += u' ';
            std::u16string word = words[random() % (sizeof words / sizeof words[0])];
            if (random() % 4 == 0)
                for (auto& c : word)
                    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
            name += word;
        }
        if (random() % 3 == 0) {
            name += u' ';
            for (char c : std::to_string(random() % 1000)) name += char16_t(c);
        }
        names.push_back(name);
    }
    return names;
}

int CompareNames(const void* a, const void* b) {
    return lstrcmpW(*static_cast<const LPCWSTR*>(a), *static_cast<const LPCWSTR*>(b));
}

void BM_SortMenuFolder(benchmark::State& state) {
    std::vector<std::u16string> names = MakeDisplayNames(size_t(state.range(0)));
    std::vector<LPCWSTR> unsorted;
    for (const auto& name : names) unsorted.push_back(name.c_str());
    lstrcmpW(u"a", u"b");  // the collator is made once, before timing
    std::vector<LPCWSTR> entries;
    for (auto _ : state) {
        entries = unsorted;
        qsort(entries.data(), entries.size(), sizeof entries[0], CompareNames);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortMenuFolder)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CompareTwoNames(benchmark::State& state) {
    lstrcmpW(u"a", u"b");
    for (auto _ : state) benchmark::DoNotOptimize(lstrcmpW(u"Pocket Word 12", u"Pocket word 12"));
}
BENCHMARK(BM_CompareTwoNames);

}  // namespace

BENCHMARK_MAIN();
