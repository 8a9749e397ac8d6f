#include "support/figures.h"

#include <cstdio>

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Summary Summarise(std::vector<double> figures) {
  if (figures.empty()) return {};
  std::sort(figures.begin(), figures.end());
  const size_t n = figures.size();
  const double median = n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
  return {figures.front(), median};
}

double UpperMiddle(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures.empty() ? 0 : figures[figures.size() / 2];
}

void PrintComparison(const char* what, const std::vector<double>& editor, const std::vector<double>& baseline) {
  const Summary e = Summarise(editor), b = Summarise(baseline);
  std::vector<double> ratios;
  for (size_t i = 0; i < editor.size() && i < baseline.size(); ++i)
    if (baseline[i] > 0) ratios.push_back(editor[i] / baseline[i]);
  const Summary r = Summarise(ratios);
  std::printf("%s: editor %.3f s (median %.3f), bare %.3f s (median %.3f), ratio min %.2f median %.2f\n", what, e.min,
              e.median, b.min, b.median, r.min, r.median);
}
