// The figures the benchmarks take and print: times, the least and the middle
// of several runs, and the lines that compare the editor with a baseline.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);

// The least and the middle of several runs' figures; for an even count the
// middle is the mean of the two middle figures.
struct Summary {
  double min = 0;
  double median = 0;
};
Summary Summarise(std::vector<double> figures);

// The middle figure, for an even count the upper of the two middle ones; 0
// for none.
double UpperMiddle(std::vector<double> figures);

// The least figure taken so far.
struct Best {
  double value = 1e300;
  void Take(double figure) { value = std::min(value, figure); }
};

// "name: editor min/median, baseline min/median, ratio min/median" lines.
void PrintComparison(const char* what, const std::vector<double>& editor, const std::vector<double>& baseline);
