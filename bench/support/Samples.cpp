/*
 * Boils repeated measurements down to a median and a spread, and makes converted copies; the
 * stored values stay as they were added.
 */
#include "Samples.h"
#include <algorithm>

double Samples::Median() const
{
    if (values_.empty())
        return 0.0;
    std::vector<double> sorted(values_);
    std::sort(sorted.begin(), sorted.end());
    // Values 3, 1, 2, 10 sort to 1, 2, 3, 10; middle is 2, so the median is (2 + 3) / 2 = 2.5.
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

double Samples::SpreadPercent() const
{
    const double median = Median();
    if (values_.size() < 2 || median == 0.0)
        return 0.0;
    const auto range = std::minmax_element(values_.begin(), values_.end());
    return (*range.second - *range.first) / 2.0 / median * 100.0;
}

Samples Samples::Scaled(double factor) const
{
    Samples scaled;
    for (double value : values_)
        scaled.Add(value * factor);
    return scaled;
}

Samples Samples::Shifted(double amount) const
{
    Samples shifted;
    for (double value : values_)
        shifted.Add(value + amount);
    return shifted;
}
